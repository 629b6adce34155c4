#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "core/common/decimal.h"

namespace tallyvane::repositories {

//! One account's balance and movement for a reporting period: the line every
//! trial balance prints and every consumer of account balances reads. Six
//! stored amounts carry it; everything a layout prints is computed from them
//! on each call, nothing is cached, so a caller may change the amounts freely.
//! A plain record without value equality: two rows are two lines.
struct BalantaRow {
    std::string account_code;                   //!< as stored, trailing blanks removed ("401.MEGA")
    std::optional<std::string> account_name;    //!< from the chart of accounts; none without a chart entry
    std::optional<std::string> account_type;    //!< function letter as the chart stores it ("A", "P", "B")
    common::Decimal debit_turnover;             //!< debit postings from the period start to its end
    common::Decimal credit_turnover;            //!< credit postings of the same span
    common::Decimal prior_year_debit_total;     //!< every debit posting up to 31 December before the period's year
    common::Decimal prior_year_credit_total;    //!< every credit posting of the same span
    common::Decimal current_year_debit_total;   //!< debit postings from 1 January of the period's year to its end
    common::Decimal current_year_credit_total;  //!< credit postings of the same span

    // Set only by the trial-balance repository and the synthetic-parent rows;
    // never written to files.

    //! Current-year posting lines that debit the account plus those that credit it.
    std::int32_t posting_count = 0;
    //! A bold aggregate row over a synthetic account's analytics; left out of totals.
    bool is_synthetic_parent = false;

    //! Debit side of the prior-years net (debit − credit) split by the account's function.
    common::Decimal BroughtForwardDebit() const;
    //! Credit side of the same split.
    common::Decimal BroughtForwardCredit() const;
    //! Debits of the year before the period: current-year debit total − debit turnover.
    common::Decimal CurrentYearBeforePeriodDebit() const;
    //! Credits of the year before the period.
    common::Decimal CurrentYearBeforePeriodCredit() const;
    //! BroughtForwardDebit + CurrentYearBeforePeriodDebit.
    common::Decimal PrecedingSumDebit() const;
    //! BroughtForwardCredit + CurrentYearBeforePeriodCredit.
    common::Decimal PrecedingSumCredit() const;
    //! One signed figure, debit positive: (prior debit − prior credit) +
    //! (current-year debit − current-year credit), whatever the account type.
    //! Layouts split it again by function to print its two columns.
    common::Decimal ClosingBalance() const;
    //! Nothing to print: brought-forward sides, turnovers and current-year
    //! totals all zero (0.00 is zero), though posting_count may be positive.
    bool IsEmpty() const;
};

}  // namespace tallyvane::repositories
