#pragma once

#include <cstdint>

namespace tallyvane::models {

//! A payload's month.
struct PeriodYearMonth {
    std::int32_t year = 0;
    std::int32_t month = 0;
    bool operator==(const PeriodYearMonth&) const = default;
};

}  // namespace tallyvane::models
