#pragma once

#include <chrono>
#include <string>
#include <vector>

#include "core/common/period_granularity.h"

namespace tallyvane::run {

//! One stretch of a period whose reports share a freshness check: the whole
//! period for the whole-period keys, or one month for the month-only keys.
struct ReportSpan {
    std::chrono::year_month_day from{};
    std::chrono::year_month_day to{};
    std::vector<std::string> keys;
    common::PeriodGranularity granularity = common::PeriodGranularity::Month;

    bool operator==(const ReportSpan&) const = default;
};

}  // namespace tallyvane::run
