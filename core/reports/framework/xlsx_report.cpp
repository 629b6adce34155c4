#include "core/reports/framework/xlsx_report.h"

#include <algorithm>

#include "core/reports/framework/report_sheet.h"

namespace tallyvane::reports {

void XlsxReport::ApplyDefaultStyles(output::XlsxSheet& sheet) {
    sheet.StyleSheet({.font_name = "Calibri", .font_size = 9, .vertical = output::XlsxVerticalAlignment::Center});
}

int XlsxReport::AddFirmHeaderBand(output::XlsxSheet& sheet, const ReportRequest& request, std::string_view title,
                                  int last_column, const std::optional<std::string>& extra_warning) {
    return ReportSheet(sheet).AddFirmHeaderBand(request, title, static_cast<std::size_t>(std::max(last_column, 1)),
                                                extra_warning);
}

int XlsxReport::AddSnapshotProvenance(output::XlsxSheet& sheet, const models::FirmInfo& firm,
                                      std::chrono::year_month_day period_end, int row, int last_column) {
    return ReportSheet(sheet).AddSnapshotProvenance(firm, period_end, row,
                                                    static_cast<std::size_t>(std::max(last_column, 1)));
}

void XlsxReport::StyleHeaderRow(output::XlsxSheet& sheet, const output::XlsxRange& range) {
    sheet.Style(range, {.bold = true,
                        .fill_color = kHeaderFill,
                        .horizontal = output::XlsxHorizontalAlignment::Center,
                        .vertical = output::XlsxVerticalAlignment::Center,
                        .border_top = true,
                        .border_bottom = true,
                        .border_left = true,
                        .border_right = true});
}

void XlsxReport::StyleTotalRow(output::XlsxSheet& sheet, const output::XlsxRange& range) {
    sheet.Style(range, {.bold = true, .fill_color = kTotalFill, .border_top = true, .border_bottom = true});
}

int XlsxReport::AddHeading(output::XlsxSheet& sheet, int row, std::span<const PrintedColumn> columns) {
    return ReportSheet(sheet).AddHeading(row, columns);
}

std::string_view XlsxReport::NumberFormatOf(ColumnFormat format) {
    switch (format) {
        case ColumnFormat::kMoney: return kMoneyFormat;
        case ColumnFormat::kCount: return kCountFormat;
        case ColumnFormat::kRate: return kRateFormat;
        case ColumnFormat::kDate: return kDateFormat;
        case ColumnFormat::kText:
        case ColumnFormat::kFlag: break;
    }
    return {};
}

void XlsxReport::SetCells(output::XlsxSheet& sheet, int row, std::span<const PrintedColumn> columns,
                          std::span<const ReportValue> values, std::size_t first) {
    ReportSheet(sheet).SetCells(row, columns, values, first);
}

void XlsxReport::SetValue(output::XlsxSheet& sheet, int row, int column, const ReportValue& value) {
    ReportSheet(sheet).SetValue(row, static_cast<std::size_t>(column - 1), value);
}

void XlsxReport::SetColumnWidths(output::XlsxSheet& sheet, std::span<const PrintedColumn> columns, int first_row,
                                 int last_row) {
    ReportSheet(sheet).SetColumnWidths(columns, first_row, last_row);
}

void XlsxReport::AddTotalRow(output::XlsxSheet& sheet, int row, std::span<const PrintedColumn> columns,
                             std::span<const ReportValue> values, int label_span, std::string_view label) {
    ReportSheet(sheet).AddTotalRow(row, columns, values, static_cast<std::size_t>(std::max(label_span, 1)), label);
}

output::XlsxRange XlsxReport::Cells(int row, std::size_t first, std::size_t last) {
    return output::XlsxRange::Row(row, ColumnOf(first), ColumnOf(last));
}

int XlsxReport::ColumnOf(std::size_t index) { return static_cast<int>(index) + 1; }

void XlsxReport::FreezeHeader(output::XlsxSheet& sheet, int header_row) {
    sheet.FreezePanes(header_row, 0);
    if (header_row >= 1) sheet.RepeatRowsOnPrint(1, header_row);
}

void XlsxReport::FormatMoneyRange(output::XlsxSheet& sheet, const output::XlsxRange& range) {
    sheet.Style(range,
                {.horizontal = output::XlsxHorizontalAlignment::Right, .number_format = std::string(kMoneyFormat)});
}

void XlsxReport::FormatDateRange(output::XlsxSheet& sheet, const output::XlsxRange& range) {
    sheet.Style(range,
                {.horizontal = output::XlsxHorizontalAlignment::Center, .number_format = std::string(kDateFormat)});
}

void XlsxReport::SetColumnWidths(output::XlsxSheet& sheet, std::span<const double> widths) {
    for (std::size_t i = 0; i < widths.size(); ++i) sheet.SetColumnWidth(static_cast<int>(i) + 1, widths[i]);
}

void XlsxReport::AutoFitColumn(output::XlsxSheet& sheet, int column, int first_row, int last_row, double min_width,
                               double max_width) {
    sheet.FitColumnWidth(column, first_row, last_row, min_width, max_width);
}

void XlsxReport::AutoFitColumns(output::XlsxSheet& sheet, int first_row, int last_row, double min_width,
                                double max_width, std::span<const int> columns) {
    for (const int column : columns) AutoFitColumn(sheet, column, first_row, last_row, min_width, max_width);
}

}  // namespace tallyvane::reports
