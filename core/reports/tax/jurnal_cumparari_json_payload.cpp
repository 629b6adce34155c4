/*
 * Builds the purchase VAT journal's payload from a request and its rows, then writes it as one
 * JSON object. From gathers the firm, the period and a view of the rows. WriteJson walks that view
 * and lets the Invoices column definition decide the members of each object and their order. The
 * two list columns go to the helpers below, which read the row directly and close every array and
 * object they open, so the caller can go on with the next member.
 */
#include "core/reports/tax/jurnal_cumparari_json_payload.h"

#include <string_view>

#include "core/common/json_writer.h"
#include "core/reports/framework/report_json.h"
#include "core/reports/framework/report_request.h"
#include "core/reports/tax/jurnal_cumparari_columns.h"
#include "core/repositories/tax/jurnal_cumparari_row.h"

namespace tallyvane::reports {

using repositories::JurnalCumparariRow;

namespace {

const common::JsonName kFirm("firm");
const common::JsonName kPeriod("period");
const common::JsonName kInvoices("invoices");

// Writes the value for a name the caller has already written. A row without splits gives an empty
// array, not a null or a missing member.
void WriteSplits(common::JsonWriter& writer, const JurnalCumparariRow& row) {
    writer.BeginArray();
    for (const repositories::CashVatRateSplit& split : row.cash_vat_rate_splits) {
        writer.BeginObject();
        writer.Name("Rate");
        writer.Int(split.rate);
        writer.Name("Baza");
        writer.Number(split.baza);
        writer.Name("Tva");
        writer.Number(split.tva);
        writer.Name("BazaExigibil");
        writer.Number(split.baza_exigibil);
        writer.Name("TvaExigibil");
        writer.Number(split.tva_exigibil);
        writer.Name("BazaNeexigibil");
        writer.Number(split.baza_neexigibil);
        writer.Name("TvaNeexigibil");
        writer.Number(split.tva_neexigibil);
        writer.Name("TotalPlatit");
        writer.Number(split.total_platit);
        writer.EndObject();
    }
    writer.EndArray();
}

void WriteCodeSlices(common::JsonWriter& writer, const JurnalCumparariRow& row) {
    writer.BeginArray();
    for (const repositories::PurchaseCodeSlice& slice : row.operation_by_code) {
        writer.BeginObject();
        writer.Name("Code");
        writer.String(slice.code);
        writer.Name("Rate");
        writer.Int(slice.rate);
        writer.Name("Baza");
        writer.Number(slice.baza);
        writer.Name("Tva");
        writer.Number(slice.tva);
        writer.EndObject();
    }
    writer.EndArray();
}

}  // namespace

JurnalCumparariJsonPayload JurnalCumparariJsonPayload::From(const ReportRequest& request,
                                                            std::span<const JurnalCumparariRow> invoices) {
    // The firm pointer must be set, as it is dereferenced here. The invoices are a view, not a
    // copy: the rows must stay alive until WriteJson has run.
    return {.firm = models::FirmDescriptor::From(*request.firm),
            .period = {request.from, request.to},
            .invoices = invoices};
}

void JurnalCumparariJsonPayload::WriteJson(common::JsonWriter& writer) const {
    writer.BeginObject();
    writer.Name(kFirm);
    ReportJson::WriteFirm(writer, firm);
    writer.Name(kPeriod);
    ReportJson::WritePeriod(writer, period);
    writer.Name(kInvoices);
    writer.BeginArray();
    const auto& columns = JurnalCumparariColumns::Invoices();
    const auto names = columns.FileNames();
    for (const JurnalCumparariRow& row : invoices) {
        // Names and values are paired by index, so both must come from the same columns object and
        // keep the same order and length.
        const std::vector<ReportValue> values = columns.FileValues(row);
        writer.BeginObject();
        for (std::size_t i = 0; i < names.size(); ++i) {
            writer.Name(names[i]);
            // The lists are objects in the payload, their invariant texts in the CSV file.
            if (names[i] == "CashVatRateSplits") {
                // values[i] is passed over for this column. The branch hangs on the exact column
                // name: if the column were renamed, its values[i] would go through WriteValue
                // instead.
                WriteSplits(writer, row);
            } else if (names[i] == "OperationByCode") {
                WriteCodeSlices(writer, row);
            } else {
                ReportJson::WriteValue(writer, values[i]);
            }
        }
        writer.EndObject();
    }
    writer.EndArray();
    writer.EndObject();
}

}  // namespace tallyvane::reports
