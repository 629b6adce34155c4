/*
 * Collects the texts a table prints and sizes its columns from them, so that amounts stay on one
 * line and text columns have room for their long words. Add takes report values and AddCells takes
 * rows of a built table; both end in AddText, which keeps the widest amounts, or AddWords, which
 * keeps the longest words. Fit turns what was collected into requests for
 * PdfReport::FitColumnsToTexts, so everything must be added before it is called. FitTable runs the
 * whole sequence for a table that is already filled.
 */
#include "core/reports/framework/amount_column_fit.h"

#include <algorithm>
#include <utility>

#include "core/output/pdf/pdf_cell_text.h"
#include "core/output/pdf/pdf_paragraph.h"
#include "core/output/pdf/pdf_table.h"
#include "core/reports/framework/pdf_report.h"

namespace tallyvane::reports {

namespace {

// Formats whose texts are kept whole. Text columns take the route by words, and any other format
// is left out of the fit.
bool IsAmount(ColumnFormat format) {
    return format == ColumnFormat::kMoney || format == ColumnFormat::kCount || format == ColumnFormat::kRate;
}

//! Whether `text` prints wider than `than`: the longer one, or of two as long
//! the one with more digits (a digit is wider than a dot, a comma or a sign).
bool Wider(const std::string& text, const std::string& than) {
    // For example, "12345,67" beats "1.234,56": both have eight characters, but seven digits stand
    // against six. On a full tie the answer is false, so the text already kept stays.
    if (text.size() != than.size()) return text.size() > than.size();
    const auto digits = [](const std::string& s) {
        return std::count_if(s.begin(), s.end(), [](char c) { return c >= '0' && c <= '9'; });
    };
    return digits(text) > digits(than);
}

//! Characters, not bytes: a word's length as it prints.
std::size_t Characters(std::string_view text) {
    // UTF-8 continuation bytes have the form 10xxxxxx and are not counted, so "Ieșiri" gives 6
    // although it takes 7 bytes.
    return static_cast<std::size_t>(
        std::count_if(text.begin(), text.end(), [](char c) { return (static_cast<unsigned char>(c) & 0xC0) != 0x80; }));
}

//! Each word of the text, as the line breaker wraps it: at blanks and line breaks.
template <class Use>
void EachWord(std::string_view text, Use&& use) {
    const auto blank = [](char c) { return c == ' ' || c == '\n' || c == '\t' || c == '\r'; };
    // Each round moves one blank past the word's end. In "a  b" the second blank gives an empty
    // stretch, which the length check drops, so runs of blanks produce no empty words. The views
    // passed to `use` point into `text` and must not outlive it.
    for (std::size_t at = 0; at < text.size();) {
        const std::size_t end = static_cast<std::size_t>(
            std::find_if(text.begin() + static_cast<std::ptrdiff_t>(at), text.end(), blank) - text.begin());
        if (end > at) use(text.substr(at, end - at));
        at = end + 1;
    }
}

//! The room the widest word of the column's heading needs, at the heading's own size.
double HeadingKeepCm(const output::PdfTable& table, int column) {
    double widest_pt = 0;
    // Stops at the first row that is not a heading, so only the heading rows at the top of the
    // table are measured.
    for (int r = 0; r < table.RowCount() && table.Row(r).heading_format; ++r) {
        const output::PdfRow& row = table.Row(r);
        // A heading merged over several columns has their joint width to print in and must not
        // widen this one alone.
        if (column >= row.CellCount() || row.Cell(column).MergeRight() > 0) continue;
        const output::PdfParagraphFormat* format = row.FormatOrNull();
        // The size comes from the row, then from the table, then from the report's body font.
        const double size_pt = format != nullptr && format->font.size_pt
                                   ? *format->font.size_pt
                                   : table.format.font.size_pt.value_or(PdfReport::kBodyFontPt);
        output::PdfCellText measure(size_pt, format != nullptr && format->font.bold.value_or(false));
        for (const auto& paragraph : row.Cell(column).Paragraphs()) {
            EachWord(paragraph->PlainText(),
                     [&](std::string_view word) { widest_pt = std::max(widest_pt, measure.Width(word)); });
        }
    }
    // Without heading words the column needs no minimum, so not even the padding is asked for.
    if (widest_pt == 0) return 0;
    return widest_pt / output::kPointsPerCm + table.left_padding_cm + table.right_padding_cm + 0.02;
}

}  // namespace

// Goes up to the shortest of the columns, the values and the collector's own size, starting at
// `first`; columns before it contribute nothing from this row.
void AmountColumnFit::Add(std::span<const PrintedColumn> columns, std::span<const ReportValue> values, bool bold,
                          std::size_t first) {
    for (std::size_t i = first; i < columns.size() && i < values.size() && i < widest_.size(); ++i) {
        if (IsAmount(columns[i].format)) AddText(i, PdfReport::CellText(columns[i], values[i]), bold);
        if (columns[i].format == ColumnFormat::kText) AddWords(i, PdfReport::CellText(columns[i], values[i]), bold);
    }
}

// Regular and bold texts are kept apart, at index 0 and 1, because the comparison by characters
// says nothing about the difference in weight.
void AmountColumnFit::AddText(std::size_t column, std::string text, bool bold) {
    if (column >= widest_.size()) return;
    std::string& widest = widest_[column][bold ? 1 : 0];
    if (Wider(text, widest)) widest = std::move(text);
}

void AmountColumnFit::AddWords(std::size_t column, std::string_view text, bool bold) {
    if (column >= words_.size()) return;
    // Kept sorted from most to fewest characters, so the last entry is the first to give way.
    std::vector<Word>& kept = words_[column];
    // The longest few by their characters: the widest of them is measured when the column gives room.
    EachWord(text, [&](std::string_view word) {
        // In a full list a word must be longer than the last one to enter; on a tie the earlier
        // word stays.
        if (kept.size() == kWordsKept && Characters(word) <= Characters(kept.back().first)) return;
        // A repeated word would push out a different one. The same word in the other weight is a
        // separate entry, since it prints at another width.
        if (std::any_of(kept.begin(), kept.end(), [&](const Word& w) { return w.first == word && w.second == bold; }))
            return;
        // Inserting before the first shorter word keeps the order: a word of 7 characters joining
        // lengths 9, 7 and 4 goes between 7 and 4.
        const auto place = std::find_if(kept.begin(), kept.end(),
                                        [&](const Word& w) { return Characters(w.first) < Characters(word); });
        kept.insert(place, Word{std::string(word), bold});
        if (kept.size() > kWordsKept) kept.pop_back();
    });
}

void AmountColumnFit::AddCells(const output::PdfTable& table, std::span<const std::size_t> columns,
                               std::span<const std::size_t> text_columns) {
    for (int r = 0; r < table.RowCount(); ++r) {
        const output::PdfRow& row = table.Row(r);
        // Heading rows are left out because headings may wrap; Fit asks for the room of their
        // widest word separately, for the wrapping columns.
        if (row.heading_format) continue;
        const output::PdfParagraphFormat* format = row.FormatOrNull();
        // The weight is read from the row's format and applies to all its cells; a row that sets
        // none counts as regular.
        const bool bold = format != nullptr && format->font.bold.value_or(false);
        const auto each_text = [&](std::span<const std::size_t> of, auto&& use) {
            for (const std::size_t column : of) {
                if (static_cast<int>(column) >= row.CellCount()) continue;
                const output::PdfCell& cell = row.Cell(static_cast<int>(column));
                // A label merged over the columns to its right is no text of this one.
                if (cell.MergeRight() > 0) continue;
                for (const auto& paragraph : cell.Paragraphs()) use(column, paragraph->PlainText());
            }
        };
        each_text(columns, [&](std::size_t column, std::string text) { AddText(column, std::move(text), bold); });
        each_text(text_columns, [&](std::size_t column, const std::string& text) { AddWords(column, text, bold); });
    }
}

void AmountColumnFit::Fit(output::PdfTable& table, int donor, double donor_min_cm) const {
    // Sized once for all columns, so its elements do not move while `fitted` is being filled from
    // them. `words` below follows the same pattern.
    std::vector<std::array<PdfReport::UnbrokenText, 2>> texts(widest_.size());
    std::vector<PdfReport::UnbrokenColumn> fitted;
    for (std::size_t i = 0; i < widest_.size(); ++i) {
        const auto& [regular, bold] = widest_[i];
        // A column that received no amounts puts no demand on the fit.
        if (regular.empty() && bold.empty()) continue;
        texts[i] = {PdfReport::UnbrokenText{regular, false}, PdfReport::UnbrokenText{bold, true}};
        fitted.push_back({static_cast<int>(i), texts[i]});
    }
    std::vector<std::vector<PdfReport::UnbrokenText>> words(words_.size());
    std::vector<PdfReport::WrappingColumn> wrapping;
    for (std::size_t i = 0; i < words_.size(); ++i) {
        if (words_[i].empty() || static_cast<int>(i) >= table.ColumnCount()) continue;
        // A column that holds amounts is already in `fitted` and is not entered a second time as a
        // wrapping one.
        if (i < widest_.size() && !(widest_[i][0].empty() && widest_[i][1].empty())) continue;
        for (const auto& [word, bold] : words_[i]) words[i].push_back({word, bold});
        wrapping.push_back({static_cast<int>(i), words[i], HeadingKeepCm(table, static_cast<int>(i))});
    }
    PdfReport::FitColumnsToTexts(table, fitted, donor, donor_min_cm, wrapping);
}

// Positions in `columns` serve directly as column numbers of the table, so both must have the same
// order.
void AmountColumnFit::FitTable(output::PdfTable& table, std::span<const PrintedColumn> columns, int donor,
                               double donor_min_cm) {
    std::vector<std::size_t> amounts;
    std::vector<std::size_t> texts;
    for (std::size_t i = 0; i < columns.size(); ++i) {
        if (IsAmount(columns[i].format)) amounts.push_back(i);
        if (columns[i].format == ColumnFormat::kText) texts.push_back(i);
    }
    AmountColumnFit fit(columns.size());
    fit.AddCells(table, amounts, texts);
    fit.Fit(table, donor, donor_min_cm);
}

}  // namespace tallyvane::reports
