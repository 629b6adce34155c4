#pragma once

#include <chrono>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>

#include "core/common/decimal.h"
#include "core/output/xlsx/xlsx_sheet.h"
#include "core/output/xlsx/xlsx_style.h"
#include "core/reports/framework/report_columns.h"

namespace tallyvane::models {
struct FirmInfo;
}

namespace tallyvane::reports {

struct ReportRequest;

//! The shared look of every report workbook: default font, firm header band,
//! header and total rows, money and date formats, frozen header rows and
//! column widths. Keeping them in one place makes all registers look alike.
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

    //! The request's heading (ReportHeading): title, firm line, period, the
    //! Saga Web provenance and the warnings, each a row merged over columns
    //! 1..last_column; returns the first free row below (4 for an ordinary
    //! firm without warnings).
    static int AddFirmHeaderBand(output::XlsxSheet& sheet, const ReportRequest& request, std::string_view title,
                                 int last_column, const std::optional<std::string>& extra_warning = std::nullopt);
    //! For an imported Saga Web firm, the provenance line at `row` and, when the
    //! backup is early for the period, the red caution below it; returns the next free row.
    static int AddSnapshotProvenance(output::XlsxSheet& sheet, const models::FirmInfo& firm,
                                     std::chrono::year_month_day period_end, int row, int last_column);

    // ---- tables of printed columns (column index i is the sheet's column i + 1) ----

    //! The heading of the printed columns at `row`: one row of headings, or,
    //! when columns are grouped, a group's heading merged over its columns'
    //! own headings in the row below and a heading without a group merged over
    //! both rows; in the header look. Returns the first row below the heading.
    static int AddHeading(output::XlsxSheet& sheet, int row, std::span<const PrintedColumn> columns);
    //! Cells `first` to the last of `row` from the values, each as its column
    //! writes it: a text (blank for an empty value), a number in the
    //! money, count or rate format (blank when empty), a date, a flag's mark; a centred or
    //! right-aligned column's cells styled so.
    static void SetCells(output::XlsxSheet& sheet, int row, std::span<const PrintedColumn> columns,
                         std::span<const ReportValue> values, std::size_t first = 0);
    //! Writes the value into the cell as its spreadsheet kind: text, number,
    //! boolean, date, date and time, time span; a list as its invariant text.
    static void SetValue(output::XlsxSheet& sheet, int row, int column, const ReportValue& value);
    //! The columns' widths: fixed, fitted to rows first_row..last_row between
    //! the two widths, or left at the default.
    static void SetColumnWidths(output::XlsxSheet& sheet, std::span<const PrintedColumn> columns, int first_row,
                                int last_row);
    //! A total row: the label ("TOTAL") right-aligned, merged over the first
    //! `label_span` columns, the values from there on, the total look over
    //! every column.
    static void AddTotalRow(output::XlsxSheet& sheet, int row, std::span<const PrintedColumn> columns,
                            std::span<const ReportValue> values, int label_span, std::string_view label = "TOTAL");
    //! The number format of a column's cells; empty for texts and flags.
    static std::string_view NumberFormatOf(ColumnFormat format);
    //! The cells of `row` from printed column `first` to `last`, both included.
    static output::XlsxRange Cells(int row, std::size_t first, std::size_t last);

    //! Bold on grey, centred both ways, thin borders around and between the cells.
    static void StyleHeaderRow(output::XlsxSheet& sheet, const output::XlsxRange& range);
    //! Bold on darker grey with thin lines above and below.
    static void StyleTotalRow(output::XlsxSheet& sheet, const output::XlsxRange& range);
    //! Rows 1..header_row stay in view while scrolling and repeat on every printed page.
    static void FreezeHeader(output::XlsxSheet& sheet, int header_row);
    static void FormatMoneyRange(output::XlsxSheet& sheet, const output::XlsxRange& range);
    static void FormatDateRange(output::XlsxSheet& sheet, const output::XlsxRange& range);
    //! Column index i gets widths[i].
    static void SetColumnWidths(output::XlsxSheet& sheet, std::span<const double> widths);
    //! Fits the column to rows first_row..last_row, kept within min..max; nothing when last_row < first_row.
    static void AutoFitColumn(output::XlsxSheet& sheet, int column, int first_row, int last_row, double min_width,
                              double max_width);
    static void AutoFitColumns(output::XlsxSheet& sheet, int first_row, int last_row, double min_width,
                               double max_width, std::span<const int> columns);

private:
    //! The sheet column of a printed column index.
    static int ColumnOf(std::size_t index);
};

}  // namespace tallyvane::reports
