#pragma once

#include <cstdint>
#include <string>

#include "core/common/decimal.h"

namespace tallyvane::repositories {

//! One account's postings of a period's year up to the period end: the
//! period's turnover and the year's totals so far.
struct CurrentAggregate {
    std::string cont;                                         //!< the account code, trailing blanks removed
    common::Decimal debit_turnover, credit_turnover;          //!< from the period start
    common::Decimal current_year_debit, current_year_credit;  //!< from 1 January
    std::int32_t posting_count = 0;  //!< lines debiting it plus lines crediting it, from 1 January

    bool operator==(const CurrentAggregate&) const = default;
};

}  // namespace tallyvane::repositories
