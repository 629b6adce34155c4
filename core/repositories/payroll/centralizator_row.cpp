/*
 * Builds one summary line from one salary row, asking the row for its realised gross and taking
 * the rest straight from its fields.
 */
#include "core/repositories/payroll/centralizator_row.h"

#include "core/repositories/payroll/stat_salarii_row.h"

namespace tallyvane::repositories {

CentralizatorRow CentralizatorRow::From(const StatSalariiRow& row) {
    // Matched by position to the fields of CentralizatorRow: the amounts share one type, so two
    // swapped here would still compile.
    return {row.employee_code, row.last_name, row.first_name, row.cnp,        row.job_title, row.RealizedGross(),
            row.cas,           row.cass,      row.income_tax, row.net_salary, row.advance,   row.remaining_to_pay};
}

}  // namespace tallyvane::repositories
