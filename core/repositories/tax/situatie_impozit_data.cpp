/*
 * Derives the tax figures from the stored sums anew on each call: the protocol cap rests on the
 * other deductibles, the net income on both, and the tax on the net income.
 */
#include "core/repositories/tax/situatie_impozit_data.h"

#include <algorithm>

namespace tallyvane::repositories {

using common::Decimal;
using common::RoundingMode;

Decimal SituatieImpozitData::DeductibleOtherThanProtocol() const { return deductible - partial_non_deductible; }

Decimal SituatieImpozitData::ProtocolDeductible() const {
    // With income 10000, other deductibles 4000 and 2 percent the cap is 120.00, so of 150
    // protocol 120 is deductible and 30 is not.
    const Decimal cap = ((taxable_income - DeductibleOtherThanProtocol()) * protocol_rate_percent / Decimal(100))
                            .Round(2, RoundingMode::AwayFromZero);
    // When the other deductibles exceed the income the cap is negative; the floor at 0 makes the
    // whole protocol sum non-deductible.
    return std::min(protocol, std::max(cap, Decimal()));
}

Decimal SituatieImpozitData::ProtocolNonDeductible() const { return protocol - ProtocolDeductible(); }

Decimal SituatieImpozitData::TotalDeductible() const { return DeductibleOtherThanProtocol() + ProtocolDeductible(); }

Decimal SituatieImpozitData::TotalNonDeductible() const {
    return non_deductible + partial_non_deductible + ProtocolNonDeductible();
}

Decimal SituatieImpozitData::NetTaxableIncome() const { return taxable_income - TotalDeductible(); }

Decimal SituatieImpozitData::Tax() const {
    const Decimal net = NetTaxableIncome();
    if (net <= Decimal()) return Decimal();
    return (net * tax_rate_percent / Decimal(100)).Round(0, RoundingMode::AwayFromZero);
}

}  // namespace tallyvane::repositories
