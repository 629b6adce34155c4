/*
 * Writes the JSON form of a ledger report as one object with five fixed keys. Each section is
 * streamed straight to the caller's writer, with rows passed as views, so nothing is collected
 * first.
 */
#include "core/reports/tax/cont_profit_pierdere_json_payload.h"

#include "core/common/json_writer.h"
#include "core/reports/framework/report_file_writer.h"
#include "core/reports/framework/report_json.h"
#include "core/reports/ledger/account_sheet_columns.h"
#include "core/reports/tax/cont_profit_pierdere_recap_row.h"
#include "core/repositories/ledger/deferred_account_row.h"
#include "core/repositories/ledger/movement_list.h"

namespace tallyvane::reports {

namespace {

const common::JsonName kFirm("firm");
const common::JsonName kPeriod("period");
const common::JsonName kSchedule("schedule");
const common::JsonName kRecap("recap");
const common::JsonName kMovements("movements");

}  // namespace

// The payload holds spans and a reference, not copies, so the rows and the movements must stay
// alive until this returns.
void ContProfitPierdereJsonPayload::WriteJson(common::JsonWriter& writer) const {
    writer.BeginObject();
    writer.Name(kFirm);
    ReportJson::WriteFirm(writer, firm);
    writer.Name(kPeriod);
    ReportJson::WritePeriod(writer, period);
    writer.Name(kSchedule);
    ReportJson::WriteRows(writer, ReportFileWriter::ViewOf(AccountSheetColumns::Schedule(), schedule));
    writer.Name(kRecap);
    // The recap row type carries its own Columns(), so this view names no column set.
    ReportJson::WriteRows(writer, ReportFileWriter::ViewOf(recap));
    writer.Name(kMovements);
    ReportJson::WriteRows(writer, AccountSheetColumns::MovementsView(movements));
    writer.EndObject();
}

}  // namespace tallyvane::reports
