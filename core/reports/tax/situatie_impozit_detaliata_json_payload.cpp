/*
 * Gathers the figures of the detailed income-tax statement and writes them as one JSON object.
 * From fills the payload from the request, the summary and the entries, asking the summary for the
 * figures it works out; WriteJson then emits firm, period, amounts, unclassified categories and
 * rows, in that order. The payload only views the categories and rows, so their owners must
 * outlive the writing.
 */
#include "core/reports/tax/situatie_impozit_detaliata_json_payload.h"

#include <utility>

#include "core/common/json_writer.h"
#include "core/reports/framework/report_file_writer.h"
#include "core/reports/framework/report_json.h"
#include "core/reports/framework/report_request.h"
#include "core/reports/tax/situatie_impozit_detaliata_columns.h"
#include "core/reports/tax/situatie_impozit_json_payload.h"
#include "core/repositories/tax/situatie_impozit_detaliata_data.h"

namespace tallyvane::reports {

SituatieImpozitDetaliataJsonPayload SituatieImpozitDetaliataJsonPayload::From(
    const ReportRequest& request, const repositories::SituatieImpozitData& summary,
    std::span<const repositories::SituatieImpozitDetaliataRow> rows) {
    // request.firm is dereferenced unchecked, so it must be set. Totals, net income and tax come
    // from the summary's own methods, which keeps the arithmetic in one place.
    return {.firm = models::FirmDescriptor::From(*request.firm),
            .period = {request.from, request.to},
            .tax_rate_percent = summary.tax_rate_percent,
            .deductible = summary.deductible,
            .amortisation_deductible = summary.amortisation_deductible,
            .protocol = summary.protocol,
            .non_deductible = summary.non_deductible,
            .partial_non_deductible = summary.partial_non_deductible,
            .protocol_deductible = summary.ProtocolDeductible(),
            .total_deductible = summary.TotalDeductible(),
            .total_non_deductible = summary.TotalNonDeductible(),
            .taxable_income = summary.taxable_income,
            .net_taxable_income = summary.NetTaxableIncome(),
            .tax = summary.Tax(),
            .excluded = summary.excluded,
            .unmapped = summary.unmapped,
            .rows = rows};
}

void SituatieImpozitDetaliataJsonPayload::WriteJson(common::JsonWriter& writer) const {
    writer.BeginObject();
    writer.Name("firm");
    ReportJson::WriteFirm(writer, firm);
    writer.Name("period");
    ReportJson::WritePeriod(writer, period);
    // Only the first pair spells out its type; the braced ones after it take the same type. The
    // pointers avoid copying the amounts, and the list order is the member order in the output,
    // which the format test compares exactly.
    for (const auto& [name, value] :
         {std::pair<const char*, const common::Decimal*>{"taxRatePercent", &tax_rate_percent},
          {"deductible", &deductible},
          {"amortisationDeductible", &amortisation_deductible},
          {"protocol", &protocol},
          {"nonDeductible", &non_deductible},
          {"partialNonDeductible", &partial_non_deductible},
          {"protocolDeductible", &protocol_deductible},
          {"totalDeductible", &total_deductible},
          {"totalNonDeductible", &total_non_deductible},
          {"taxableIncome", &taxable_income},
          {"netTaxableIncome", &net_taxable_income},
          {"tax", &tax},
          {"excluded", &excluded}}) {
        writer.Name(name);
        writer.Number(*value);
    }
    writer.Name("unmapped");
    // Shares the writer of the shorter statement's payload, so the unclassified categories have
    // the same shape in both.
    SituatieImpozitJsonPayload::WriteUnmapped(writer, unmapped);
    writer.Name("rows");
    // The rows go through the column definitions, so a change to those columns also changes the
    // JSON.
    ReportJson::WriteRows(writer, ReportFileWriter::ViewOf(SituatieImpozitDetaliataColumns::Entries(), rows));
    writer.EndObject();
}

}  // namespace tallyvane::reports
