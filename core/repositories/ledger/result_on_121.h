#pragma once

#include "core/common/decimal.h"

namespace tallyvane::repositories {

//! The result standing on account 121 at a date.
struct ResultOn121 {
    //! Positive for a profit: 121 with every class 6 and 7 account not yet closed into it.
    common::Decimal at_date;
    //! The part of at_date the previous years left on 121, not yet moved to
    //! the retained result (117), another class 1 account or dividends (457).
    common::Decimal prior_year;

    bool operator==(const ResultOn121&) const = default;
};

}  // namespace tallyvane::repositories
