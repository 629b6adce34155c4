/*
 * Adds up the summary's lines in a single pass, each amount into the total of the same name.
 */
#include "core/repositories/payroll/centralizator_totals.h"

#include "core/repositories/payroll/centralizator_row.h"

namespace tallyvane::repositories {

CentralizatorTotals CentralizatorTotals::Sum(std::span<const CentralizatorRow> rows) {
    // Starts from default amounts, so an empty span gives a result equal to CentralizatorTotals{}.
    CentralizatorTotals totals;
    for (const CentralizatorRow& row : rows) {
        totals.realized_gross += row.realized_gross;
        totals.cas += row.cas;
        totals.cass += row.cass;
        totals.income_tax += row.income_tax;
        totals.net_salary += row.net_salary;
        totals.advance += row.advance;
        totals.remaining_to_pay += row.remaining_to_pay;
    }
    return totals;
}

}  // namespace tallyvane::repositories
