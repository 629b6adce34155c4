#pragma once

#include <string>

#include "core/common/decimal.h"

namespace tallyvane::repositories {

//! The turnover of one pair of resolved debit and credit accounts over a span.
struct AccountPairTurnover {
    std::string debit_account;   //!< id_cont_d without trailing blanks; never empty
    std::string credit_account;  //!< id_cont_c, the same way
    common::Decimal amount;      //!< the pair's lines summed

    bool operator==(const AccountPairTurnover&) const = default;
};

}  // namespace tallyvane::repositories
