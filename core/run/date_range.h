#pragma once

#include <chrono>

namespace tallyvane::run {

//! A span of days, both ends included: one period or one month of a run.
struct DateRange {
    std::chrono::year_month_day from{};
    std::chrono::year_month_day to{};

    bool operator==(const DateRange&) const = default;
};

}  // namespace tallyvane::run
