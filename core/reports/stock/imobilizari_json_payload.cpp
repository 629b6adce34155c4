/*
 * Writes the fixed-asset report as one JSON object, each name directly followed by its value. The
 * firm and the period go through the shared ReportJson writers. The three row lists are first
 * paired with a column table, so a member added to a row reaches the file only through that table.
 */
#include "core/reports/stock/imobilizari_json_payload.h"

#include "core/common/json_writer.h"
#include "core/reports/framework/report_file_writer.h"
#include "core/reports/framework/report_json.h"
#include "core/reports/ledger/account_sheet_columns.h"
#include "core/reports/stock/imobilizari_generator.h"
#include "core/repositories/ledger/deferred_account_row.h"
#include "core/repositories/ledger/imobilizare_row.h"

namespace tallyvane::reports {

namespace {

const common::JsonName kFirm("firm");
const common::JsonName kPeriod("period");
const common::JsonName kSolduri("solduri");
const common::JsonName kRegistru("registru");
const common::JsonName kReconciliere("reconciliere");

}  // namespace

void ImobilizariJsonPayload::WriteJson(common::JsonWriter& writer) const {
    writer.BeginObject();
    writer.Name(kFirm);
    ReportJson::WriteFirm(writer, firm);
    writer.Name(kPeriod);
    ReportJson::WritePeriod(writer, period);
    writer.Name(kSolduri);
    // The schedule's columns belong to the account sheets, so a change to them changes this file
    // too. The other two lists take theirs from ImobilizariGenerator.
    ReportJson::WriteRows(writer, ReportFileWriter::ViewOf(AccountSheetColumns::Schedule(), solduri));
    writer.Name(kRegistru);
    ReportJson::WriteRows(writer, ReportFileWriter::ViewOf(ImobilizariGenerator::RegisterColumns(), registru));
    writer.Name(kReconciliere);
    ReportJson::WriteRows(writer, ReportFileWriter::ViewOf(ImobilizariGenerator::ReconColumns(), reconciliere));
    writer.EndObject();
}

}  // namespace tallyvane::reports
