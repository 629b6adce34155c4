/*
 * Writes the cells that the activity workbooks have in common, through the ReportSheet the caller
 * passes in. Times are stored as fractions of a day, with a number format that shows them as
 * hours, so the spreadsheet can still add them. The row writers return the row where the caller
 * should go on, which lets a sheet be built from top to bottom by passing that row along.
 */
#include "core/reports/closing/activity_xlsx.h"

#include "core/output/xlsx/xlsx_style.h"
#include "core/reports/closing/activity_texts.h"
#include "core/reports/framework/report_sheet.h"
#include "core/reports/framework/xlsx_report.h"
#include "core/repositories/operations/activity_format.h"

namespace tallyvane::reports {

namespace {

constexpr double kNoteHeight = 30;
constexpr double kNoteFontSize = 9;
constexpr double kMinutesPerDay = 24 * 60;
constexpr double kSecondsPerDay = 24 * 60 * 60;

}  // namespace

void ActivityXlsx::Duration(const ReportSheet& sheet, int row, std::size_t column, std::chrono::microseconds duration) {
    // Rounding comes before the division, so the stored value is the one shown: 25 h 7 min 30 s
    // becomes 1508 minutes, and 1508 / 1440 is about 1.0472 days. The "[h]" format keeps counting
    // past 24 hours.
    const auto minutes = repositories::ActivityFormat::RoundToMinutes(duration).count();
    sheet.SetValue(row, column, static_cast<double>(minutes) / kMinutesPerDay);
    sheet.Style(ReportSheet::Cell(row, column),
                {.horizontal = output::XlsxHorizontalAlignment::Right, .number_format = std::string(kDurationFormat)});
}

void ActivityXlsx::Clock(const ReportSheet& sheet, int row, std::size_t column,
                         repositories::ActivitySession::Moment moment) {
    // Taking away the moment's own midnight leaves the time of day. 06:00:00.9 becomes 21600
    // seconds, and 21600 / 86400 is stored as 0.25.
    const auto seconds =
        std::chrono::floor<std::chrono::seconds>(moment - std::chrono::floor<std::chrono::days>(moment));
    sheet.SetValue(row, column, static_cast<double>(seconds.count()) / kSecondsPerDay);
    sheet.Style(ReportSheet::Cell(row, column),
                {.horizontal = output::XlsxHorizontalAlignment::Center, .number_format = std::string(kClockFormat)});
}

void ActivityXlsx::SetCountCell(const ReportSheet& sheet, int row, std::size_t column,
                                std::optional<std::int64_t> count) {
    // Zero is a real count and is written as 0; only a missing count gets the dash.
    if (count) {
        sheet.SetValue(row, column, *count);
        return;
    }
    sheet.SetText(row, column, kDash);
    sheet.Style(ReportSheet::Cell(row, column), {.horizontal = output::XlsxHorizontalAlignment::Right});
}

void ActivityXlsx::WriteCounts(const ReportSheet& sheet, int row, std::size_t first_column,
                               const repositories::ActivityOperationCounts& counts) {
    // This order fixes the columns, first_column to first_column + 6, so a caller's headings must
    // follow it.
    const std::int32_t values[] = {counts.Total(),  counts.adaugari,   counts.modificari, counts.stergeri,
                                   counts.validari, counts.declaratii, counts.altele};
    for (std::size_t i = 0; i < std::size(values); ++i) sheet.SetValue(row, first_column + i, values[i]);
}

int ActivityXlsx::WriteGapRow(const ReportSheet& sheet, int row, std::size_t width, std::int32_t gap_minutes) {
    const bool changed = gap_minutes != 30;
    output::XlsxStyle look{.font_size = kNoteFontSize, .wrap_text = true};
    if (changed) {
        look.bold = true;
        look.font_color = XlsxReport::kWarningText;
    }
    // The last column is inclusive, and width is unsigned, so it must be at least 1.
    sheet.AddBand(ReportSheet::Cells(row, 0, width - 1), ActivityTexts::Gap(gap_minutes), look);
    sheet.SetRowHeight(row, kNoteHeight);
    return row + 2;
}

void ActivityXlsx::WriteNote(const ReportSheet& sheet, int row, std::size_t width, std::string_view note) {
    sheet.AddBand(ReportSheet::Cells(row, 0, width - 1), note, {.font_size = kNoteFontSize, .wrap_text = true});
    sheet.SetRowHeight(row, kNoteHeight);
}

int ActivityXlsx::WriteNotes(const ReportSheet& sheet, int row, std::size_t width, std::span<const std::string> notes) {
    // Three notes from row 10 fill rows 10 to 12 and return 13; with no notes the row comes back
    // unchanged.
    for (const std::string& note : notes) WriteNote(sheet, row++, width, note);
    return row;
}

double ActivityXlsx::DecimalHours(std::chrono::microseconds duration) {
    return repositories::ActivityFormat::DecimalHours(duration).ToDouble();
}

}  // namespace tallyvane::reports
