#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "core/common/decimal.h"

namespace tallyvane::reports {

//! One numbered line of the single-entry fiscal register.
struct RegistruEvidentaFiscalaRow {
    std::int32_t line = 0;  //!< from 1, in the order of the register
    std::string label;
    std::optional<common::Decimal> amount;  //!< lei; always set in the register's own lines

    bool operator==(const RegistruEvidentaFiscalaRow&) const = default;
};

}  // namespace tallyvane::reports
