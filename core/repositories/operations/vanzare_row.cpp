/*
 * Computes the markup over cost, testing the cost for zero before dividing by it.
 */
#include "core/repositories/operations/vanzare_row.h"

namespace tallyvane::repositories {

common::Decimal VanzareRow::MarkupPercent() const {
    const common::Decimal cost = value - markup;
    if (cost.IsZero()) return common::Decimal();
    return markup * common::Decimal(100) / cost;
}

}  // namespace tallyvane::repositories
