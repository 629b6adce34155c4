/*
 * Writes a run's note counts per firm and month as a workbook and a CSV with the same columns.
 * Write sorts the rows once and hands the same ordered list to both writers, which keep the order
 * they are given and do not sort. Both build their cells through CellsOf, so a row has the same
 * values in either file; only the workbook adds a total and the definition text.
 */
#include "core/reports/closing/note_count_dashboard.h"

#include <algorithm>

#include "core/common/printed_order.h"
#include "core/output/xlsx/xlsx_workbook.h"
#include "core/reports/closing/dashboard_sheet.h"
#include "core/reports/closing/note_count_generator.h"
#include "core/reports/framework/report_sheet.h"
#include "core/reports/synthesis/sinteza_identity.h"

namespace tallyvane::reports {

namespace {

// The order must match the values in CellsOf and the widths in WriteXlsx, and the totals are
// placed by counting back from the last column.
constexpr std::array<std::string_view, 6> kHeaders = {"Firmă", "CIF", "Luna", "Note", "Rânduri", "Rânduri / notă"};
constexpr std::string_view kTotalLabel = "TOTAL portofoliu";
constexpr double kDefinitionHeight = 30;
constexpr double kDefinitionFontSize = 9;

//! Lines per note in its shortest form: a whole number without its ".0".
common::Decimal PerNote(std::int32_t notes, std::int32_t lines) {
    const common::Decimal per_note = NoteCountGenerator::PerNote(notes, lines);
    // A ratio of 10.0 equals its truncated value and is returned as 10, while 1.1 differs from 1
    // and keeps its decimal.
    const common::Decimal whole = per_note.Truncate();
    return per_note == whole ? whole : per_note;
}

std::vector<ReportValue> CellsOf(const NoteCountDashboardRow& row) {
    const repositories::NoteCountMonth& m = row.month;
    return {row.firm_name,
            SintezaIdentity::PrintableCif(row.cif).value_or(std::string()),
            NoteCountGenerator::MonthName(m.year, m.month),
            m.notes,
            m.lines,
            PerNote(m.notes, m.lines)};
}

}  // namespace

std::array<DashboardFile, 2> NoteCountDashboard::Write(const std::filesystem::path& run_root,
                                                       std::span<const NoteCountDashboardRow> rows) {
    std::filesystem::create_directories(run_root);
    // Both lambdas below hold this list by reference, so it has to live until WriteBoth returns.
    const std::vector<NoteCountDashboardRow> ordered = Ordered(rows);
    return DashboardSheet::WriteBoth(
        run_root / kWorkbookName, run_root / kCsvName, [&](const auto& path) { WriteXlsx(path, ordered); },
        [&](const auto& path) { WriteCsv(path, ordered); });
}

std::vector<NoteCountDashboardRow> NoteCountDashboard::Ordered(std::span<const NoteCountDashboardRow> rows) {
    std::vector<NoteCountDashboardRow> ordered(rows.begin(), rows.end());
    // Each key is consulted only when the ones before it are equal, and rows equal in all of them
    // compare as false both ways, as a sort requires. Names differing only in letter case tie here
    // and fall through to year and month.
    std::stable_sort(ordered.begin(), ordered.end(), [](const auto& a, const auto& b) {
        if (a.month.lines != b.month.lines) return a.month.lines > b.month.lines;
        if (a.month.notes != b.month.notes) return a.month.notes > b.month.notes;
        if (const int names = common::PrintedOrder::NamesIgnoringCase.Compare(a.firm_name, b.firm_name); names != 0) {
            return names < 0;
        }
        if (a.month.year != b.month.year) return a.month.year < b.month.year;
        return a.month.month < b.month.month;
    });
    return ordered;
}

void NoteCountDashboard::WriteXlsx(const std::filesystem::path& path, std::span<const NoteCountDashboardRow> rows) {
    DashboardSheet::Layout layout{
        .sheet = "Note contabile",
        .title = "Număr note contabile — pe firmă și lună",
        .headers = kHeaders,
        .widths = {32, 12, 20, 10, 12, 16},
        .after = [&](const ReportSheet& sheet, int row) {
            const std::size_t last = kHeaders.size() - 1;
            // Without rows there is no total row, only the definition.
            if (!rows.empty()) {
                std::int64_t notes = 0, lines = 0;
                for (const NoteCountDashboardRow& r : rows) {
                    notes += r.month.notes;
                    lines += r.month.lines;
                }
                // The totals under the notes, the lines and the lines per note: the last three columns.
                sheet.SetText(row, 0, kTotalLabel);
                sheet.SetValue(row, last - 2, notes);
                sheet.SetValue(row, last - 1, lines);
                // The ratio comes from the two sums, not from averaging the rows' ratios. With 10
                // notes and 100 lines in one row and 90 and 100 in another, it is 200 / 100 = 2,
                // where the average of 10 and 1.1 would be about 5.6.
                sheet.SetValue(row, last, PerNote(static_cast<std::int32_t>(notes), static_cast<std::int32_t>(lines)));
                sheet.StyleTotalRow(ReportSheet::Cells(row, 0, last));
                // Steps past the total, so the definition is placed relative to the row after it.
                // With four data rows the total is on sheet row 7 and the definition on row 9.
                ++row;
            }
            // Two rows below the last row written: the total, or the headers' row 2.
            const int definition = rows.empty() ? row + 2 : row + 1;
            sheet.AddBand(ReportSheet::Cells(definition, 0, last), NoteCountGenerator::kDefinition,
                          {.font_size = kDefinitionFontSize, .wrap_text = true});
            sheet.SetRowHeight(definition, kDefinitionHeight);
        }};
    DashboardSheet::WriteXlsx(path, layout, rows.size(), [&](std::size_t i) { return CellsOf(rows[i]); });
}

void NoteCountDashboard::WriteCsv(const std::filesystem::path& path, std::span<const NoteCountDashboardRow> rows) {
    // Nothing is appended after the rows, so a program reading the CSV meets no total among the
    // data.
    DashboardSheet::WriteCsv(path, kHeaders, rows.size(), [&](std::size_t i) { return CellsOf(rows[i]); });
}

}  // namespace tallyvane::reports
