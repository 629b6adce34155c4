/*
 * Turns a set of sales invoices into one JSON object through a streaming writer, so the order of
 * the calls is the order of the members in the file. WriteJson opens the outer object, hands the
 * firm and the period to ReportJson and calls WriteInvoice for each row. WriteInvoice takes its
 * member names and values from the same column table that serves the CSV file, and swaps in nested
 * arrays for the two list columns. Nothing is kept between calls; the writer carries all the
 * state.
 */
#include "core/reports/tax/facturi_vanzare_json_payload.h"

#include <string_view>
#include <vector>

#include "core/common/json_writer.h"
#include "core/reports/framework/report_json.h"
#include "core/reports/tax/facturi_vanzare_columns.h"

namespace tallyvane::reports {

using repositories::CashVatRateSplit;
using repositories::ExemptCodeSlice;
using repositories::FacturaVanzareRow;

namespace {

const common::JsonName kFirm("firm");
const common::JsonName kPeriod("period");
const common::JsonName kInvoices("invoices");
const common::JsonName kCode("Code");
const common::JsonName kRate("Rate");
const common::JsonName kBaza("Baza");
const common::JsonName kTva("Tva");
const common::JsonName kBazaExigibil("BazaExigibil");
const common::JsonName kTvaExigibil("TvaExigibil");
const common::JsonName kBazaNeexigibil("BazaNeexigibil");
const common::JsonName kTvaNeexigibil("TvaNeexigibil");
const common::JsonName kTotalPlatit("TotalPlatit");

// Writes a name and its decimal together, so that no caller can leave a name without a value. The
// value goes through ReportJson, which keeps the decimal places: 19.00 stays 19.00.
void Amount(common::JsonWriter& writer, const common::JsonName& name, const common::Decimal& amount) {
    writer.Name(name);
    ReportJson::WriteValue(writer, amount);
}

// An empty list still opens and closes the array, so the member reads [] and not null.
void WriteSlices(common::JsonWriter& writer, const std::vector<ExemptCodeSlice>& slices) {
    writer.BeginArray();
    for (const ExemptCodeSlice& slice : slices) {
        writer.BeginObject();
        writer.Name(kCode);
        writer.String(slice.code);
        Amount(writer, kBaza, slice.baza);
        Amount(writer, kTva, slice.tva);
        writer.EndObject();
    }
    writer.EndArray();
}

// The rate goes straight to ReportJson because it is a whole number, not a Decimal as Amount
// expects.
void WriteSplits(common::JsonWriter& writer, const std::vector<CashVatRateSplit>& splits) {
    writer.BeginArray();
    for (const CashVatRateSplit& split : splits) {
        writer.BeginObject();
        writer.Name(kRate);
        ReportJson::WriteValue(writer, split.rate);
        Amount(writer, kBaza, split.baza);
        Amount(writer, kTva, split.tva);
        Amount(writer, kBazaExigibil, split.baza_exigibil);
        Amount(writer, kTvaExigibil, split.tva_exigibil);
        Amount(writer, kBazaNeexigibil, split.baza_neexigibil);
        Amount(writer, kTvaNeexigibil, split.tva_neexigibil);
        Amount(writer, kTotalPlatit, split.total_platit);
        writer.EndObject();
    }
    writer.EndArray();
}

}  // namespace

void FacturiVanzareJsonPayload::WriteInvoice(common::JsonWriter& writer, const FacturaVanzareRow& invoice) {
    const auto& columns = FacturiVanzareColumns::Invoices();
    // Values and names are parallel lists: values[i] belongs to names[i], so a column must add to
    // both. The values of the two list columns are computed here as CSV text and then passed over
    // below.
    const std::vector<ReportValue> values = columns.FileValues(invoice);
    const auto names = columns.FileNames();
    writer.BeginObject();
    for (std::size_t i = 0; i < names.size(); ++i) {
        // The name is written before the branch, so each branch must write exactly one value.
        writer.Name(names[i]);
        // The two lists are texts in the CSV file and arrays of objects here.
        if (names[i] == "ExemptByCode") {
            WriteSlices(writer, invoice.exempt_by_code);
        } else if (names[i] == "CashVatRateSplits") {
            WriteSplits(writer, invoice.cash_vat_rate_splits);
        } else {
            ReportJson::WriteValue(writer, values[i]);
        }
    }
    writer.EndObject();
}

void FacturiVanzareJsonPayload::WriteJson(common::JsonWriter& writer) const {
    writer.BeginObject();
    writer.Name(kFirm);
    ReportJson::WriteFirm(writer, firm);
    writer.Name(kPeriod);
    ReportJson::WritePeriod(writer, period);
    writer.Name(kInvoices);
    writer.BeginArray();
    for (const FacturaVanzareRow& invoice : invoices) WriteInvoice(writer, invoice);
    writer.EndArray();
    writer.EndObject();
}

}  // namespace tallyvane::reports
