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

    //! Calibri 9 pt, vertically centred: the base of every cell of the sheet.
    static void ApplyDefaultStyles(output::XlsxSheet& sheet);

    //! Title, firm line, period, the Saga Web provenance and the warnings, each
    //! a row merged over columns 1..last_column; returns the first free row
    //! below (4 for an ordinary firm without warnings).
    static int AddFirmHeaderBand(output::XlsxSheet& sheet, const ReportRequest& request, std::string_view title,
                                 int last_column, const std::optional<std::string>& extra_warning = std::nullopt);
    //! For an imported Saga Web firm, the provenance line at `row` and, when the
    //! backup is early for the period, the red caution below it; returns the next free row.
    static int AddSnapshotProvenance(output::XlsxSheet& sheet, const models::FirmInfo& firm,
                                     std::chrono::year_month_day period_end, int row, int last_column);

    //! Bold on grey, centred both ways, thin borders around and between the cells.
    static void StyleHeaderRow(output::XlsxSheet& sheet, const output::XlsxRange& range);
    //! Bold on darker grey with thin lines above and below.
    static void StyleTotalRow(output::XlsxSheet& sheet, const output::XlsxRange& range);
    //! "TOTAL" right-aligned over columns 1..label_last_column, each amount in
    //! its column, the total look over 1..last_column. Sets no number format.
    static void AddTotalRow(output::XlsxSheet& sheet, int row, int label_last_column, int last_column,
                            std::span<const std::pair<int, common::Decimal>> amounts);
    //! Rows 1..header_row stay in view while scrolling and repeat on every printed page.
    static void FreezeHeader(output::XlsxSheet& sheet, int header_row);
    static void FormatMoneyRange(output::XlsxSheet& sheet, const output::XlsxRange& range);
    static void FormatDateRange(output::XlsxSheet& sheet, const output::XlsxRange& range);
    //! Column i+1 gets widths[i].
    static void SetColumnWidths(output::XlsxSheet& sheet, std::span<const double> widths);
    //! Fits the column to rows first_row..last_row, kept within min..max; nothing when last_row < first_row.
    static void AutoFitColumn(output::XlsxSheet& sheet, int column, int first_row, int last_row, double min_width,
                              double max_width);
    static void AutoFitColumns(output::XlsxSheet& sheet, int first_row, int last_row, double min_width,
                               double max_width, std::span<const int> columns);

private:
    //! A band row: the text over columns 1..last_column, merged, with the look.
    static void BandRow(output::XlsxSheet& sheet, int row, int last_column, std::string_view text,
                        const output::XlsxStyle& look);
    //! A red "‼ " warning row, wrapped, 28 points high.
    static void WarningRow(output::XlsxSheet& sheet, int row, int last_column, std::string_view text);
};

}  // namespace tallyvane::reports
