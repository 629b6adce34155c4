/*
 * Writes one JSON object by handing each section to the helper that knows its form, adding only
 * the section names and the enclosing object here.
 */
#include "core/reports/payroll/centralizator_json_payload.h"

#include "core/common/json_writer.h"
#include "core/reports/framework/report_json.h"
#include "core/reports/payroll/centralizator_columns.h"
#include "core/reports/payroll/stat_salarii_json_payload.h"

namespace tallyvane::reports {

namespace {

const common::JsonName kFirm("firm");
const common::JsonName kPeriod("period");
const common::JsonName kTotals("totals");
const common::JsonName kEmployees("employees");

}  // namespace

void CentralizatorJsonPayload::WriteJson(common::JsonWriter& writer) const {
    writer.BeginObject();
    writer.Name(kFirm);
    ReportJson::WriteFirm(writer, firm);
    writer.Name(kPeriod);
    ReportJson::WritePeriod(writer, period);
    // No name precedes this call, unlike the others: the figures go straight into the open object
    // as members with names of their own.
    StatSalariiJsonPayload::WriteFigures(writer, figures);
    writer.Name(kTotals);
    CentralizatorColumns::WriteTotals(writer, totals);
    writer.Name(kEmployees);
    ReportJson::WriteRows(writer, employees);
    writer.EndObject();
}

}  // namespace tallyvane::reports
