#pragma once

#include <chrono>

namespace tallyvane::models {

//! A payload's reported span, both days included.
struct PeriodFromTo {
    std::chrono::year_month_day from{};
    std::chrono::year_month_day to{};
    bool operator==(const PeriodFromTo&) const = default;
};

}  // namespace tallyvane::models
