#pragma once

#include <chrono>
#include <cstddef>
#include <span>
#include <string>

#include "core/common/decimal.h"

namespace tallyvane::reports {

//! How the closing rules write figures into their messages.
struct ClosingTexts {
    //! "N2" in ro-RO: 1.234,56; -100,00.
    static std::string Money(const common::Decimal& amount);
    //! "dd.MM.yyyy".
    static std::string Day(std::chrono::year_month_day day);
    //! The first `shown` items joined by ", ", then " …" when there were more.
    static std::string JoinFirst(std::span<const std::string> items, std::size_t shown);
};

}  // namespace tallyvane::reports
