#pragma once

#include <span>

#include "core/common/decimal.h"
#include "core/models/firm_descriptor.h"
#include "core/models/period_from_to.h"
#include "core/repositories/tax/unmapped_tax_bucket.h"

namespace tallyvane::common {
class JsonWriter;
}
namespace tallyvane::repositories {
struct SituatieImpozitData;
struct SituatieImpozitDetaliataRow;
}  // namespace tallyvane::repositories

namespace tallyvane::reports {

struct ReportRequest;

//! The JSON payload of the detailed income-tax statement: the firm, the
//! period, the statement's figures (those it stores and those it works out),
//! the unclassified categories and every entry in section order, each naming
//! its section in "Bucket".
struct SituatieImpozitDetaliataJsonPayload {
    models::FirmDescriptor firm;
    models::PeriodFromTo period;
    common::Decimal tax_rate_percent;
    common::Decimal deductible;
    common::Decimal amortisation_deductible;
    common::Decimal protocol;
    common::Decimal non_deductible;
    common::Decimal partial_non_deductible;
    common::Decimal protocol_deductible;
    common::Decimal total_deductible;
    common::Decimal total_non_deductible;
    common::Decimal taxable_income;
    common::Decimal net_taxable_income;
    common::Decimal tax;
    common::Decimal excluded;
    std::span<const repositories::UnmappedTaxBucket> unmapped;
    std::span<const repositories::SituatieImpozitDetaliataRow> rows;

    static SituatieImpozitDetaliataJsonPayload From(const ReportRequest& request,
                                                    const repositories::SituatieImpozitData& summary,
                                                    std::span<const repositories::SituatieImpozitDetaliataRow> rows);

    void WriteJson(common::JsonWriter& writer) const;
};

}  // namespace tallyvane::reports
