/*
 * Applies the shared workbook look by handing style records to the sheet it is given. The methods
 * keep no state of their own, so the look of a sheet depends on the calls made on it: the defaults
 * set the base font, and the range helpers add the header, total, money and date looks on top.
 */
#include "core/reports/framework/xlsx_report.h"

#include <string>

namespace tallyvane::reports {

void XlsxReport::ApplyDefaultStyles(output::XlsxSheet& sheet) {
    sheet.StyleSheet({.font_name = "Calibri", .font_size = 9, .vertical = output::XlsxVerticalAlignment::Center});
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

std::string_view XlsxReport::NumberFormatOf(ColumnFormat format) {
    switch (format) {
        case ColumnFormat::kMoney: return kMoneyFormat;
        case ColumnFormat::kCount: return kCountFormat;
        case ColumnFormat::kRate: return kRateFormat;
        case ColumnFormat::kDate: return kDateFormat;
        case ColumnFormat::kText:
        case ColumnFormat::kFlag: break;
    }
    // Reached for texts and flags, and also for a value outside the enumeration; the empty view
    // means no number format.
    return {};
}

void XlsxReport::FreezeHeader(output::XlsxSheet& sheet, int header_row) {
    sheet.FreezePanes(header_row, 0);
    // With header_row 0 the range would run from 1 to 0, so no repeated rows are asked for.
    if (header_row >= 1) sheet.RepeatRowsOnPrint(1, header_row);
}

void XlsxReport::FormatMoneyRange(output::XlsxSheet& sheet, const output::XlsxRange& range) {
    // The constant is a string_view, which std::string accepts only by explicit construction.
    sheet.Style(range,
                {.horizontal = output::XlsxHorizontalAlignment::Right, .number_format = std::string(kMoneyFormat)});
}

void XlsxReport::FormatDateRange(output::XlsxSheet& sheet, const output::XlsxRange& range) {
    sheet.Style(range,
                {.horizontal = output::XlsxHorizontalAlignment::Center, .number_format = std::string(kDateFormat)});
}

}  // namespace tallyvane::reports
