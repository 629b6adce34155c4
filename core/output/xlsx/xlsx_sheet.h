#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/output/xlsx/xlsx_style.h"

namespace tallyvane::output {

class XlsxStyleTable;

//! A rectangle of cells, corners included; rows and columns count from 1.
struct XlsxRange {
    int first_row = 1;
    int first_column = 1;
    int last_row = 1;
    int last_column = 1;

    static XlsxRange Cell(int row, int column) { return {row, column, row, column}; }
    static XlsxRange Row(int row, int first_column, int last_column) { return {row, first_column, row, last_column}; }
    bool operator==(const XlsxRange&) const = default;
};

//! One worksheet of an XlsxWorkbook, held in memory until the workbook is
//! saved. Rows and columns count from 1, as the spreadsheet shows them.
//!
//! Values and looks can be set in any order and changed later: a range can
//! be styled after its values were written (a header row, the money columns
//! of a finished table), which a write-once spreadsheet library does not
//! allow. Each cell keeps its value and the id of its look; the texts of all
//! cells share one buffer.
//!
//! A sheet too long to hold (a year of a large ledger) streams its body
//! instead: StreamRows has its rows made one at a time while the workbook is
//! saved, each written out before the next is made.
class XlsxSheet {
public:
    //! Makes one streamed row (see StreamRows): `index` counts from 0 at the
    //! first of them, `row` is its row number.
    using RowFiller = std::function<void(int index, int row)>;

    XlsxSheet(const XlsxSheet&) = delete;
    XlsxSheet& operator=(const XlsxSheet&) = delete;

    const std::string& Name() const { return name_; }

    void SetText(int row, int column, std::string_view text);
    //! The same text in every cell of the range (a merged band holds its text in each cell).
    void SetText(const XlsxRange& range, std::string_view text);
    void SetNumber(int row, int column, double value);
    void SetBool(int row, int column, bool value);
    //! A date as the spreadsheet's serial day; shown "dd.MM.yyyy" unless the cell has a number format.
    void SetDate(int row, int column, std::chrono::year_month_day date);
    //! A date and time of day; shown "dd.MM.yyyy HH:mm:ss" unless the cell has a number format.
    void SetDateTime(int row, int column, std::chrono::local_time<std::chrono::nanoseconds> moment);
    //! A length of time as a fraction of days; shown "[h]:mm:ss" unless the cell has a number format.
    void SetTimeSpan(int row, int column, std::chrono::nanoseconds span);
    //! Makes the cell empty, keeping its look.
    void SetBlank(int row, int column);

    //! Changes the look of every cell of the range, empty ones included.
    void Style(const XlsxRange& range, const XlsxStyle& change);
    //! Changes the sheet's base look: every cell written so far and every cell written later.
    void StyleSheet(const XlsxStyle& change);

    //! Merges the range into one cell that shows the top-left cell's value.
    void Merge(const XlsxRange& range);
    void SetRowHeight(int row, double points);
    void SetColumnWidth(int column, double width);
    //! The width set for the column; none while it has the default width.
    std::optional<double> ColumnWidth(int column) const;
    void SetAutoFilter(const XlsxRange& range);
    //! Keeps the first `rows` rows and `columns` columns in view while scrolling.
    void FreezePanes(int rows, int columns);
    //! Prints rows first_row..last_row at the top of every page.
    void RepeatRowsOnPrint(int first_row, int last_row);
    void SetLandscape();
    void SetPaperA4();

    //! The width (in the spreadsheet's character units) that shows the widest
    //! value of the column within rows first_row..last_row as displayed, with
    //! its font size and weight; merged cells do not count. 0 when the column
    //! holds nothing there.
    double ContentWidth(int column, int first_row, int last_row) const;
    //! The last row and column holding a cell (0 for an empty sheet).
    int LastRowUsed() const {
        return fill_ && stream_count_ > 0 ? stream_first_ + stream_count_ - 1 : static_cast<int>(rows_.size());
    }
    int LastColumnUsed() const { return last_column_; }

    //! Text of a text cell; none for any other cell. For tests and the kit.
    std::optional<std::string_view> TextAt(int row, int column) const;

    //! The `count` rows from `first_row` on are made by `fill` while the
    //! workbook is saved, in order, each written to the file before the next
    //! is made, so they take the memory of one row; such a workbook is saved
    //! in the spreadsheet library's constant-memory mode. `fill` sets its row
    //! through the usual setters (values, looks, its height, merges within the
    //! row). Nothing may be set at or below `first_row` outside `fill`
    //! (std::logic_error), and no merge of the workbook may span rows. Once per
    //! sheet.
    void StreamRows(int first_row, int count, RowFiller fill);
    bool Streams() const noexcept { return static_cast<bool>(fill_); }
    //! Sets the column's width to fit the values of rows first_row..last_row,
    //! kept within min_width..max_width (nothing when last_row < first_row):
    //! at once for the rows the sheet holds, as they are written for streamed
    //! ones, whether StreamRows came before or comes after.
    void FitColumnWidth(int column, int first_row, int last_row, double min_width, double max_width);

private:
    friend class XlsxWorkbook;

    enum class Kind : std::uint8_t { Absent, Blank, Text, Number, Bool };
    enum class NumberKind : std::uint8_t { Plain, Date, DateTime, TimeSpan };
    struct Cell {
        union {
            double number;
            std::uint64_t text_offset;  //!< into texts_, NUL-terminated there
        };
        std::uint32_t text_size = 0;
        std::uint32_t style = 0;
        Kind kind = Kind::Absent;
        NumberKind number_kind = NumberKind::Plain;
        bool flag = false;
        Cell() : number(0) {}
    };
    struct RowData {
        std::vector<Cell> cells;
        double height = -1;  //!< points; negative while the row has the default height
    };

    XlsxSheet(std::string name, XlsxStyleTable& styles) : name_(std::move(name)), styles_(styles) {}

    //! A column fitted to rows that are partly streamed: the widest value so far.
    struct PendingFit {
        int column = 0;
        int first_row = 0;
        int last_row = 0;
        double min_width = 0;
        double max_width = 0;
        double widest = 0;
    };

    //! The cell, created with the sheet's base look when it did not exist.
    Cell& Touch(int row, int column);
    const Cell* Find(int row, int column) const;
    //! The row's storage: the streamed row being made, or one the sheet holds.
    RowData& MutableRow(int row);
    const RowData* RowAt(int row) const;
    bool IsStreamed(int row) const noexcept { return fill_ && row >= stream_first_; }
    //! The width a cell's value takes, in digit units; 0 for none.
    double CellWeight(const Cell& cell) const;
    //! Saving: makes streamed row `index` and hands it to `write` with its merges.
    void MakeStreamedRow(
        int index,
        const std::function<void(int row, const RowData& data, const std::vector<XlsxRange>& merges)>& write);
    //! Saving: the widths of the columns fitted to streamed rows.
    void FinishFits();
    void SetNumberOf(int row, int column, double value, NumberKind kind, std::string_view default_format);
    bool IsMerged(int row, int column) const;
    std::string DisplayText(const Cell& cell) const;

    std::string name_;
    XlsxStyleTable& styles_;
    std::uint32_t base_style_ = 0;
    std::vector<RowData> rows_;
    int last_column_ = 0;
    std::string texts_;
    std::vector<double> column_widths_;  //!< negative: default width
    std::vector<XlsxRange> merges_;
    std::optional<XlsxRange> auto_filter_;
    int frozen_rows_ = 0;
    int frozen_columns_ = 0;
    std::optional<std::pair<int, int>> repeat_rows_;
    bool landscape_ = false;
    bool paper_a4_ = false;
    int stream_first_ = 0;
    int stream_count_ = 0;
    RowFiller fill_;
    int streaming_row_ = 0;  //!< the streamed row being made; 0 outside its filler
    RowData scratch_;
    std::vector<XlsxRange> scratch_merges_;
    std::vector<PendingFit> fits_;
};

}  // namespace tallyvane::output
