/*
 * Writes a stock report's JSON object in one forward pass through the caller's writer, each name
 * directly before its value and the rows last. The values go through ReportJson, while this code
 * decides which optional members appear.
 */
#include "core/reports/stock/stock_json_payload.h"

#include "core/common/json_writer.h"
#include "core/reports/framework/report_json.h"

namespace tallyvane::reports {

namespace {

const common::JsonName kFirm("firm");
const common::JsonName kWarehouse("warehouse");
const common::JsonName kPeriod("period");
const common::JsonName kDocuments("documents");
const common::JsonName kLedgerNotes("ledgerNotes");
const common::JsonName kTotal("total");
const common::JsonName kMarkup("markup");
const common::JsonName kRows("rows");

}  // namespace

void StockJsonPayload::WriteJson(common::JsonWriter& writer) const {
    writer.BeginObject();
    writer.Name(kFirm);
    ReportJson::WriteFirm(writer, firm);
    // The flag decides, not the optional: testing `warehouse` itself would drop the member for the
    // combined notes, whose warehouse is empty.
    if (warehouse_member) {
        writer.Name(kWarehouse);
        ReportJson::WriteValue(writer, ReportValue(warehouse));
    }
    writer.Name(kPeriod);
    ReportJson::WritePeriod(writer, period);
    // No counts means no "total" either. Counts of 3 documents with a zero total and no other
    // values still write "documents" and "total".
    if (counts) {
        writer.Name(kDocuments);
        ReportJson::WriteValue(writer, ReportValue(counts->documents));
        if (counts->ledger_notes) {
            writer.Name(kLedgerNotes);
            ReportJson::WriteValue(writer, ReportValue(*counts->ledger_notes));
        }
        writer.Name(kTotal);
        ReportJson::WriteValue(writer, ReportValue(counts->total));
        if (counts->markup) {
            writer.Name(kMarkup);
            ReportJson::WriteValue(writer, ReportValue(*counts->markup));
        }
    }
    writer.Name(kRows);
    ReportJson::WriteRows(writer, rows);
    writer.EndObject();
}

}  // namespace tallyvane::reports
