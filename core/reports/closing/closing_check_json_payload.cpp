/*
 * Writes a firm's closing check as one JSON object, name by name in a fixed order. The three
 * totals are counted from the same findings that are then written as rows, so they cannot disagree
 * with the list; the verdict is taken as given and not derived here.
 */
#include "core/reports/closing/closing_check_json_payload.h"

#include <algorithm>

#include "core/common/json_writer.h"
#include "core/reports/closing/closing_check_generator.h"
#include "core/reports/closing/finding_columns.h"
#include "core/reports/framework/report_file_writer.h"
#include "core/reports/framework/report_json.h"

namespace tallyvane::reports {

namespace {

const common::JsonName kFirm("firm");
const common::JsonName kPeriod("period");
const common::JsonName kReadiness("readiness");
const common::JsonName kErrors("errors");
const common::JsonName kWarnings("warnings");
const common::JsonName kInfos("infos");
const common::JsonName kFindings("findings");

}  // namespace

void ClosingCheckJsonPayload::WriteJson(common::JsonWriter& writer) const {
    // Walks the whole list once per call, so three times per file. With no findings the three
    // totals are 0 and are still written, which keeps the object's names the same for each firm.
    const auto count = [this](repositories::Severity severity) {
        return std::count_if(findings.begin(), findings.end(),
                             [severity](const repositories::Finding& f) { return f.severity == severity; });
    };
    writer.BeginObject();
    writer.Name(kFirm);
    ReportJson::WriteFirm(writer, firm);
    writer.Name(kPeriod);
    ReportJson::WritePeriod(writer, period);
    writer.Name(kReadiness);
    writer.String(ClosingCheckGenerator::ReadinessName(readiness));
    writer.Name(kErrors);
    writer.Int(count(repositories::Severity::Critical));
    writer.Name(kWarnings);
    writer.Int(count(repositories::Severity::Warning));
    writer.Name(kInfos);
    writer.Int(count(repositories::Severity::Info));
    writer.Name(kFindings);
    ReportJson::WriteRows(writer, ReportFileWriter::ViewOf(FindingColumns::Columns(), findings));
    writer.EndObject();
}

}  // namespace tallyvane::reports
