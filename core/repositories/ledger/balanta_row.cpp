/*
 * Computes a row's printed figures from its six stored amounts. The prior-years net is split by
 * account type first, and the preceding sums, the closing balance and the empty check build on
 * that split.
 */
#include "core/repositories/ledger/balanta_row.h"

#include "core/repositories/ledger/balanta_totals.h"

namespace tallyvane::repositories {

using common::Decimal;

namespace {

BalantaTotals::Sides BroughtForward(const BalantaRow& row) {
    return BalantaTotals::SplitByFunction(row.prior_year_debit_total - row.prior_year_credit_total, row.account_type);
}

}  // namespace

Decimal BalantaRow::BroughtForwardDebit() const { return BroughtForward(*this).debit; }

Decimal BalantaRow::BroughtForwardCredit() const { return BroughtForward(*this).credit; }

Decimal BalantaRow::CurrentYearBeforePeriodDebit() const { return current_year_debit_total - debit_turnover; }

Decimal BalantaRow::CurrentYearBeforePeriodCredit() const { return current_year_credit_total - credit_turnover; }

Decimal BalantaRow::PrecedingSumDebit() const { return BroughtForwardDebit() + CurrentYearBeforePeriodDebit(); }

Decimal BalantaRow::PrecedingSumCredit() const { return BroughtForwardCredit() + CurrentYearBeforePeriodCredit(); }

// The type cancels out here: whichever side the split picks, debit minus credit gives the net
// back. With prior 1000/400 and year 50/700 the result is 600 − 650 = −50.
Decimal BalantaRow::ClosingBalance() const {
    return PrecedingSumDebit() + debit_turnover - PrecedingSumCredit() - credit_turnover;
}

// Tests the net brought forward, not the stored prior totals, so 40.00 against 40.00 counts as
// nothing.
bool BalantaRow::IsEmpty() const {
    const BalantaTotals::Sides brought_forward = BroughtForward(*this);
    return brought_forward.debit == 0 && brought_forward.credit == 0 && debit_turnover == 0 && credit_turnover == 0 &&
           current_year_debit_total == 0 && current_year_credit_total == 0;
}

}  // namespace tallyvane::repositories
