#pragma once

#include <chrono>
#include <cstddef>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "core/output/xlsx/xlsx_sheet.h"
#include "core/output/xlsx/xlsx_style.h"
#include "core/reports/framework/report_columns.h"

namespace tallyvane::output {
class XlsxWorkbook;
}
namespace tallyvane::models {
struct FirmInfo;
}

namespace tallyvane::reports {

struct ReportHeading;

//! One sheet of a report's workbook in the shared look (XlsxReport), whose
//! columns count as the report's column declaration counts them: printed
//! column index i, from 0, is the sheet's (i + 1)-th column. Rows are the
//! sheet's own numbers, from 1, as the calls that add rows return them.
//! Report code draws its sheets through it alone, so no layout turns a
//! column index into a sheet column of its own.
//!
//! A handle, like a reference: copies draw on the same sheet, which the
//! workbook owns, and a const one draws too (a filler of streamed rows holds
//! its copy).
class ReportSheet {
public:
    enum class Orientation { kPortrait, kLandscape };

    //! Cells of the sheet, corners included: rows first_row..last_row,
    //! printed columns first..last.
    struct Range {
        int first_row = 1;
        std::size_t first = 0;
        int last_row = 1;
        std::size_t last = 0;

        bool operator==(const Range&) const = default;
    };
    static Range Cell(int row, std::size_t column) { return {row, column, row, column}; }
    //! Printed columns first..last of one row.
    static Range Cells(int row, std::size_t first, std::size_t last) { return {row, first, row, last}; }
    static Range Block(int first_row, std::size_t first, int last_row, std::size_t last) {
        return {first_row, first, last_row, last};
    }

    //! A new last sheet of the workbook: the report font (Calibri 9), A4
    //! paper, in the orientation.
    static ReportSheet Add(output::XlsxWorkbook& workbook, std::string_view name,
                           Orientation orientation = Orientation::kPortrait);
    //! Draws on the sheet as it is, with no look or paper of its own.
    explicit ReportSheet(output::XlsxSheet& sheet) : sheet_(&sheet) {}

    // ---- bands over the first columns ----------------------------------------------------------------------

    //! Row 1 over the first `columns` columns, merged: the title on the report
    //! blue in bold white 13 pt, centred, 22 points high.
    void AddTitleRow(std::string_view title, std::size_t columns) const;
    //! The job's heading: the title row, the firm line, period, the
    //! Saga Web provenance and the warnings, each a row merged over the first
    //! `columns` columns; returns the first free row below (4 for an ordinary
    //! firm without warnings).
    int AddFirmHeaderBand(const ReportHeading& heading, std::string_view title, std::size_t columns,
                          const std::optional<std::string>& extra_warning = std::nullopt) const;
    //! For an imported Saga Web firm, the provenance line at `row` and, when the
    //! backup is early for the period, the red caution below it, over the
    //! first `columns` columns; returns the next free row.
    int AddSnapshotProvenance(const models::FirmInfo& firm, std::chrono::year_month_day period_end, int row,
                              std::size_t columns) const;
    //! The text in the first cell of `range`, the range merged, in the look.
    void AddBand(const Range& range, std::string_view text, const output::XlsxStyle& look = {}) const;
    //! A red "‼ " warning over the first `columns` columns of `row`, wrapped, 28 points high.
    void AddWarningRow(int row, std::size_t columns, std::string_view text) const;

    // ---- the printed table ---------------------------------------------------------------------------------

    //! The heading of the printed columns at `row`: one row of headings, or,
    //! when columns are grouped, a group's heading merged over its columns'
    //! own headings in the row below and a heading without a group merged over
    //! both rows; in the header look. Returns the first row below the heading.
    int AddHeading(int row, std::span<const PrintedColumn> columns) const;
    //! One row of headings from column 0 on, in the header look, for a table
    //! whose columns no declaration gives (a dashboard's, a form's).
    void AddHeaderRow(int row, std::span<const std::string_view> headings) const;
    void AddHeaderRow(int row, std::span<const std::string> headings) const;
    //! Cells `first` to the last of `row` from the values, each as its column
    //! writes it: a text (blank for an empty value), a number in the
    //! money, count or rate format (blank when empty), a date, a flag's mark; a
    //! centred or right-aligned column's cells styled so.
    void SetCells(int row, std::span<const PrintedColumn> columns, std::span<const ReportValue> values,
                  std::size_t first = 0) const;
    //! A total row: the label ("TOTAL") right-aligned, merged over the first
    //! `label_span` columns, the values from there on, the total look over
    //! every column.
    void AddTotalRow(int row, std::span<const PrintedColumn> columns, std::span<const ReportValue> values,
                     std::size_t label_span, std::string_view label = "TOTAL") const;
    //! A titled table from `row` on: the title in bold, the heading of the
    //! printed columns, a row per line and the total row (`total`'s values
    //! from `label_span` on, under `total_label`). Returns the total's row.
    template <class Row>
    int AddTitledTable(int row, std::string_view title, const ReportColumns<Row>& columns, std::span<const Row> lines,
                       const Row& total, std::size_t label_span, std::string_view total_label) const {
        const auto printed = columns.Printed();
        SetText(row, 0, title);
        Style(Cell(row, 0), {.bold = true});
        row = AddHeading(row + 1, printed);
        for (const Row& line : lines) SetCells(row++, printed, columns.PrintedValues(line));
        AddTotalRow(row, printed, columns.PrintedValues(total, label_span), label_span, total_label);
        return row;
    }
    //! The columns' widths: fixed, fitted to rows first_row..last_row between
    //! the two widths, or left at the default.
    void SetColumnWidths(std::span<const PrintedColumn> columns, int first_row, int last_row) const;
    //! Column i gets widths[i].
    void SetColumnWidths(std::span<const double> widths) const;

    // ---- cells ---------------------------------------------------------------------------------------------

    void SetText(int row, std::size_t column, std::string_view text) const;
    //! The same text in every cell of the range.
    void SetText(const Range& range, std::string_view text) const;
    //! Writes the value into the cell as its spreadsheet kind: text, number,
    //! boolean, date, date and time, time span; a list as its invariant text;
    //! nothing for an empty value.
    void SetValue(int row, std::size_t column, const ReportValue& value) const;

    // ---- looks ---------------------------------------------------------------------------------------------

    void Style(const Range& range, const output::XlsxStyle& change) const;
    //! Merges the range into one cell that shows its first cell's value.
    void Merge(const Range& range) const;
    //! The header look: bold on grey, centred both ways, thin borders around and between the cells.
    void StyleHeaderRow(const Range& range) const;
    //! The total look: bold on darker grey with thin lines above and below.
    void StyleTotalRow(const Range& range) const;
    //! Right-aligned in the money format.
    void FormatMoney(const Range& range) const;
    //! Centred in the date format.
    void FormatDate(const Range& range) const;

    // ---- rows, columns and the sheet -----------------------------------------------------------------------

    void SetRowHeight(int row, double points) const;
    void SetColumnWidth(std::size_t column, double width) const;
    //! Fits the column to the values of rows first_row..last_row, kept within
    //! min_width..max_width (nothing when last_row < first_row), streamed rows
    //! as they are made.
    void FitColumnWidth(std::size_t column, int first_row, int last_row, double min_width, double max_width) const;
    //! The width set for the column; none while it has the default width.
    std::optional<double> ColumnWidth(std::size_t column) const;
    void SetAutoFilter(const Range& range) const;
    //! Rows 1..header_row stay in view while scrolling and repeat on every printed page.
    void FreezeHeader(int header_row) const;
    //! The `count` rows from `first_row` on are made by `fill` as the workbook
    //! is saved, one at a time (output::XlsxSheet::StreamRows).
    void StreamRows(int first_row, int count, output::XlsxSheet::RowFiller fill) const;

private:
    //! The sheet column of printed column `index`: the one place where a column index becomes the kit's.
    static int ColumnOf(std::size_t index);
    static output::XlsxRange KitRange(const Range& range);
    //! The first `columns` columns of `row`, at least one.
    static Range BandOf(int row, std::size_t columns);

    output::XlsxSheet* sheet_;
};

}  // namespace tallyvane::reports
