/*
 * Writes two report payloads as a JSON object of one shape: the firm, the period, then two row
 * lists. Both WriteJson methods hand their members to one template and differ in the column sets
 * they pass, so the four names match while the fields inside the rows differ. The lists are spans
 * read during the write.
 */
#include "core/reports/stock/raport_gestiune_json_payload.h"

#include "core/common/json_writer.h"
#include "core/reports/framework/report_file_writer.h"
#include "core/reports/framework/report_json.h"
#include "core/reports/ledger/account_sheet_columns.h"
#include "core/repositories/ledger/deferred_movement_row.h"
#include "core/repositories/ledger/gestiune_row.h"
#include "core/repositories/operations/gestiune_ledger_row.h"

namespace tallyvane::reports {

namespace {

const common::JsonName kFirm("firm");
const common::JsonName kPeriod("period");
const common::JsonName kGestiuni("gestiuni");
const common::JsonName kMiscari("miscari");

// Each row type is deduced from both its column set and its span, so pairing a list with columns
// for another row type does not compile. The four names are written unconditionally, even when a
// list is empty, and each must be followed directly by its value.
template <class Gestiune, class Miscare>
void WritePayload(common::JsonWriter& writer, const models::FirmDescriptor& firm, const models::PeriodFromTo& period,
                  const ReportColumns<Gestiune>& gestiune_columns, std::span<const Gestiune> gestiuni,
                  const ReportColumns<Miscare>& miscare_columns, std::span<const Miscare> miscari) {
    writer.BeginObject();
    writer.Name(kFirm);
    ReportJson::WriteFirm(writer, firm);
    writer.Name(kPeriod);
    ReportJson::WritePeriod(writer, period);
    writer.Name(kGestiuni);
    ReportJson::WriteRows(writer, ReportFileWriter::ViewOf(gestiune_columns, gestiuni));
    writer.Name(kMiscari);
    ReportJson::WriteRows(writer, ReportFileWriter::ViewOf(miscare_columns, miscari));
    writer.EndObject();
}

}  // namespace

void RaportGestiuneJsonPayload::WriteJson(common::JsonWriter& writer) const {
    WritePayload(writer, firm, period, RaportGestiuneColumns::Lines(), gestiuni, AccountSheetColumns::Movements(),
                 miscari);
}

void RaportGestiuneZilnicJsonPayload::WriteJson(common::JsonWriter& writer) const {
    WritePayload(writer, firm, period, RaportGestiuneColumns::Summaries(), gestiuni,
                 RaportGestiuneColumns::LedgerRows(), miscari);
}

}  // namespace tallyvane::reports
