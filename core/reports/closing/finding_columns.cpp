/*
 * Declares how a closing finding becomes cells, one entry per column with the function that reads
 * it, for the data files and the printed table alike. A column's use decides where it appears:
 * some are marked for files, one for print, and the rest carry no mark. The severity therefore has
 * two columns, a fixed English name for files and a label for print.
 */
#include "core/reports/closing/finding_columns.h"

#include "core/repositories/operations/closing_check.h"

namespace tallyvane::reports {

using repositories::Finding;

// The set is built on the first call and shared by later ones; callers get a reference that lasts
// until the program ends.
const ReportColumns<Finding>& FindingColumns::Columns() {
    static const ReportColumns<Finding> columns(
        {
            {.id = "Severity",
             .value = [](const Finding& f) -> ReportValue { return SeverityName(f.severity); },
             .use = ColumnUse::kFiles},
            {.id = "RuleId",
             .value = [](const Finding& f) -> ReportValue { return f.rule_id; },
             .use = ColumnUse::kFiles},
            {.id = "Account",
             .heading = "Cont",
             .width = {.pdf_cm = 1.8, .xlsx = 12},
             .value = [](const Finding& f) -> ReportValue { return f.account; }},
            {.id = "Date",
             .heading = "Data",
             .width = {.pdf_cm = 1.7, .xlsx = 12},
             .format = ColumnFormat::kDate,
             .value = [](const Finding& f) -> ReportValue { return f.date; }},
            {.id = "Document",
             .heading = "Document",
             .width = {.pdf_cm = 1.9, .xlsx = 12},
             .value = [](const Finding& f) -> ReportValue { return f.document; }},
            {.id = "Message",
             .heading = "Problemă",
             .width = {.pdf_cm = 8.4, .xlsx = 60},
             .value = [](const Finding& f) -> ReportValue { return f.message; }},
            {.id = "Headline",
             .value = [](const Finding& f) -> ReportValue { return f.headline; },
             .use = ColumnUse::kFiles},
            {.id = "FixLocation",
             .heading = "Unde se verifică",
             .width = {.pdf_cm = 3.0, .xlsx = 40},
             .value = [](const Finding& f) -> ReportValue { return f.fix_location; }},
            {.id = "SeverityLabel",
             .heading = "Severitate",
             .width = {.pdf_cm = 1.8, .xlsx = 14},
             .alignment = ColumnAlignment::kCenter,
             .value = [](const Finding& f) -> ReportValue {
                 // Print takes its wording from the closing check itself, so the table does not
                 // keep a second list of labels.
                 return repositories::ClosingCheck::SeverityLabel(f.severity);
             },
             .use = ColumnUse::kPrint},
        },
        {{.ids = {"SeverityLabel", "Account", "Date", "Document", "Message", "FixLocation"}}});
    return columns;
}

// These names are data in the written files, so changing one changes what their readers have to
// match.
std::string_view FindingColumns::SeverityName(repositories::Severity severity) noexcept {
    switch (severity) {
        case repositories::Severity::Critical: return "Critical";
        case repositories::Severity::Warning: return "Warning";
        case repositories::Severity::Info: return "Info";
    }
    // Reached when the value matches none of the cases, such as a number cast to the enum; it is
    // then named as the gravest severity rather than left blank.
    return "Critical";
}

}  // namespace tallyvane::reports
