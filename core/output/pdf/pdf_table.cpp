/*
 * Builds tables from columns, stored rows and an optional block of rows produced by a filler when
 * read. Columns come first, because a row takes its cell count from the table at construction. Row
 * numbers run through stored rows, made rows and stored rows again, and the Row overloads
 * translate them. Reading a made row goes through a sliding window that even const access updates,
 * so concurrent readers of one table need outside locking.
 */
#include "core/output/pdf/pdf_table.h"

#include <stdexcept>

namespace tallyvane::output {

namespace {

std::int16_t SpanCount(int count) {
    // The limit keeps the narrowing cast lossless; throwing here leaves the cell's earlier span
    // unchanged.
    if (count < 0 || count > 1000) throw std::out_of_range("merge count out of range");
    return static_cast<std::int16_t>(count);
}

}  // namespace

// Each paragraph has its own allocation, so the returned reference survives later additions to the
// vector.
PdfParagraph& PdfCell::AddParagraph(std::string text) {
    return *paragraphs_.emplace_back(std::make_unique<PdfParagraph>(std::move(text)));
}

// Allocates the optional properties on first write; the const getters test the pointer instead, so
// reading an unformatted cell allocates nothing.
PdfCell::Properties& PdfCell::Props() {
    if (!props_) props_ = std::make_unique<Properties>();
    return *props_;
}

PdfParagraphFormat& PdfCell::Format() { return Props().format; }

const PdfParagraphFormat* PdfCell::FormatOrNull() const noexcept { return props_ ? &props_->format : nullptr; }

void PdfCell::SetShading(PdfColor color) { Props().shading = color; }

std::optional<PdfColor> PdfCell::Shading() const noexcept { return props_ ? props_->shading : std::nullopt; }

void PdfCell::SetVerticalAlignment(PdfVerticalAlignment alignment) { Props().vertical_alignment = alignment; }

std::optional<PdfVerticalAlignment> PdfCell::VerticalAlignment() const noexcept {
    return props_ ? props_->vertical_alignment : std::nullopt;
}

void PdfCell::SetMergeRight(int cells) { merge_right_ = SpanCount(cells); }

void PdfCell::SetMergeDown(int rows) { merge_down_ = SpanCount(rows); }

PdfRow::PdfRow(PdfTable& table) : table_(&table), cells_(static_cast<std::size_t>(table.ColumnCount())) {}

PdfCell& PdfRow::Cell(int index) {
    if (index < 0 || index >= CellCount()) throw std::out_of_range("table row has no cell " + std::to_string(index));
    return cells_[static_cast<std::size_t>(index)];
}

const PdfCell& PdfRow::Cell(int index) const {
    if (index < 0 || index >= CellCount()) throw std::out_of_range("table row has no cell " + std::to_string(index));
    return cells_[static_cast<std::size_t>(index)];
}

PdfParagraphFormat& PdfRow::Format() {
    if (!format_) format_ = std::make_unique<PdfParagraphFormat>();
    return *format_;
}

const PdfParagraphFormat* PdfRow::FormatOrNull() const noexcept { return format_.get(); }

PdfColumn& PdfTable::AddColumn(double width_cm) {
    // Written as a negation so that NaN is rejected too; zero passes.
    if (!(width_cm >= 0)) throw std::invalid_argument("column width must not be negative");
    PdfColumn& column = columns_.emplace_back();
    column.width_cm = width_cm;
    // Stored rows gain an empty cell to match the new column. This may move a row's cells, so
    // earlier PdfCell references must not be kept.
    for (PdfRow& row : rows_) row.AddCell();
    return column;
}

//! Made rows kept at once: more than a page holds, so that drawing a page
//! makes each of its rows once.
constexpr std::size_t kMadeRowWindow = 256;

PdfTable::~PdfTable() = default;

PdfRow& PdfTable::AddRow() { return rows_.emplace_back(*this); }

void PdfTable::MakeRows(int count, PdfRowFiller fill) {
    if (fill_) throw std::logic_error("the table's made rows are already given");
    if (count < 0) throw std::invalid_argument("a table cannot make a negative number of rows");
    // Fixes the split point: rows stored so far precede the block, later ones follow it.
    made_at_ = static_cast<int>(rows_.size());
    made_count_ = count;
    fill_ = std::move(fill);
}

const PdfRow& PdfTable::MadeRow(int index) const {
    const int window_end = window_first_ + static_cast<int>(window_.size());
    if (index >= window_first_ && index < window_end) return window_[static_cast<std::size_t>(index - window_first_)];
    // The next rows extend the window, dropping the oldest; any other index starts it again.
    if (index < window_first_ || index >= window_end + static_cast<int>(kMadeRowWindow)) {
        window_.clear();
        window_first_ = index;
    }
    // The row constructor wants a mutable table, but only reads its column count and keeps its
    // address.
    auto& self = const_cast<PdfTable&>(*this);
    // Skipped indexes are filled as well, keeping the window consecutive. With 0 to 255 held,
    // asking for 300 makes 256 to 300 and leaves 45 to 300.
    for (int next = window_first_ + static_cast<int>(window_.size()); next <= index; ++next) {
        PdfRow& row = window_.emplace_back(self);
        fill_(next, row);
        if (window_.size() > kMadeRowWindow) {
            // Dropping the front of a deque leaves references to the remaining rows valid;
            // window_first_ must advance with it.
            window_.pop_front();
            ++window_first_;
        }
    }
    return window_.back();
}

PdfColumn& PdfTable::Column(int index) {
    if (index < 0 || index >= ColumnCount()) throw std::out_of_range("table has no column " + std::to_string(index));
    return columns_[static_cast<std::size_t>(index)];
}

const PdfColumn& PdfTable::Column(int index) const {
    if (index < 0 || index >= ColumnCount()) throw std::out_of_range("table has no column " + std::to_string(index));
    return columns_[static_cast<std::size_t>(index)];
}

PdfRow& PdfTable::Row(int index) {
    if (index < 0 || index >= RowCount()) throw std::out_of_range("table has no row " + std::to_string(index));
    if (index < made_at_) return rows_[static_cast<std::size_t>(index)];
    // With one heading, 1000 made rows and a total, index 1001 maps to rows_[1].
    if (index >= made_at_ + made_count_) return rows_[static_cast<std::size_t>(index - made_count_)];
    throw std::logic_error("table row " + std::to_string(index) + " is made on demand and cannot be changed");
}

const PdfRow& PdfTable::Row(int index) const {
    if (index < 0 || index >= RowCount()) throw std::out_of_range("table has no row " + std::to_string(index));
    if (index < made_at_) return rows_[static_cast<std::size_t>(index)];
    if (index >= made_at_ + made_count_) return rows_[static_cast<std::size_t>(index - made_count_)];
    // The filler counts from the block's start, so with one heading table row 5 is made row 4.
    return MadeRow(index - made_at_);
}

double PdfTable::WidthCm() const noexcept {
    double width = 0;
    for (const PdfColumn& column : columns_) width += column.width_cm;
    return width;
}

}  // namespace tallyvane::output
