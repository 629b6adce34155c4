/*
 * Writes an account sheet result as one JSON object, straight from the lists it refers to and
 * without copying them. WriteJson writes the firm, the period and the selection, then leaves the
 * two large lists to WriteSheets, which is static so that other payloads can reuse it.
 */
#include "core/reports/ledger/fise_de_cont_json_payload.h"

#include "core/common/json_writer.h"
#include "core/reports/framework/report_file_writer.h"
#include "core/reports/framework/report_json.h"
#include "core/reports/ledger/account_sheet_columns.h"
#include "core/repositories/ledger/deferred_account_row.h"
#include "core/repositories/ledger/movement_list.h"

namespace tallyvane::reports {

namespace {

const common::JsonName kFirm("firm");
const common::JsonName kPeriod("period");
const common::JsonName kAccounts("accounts");
const common::JsonName kSchedule("schedule");
const common::JsonName kMovements("movements");

}  // namespace

void FiseDeContJsonPayload::WriteJson(common::JsonWriter& writer) const {
    writer.BeginObject();
    writer.Name(kFirm);
    ReportJson::WriteFirm(writer, firm);
    writer.Name(kPeriod);
    ReportJson::WritePeriod(writer, period);
    writer.Name(kAccounts);
    writer.BeginArray();
    // With no codes the loop writes nothing and the array stays [].
    for (const std::string& code : accounts) writer.String(code);
    writer.EndArray();
    WriteSheets(writer, schedule, movements);
    writer.EndObject();
}

void FiseDeContJsonPayload::WriteSheets(common::JsonWriter& writer,
                                        std::span<const repositories::DeferredAccountRow> schedule,
                                        const repositories::MovementList& movements) {
    // Adds members to an object the caller has already opened and must close. The column
    // definitions supply each row's member names and their order.
    writer.Name(kSchedule);
    ReportJson::WriteRows(writer, ReportFileWriter::ViewOf(AccountSheetColumns::Schedule(), schedule));
    writer.Name(kMovements);
    ReportJson::WriteRows(writer, AccountSheetColumns::MovementsView(movements));
}

}  // namespace tallyvane::reports
