#pragma once

#include <optional>
#include <string>

#include "core/common/decimal.h"

namespace tallyvane::repositories {

//! One account's line of an account-sheet schedule: the opening balance, the
//! period's turnover and the closing balance. Each balance sits on the side
//! of its sign (a debit balance on the debit side, a credit balance negated
//! on the credit side), whatever the account's function; at most one side of
//! each pair is not zero. Closing net = opening net + period debit − period
//! credit, where a net is debit minus credit. Set once, when the schedule is
//! read.
struct DeferredAccountRow {
    std::string account_code;                 //!< trimmed
    std::optional<std::string> account_name;  //!< from the chart, trimmed; none outside the chart
    std::optional<std::string> account_type;  //!< the chart's function letter ("A", "P", other: both), trimmed
    common::Decimal opening_debit;
    common::Decimal opening_credit;
    common::Decimal period_debit;   //!< debit turnover of the period
    common::Decimal period_credit;  //!< credit turnover of the period
    common::Decimal closing_debit;
    common::Decimal closing_credit;

    //! Opening debit − opening credit.
    common::Decimal OpeningNet() const { return opening_debit - opening_credit; }
    //! Closing debit − closing credit.
    common::Decimal ClosingNet() const { return closing_debit - closing_credit; }

    bool operator==(const DeferredAccountRow&) const = default;
};

}  // namespace tallyvane::repositories
