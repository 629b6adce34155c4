#include "core/reports/closing/note_count_dashboard.h"

#include <algorithm>

#include "core/common/printed_order.h"
#include "core/output/xlsx/xlsx_workbook.h"
#include "core/reports/closing/dashboard_sheet.h"
#include "core/reports/closing/note_count_generator.h"
#include "core/reports/framework/xlsx_report.h"
#include "core/reports/synthesis/sinteza_identity.h"

namespace tallyvane::reports {

namespace {

constexpr std::array<std::string_view, 6> kHeaders = {"Firmă", "CIF", "Luna", "Note", "Rânduri", "Rânduri / notă"};
constexpr std::string_view kTotalLabel = "TOTAL portofoliu";
constexpr double kDefinitionHeight = 30;
constexpr double kDefinitionFontSize = 9;

//! Lines per note in its shortest form: a whole number without its ".0".
common::Decimal PerNote(std::int32_t notes, std::int32_t lines) {
    const common::Decimal per_note = NoteCountGenerator::PerNote(notes, lines);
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
    const std::vector<NoteCountDashboardRow> ordered = Ordered(rows);
    return DashboardSheet::WriteBoth(
        run_root / kWorkbookName, run_root / kCsvName, [&](const auto& path) { WriteXlsx(path, ordered); },
        [&](const auto& path) { WriteCsv(path, ordered); });
}

std::vector<NoteCountDashboardRow> NoteCountDashboard::Ordered(std::span<const NoteCountDashboardRow> rows) {
    std::vector<NoteCountDashboardRow> ordered(rows.begin(), rows.end());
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
    const int columns = static_cast<int>(kHeaders.size());
    DashboardSheet::Layout layout{
        .sheet = "Note contabile",
        .title = "Număr note contabile — pe firmă și lună",
        .headers = kHeaders,
        .widths = {32, 12, 20, 10, 12, 16},
        .after = [&](output::XlsxSheet& sheet, int row) {
            if (!rows.empty()) {
                std::int64_t notes = 0, lines = 0;
                for (const NoteCountDashboardRow& r : rows) {
                    notes += r.month.notes;
                    lines += r.month.lines;
                }
                sheet.SetText(row, 1, kTotalLabel);
                XlsxReport::SetValue(sheet, row, 4, notes);
                XlsxReport::SetValue(sheet, row, 5, lines);
                XlsxReport::SetValue(sheet, row, 6,
                                     PerNote(static_cast<std::int32_t>(notes), static_cast<std::int32_t>(lines)));
                XlsxReport::StyleTotalRow(sheet, XlsxReport::Cells(row, 0, kHeaders.size() - 1));
                ++row;
            }
            // Two rows below the last row written: the total, or the headers' row 2.
            const int definition = rows.empty() ? row + 2 : row + 1;
            sheet.Merge({definition, 1, definition, columns});
            sheet.SetText(definition, 1, NoteCountGenerator::kDefinition);
            sheet.Style({definition, 1, definition, columns},
                        output::XlsxStyle{.font_size = kDefinitionFontSize, .wrap_text = true});
            sheet.SetRowHeight(definition, kDefinitionHeight);
        }};
    DashboardSheet::WriteXlsx(path, layout, rows.size(), [&](std::size_t i) { return CellsOf(rows[i]); });
}

void NoteCountDashboard::WriteCsv(const std::filesystem::path& path, std::span<const NoteCountDashboardRow> rows) {
    DashboardSheet::WriteCsv(path, kHeaders, rows.size(), [&](std::size_t i) { return CellsOf(rows[i]); });
}

}  // namespace tallyvane::reports
