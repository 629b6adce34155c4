/*
 * Derives a segment's net tax and its regime from the stored fields.
 */
#include "core/repositories/tax/micro_quarter_tax.h"

#include "core/repositories/tax/micro_tax_calculator.h"

namespace tallyvane::repositories {

common::Decimal MicroQuarterTax::NetTax() const {
    return credits_deducted ? MicroTaxCalculator::NetQuarterTax(tax, bonus, sponsorship_credit) : tax;
}

// Sources not listed count as not under profit tax, NotEstimated among them; a new profit-tax
// source must be added here, or MicroTaxEstimate will treat its quarters as micro.
bool MicroQuarterTax::IsProfitTax() const {
    switch (source) {
        case MicroRateSource::NotMicroInSaga:
        case MicroRateSource::LeftMicroEarlier:
        case MicroRateSource::ProfitTaxByD700:
        case MicroRateSource::ProfitTaxBeforeD700:
        case MicroRateSource::ProfitTaxByFlag: return true;
        default: return false;
    }
}

}  // namespace tallyvane::repositories
