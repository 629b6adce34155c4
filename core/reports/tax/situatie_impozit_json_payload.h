#pragma once

#include <span>

#include "core/common/decimal.h"
#include "core/models/firm_descriptor.h"
#include "core/models/period_from_to.h"
#include "core/repositories/tax/unmapped_tax_bucket.h"

namespace tallyvane::common {
class JsonWriter;
}

namespace tallyvane::reports {

struct SituatieImpozitRow;

//! The JSON payload of the income-tax statement: the firm, the period, the
//! income-tax percentage, what was left out of the statement (operation
//! types without a category, and categories it does not know) and the nine
//! lines.
struct SituatieImpozitJsonPayload {
    models::FirmDescriptor firm;
    models::PeriodFromTo period;
    common::Decimal tax_rate_percent;                           //!< "taxRatePercent"
    common::Decimal excluded;                                   //!< "excluded"
    std::span<const repositories::UnmappedTaxBucket> unmapped;  //!< "unmapped": "Tip", "Amount"
    std::span<const SituatieImpozitRow> rows;                   //!< "rows"

    void WriteJson(common::JsonWriter& writer) const;
    //! The unclassified categories as an array of "Tip" and "Amount"; shared with the detailed statement.
    static void WriteUnmapped(common::JsonWriter& writer, std::span<const repositories::UnmappedTaxBucket> unmapped);
};

}  // namespace tallyvane::reports
