#pragma once

// Test support: whether the figures of a written PDF print at the size of
// the row they stand in, read back through the words' boxes (a word's box is
// as high as its font is large): a table whose last column alone prints
// smaller than the rest shows as a line of words of two heights.

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "testing/files/pdf_word_boxes.h"
#include "testing/files/report_page_check.h"

namespace tallyvane::testing {

namespace figure_sizes {

//! Two box heights closer than this are one font size, points.
constexpr double kSameHeightPt = 0.05;

//! An amount as the tables print money: a whole number with decimals after a comma ("1.234.567.890,12").
inline bool Money(std::string_view word) {
    return word.find(',') != std::string_view::npos && page_check::WholeNumber(word);
}

//! The page's words in lines: a word belongs to the line whose height its box overlaps.
inline std::vector<std::vector<PdfWordBox>> OverlappingLines(const PdfPageWords& page) {
    std::vector<PdfWordBox> words = page.words;
    std::sort(words.begin(), words.end(), [](const PdfWordBox& a, const PdfWordBox& b) { return a.y_min < b.y_min; });
    std::vector<std::vector<PdfWordBox>> lines;
    double bottom = -1;
    for (const PdfWordBox& word : words) {
        if (lines.empty() || word.y_min >= bottom) {
            lines.emplace_back();
            bottom = word.y_max;
        }
        lines.back().push_back(word);
        bottom = std::min(bottom, word.y_max);
    }
    return lines;
}

}  // namespace figure_sizes

//! The lines of the PDF that print money beside a word of another height,
//! each as "page N: word (height) word (height) ...": none when every line
//! of figures keeps one font size.
inline std::vector<std::string> MixedSizeFigureLines(const std::filesystem::path& pdf) {
    std::vector<std::string> mixed;
    const std::vector<PdfPageWords> pages = PdfWords(pdf);
    for (std::size_t p = 0; p < pages.size(); ++p) {
        for (const std::vector<PdfWordBox>& line : figure_sizes::OverlappingLines(pages[p])) {
            if (std::none_of(line.begin(), line.end(),
                             [](const PdfWordBox& word) { return figure_sizes::Money(word.text); }))
                continue;
            const double first = line.front().y_max - line.front().y_min;
            const bool one_size = std::all_of(line.begin(), line.end(), [&](const PdfWordBox& word) {
                return std::abs(word.y_max - word.y_min - first) < figure_sizes::kSameHeightPt;
            });
            if (one_size) continue;
            std::string text = "page " + std::to_string(p + 1) + ":";
            for (const PdfWordBox& word : line) {
                char height[16];
                std::snprintf(height, sizeof height, "%.2f", word.y_max - word.y_min);
                text += " " + word.text + " (" + height + ")";
            }
            mixed.push_back(text);
        }
    }
    return mixed;
}

//! What keeps a fitted table's figures from reading well: the page checker's
//! problems (a figure broken across two lines among them) and the lines of
//! figures printed at two sizes. None when every figure prints whole at the
//! size of its row.
inline std::vector<std::string> FigureProblems(const std::filesystem::path& pdf) {
    std::vector<std::string> problems = ReportPageProblems(pdf);
    for (std::string& line : MixedSizeFigureLines(pdf)) problems.push_back("two sizes on " + std::move(line));
    return problems;
}

//! The distinct heights, points, of the money amounts the PDF prints, lowest first.
inline std::vector<double> MoneyHeights(const std::filesystem::path& pdf) {
    std::vector<double> heights;
    for (const PdfPageWords& page : PdfWords(pdf)) {
        for (const PdfWordBox& word : page.words) {
            if (!figure_sizes::Money(word.text)) continue;
            const double height = word.y_max - word.y_min;
            const bool known = std::any_of(heights.begin(), heights.end(), [&](double h) {
                return std::abs(h - height) < figure_sizes::kSameHeightPt;
            });
            if (!known) heights.push_back(height);
        }
    }
    std::sort(heights.begin(), heights.end());
    return heights;
}

}  // namespace tallyvane::testing
