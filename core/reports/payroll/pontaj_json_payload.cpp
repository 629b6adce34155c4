/*
 * Streams the timesheet payload as a single JSON object. Each name is written just before the
 * value it belongs to, so the order of calls in WriteJson is the order of the members in the file.
 */
#include "core/reports/payroll/pontaj_json_payload.h"

#include "core/common/json_writer.h"
#include "core/reports/framework/report_json.h"

namespace tallyvane::reports {

namespace {

const common::JsonName kFirm("firm");
const common::JsonName kPeriod("period");
const common::JsonName kDaysInMonth("daysInMonth");
const common::JsonName kEmployees("employees");

}  // namespace

void PontajJsonPayload::WriteJson(common::JsonWriter& writer) const {
    writer.BeginObject();
    writer.Name(kFirm);
    ReportJson::WriteFirm(writer, firm);
    writer.Name(kPeriod);
    ReportJson::WritePeriod(writer, period);
    writer.Name(kDaysInMonth);
    ReportJson::WriteValue(writer, days_in_month);
    writer.Name(kEmployees);
    ReportJson::WriteRows(writer, employees);
    writer.EndObject();
}

}  // namespace tallyvane::reports
