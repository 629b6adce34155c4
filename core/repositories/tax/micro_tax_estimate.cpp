/*
 * Answers questions about an estimate by walking its quarter list, which Quarters supplies even
 * when none was set.
 */
#include "core/repositories/tax/micro_tax_estimate.h"

#include <algorithm>

namespace tallyvane::repositories {

// The empty list is static so that the returned reference stays valid; otherwise the reference
// lasts only as long as the shared list.
const std::vector<MicroQuarterTax>& MicroTaxEstimate::Quarters() const {
    static const std::vector<MicroQuarterTax> kNone;
    return quarters ? *quarters : kNone;
}

common::Decimal MicroTaxEstimate::GrossTax() const {
    common::Decimal sum;
    for (const MicroQuarterTax& quarter : Quarters()) sum += quarter.tax;
    return sum;
}

// False for an empty list, since any_of finds nothing there.
bool MicroTaxEstimate::MixedRegimes() const {
    const auto& list = Quarters();
    const auto profit = [](const MicroQuarterTax& q) { return q.IsProfitTax(); };
    return std::ranges::any_of(list, profit) && !std::ranges::all_of(list, profit);
}

common::Decimal MicroTaxEstimate::ProfitQuartersBase() const {
    common::Decimal sum;
    if (!MixedRegimes()) return sum;
    for (const MicroQuarterTax& quarter : Quarters()) {
        if (quarter.IsProfitTax()) sum += quarter.base;
    }
    return sum;
}

}  // namespace tallyvane::repositories
