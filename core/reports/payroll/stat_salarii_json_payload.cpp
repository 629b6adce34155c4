/*
 * Builds the payroll JSON object in a fixed order: firm, period, the five sheet figures, then the
 * employee rows. WriteJson opens and closes the object, while WriteFigures adds its pairs to
 * whatever object the caller has open, which lets another payload reuse it. Each name has to be
 * written directly before its value.
 */
#include "core/reports/payroll/stat_salarii_json_payload.h"

#include "core/common/json_writer.h"
#include "core/reports/framework/report_json.h"

namespace tallyvane::reports {

namespace {

const common::JsonName kFirm("firm");
const common::JsonName kPeriod("period");
const common::JsonName kWorkInsuranceBase("workInsuranceBase");
const common::JsonName kCam("CAM");
const common::JsonName kConstructionCam("constructionCam");
const common::JsonName kCasDifference("casDifference");
const common::JsonName kCassDifference("cassDifference");
const common::JsonName kEmployees("employees");

}  // namespace

void StatSalariiJsonPayload::WriteFigures(common::JsonWriter& writer, const PayrollSheetFigures& figures) {
    writer.Name(kWorkInsuranceBase);
    ReportJson::WriteValue(writer, figures.work_insurance_base);
    writer.Name(kCam);
    ReportJson::WriteValue(writer, figures.cam);
    writer.Name(kConstructionCam);
    ReportJson::WriteValue(writer, figures.construction_cam);
    writer.Name(kCasDifference);
    ReportJson::WriteValue(writer, figures.cas_difference);
    writer.Name(kCassDifference);
    ReportJson::WriteValue(writer, figures.cass_difference);
}

void StatSalariiJsonPayload::WriteJson(common::JsonWriter& writer) const {
    writer.BeginObject();
    writer.Name(kFirm);
    ReportJson::WriteFirm(writer, firm);
    writer.Name(kPeriod);
    ReportJson::WritePeriod(writer, period);
    // No name and no BeginObject come before this call, so the five figures become members beside
    // "firm" and "period", not a nested object.
    WriteFigures(writer, figures);
    writer.Name(kEmployees);
    ReportJson::WriteRows(writer, employees);
    writer.EndObject();
}

}  // namespace tallyvane::reports
