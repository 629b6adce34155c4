#pragma once

#include <string>

#include "core/common/decimal.h"

namespace tallyvane::repositories {

//! One account's postings of every year before a trial balance's year:
//! the sums debited and credited to it.
struct PriorAggregate {
    std::string cont;  //!< the account code, trailing blanks removed
    common::Decimal debit;
    common::Decimal credit;

    bool operator==(const PriorAggregate&) const = default;
};

}  // namespace tallyvane::repositories
