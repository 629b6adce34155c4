/*
 * Picks the realised gross by presence, so a stored zero still wins.
 */
#include "core/repositories/payroll/stat_salarii_row.h"

namespace tallyvane::repositories {

common::Decimal StatSalariiRow::RealizedGross() const {
    return realized_gross ? *realized_gross : gross_income + vacation_pay;
}

}  // namespace tallyvane::repositories
