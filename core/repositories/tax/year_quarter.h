#pragma once

#include <compare>
#include <cstdint>
#include <map>

#include "core/common/decimal.h"

namespace tallyvane::repositories {

//! A calendar quarter of a year: quarter q runs from the first day of month
//! 3q − 2 to the last day of month 3q.
struct YearQuarter {
    std::int32_t year = 0;
    std::int32_t quarter = 0;  //!< 1 to 4

    auto operator<=>(const YearQuarter&) const = default;
};

//! The micro-tax rate in percent that Saga's closing of a quarter records, by
//! quarter. A rate of 0 or below means the quarter was closed under profit tax.
using MicroClosingRates = std::map<YearQuarter, common::Decimal>;

}  // namespace tallyvane::repositories
