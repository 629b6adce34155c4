#pragma once

#include <cstddef>
#include <functional>
#include <initializer_list>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "core/common/decimal.h"
#include "core/output/pdf/pdf_format.h"
#include "core/reports/framework/report_columns.h"

namespace tallyvane::models {
struct FirmInfo;
}
namespace tallyvane::output {
class PdfCell;
class PdfRow;
class PdfSection;
}  // namespace tallyvane::output

namespace tallyvane::reports {

//! The printed forms of a document as the rows of one table that are made as
//! the pages are drawn, so that a year of forms takes the memory of a few
//! pages. A form lays its parts (its heading table, its lines, its
//! signatures) on grids of their own column widths: the table's columns run
//! between every edge of those grids, and a part's cell is merged over the
//! columns its own column covers. Lines of text across the form are rows
//! without the table's lines.
class StockFormTable {
public:
    //! Fills one row of a form; it gets the row new, with its cells empty.
    using Row = std::function<void(const StockFormTable& table, output::PdfRow& row)>;
    using Rows = std::vector<Row>;
    //! The rows of form `index`; asked once per form to count them and again
    //! whenever the pages need them, it must give the same rows every time.
    using Form = std::function<Rows(std::size_t index)>;

    //! Each grid is the widths (cm) of a part's columns; all have one total width.
    explicit StockFormTable(std::vector<std::vector<double>> grids);

    //! Every column of grid `grid` laid over `row`, each merged over the table's columns it covers.
    void Lay(output::PdfRow& row, std::size_t grid) const;
    //! The cell of column `column` of grid `grid` in a row laid on that grid.
    output::PdfCell& Cell(output::PdfRow& row, std::size_t grid, int column) const;
    //! Columns `first` to `last` of grid `grid` as one cell, in a row laid on that grid.
    output::PdfCell& Join(output::PdfRow& row, std::size_t grid, int first, int last) const;
    //! The row laid on grid `grid`, each column's cell the value as its printed column prints it.
    void SetCells(output::PdfRow& row, std::size_t grid, std::span<const PrintedColumn> columns,
                  std::span<const ReportValue> values) const;
    //! One cell over the whole row, the table's lines left out around it: a line of text.
    output::PdfCell& Line(output::PdfRow& row) const;

    //! Adds `count` forms to the section as one table: each form after the
    //! first starts a page, and a row kept with the next (PdfRow::keep_with)
    //! keeps the parts of a form together as the pages are cut.
    static void AddTo(output::PdfSection& section, std::shared_ptr<const StockFormTable> table, std::size_t count,
                      Form form);

private:
    struct Span {
        int first = 0;
        int more = 0;  //!< further table columns merged into the cell
    };
    std::vector<double> widths_;
    std::vector<std::vector<Span>> grids_;
};

//! What the printed stock documents (consumption vouchers, goods-received
//! notes) share: their figures' texts and the rows of their forms that look
//! alike (the firm above a form, the signature table below it).
class StockForm {
public:
    //! A quantity as "N3" in ro-RO ("1.234,500"); nothing when absent.
    static std::string Quantity(const std::optional<common::Decimal>& quantity);
    //! A unit price as "N4" in ro-RO ("5,0000"); nothing when absent.
    static std::string UnitPrice(const std::optional<common::Decimal>& price);
    //! The name trimmed, or `dots` when it is absent or blank.
    static std::string Signatory(const std::optional<std::string>& name, std::string_view dots);

    //! The firm's name (bold 10 pt) and "CIF <tax id> / <registry number>"
    //! (8.5 pt, grey) as the first rows of a form, kept with what follows.
    static void AddFirmIdentity(StockFormTable::Rows& rows, const models::FirmInfo& firm);
    //! How a line of text across a form is set.
    struct TextStyle {
        double size_pt = 9;
        bool bold = false;
        bool grey = false;
        output::PdfAlignment alignment = output::PdfAlignment::kLeft;
        double space_before_cm = 0;
        double space_after_cm = 0;
        bool keep_with_next = false;
    };
    //! A line of text across a form, without the table's lines around it.
    static StockFormTable::Row TextLine(std::string text, TextStyle style);
    //! An empty line that leaves `space_after_cm` below it.
    static StockFormTable::Row Gap(double space_after_cm, bool keep_with_next);
    //! A row of grid `grid` with a text in each column, the first aligned as
    //! `first`, the others as `rest`; `look` (if any) sets the row's look.
    static StockFormTable::Row CellsRow(std::size_t grid, std::vector<std::string> texts, output::PdfAlignment first,
                                        output::PdfAlignment rest, void (*look)(output::PdfRow& row) = nullptr);
    //! A form's heading table on grid `grid`: the captions as a heading row,
    //! the texts below them (the first centred), a gap; kept with what follows.
    static void AddFormHead(StockFormTable::Rows& rows, std::size_t grid, std::vector<std::string> captions,
                            std::vector<std::string> texts);
    //! A total row of grid `grid`: "Total:" right aligned over the columns
    //! before the first amount, each amount (column, sum) right aligned in its
    //! column; kept with what follows.
    static StockFormTable::Row TotalRow(std::size_t grid, std::vector<std::pair<int, common::Decimal>> amounts);
    //! The headings of the printed columns as a heading row of grid `grid`.
    static StockFormTable::Row HeadingRow(std::size_t grid, std::span<const PrintedColumn> columns);
    //! A heading row of grid `grid` as PdfReport::AddHeaderRow draws one: the captions centred, bold 10 pt, on
    //! grey; kept with the row after it.
    static StockFormTable::Row HeadingRow(std::size_t grid, std::vector<std::string> captions);
    //! A gap, then a table of thin grey lines on grid `grid`: the captions
    //! bold on grey, the names centred in a row tall enough to sign in; the
    //! row before it is to be kept with it.
    static void AddSignatureTable(StockFormTable::Rows& rows, std::size_t grid,
                                  std::initializer_list<std::string_view> captions, std::vector<std::string> names,
                                  double names_height_cm);
};

}  // namespace tallyvane::reports
