/*
 * Accumulates one trial-balance row into another in place; only the amounts change, so the target
 * keeps the account code and parent flag its caller gave it, and repeated calls build a running
 * sum.
 */
#include "core/reports/ledger/balanta_row_sum.h"

#include "core/repositories/ledger/balanta_row.h"

namespace tallyvane::reports {

void BalantaRowSum::Add(repositories::BalantaRow& sum, const repositories::BalantaRow& row) {
    sum.debit_turnover += row.debit_turnover;
    sum.credit_turnover += row.credit_turnover;
    sum.prior_year_debit_total += row.prior_year_debit_total;
    sum.prior_year_credit_total += row.prior_year_credit_total;
    sum.current_year_debit_total += row.current_year_debit_total;
    sum.current_year_credit_total += row.current_year_credit_total;
}

}  // namespace tallyvane::reports
