#include "core/output/pdf/pdf_cell_text.h"

#include <glib.h>

#include <cmath>
#include <limits>

#include "core/output/pdf/pdf_characters.h"
#include "core/output/pdf/pdf_table.h"
#include "core/output/pdf/pdf_text_engine.h"

namespace tallyvane::output {

namespace {

bool IsSeparator(char32_t c) { return PdfCellText::kSeparators.find(c) != std::u32string_view::npos; }

bool IsDecimalDigit(char32_t c) { return g_unichar_type(static_cast<gunichar>(c)) == G_UNICODE_DECIMAL_NUMBER; }

bool IsLetterOrDigit(char32_t c) {
    switch (g_unichar_type(static_cast<gunichar>(c))) {
        case G_UNICODE_LOWERCASE_LETTER:
        case G_UNICODE_MODIFIER_LETTER:
        case G_UNICODE_OTHER_LETTER:
        case G_UNICODE_TITLECASE_LETTER:
        case G_UNICODE_UPPERCASE_LETTER:
        case G_UNICODE_DECIMAL_NUMBER: return true;
        default: return false;
    }
}

bool IsBlankToken(char32_t c) { return c == U' ' || c == U'\t' || c == U'\n'; }

//! Calls `visit` with each token of a cell text: a single blank, tab or line
//! feed; or a run ending in a hyphen, the hyphen included; or a run of
//! neither. Blanks and hyphens are ASCII and no byte of a longer UTF-8
//! sequence (nor a stray byte) is, so the tokens are found in the bytes. A
//! false from `visit` stops the walk.
template <typename Visit>
void ForEachToken(std::string_view text, Visit visit) {
    std::size_t at = 0;
    while (at < text.size()) {
        std::size_t end = at + 1;
        if (!IsBlankToken(static_cast<unsigned char>(text[at]))) {
            end = at;
            while (end < text.size() && !IsBlankToken(static_cast<unsigned char>(text[end])) && text[end] != '-') ++end;
            if (end < text.size() && text[end] == '-') ++end;
        }
        if (!visit(text.substr(at, end - at))) return;
        at = end;
    }
}

bool IsBlank(std::string_view token) { return token.size() == 1 && IsBlankToken(static_cast<unsigned char>(token[0])); }

}  // namespace

PdfCellText::PdfCellText(double font_size_pt, bool bold) : engine_(std::make_unique<PdfTextEngine>()) {
    face_.family = "Calibri";
    face_.size_pt = font_size_pt;
    face_.bold = bold;
}

PdfCellText::~PdfCellText() = default;

void PdfCellText::SetCell(PdfRow& row, int column, std::string_view text, PdfAlignment alignment) {
    double width = CmToPoints(row.Table().Column(column).width_cm - kCellMarginCm);
    // Most cell texts need no cut: they go to the cell without a list of lines.
    std::vector<std::string> lines;
    if (EveryWordFits(text, width) || (lines = CutWords(text, width)).size() == 1) {
        row.Cell(column).AddParagraph(std::string(text)).SetAlignment(alignment);
        return;
    }
    PdfParagraph& paragraph = row.Cell(column).AddParagraph();
    paragraph.SetAlignment(alignment);
    for (std::size_t i = 0; i < lines.size(); ++i) {
        if (i > 0) paragraph.AddLineBreak();
        paragraph.AddText(std::move(lines[i]));
    }
}

bool PdfCellText::EveryWordFits(std::string_view text, double width_pt) {
    bool fits = true;
    ForEachToken(text, [&](std::string_view token) {
        fits = IsBlank(token) || Width(token) <= width_pt;
        return fits;
    });
    return fits;
}

std::vector<std::string> PdfCellText::Fit(std::string_view text, double width_pt) {
    if (EveryWordFits(text, width_pt)) return {std::string(text)};
    return CutWords(text, width_pt);
}

std::vector<std::string> PdfCellText::CutWords(std::string_view text, double width_pt) {
    std::vector<std::string> lines;
    std::string current;
    ForEachToken(text, [&](std::string_view token) {
        if (IsBlank(token) || Width(token) <= width_pt) {
            current += token;
            return true;
        }
        std::vector<std::string> pieces = Split(token, width_pt);
        current += pieces.front();
        for (std::size_t i = 1; i < pieces.size(); ++i) {
            lines.push_back(std::move(current));
            current = std::move(pieces[i]);
        }
        return true;
    });
    lines.push_back(std::move(current));
    return lines;
}

std::vector<std::string> PdfCellText::Split(std::string_view word, double width_pt) {
    PdfCharacters characters(word);
    std::vector<std::string> pieces;
    int start = 0;
    while (Width(characters.Slice(start)) > width_pt) {
        std::optional<int> two_lines = TwoLineCut(word, start, width_pt);
        int cut = two_lines ? *two_lines : GreedyCut(word, start, width_pt);
        pieces.emplace_back(characters.Slice(start, cut));
        start = cut;
    }
    // When the last character alone was wider than the cell, nothing is left
    // over: an empty piece would only add a blank line to the cell.
    if (start < characters.Count() || pieces.empty()) pieces.emplace_back(characters.Slice(start));
    return pieces;
}

std::optional<int> PdfCellText::TwoLineCut(std::string_view word, int start, double width_pt) {
    PdfCharacters characters(word);
    const int end = characters.Count();
    const double total = Width(characters.Slice(start));
    constexpr double kNone = std::numeric_limits<double>::max();
    std::optional<int> separator_cut;
    std::optional<int> letter_digit_cut;
    std::optional<int> balanced_cut;
    double best_letter_digit = kNone;
    double best_balance = kNone;
    for (int i = start + 1; i <= end - 1; ++i) {
        double first = Width(characters.Slice(start, i));
        if (first > width_pt) break;
        if (Width(characters.Slice(i)) > width_pt) continue;
        double balance = std::abs(2 * first - total);
        if (i - start >= kMinimumPiece && end - i >= kMinimumPiece) {
            char32_t before = characters.At(i - 1);
            char32_t after = characters.At(i);
            if (IsSeparator(before)) separator_cut = i;
            if (IsLetterOrDigit(before) && IsLetterOrDigit(after) && IsDecimalDigit(before) != IsDecimalDigit(after) &&
                balance < best_letter_digit) {
                letter_digit_cut = i;
                best_letter_digit = balance;
            }
        }
        if (balance < best_balance) {
            balanced_cut = i;
            best_balance = balance;
        }
    }
    if (separator_cut) return separator_cut;
    // A separator that could not serve as the cut rules out cutting
    // elsewhere: the greedy cut backs off to it instead.
    for (int i = start; i <= end - 2; ++i) {
        if (IsSeparator(characters.At(i))) return std::nullopt;
    }
    return letter_digit_cut ? letter_digit_cut : balanced_cut;
}

int PdfCellText::GreedyCut(std::string_view word, int start, double width_pt) {
    PdfCharacters characters(word);
    const int end = characters.Count();
    int i = start + 1;
    while (i < end && Width(characters.Slice(start, i + 1)) <= width_pt) ++i;
    const int limit = i + 1 - start;
    for (int a = i; a >= start + 1; --a) {
        if (IsSeparator(characters.At(a - 1))) return a - start < limit / 2 ? i : a;
    }
    return i;
}

double PdfCellText::Width(std::string_view text) { return engine_->Width(text, face_); }

}  // namespace tallyvane::output
