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
    return std::max(widest, line);
}

std::string GroupThousands(std::string digits) {
    std::string out;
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
    if (fixed_pos != std::string_view::npos) {
        std::size_t decimals = 0;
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
    const auto end = std::to_chars(buffer, buffer + sizeof buffer, value).ptr;
    std::string text(buffer, end);
    if (text.size() > 11) text = fmt::format("{:.6g}", value);
    return text;
}

}  // namespace

XlsxSheet::Cell& XlsxSheet::Touch(int row, int column) {
    CheckCell(row, column);
    if (rows_.size() < static_cast<std::size_t>(row)) rows_.resize(row);
    auto& cells = rows_[row - 1].cells;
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
    if (row < 1 || column < 1 || static_cast<std::size_t>(row) > rows_.size()) return nullptr;
    const auto& cells = rows_[row - 1].cells;
    if (static_cast<std::size_t>(column) > cells.size()) return nullptr;
    const Cell& cell = cells[column - 1];
    return cell.kind == Kind::Absent ? nullptr : &cell;
}

void XlsxSheet::SetText(int row, int column, std::string_view text) {
    Cell& cell = Touch(row, column);
    cell.kind = Kind::Text;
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
    const auto day = std::chrono::floor<std::chrono::days>(moment);
    const double fraction = std::chrono::duration<double, std::chrono::days::period>(moment - day).count();
    SetNumberOf(row, column, SerialDay(std::chrono::sys_days(day.time_since_epoch())) + fraction, NumberKind::DateTime,
                kDateTimeFormat);
}

void XlsxSheet::SetTimeSpan(int row, int column, std::chrono::nanoseconds span) {
    SetNumberOf(row, column, std::chrono::duration<double, std::chrono::days::period>(span).count(),
                NumberKind::TimeSpan, kTimeSpanFormat);
}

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
                done.emplace_back(cell.style, changed);
                cell.style = changed;
            }
        }
    }
}

void XlsxSheet::StyleSheet(const XlsxStyle& change) {
    base_style_ = styles_.Apply(base_style_, change);
    for (auto& row : rows_) {
        for (auto& cell : row.cells) {
            if (cell.kind != Kind::Absent) cell.style = styles_.Apply(cell.style, change);
        }
    }
}

void XlsxSheet::Merge(const XlsxRange& range) {
    CheckRange(range);
    if (range.first_row == range.last_row && range.first_column == range.last_column) return;
    for (const XlsxRange& other : merges_) {
        const bool apart = range.last_row < other.first_row || other.last_row < range.first_row ||
                           range.last_column < other.first_column || other.last_column < range.first_column;
        if (!apart) throw std::invalid_argument("merged ranges may not overlap");
    }
    merges_.push_back(range);
    for (int r = range.first_row; r <= range.last_row; ++r) {
        for (int c = range.first_column; c <= range.last_column; ++c) Touch(r, c);
    }
}

bool XlsxSheet::IsMerged(int row, int column) const {
    return std::any_of(merges_.begin(), merges_.end(), [&](const XlsxRange& m) {
        return row >= m.first_row && row <= m.last_row && column >= m.first_column && column <= m.last_column;
    });
}

void XlsxSheet::SetRowHeight(int row, double points) {
    CheckCell(row, 1);
    if (rows_.size() < static_cast<std::size_t>(row)) rows_.resize(row);
    rows_[row - 1].height = points;
}

void XlsxSheet::SetColumnWidth(int column, double width) {
    CheckCell(1, column);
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
            if (cell.number_kind != NumberKind::Plain && !format.empty()) return format;
            return NumberText(cell.number, format);
        }
        default: return {};
    }
}

double XlsxSheet::ContentWidth(int column, int first_row, int last_row) const {
    double widest = 0;
    const int last = std::min(last_row, LastRowUsed());
    for (int r = std::max(first_row, 1); r <= last; ++r) {
        const Cell* cell = Find(r, column);
        if (cell == nullptr || cell->kind == Kind::Blank || IsMerged(r, column)) continue;
        const XlsxCellStyle& style = styles_.Get(cell->style);
        const double weight = TextWeight(DisplayText(*cell)) * style.font_size / 11.0 * (style.bold ? 1.08 : 1.0);
        widest = std::max(widest, weight);
    }
    // Room for the cell's margins, as a spreadsheet leaves when it fits a column.
    return widest > 0 ? widest + 1.5 : 0;
}

}  // namespace tallyvane::output
