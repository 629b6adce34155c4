#pragma once

#include <span>

#include "core/common/decimal.h"
#include "core/repositories/tax/registru_fiscal_footer.h"
#include "core/repositories/tax/registru_fiscal_row.h"

namespace tallyvane::repositories {

//! The profit-tax summary printed under Saga's fiscal closing, in lei.
struct ProfitTaxSummary {
    common::Decimal gross_profit;  //!< class 7 less class 6 amounts
    common::Decimal prior_year_loss;
    common::Decimal legal_reserve;
    common::Decimal taxable_profit;     //!< taxed class 7 less taxed class 6, less loss and reserve; may be negative
    common::Decimal profit_tax;         //!< 16 % of the taxable profit, to 2 places, halves to even
    common::Decimal deducted_from_tax;  //!< bonus plus sponsorship credit
    common::Decimal booked_tax;         //!< amounts of 691
    //! The tax after credits (never below 0) less the booked tax, each in whole
    //! lei with halves away from zero; negative when more is booked than due.
    common::Decimal tax_to_record;

    static ProfitTaxSummary From(std::span<const RegistruFiscalRow> rows, const RegistruFiscalFooter& footer);

    bool operator==(const ProfitTaxSummary&) const = default;
};

}  // namespace tallyvane::repositories
