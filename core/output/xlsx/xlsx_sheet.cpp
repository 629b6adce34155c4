/*
 * Holds one worksheet in memory and can make a further block of rows on demand, one at a time.
 * Cell setters go through Touch, which checks the position, finds the row through MutableRow and
 * creates the cell; texts sit in the shared buffer texts_, and looks are ids from the style table.
 * StreamRows registers the block, and MakeStreamedRow fills scratch_ for one row, hands it to a
 * writer and forgets it. Column fits that reach rows not yet made wait in fits_, so FinishFits has
 * to run after the last streamed row.
 */
#include "core/output/xlsx/xlsx_sheet.h"

#include <unicode/utf8.h>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <stdexcept>

#include <fmt/format.h>

#include "core/output/xlsx/xlsx_style_table.h"

namespace tallyvane::output {

namespace {

constexpr int kMaxRows = 1'048'576;
constexpr int kMaxColumns = 16'384;
constexpr std::string_view kDateFormat = "dd.MM.yyyy";
constexpr std::string_view kDateTimeFormat = "dd.MM.yyyy HH:mm:ss";
constexpr std::string_view kTimeSpanFormat = "[h]:mm:ss";

// Rows and columns count from 1 here, while the vectors behind them count from 0.
void CheckCell(int row, int column) {
    if (row < 1 || row > kMaxRows || column < 1 || column > kMaxColumns) {
        throw std::out_of_range(fmt::format("cell ({}, {}) lies outside a worksheet", row, column));
    }
}

void CheckRange(const XlsxRange& range) {
    CheckCell(range.first_row, range.first_column);
    CheckCell(range.last_row, range.last_column);
    if (range.last_row < range.first_row || range.last_column < range.first_column) {
        throw std::invalid_argument("a cell range must run from its top-left to its bottom-right corner");
    }
}

//! Days since the spreadsheet's epoch 1899-12-30 (the serial of 1 January 1900 is 2).
double SerialDay(std::chrono::sys_days day) {
    constexpr std::chrono::sys_days kEpoch = std::chrono::year{1899} / 12 / 30;
    return static_cast<double>((day - kEpoch).count());
}

//! Width of one character in units of a digit of the same font: a rough
//! model of Calibri, enough to size columns without measuring glyphs.
double CharacterWeight(char32_t c) {
    switch (c) {
        case 'i':
        case 'l':
        case 'j':
        case 'I':
        case '.':
        case ',':
        case ':':
        case ';':
        case '\'':
        case '!':
        case '|':
        case ' ': return 0.5;
        case 'f':
        case 't':
        case 'r':
        case '(':
        case ')':
        case '[':
        case ']':
        case '-':
        case '/':
        case '\\':
        case '"': return 0.65;
        case 'm':
        case 'w':
        case 'M':
        case 'W':
        case '@':
        case '%': return 1.5;
        default: break;
    }
    if (c >= 'A' && c <= 'Z') return 1.15;
    if (c >= 0x2E80) return 2.0;  // CJK and the like: full-width
    return 1.0;
}

//! The widest line of the text, in digit units.
double TextWeight(std::string_view text) {
    double widest = 0;
    double line = 0;
    const auto* bytes = reinterpret_cast<const std::uint8_t*>(text.data());
    const auto length = static_cast<std::int32_t>(text.size());
    // U8_NEXT moves i past a whole character. Malformed bytes give a negative code, which is
    // weighed as a question mark.
    for (std::int32_t i = 0; i < length;) {
        UChar32 c = 0;
        U8_NEXT(bytes, i, length, c);
        if (c == '\n') {
            widest = std::max(widest, line);
            line = 0;
            continue;
        }
        line += CharacterWeight(c < 0 ? U'?' : static_cast<char32_t>(c));
    }
    // The last line has no line break to close it, so it is compared here. For "Total\nsum" the
    // lines weigh 4.3 and 3.5, and the result is 4.3.
    return std::max(widest, line);
}

// Expects bare digits: a sign would be counted as one, turning -123 into "-,123", so NumberText
// adds the sign afterwards.
std::string GroupThousands(std::string digits) {
    std::string out;
    // The first group takes what is left over from groups of three, or a full three when nothing
    // is: 1234567 gives 1,234,567 and 123456 gives 123,456.
    const std::size_t first = digits.size() % 3 == 0 ? 3 : digits.size() % 3;
    out.append(digits, 0, first);
    for (std::size_t i = first; i < digits.size(); i += 3) {
        out += ',';
        out.append(digits, i, 3);
    }
    return out;
}

//! The number as a cell with the format would roughly show it.
std::string NumberText(double value, std::string_view format) {
    const auto fixed_pos = format.find("0.0");
    // Looked for before the plain "#,##0", because "#,##0.00" contains both and its decimals would
    // be lost otherwise.
    if (fixed_pos != std::string_view::npos) {
        std::size_t decimals = 0;
        // Counting starts after "0.", at the first decimal. With "#,##0.00" that gives 2, so
        // -1234.5 becomes 1234.50, then 1,234.50, and last -1,234.50.
        for (std::size_t i = fixed_pos + 2; i < format.size() && format[i] == '0'; ++i) ++decimals;
        std::string text = fmt::format("{:.{}f}", std::fabs(value), decimals);
        if (format.find("#,##") != std::string_view::npos) {
            const auto point = text.find('.');
            text = GroupThousands(text.substr(0, point)) + (point == std::string::npos ? "" : text.substr(point));
        }
        return value < 0 ? "-" + text : text;
    }
    if (format.find("#,##0") != std::string_view::npos) {
        return (value < 0 ? "-" : "") + GroupThousands(fmt::format("{:.0f}", std::fabs(value)));
    }
    // General shows at most about eleven characters.
    char buffer[32];
    // Without a precision, to_chars writes the shortest text that reads back as the same value,
    // which fits in 32 characters for a double.
    const auto end = std::to_chars(buffer, buffer + sizeof buffer, value).ptr;
    std::string text(buffer, end);
    // One third has 18 characters in full and becomes 0.333333, so long fractions do not blow up a
    // column.
    if (text.size() > 11) text = fmt::format("{:.6g}", value);
    return text;
}

}  // namespace

// Gives the row to write to: scratch_ for the row being streamed, otherwise a held row, created if
// needed. While a row is streamed no other can be set, and a streamed row cannot be set outside
// its filler.
XlsxSheet::RowData& XlsxSheet::MutableRow(int row) {
    if (streaming_row_ != 0 && row != streaming_row_) {
        throw std::logic_error(fmt::format("only row {} can be set while it is streamed", streaming_row_));
    }
    if (IsStreamed(row)) {
        if (row != streaming_row_)
            throw std::logic_error(fmt::format("row {} is streamed: only its filler sets it", row));
        return scratch_;
    }
    // Rows skipped on the way are created empty. Growing moves the rows, so a reference from here
    // is good only until the next row is added.
    if (rows_.size() < static_cast<std::size_t>(row)) rows_.resize(row);
    return rows_[row - 1];
}

// The reading counterpart of MutableRow: it creates nothing and throws nothing. A streamed row can
// be read just while it is being made, and gives null before and after.
const XlsxSheet::RowData* XlsxSheet::RowAt(int row) const {
    if (row < 1) return nullptr;
    if (IsStreamed(row)) return row == streaming_row_ ? &scratch_ : nullptr;
    if (static_cast<std::size_t>(row) > rows_.size()) return nullptr;
    return &rows_[row - 1];
}

// Returns the cell, creating it as a blank in the sheet's base style. Cells skipped to its left
// stay Absent, which Find reports as no cell. The reference ends when the row or the row list
// grows, so finish with one cell before touching the next.
XlsxSheet::Cell& XlsxSheet::Touch(int row, int column) {
    CheckCell(row, column);
    auto& cells = MutableRow(row).cells;
    if (cells.size() < static_cast<std::size_t>(column)) cells.resize(column);
    last_column_ = std::max(last_column_, column);
    Cell& cell = cells[column - 1];
    if (cell.kind == Kind::Absent) {
        cell.kind = Kind::Blank;
        cell.style = base_style_;
    }
    return cell;
}

const XlsxSheet::Cell* XlsxSheet::Find(int row, int column) const {
    const RowData* data = RowAt(row);
    if (data == nullptr || column < 1) return nullptr;
    const auto& cells = data->cells;
    if (static_cast<std::size_t>(column) > cells.size()) return nullptr;
    const Cell& cell = cells[column - 1];
    return cell.kind == Kind::Absent ? nullptr : &cell;
}

void XlsxSheet::SetText(int row, int column, std::string_view text) {
    Cell& cell = Touch(row, column);
    cell.kind = Kind::Text;
    // An offset and not a pointer, because texts_ may move when it grows.
    cell.text_offset = texts_.size();
    cell.text_size = static_cast<std::uint32_t>(text.size());
    texts_.append(text);
    texts_ += '\0';  // the library wants C strings
}

void XlsxSheet::SetText(const XlsxRange& range, std::string_view text) {
    CheckRange(range);
    for (int r = range.first_row; r <= range.last_row; ++r) {
        for (int c = range.first_column; c <= range.last_column; ++c) SetText(r, c, text);
    }
}

void XlsxSheet::SetNumberOf(int row, int column, double value, NumberKind kind, std::string_view default_format) {
    Cell& cell = Touch(row, column);
    cell.kind = Kind::Number;
    cell.number = value;
    cell.number_kind = kind;
    // A number format the cell already has wins, so a date written into a cell styled beforehand
    // keeps that look. The default fills in when there is none.
    if (!default_format.empty() && styles_.Get(cell.style).number_format.empty()) {
        cell.style = styles_.Apply(cell.style, XlsxStyle{.number_format = std::string(default_format)});
    }
}

void XlsxSheet::SetNumber(int row, int column, double value) { SetNumberOf(row, column, value, NumberKind::Plain, {}); }

void XlsxSheet::SetBool(int row, int column, bool value) {
    Cell& cell = Touch(row, column);
    cell.kind = Kind::Bool;
    cell.flag = value;
}

void XlsxSheet::SetDate(int row, int column, std::chrono::year_month_day date) {
    SetNumberOf(row, column, SerialDay(std::chrono::sys_days(date)), NumberKind::Date, kDateFormat);
}

void XlsxSheet::SetDateTime(int row, int column, std::chrono::local_time<std::chrono::nanoseconds> moment) {
    // Floor, not truncation, so the time of day is never negative, even before 1970. The local day
    // is taken as it stands with no time zone shift: 2 January 1900 at 06:00 becomes 3.25.
    const auto day = std::chrono::floor<std::chrono::days>(moment);
    const double fraction = std::chrono::duration<double, std::chrono::days::period>(moment - day).count();
    SetNumberOf(row, column, SerialDay(std::chrono::sys_days(day.time_since_epoch())) + fraction, NumberKind::DateTime,
                kDateTimeFormat);
}

// Stored as a fraction of a day, so 36 hours is 1.5. The brackets in the format let hours run past
// 24 and show it as 36:00:00.
void XlsxSheet::SetTimeSpan(int row, int column, std::chrono::nanoseconds span) {
    SetNumberOf(row, column, std::chrono::duration<double, std::chrono::days::period>(span).count(),
                NumberKind::TimeSpan, kTimeSpanFormat);
}

// Drops the value but keeps the cell's style.
void XlsxSheet::SetBlank(int row, int column) { Touch(row, column).kind = Kind::Blank; }

void XlsxSheet::Style(const XlsxRange& range, const XlsxStyle& change) {
    CheckRange(range);
    // The cells of a range mostly share a few looks: work each out once.
    std::vector<std::pair<std::uint32_t, std::uint32_t>> done;
    for (int r = range.first_row; r <= range.last_row; ++r) {
        for (int c = range.first_column; c <= range.last_column; ++c) {
            Cell& cell = Touch(r, c);
            const auto it =
                std::find_if(done.begin(), done.end(), [&](const auto& p) { return p.first == cell.style; });
            if (it != done.end()) {
                cell.style = it->second;
            } else {
                const auto changed = styles_.Apply(cell.style, change);
                // Recorded before the cell changes, since the old style id is the key that later
                // cells are looked up by.
                done.emplace_back(cell.style, changed);
                cell.style = changed;
            }
        }
    }
}

void XlsxSheet::StyleSheet(const XlsxStyle& change) {
    // Cells created later, streamed ones included, start from this style. The loop brings the held
    // cells up to date, each change going on top of the cell's own style.
    base_style_ = styles_.Apply(base_style_, change);
    for (auto& row : rows_) {
        for (auto& cell : row.cells) {
            if (cell.kind != Kind::Absent) cell.style = styles_.Apply(cell.style, change);
        }
    }
}

void XlsxSheet::Merge(const XlsxRange& range) {
    CheckRange(range);
    // A single cell needs no merge and is accepted without effect.
    if (range.first_row == range.last_row && range.first_column == range.last_column) return;
    // Looking at the last row is enough: a range that starts above the streamed rows and ends in
    // them spans several rows and is refused next.
    const bool streamed = IsStreamed(range.last_row);
    if (streamed && range.first_row != range.last_row) {
        throw std::logic_error("a merge in a streamed sheet's rows stays within one row");
    }
    std::vector<XlsxRange>& merges = streamed ? scratch_merges_ : merges_;
    for (const XlsxRange& other : merges) {
        // Two ranges are apart when one ends before the other begins, by rows or by columns. This
        // runs before cells are touched, so a refused overlap leaves the sheet as it was.
        const bool apart = range.last_row < other.first_row || other.last_row < range.first_row ||
                           range.last_column < other.first_column || other.last_column < range.first_column;
        if (!apart) throw std::invalid_argument("merged ranges may not overlap");
    }
    // Creates the covered cells, so they exist with a style even when nothing is written to them.
    for (int r = range.first_row; r <= range.last_row; ++r) {
        for (int c = range.first_column; c <= range.last_column; ++c) Touch(r, c);
    }
    merges.push_back(range);
}

bool XlsxSheet::IsMerged(int row, int column) const {
    const auto holds = [&](const XlsxRange& m) {
        return row >= m.first_row && row <= m.last_row && column >= m.first_column && column <= m.last_column;
    };
    // Merges of a streamed row live in scratch_merges_, which describes the current row alone.
    if (IsStreamed(row))
        return row == streaming_row_ && std::any_of(scratch_merges_.begin(), scratch_merges_.end(), holds);
    return std::any_of(merges_.begin(), merges_.end(), holds);
}

void XlsxSheet::SetRowHeight(int row, double points) {
    CheckCell(row, 1);
    MutableRow(row).height = points;
}

void XlsxSheet::SetColumnWidth(int column, double width) {
    CheckCell(1, column);
    // -1 marks a column without a width, which ColumnWidth reports as nullopt. Setting column 3
    // first leaves {-1, -1, width}.
    if (column_widths_.size() < static_cast<std::size_t>(column)) column_widths_.resize(column, -1);
    column_widths_[column - 1] = width;
}

std::optional<double> XlsxSheet::ColumnWidth(int column) const {
    if (column < 1 || static_cast<std::size_t>(column) > column_widths_.size() || column_widths_[column - 1] < 0) {
        return std::nullopt;
    }
    return column_widths_[column - 1];
}

void XlsxSheet::SetAutoFilter(const XlsxRange& range) {
    CheckRange(range);
    auto_filter_ = range;
}

void XlsxSheet::FreezePanes(int rows, int columns) {
    frozen_rows_ = std::max(rows, 0);
    frozen_columns_ = std::max(columns, 0);
}

void XlsxSheet::RepeatRowsOnPrint(int first_row, int last_row) {
    // Borrows the range check with column 1 to make sure both rows exist and are in order.
    CheckRange({first_row, 1, last_row, 1});
    repeat_rows_ = std::make_pair(first_row, last_row);
}

void XlsxSheet::SetLandscape() { landscape_ = true; }
void XlsxSheet::SetPaperA4() { paper_a4_ = true; }

std::optional<std::string_view> XlsxSheet::TextAt(int row, int column) const {
    const Cell* cell = Find(row, column);
    if (cell == nullptr || cell->kind != Kind::Text) return std::nullopt;
    return std::string_view(texts_).substr(cell->text_offset, cell->text_size);
}

std::string XlsxSheet::DisplayText(const Cell& cell) const {
    switch (cell.kind) {
        case Kind::Text: return std::string(texts_, cell.text_offset, cell.text_size);
        case Kind::Bool: return cell.flag ? "TRUE" : "FALSE";
        case Kind::Number: {
            const std::string& format = styles_.Get(cell.style).number_format;
            // Dates, times and spans are measured by their format text instead of being formatted.
            // "dd.MM.yyyy" weighs 10 against 9 for ten characters like 31.12.2024, so the column
            // is wide enough.
            if (cell.number_kind != NumberKind::Plain && !format.empty()) return format;
            return NumberText(cell.number, format);
        }
        default: return {};
    }
}

double XlsxSheet::CellWeight(const Cell& cell) const {
    if (cell.kind == Kind::Blank || cell.kind == Kind::Absent) return 0;
    const XlsxCellStyle& style = styles_.Get(cell.style);
    // Widths are in digits of an 11-point font: 22 points doubles the weight, and bold adds 8
    // percent, so a bold "10" at 11 points weighs 2.16.
    return TextWeight(DisplayText(cell)) * style.font_size / 11.0 * (style.bold ? 1.08 : 1.0);
}

double XlsxSheet::ContentWidth(int column, int first_row, int last_row) const {
    double widest = 0;
    const int last = std::min(last_row, LastRowUsed());
    for (int r = std::max(first_row, 1); r <= last; ++r) {
        const Cell* cell = Find(r, column);
        // A merged cell's text spreads over several columns, so it must not widen this one.
        if (cell == nullptr || IsMerged(r, column)) continue;
        widest = std::max(widest, CellWeight(*cell));
    }
    // Room for the cell's margins, as a spreadsheet leaves when it fits a column.
    return widest > 0 ? widest + 1.5 : 0;
}

void XlsxSheet::FitColumnWidth(int column, int first_row, int last_row, double min_width, double max_width) {
    CheckCell(1, column);
    if (last_row < first_row) return;
    const double fitted = ContentWidth(column, first_row, last_row);
    // std::clamp needs its lower bound not above the upper one, so a maximum below the minimum is
    // raised to it and the minimum wins. A column without content gets the minimum.
    SetColumnWidth(column, std::clamp(fitted, min_width, std::max(min_width, max_width)));
    // Rows to be streamed, now or by a StreamRows still to come (a sheet that
    // sets its widths before its body), are measured as they are made;
    // ContentWidth saw the rows held.
    const bool rows_to_come = fill_ ? last_row >= stream_first_ : last_row > static_cast<int>(rows_.size());
    if (!rows_to_come) return;
    fits_.push_back(PendingFit{.column = column,
                               .first_row = first_row,
                               .last_row = last_row,
                               .min_width = min_width,
                               .max_width = max_width,
                               .widest = fitted > 0 ? fitted - 1.5 : 0});
}

// Registers the block without making any row; MakeStreamedRow calls the filler later. fill_ also
// serves as the mark that streaming is set up, so it is assigned last, after the checks have
// passed.
void XlsxSheet::StreamRows(int first_row, int count, RowFiller fill) {
    CheckCell(first_row, 1);
    if (fill_) throw std::logic_error("a sheet streams its rows once");
    if (count < 0 || first_row - 1 + count > kMaxRows) {
        throw std::out_of_range(fmt::format("{} rows from row {} do not fit in a worksheet", count, first_row));
    }
    // rows_ reaches down to the last row touched, so the block must start below everything set so
    // far. A row that was given just a height counts as set.
    if (rows_.size() >= static_cast<std::size_t>(first_row)) {
        throw std::logic_error("the rows a sheet streams must not be set before");
    }
    stream_first_ = first_row;
    stream_count_ = count;
    fill_ = std::move(fill);
}

void XlsxSheet::MakeStreamedRow(
    int index, const std::function<void(int row, const RowData& data, const std::vector<XlsxRange>& merges)>& write) {
    const int row = stream_first_ + index;
    // Remembers where the shared text ends, so the row's texts can be cut off again and the buffer
    // does not grow with the number of rows.
    const std::size_t texts = texts_.size();
    scratch_.cells.clear();
    scratch_.height = -1;
    scratch_merges_.clear();
    // Must be set before the filler runs: MutableRow, RowAt and IsMerged send this row to scratch_
    // by it.
    streaming_row_ = row;
    try {
        fill_(index, row);
        // The row, its merges and the texts they refer to are valid just during this call, so the
        // writer has to use or copy them before it returns.
        write(row, scratch_, scratch_merges_);
    } catch (...) {
        // Leaves streaming mode and drops the row's texts, so after a failure the sheet's other
        // rows can be set again.
        streaming_row_ = 0;
        texts_.resize(texts);
        throw;
    }
    // Measured while streaming_row_ is still set and the texts are still there, because Find,
    // IsMerged and CellWeight depend on both.
    for (PendingFit& fit : fits_) {
        if (row < fit.first_row || row > fit.last_row) continue;
        const Cell* cell = Find(row, fit.column);
        if (cell != nullptr && !IsMerged(row, fit.column)) fit.widest = std::max(fit.widest, CellWeight(*cell));
    }
    streaming_row_ = 0;
    texts_.resize(texts);
}

void XlsxSheet::FinishFits() {
    for (const PendingFit& fit : fits_) {
        // The margin of 1.5 is added here once, having been taken off when the fit was stored.
        // Held rows of weight 10 and a streamed cell of weight 12 give 13.5.
        const double fitted = fit.widest > 0 ? fit.widest + 1.5 : 0;
        // Replaces the provisional width from FitColumnWidth. Fits run in the order they were
        // added, so for one column the last has the final word.
        SetColumnWidth(fit.column, std::clamp(fitted, fit.min_width, std::max(fit.min_width, fit.max_width)));
    }
    fits_.clear();
}

}  // namespace tallyvane::output
