#pragma once

#include <optional>
#include <string>
#include <vector>

#include "core/common/decimal.h"
#include "core/repositories/tax/unmapped_tax_bucket.h"

namespace tallyvane::repositories {

//! The income-tax statement of a single-entry firm for a span: the register
//! of receipts and payments summed by tax category, the firm's percentages and
//! what follows from them. Built once by SituatieImpozitRepository::Classify.
struct SituatieImpozitData {
    std::optional<std::string> caen_code;  //!< SOCIET.COD_CAEN, trimmed
    std::vector<UnmappedTaxBucket> unmapped;
    common::Decimal tax_rate_percent;          //!< SOCIET.PROC_IMP
    common::Decimal protocol_rate_percent;     //!< SOCIET.PROC_NED: the cap of deductible protocol expenses
    common::Decimal sponsorship_rate_percent;  //!< SOCIET.PROC_SPO, carried for the reports
    common::Decimal deductible;                //!< "Chelt. deductibile", amortisation included
    common::Decimal amortisation_deductible;   //!< operation type XXX alone
    common::Decimal protocol;                  //!< "Chelt. protocol"
    common::Decimal partial_non_deductible;    //!< the non-deductible share of paid, partly deductible purchases
    common::Decimal non_deductible;            //!< "Chelt. nedeductibile"
    common::Decimal taxable_income;            //!< "Venit impozabil"
    common::Decimal excluded;                  //!< operation types without a category

    common::Decimal DeductibleOtherThanProtocol() const;
    //! The protocol expenses up to their cap: (income − other deductible
    //! expenses) × the protocol percentage ÷ 100, to 2 places halves away from
    //! zero, never below 0.
    common::Decimal ProtocolDeductible() const;
    common::Decimal ProtocolNonDeductible() const;
    common::Decimal TotalDeductible() const;
    common::Decimal TotalNonDeductible() const;
    common::Decimal NetTaxableIncome() const;
    //! The net taxable income × the tax percentage ÷ 100 in whole lei, halves
    //! away from zero; 0 when there is no net taxable income.
    common::Decimal Tax() const;
};

}  // namespace tallyvane::repositories
