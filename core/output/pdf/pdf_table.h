#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/output/pdf/pdf_format.h"
#include "core/output/pdf/pdf_paragraph.h"

namespace tallyvane::output {

class PdfTable;

//! One column of a table: its fixed width and the formatting of its paragraphs.
struct PdfColumn {
    double width_cm = 0;
    PdfParagraphFormat format;
};

//! One cell. A cell merged right or down covers the cells next to it or
//! below it; the covered cells are not drawn.
class PdfCell {
public:
    PdfCell() = default;
    PdfCell(PdfCell&&) noexcept = default;
    PdfCell& operator=(PdfCell&&) noexcept = default;

    //! Appends a paragraph holding `text` (empty: an empty paragraph to fill).
    PdfParagraph& AddParagraph(std::string text = {});
    const std::vector<std::unique_ptr<PdfParagraph>>& Paragraphs() const noexcept { return paragraphs_; }

    //! Formatting of the cell's paragraphs (created on first use).
    PdfParagraphFormat& Format();
    const PdfParagraphFormat* FormatOrNull() const noexcept;

    void SetShading(PdfColor color);
    std::optional<PdfColor> Shading() const noexcept;
    void SetVerticalAlignment(PdfVerticalAlignment alignment);
    std::optional<PdfVerticalAlignment> VerticalAlignment() const noexcept;

    //! Number of further cells to the right that this cell covers.
    int MergeRight() const noexcept { return merge_right_; }
    void SetMergeRight(int cells);
    //! Number of further rows below that this cell covers.
    int MergeDown() const noexcept { return merge_down_; }
    void SetMergeDown(int rows);

private:
    struct Properties {
        PdfParagraphFormat format;
        std::optional<PdfColor> shading;
        std::optional<PdfVerticalAlignment> vertical_alignment;
    };
    Properties& Props();

    std::vector<std::unique_ptr<PdfParagraph>> paragraphs_;
    std::unique_ptr<Properties> props_;
    std::int16_t merge_right_ = 0;
    std::int16_t merge_down_ = 0;
};

//! One table row: one cell per column of its table.
class PdfRow {
public:
    explicit PdfRow(PdfTable& table);

    //! The cell of column `index` (0-based); out_of_range for a column the table lacks.
    PdfCell& Cell(int index);
    const PdfCell& Cell(int index) const;
    int CellCount() const noexcept { return static_cast<int>(cells_.size()); }
    PdfTable& Table() const noexcept { return *table_; }

    //! Formatting of every paragraph in the row (created on first use).
    PdfParagraphFormat& Format();
    const PdfParagraphFormat* FormatOrNull() const noexcept;

    //! A heading row that starts the table is repeated at the top of every page the table spans.
    bool heading_format = false;
    //! Least height; the row grows to fit its text.
    double height_cm = 0;
    PdfVerticalAlignment vertical_alignment = PdfVerticalAlignment::kTop;
    std::optional<PdfColor> shading;
    //! Replaces the table's border along the top edge of the row.
    std::optional<PdfBorder> top_border;
    //! Replaces the table's top padding for this row's cells.
    std::optional<double> top_padding_cm;
    //! Number of following rows that must stay on the same page as this one.
    int keep_with = 0;
    //! The row starts a new page: one table of forms made on demand (a
    //! payslip after another) puts each form on pages of its own.
    bool page_break_before = false;
    //! The table's lines are not drawn around this row's cells, so a form's
    //! heading lines inside the table read as plain text above its grid.
    bool no_grid = false;

private:
    friend class PdfTable;
    void AddCell() { cells_.emplace_back(); }

    PdfTable* table_;
    std::vector<PdfCell> cells_;
    std::unique_ptr<PdfParagraphFormat> format_;
};

//! Fills one row of a table's body made on demand: `index` counts from 0 at
//! the first made row. The row comes new, with its cells empty.
using PdfRowFiller = std::function<void(int index, PdfRow& row)>;

//! A table with fixed column widths. Add every column before the first row.
//!
//! A long table's body can be made on demand instead of stored (MakeRows):
//! the renderer then asks for each row when it needs it, so a register of any
//! length takes the memory of a few pages.
class PdfTable {
public:
    PdfTable() = default;
    PdfTable(const PdfTable&) = delete;
    PdfTable& operator=(const PdfTable&) = delete;
    ~PdfTable();

    PdfColumn& AddColumn(double width_cm);
    PdfRow& AddRow();
    //! `count` rows made by `fill` whenever the renderer needs them (while it
    //! paginates and again while it draws, mostly in order, a few at a time),
    //! each time as the same row: `fill` must give an index the same row
    //! every time. Rows added before this call come before them (the heading),
    //! rows added after it follow them (a total). Once per table, after the
    //! last column.
    void MakeRows(int count, PdfRowFiller fill);

    PdfColumn& Column(int index);
    const PdfColumn& Column(int index) const;
    int ColumnCount() const noexcept { return static_cast<int>(columns_.size()); }
    //! A stored row; std::logic_error for a made one, which cannot be changed
    //! afterwards (its filler decides it).
    PdfRow& Row(int index);
    //! Any row; a made one is made (or found among the last ones made) and
    //! stays valid until rows far from it are asked for.
    const PdfRow& Row(int index) const;
    int RowCount() const noexcept { return static_cast<int>(rows_.size()) + made_count_; }
    //! Sum of the column widths.
    double WidthCm() const noexcept;

    //! Formatting of every paragraph in the table.
    PdfParagraphFormat format;
    //! The line around every cell; absent: no lines.
    std::optional<PdfBorder> borders;
    //! The last row stays on the page of what follows the table (a legend, the signatures).
    bool keep_with_next = false;
    //! The table's last rows that stay on one page, so its end (a total) never
    //! opens a page without rows it closes.
    int keep_end_rows = 0;
    double left_padding_cm = 0.12;
    double right_padding_cm = 0.12;
    double top_padding_cm = 0;
    double bottom_padding_cm = 0;

private:
    //! The made row of body index `index`, from the window of recent ones.
    const PdfRow& MadeRow(int index) const;

    std::deque<PdfColumn> columns_;
    std::deque<PdfRow> rows_;
    int made_at_ = 0;     //!< index of the first made row: the stored rows before it
    int made_count_ = 0;  //!< rows made on demand
    PdfRowFiller fill_;
    //! The made rows last asked for, consecutive from window_first_.
    mutable std::deque<PdfRow> window_;
    mutable int window_first_ = 0;
};

}  // namespace tallyvane::output
