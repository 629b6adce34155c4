#pragma once

#include <cstdint>
#include <string>

#include "core/common/decimal.h"

namespace tallyvane::repositories {

//! One account's debit and credit turnover in one calendar month.
struct AccountMonth {
    std::int32_t year = 0;
    std::int32_t month = 0;  //!< 1 to 12
    std::string account;     //!< as posted (analytic included), trailing blanks removed
    common::Decimal debit;   //!< sum of the amounts posted on its debit side in the month
    common::Decimal credit;  //!< sum of the amounts posted on its credit side in the month

    bool operator==(const AccountMonth&) const = default;
};

}  // namespace tallyvane::repositories
