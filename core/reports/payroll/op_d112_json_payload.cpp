/*
 * Writes the JSON document of the payment orders member by member, so the order of the calls is
 * the order in the file. The firm, the period and the order rows go through ReportJson, while the
 * claims left out are written here by hand.
 */
#include "core/reports/payroll/op_d112_json_payload.h"

#include "core/common/json_writer.h"
#include "core/reports/framework/report_json.h"

namespace tallyvane::reports {

namespace {

const common::JsonName kFirm("firm");
const common::JsonName kPeriod("period");
const common::JsonName kTotal("total");
const common::JsonName kOrders("orders");
const common::JsonName kExcluded("excluded");
const common::JsonName kCod("cod");
const common::JsonName kDenumire("denumire");
const common::JsonName kSuma("suma");

}  // namespace

void OpD112JsonPayload::WriteJson(common::JsonWriter& writer) const {
    writer.BeginObject();
    writer.Name(kFirm);
    ReportJson::WriteFirm(writer, firm);
    writer.Name(kPeriod);
    ReportJson::WritePeriod(writer, period);
    writer.Name(kTotal);
    writer.Number(total);
    writer.Name(kOrders);
    ReportJson::WriteRows(writer, orders);
    writer.Name(kExcluded);
    // Opened even when no claim was left out, so readers find the member with an empty array
    // instead of missing it.
    writer.BeginArray();
    for (const OpD112ExcludedCreanta& claim : excluded) {
        writer.BeginObject();
        writer.Name(kCod);
        ReportJson::WriteValue(writer, claim.cod);
        writer.Name(kDenumire);
        writer.String(claim.denumire);
        writer.Name(kSuma);
        writer.Number(claim.suma);
        writer.EndObject();
    }
    writer.EndArray();
    writer.EndObject();
}

}  // namespace tallyvane::reports
