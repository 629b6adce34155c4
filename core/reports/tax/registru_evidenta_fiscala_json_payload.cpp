/*
 * Writes the register's payload as a single JSON object in a fixed member order, leaving the firm,
 * the period and the rows to the shared report helpers.
 */
#include "core/reports/tax/registru_evidenta_fiscala_json_payload.h"

#include "core/common/json_writer.h"
#include "core/reports/framework/report_file_writer.h"
#include "core/reports/framework/report_json.h"
#include "core/reports/tax/registru_evidenta_fiscala_columns.h"
#include "core/reports/tax/registru_evidenta_fiscala_row.h"

namespace tallyvane::reports {

void RegistruEvidentaFiscalaJsonPayload::WriteJson(common::JsonWriter& writer) const {
    writer.BeginObject();
    writer.Name("firm");
    ReportJson::WriteFirm(writer, firm);
    writer.Name("period");
    ReportJson::WritePeriod(writer, period);
    writer.Name("periodLabel");
    writer.String(period_label);
    writer.Name("caenCode");
    // An absent value is written as null, not left out, so the object has the same members for
    // every firm and period.
    writer.StringOrNull(caen_code);
    writer.Name("caenDescription");
    writer.StringOrNull(caen_description);
    writer.Name("rows");
    // The column definitions decide what each row contains.
    ReportJson::WriteRows(writer, ReportFileWriter::ViewOf(RegistruEvidentaFiscalaColumns::Lines(), rows));
    writer.Name("formNotice");
    writer.StringOrNull(form_notice);
    writer.EndObject();
}

}  // namespace tallyvane::reports
