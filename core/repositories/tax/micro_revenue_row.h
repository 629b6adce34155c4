#pragma once

#include <optional>
#include <string>

#include "core/common/decimal.h"

namespace tallyvane::repositories {

//! One revenue account of the period, as the micro-tax estimate lists it.
//! A plain record without value equality: two rows are two lines.
struct MicroRevenueRow {
    std::string account_code;                 //!< trailing blanks removed; empty when Saga has none
    std::optional<std::string> account_name;  //!< from the chart of accounts, trimmed
    common::Decimal revenue;                  //!< credit less debit turnover of the period, without the closing to 121
    common::Decimal closing;                  //!< the amount closed to account 121 in the period; no part of the base
    bool excluded_from_base = false;          //!< the revenue stays out of the micro base
};

}  // namespace tallyvane::repositories
