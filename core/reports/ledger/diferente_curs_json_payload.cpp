/*
 * Copies the figures of a revaluation register into a flat payload and later writes that payload
 * as one JSON object. From does all the reading of the register, so WriteJson needs nothing but
 * the struct's own fields. The firm, the period and the rows go through the shared ReportJson
 * helpers, while the flag, the count and the two totals are written here directly.
 */
#include "core/reports/ledger/diferente_curs_json_payload.h"

#include "core/common/json_writer.h"
#include "core/reports/framework/report_json.h"
#include "core/reports/framework/report_request.h"
#include "core/repositories/ledger/revaluation_register.h"

namespace tallyvane::reports {

namespace {

const common::JsonName kFirm("firm");
const common::JsonName kPeriod("period");
const common::JsonName kRevaluated("revaluated");
const common::JsonName kTotal("total");
const common::JsonName kLedgerNotes("ledgerNotes");
const common::JsonName kLedgerTotal("ledgerTotal");
const common::JsonName kRows("rows");

}  // namespace

DiferenteCursJsonPayload DiferenteCursJsonPayload::From(const ReportRequest& request,
                                                        const repositories::RevaluationRegister& reg,
                                                        ReportFileWriter::RowsView rows) {
    // request.firm must be set, since it is dereferenced here. The initialisers have to stay in
    // the struct's declaration order.
    return {.firm = models::FirmDescriptor::From(*request.firm),
            .period = {request.from, request.to},
            .revaluated = reg.Availability() == repositories::RevaluationAvailability::Available,
            .total_difference = reg.TotalDifference(),
            .ledger_note_count = static_cast<std::int32_t>(reg.LedgerRows().size()),
            .total_ledger_difference = reg.TotalLedgerDifference(),
            .rows = std::move(rows)};
}

void DiferenteCursJsonPayload::WriteJson(common::JsonWriter& writer) const {
    // Every Name is followed by exactly one value, and the order of the calls is the order of the
    // members in the file.
    writer.BeginObject();
    writer.Name(kFirm);
    ReportJson::WriteFirm(writer, firm);
    writer.Name(kPeriod);
    ReportJson::WritePeriod(writer, period);
    writer.Name(kRevaluated);
    writer.Bool(revaluated);
    writer.Name(kTotal);
    writer.Number(total_difference);
    writer.Name(kLedgerNotes);
    writer.Int(ledger_note_count);
    writer.Name(kLedgerTotal);
    writer.Number(total_ledger_difference);
    writer.Name(kRows);
    ReportJson::WriteRows(writer, rows);
    writer.EndObject();
}

}  // namespace tallyvane::reports
