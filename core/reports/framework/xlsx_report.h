#pragma once

#include <string_view>

#include "core/output/xlsx/xlsx_sheet.h"
#include "core/output/xlsx/xlsx_style.h"
#include "core/reports/framework/report_columns.h"

namespace tallyvane::reports {

//! The shared look of every workbook the program writes: default font,
//! colours, header and total rows, money and date formats, frozen header
//! rows. Keeping them in one place makes all registers, dashboards and the
//! run's status matrix look alike. Its ranges are the workbook kit's, counted
//! from 1; a report draws its sheets through ReportSheet, which counts
//! columns as its column declaration does.
class XlsxReport {
public:
    static constexpr output::XlsxColor kTitleFill = 0x0B5394;
    static constexpr output::XlsxColor kHeaderFill = 0xD9D9D9;
    static constexpr output::XlsxColor kTotalFill = 0xBFBFBF;
    static constexpr output::XlsxColor kWarningText = 0xC0392B;
    //! Thousands separator, two decimals, a minus for negatives, a lone "-" for zero.
    static constexpr std::string_view kMoneyFormat = "#,##0.00;-#,##0.00;-";
    static constexpr std::string_view kDateFormat = "dd.MM.yyyy";
    //! Thousands separator, no decimals.
    static constexpr std::string_view kCountFormat = "#,##0";
    //! Four places for exchange rates; zero shows nothing.
    static constexpr std::string_view kRateFormat = "#,##0.0000;-#,##0.0000;";

    //! Calibri 9 pt, vertically centred: the base of every cell of the sheet.
    static void ApplyDefaultStyles(output::XlsxSheet& sheet);
    //! The number format of a column's cells; empty for texts and flags.
    static std::string_view NumberFormatOf(ColumnFormat format);

    //! Bold on grey, centred both ways, thin borders around and between the cells.
    static void StyleHeaderRow(output::XlsxSheet& sheet, const output::XlsxRange& range);
    //! Bold on darker grey with thin lines above and below.
    static void StyleTotalRow(output::XlsxSheet& sheet, const output::XlsxRange& range);
    //! Rows 1..header_row stay in view while scrolling and repeat on every printed page.
    static void FreezeHeader(output::XlsxSheet& sheet, int header_row);
    static void FormatMoneyRange(output::XlsxSheet& sheet, const output::XlsxRange& range);
    static void FormatDateRange(output::XlsxSheet& sheet, const output::XlsxRange& range);
};

}  // namespace tallyvane::reports
