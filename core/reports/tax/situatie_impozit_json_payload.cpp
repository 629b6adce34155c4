/*
 * Writes the income-tax statement as one JSON object, each name followed at once by its value.
 * Firm, period and rows go through the shared report helpers, the unclassified categories through
 * a function of their own.
 */
#include "core/reports/tax/situatie_impozit_json_payload.h"

#include "core/common/json_writer.h"
#include "core/reports/framework/report_file_writer.h"
#include "core/reports/framework/report_json.h"
#include "core/reports/tax/situatie_impozit_columns.h"
#include "core/reports/tax/situatie_impozit_row.h"

namespace tallyvane::reports {

namespace {

const common::JsonName kFirm("firm");
const common::JsonName kPeriod("period");
const common::JsonName kTaxRatePercent("taxRatePercent");
const common::JsonName kExcluded("excluded");
const common::JsonName kUnmapped("unmapped");
const common::JsonName kRows("rows");
const common::JsonName kTip("Tip");
const common::JsonName kAmount("Amount");

}  // namespace

// The categories and the rows are spans, so the caller's storage must still be alive here. The
// order of the calls is the order of the members in the file, which the tests compare.
void SituatieImpozitJsonPayload::WriteJson(common::JsonWriter& writer) const {
    writer.BeginObject();
    writer.Name(kFirm);
    ReportJson::WriteFirm(writer, firm);
    writer.Name(kPeriod);
    ReportJson::WritePeriod(writer, period);
    writer.Name(kTaxRatePercent);
    writer.Number(tax_rate_percent);
    writer.Name(kExcluded);
    writer.Number(excluded);
    writer.Name(kUnmapped);
    WriteUnmapped(writer, unmapped);
    writer.Name(kRows);
    ReportJson::WriteRows(writer, ReportFileWriter::ViewOf(SituatieImpozitColumns::Lines(), rows));
    writer.EndObject();
}

void SituatieImpozitJsonPayload::WriteUnmapped(common::JsonWriter& writer,
                                               std::span<const repositories::UnmappedTaxBucket> unmapped) {
    // Opened before the loop, so that no categories give an empty array, not a missing value.
    // Buckets of the same name stay separate entries.
    writer.BeginArray();
    for (const repositories::UnmappedTaxBucket& bucket : unmapped) {
        writer.BeginObject();
        writer.Name(kTip);
        writer.String(bucket.tip);
        writer.Name(kAmount);
        writer.Number(bucket.amount);
        writer.EndObject();
    }
    writer.EndArray();
}

}  // namespace tallyvane::reports
