#include "core/reports/closing/activity_xlsx.h"

#include "core/output/xlsx/xlsx_sheet.h"
#include "core/output/xlsx/xlsx_style.h"
#include "core/reports/closing/activity_texts.h"
#include "core/reports/framework/xlsx_report.h"
#include "core/repositories/operations/activity_format.h"

namespace tallyvane::reports {

namespace {

constexpr double kNoteHeight = 30;
constexpr double kNoteFontSize = 9;
constexpr double kMinutesPerDay = 24 * 60;
constexpr double kSecondsPerDay = 24 * 60 * 60;

}  // namespace

void ActivityXlsx::Duration(output::XlsxSheet& sheet, int row, int column, std::chrono::microseconds duration) {
    const auto minutes = repositories::ActivityFormat::RoundToMinutes(duration).count();
    sheet.SetNumber(row, column, static_cast<double>(minutes) / kMinutesPerDay);
    sheet.Style(output::XlsxRange::Cell(row, column),
                output::XlsxStyle{.horizontal = output::XlsxHorizontalAlignment::Right,
                                  .number_format = std::string(kDurationFormat)});
}

void ActivityXlsx::Clock(output::XlsxSheet& sheet, int row, int column, repositories::ActivitySession::Moment moment) {
    const auto seconds =
        std::chrono::floor<std::chrono::seconds>(moment - std::chrono::floor<std::chrono::days>(moment));
    sheet.SetNumber(row, column, static_cast<double>(seconds.count()) / kSecondsPerDay);
    sheet.Style(output::XlsxRange::Cell(row, column),
                output::XlsxStyle{.horizontal = output::XlsxHorizontalAlignment::Center,
                                  .number_format = std::string(kClockFormat)});
}

void ActivityXlsx::SetCountCell(output::XlsxSheet& sheet, int row, int column, std::optional<std::int64_t> count) {
    if (count) {
        sheet.SetNumber(row, column, static_cast<double>(*count));
        return;
    }
    sheet.SetText(row, column, kDash);
    sheet.Style(output::XlsxRange::Cell(row, column),
                output::XlsxStyle{.horizontal = output::XlsxHorizontalAlignment::Right});
}

void ActivityXlsx::WriteCounts(output::XlsxSheet& sheet, int row, int first_column,
                               const repositories::ActivityOperationCounts& counts) {
    const std::int32_t values[] = {counts.Total(),  counts.adaugari,   counts.modificari, counts.stergeri,
                                   counts.validari, counts.declaratii, counts.altele};
    for (int i = 0; i < 7; ++i) sheet.SetNumber(row, first_column + i, values[i]);
}

int ActivityXlsx::WriteGapRow(output::XlsxSheet& sheet, int row, int width, std::int32_t gap_minutes) {
    const bool changed = gap_minutes != 30;
    sheet.Merge({row, 1, row, width});
    sheet.SetText(row, 1, ActivityTexts::Gap(gap_minutes));
    output::XlsxStyle look{.font_size = kNoteFontSize, .wrap_text = true};
    if (changed) {
        look.bold = true;
        look.font_color = XlsxReport::kWarningText;
    }
    sheet.Style({row, 1, row, width}, look);
    sheet.SetRowHeight(row, kNoteHeight);
    return row + 2;
}

void ActivityXlsx::WriteNote(output::XlsxSheet& sheet, int row, int width, std::string_view note) {
    sheet.Merge({row, 1, row, width});
    sheet.SetText(row, 1, note);
    sheet.Style({row, 1, row, width}, output::XlsxStyle{.font_size = kNoteFontSize, .wrap_text = true});
    sheet.SetRowHeight(row, kNoteHeight);
}

int ActivityXlsx::WriteNotes(output::XlsxSheet& sheet, int row, int width, std::span<const std::string> notes) {
    for (const std::string& note : notes) WriteNote(sheet, row++, width, note);
    return row;
}

double ActivityXlsx::DecimalHours(std::chrono::microseconds duration) {
    return repositories::ActivityFormat::DecimalHours(duration).ToDouble();
}

}  // namespace tallyvane::reports
