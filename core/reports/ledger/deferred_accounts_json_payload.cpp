/*
 * Writes the statement's JSON object in a fixed member order: the firm and the period first, then
 * the two lists through the routine of the account sheets.
 */
#include "core/reports/ledger/deferred_accounts_json_payload.h"

#include "core/common/json_writer.h"
#include "core/reports/framework/report_json.h"
#include "core/reports/ledger/fise_de_cont_json_payload.h"

namespace tallyvane::reports {

namespace {

const common::JsonName kFirm("firm");
const common::JsonName kPeriod("period");

}  // namespace

void DeferredAccountsJsonPayload::WriteJson(common::JsonWriter& writer) const {
    writer.BeginObject();
    writer.Name(kFirm);
    ReportJson::WriteFirm(writer, firm);
    writer.Name(kPeriod);
    ReportJson::WritePeriod(writer, period);
    // Writes both lists together with their member names, so no Name call precedes it.
    FiseDeContJsonPayload::WriteSheets(writer, schedule, movements);
    writer.EndObject();
}

}  // namespace tallyvane::reports
