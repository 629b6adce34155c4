#pragma once

// Test support: where the words of a written PDF lie, read back through
// poppler's `pdftotext -bbox`. Used by tests and by the page checker.

#include <cstdlib>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "testing/files/pdf_test_reader.h"

namespace tallyvane::testing {

//! One word and its box in points, measured from the page's upper left corner.
struct PdfWordBox {
    std::string text;
    double x_min = 0;
    double y_min = 0;
    double x_max = 0;
    double y_max = 0;
};

//! One page: its size in points and its words in reading order.
struct PdfPageWords {
    double width = 0;
    double height = 0;
    std::vector<PdfWordBox> words;
};

namespace detail {

inline double BoxAttribute(std::string_view tag, std::string_view name) {
    const std::string key = " " + std::string(name) + "=\"";
    const auto at = tag.find(key);
    if (at == std::string_view::npos) return 0;
    return std::strtod(std::string(tag.substr(at + key.size())).c_str(), nullptr);
}

//! The five entities pdftotext writes, back to their characters.
inline std::string Unescaped(std::string_view text) {
    static constexpr std::pair<std::string_view, char> kEntities[] = {
        {"&amp;", '&'}, {"&lt;", '<'}, {"&gt;", '>'}, {"&quot;", '"'}, {"&apos;", '\''}};
    std::string plain;
    for (std::size_t i = 0; i < text.size();) {
        bool replaced = false;
        for (const auto& [entity, character] : kEntities) {
            if (text.substr(i, entity.size()) == entity) {
                plain += character;
                i += entity.size();
                replaced = true;
                break;
            }
        }
        if (!replaced) plain += text[i++];
    }
    return plain;
}

}  // namespace detail

//! Every page of the PDF with its words.
inline std::vector<PdfPageWords> PdfWords(const std::filesystem::path& pdf) {
    const std::string xhtml = RunCommand("pdftotext -enc UTF-8 -bbox " + ShellQuoted(pdf) + " -");
    std::vector<PdfPageWords> pages;
    for (std::size_t at = xhtml.find('<'); at != std::string::npos; at = xhtml.find('<', at + 1)) {
        const std::size_t close = xhtml.find('>', at);
        if (close == std::string::npos) break;
        const std::string_view tag(xhtml.data() + at, close - at + 1);
        if (tag.rfind("<page ", 0) == 0) {
            pages.push_back({detail::BoxAttribute(tag, "width"), detail::BoxAttribute(tag, "height"), {}});
        } else if (tag.rfind("<word ", 0) == 0 && !pages.empty()) {
            const std::size_t end = xhtml.find("</word>", close);
            pages.back().words.push_back({detail::Unescaped(std::string_view(xhtml).substr(close + 1, end - close - 1)),
                                          detail::BoxAttribute(tag, "xMin"), detail::BoxAttribute(tag, "yMin"),
                                          detail::BoxAttribute(tag, "xMax"), detail::BoxAttribute(tag, "yMax")});
        }
    }
    return pages;
}

//! The words of the page that reach into the rectangle (points from the upper left corner).
inline std::vector<PdfWordBox> WordsWithin(const PdfPageWords& page, double left, double top, double right,
                                           double bottom) {
    std::vector<PdfWordBox> inside;
    for (const PdfWordBox& word : page.words) {
        if (word.x_max > left && word.x_min < right && word.y_max > top && word.y_min < bottom) inside.push_back(word);
    }
    return inside;
}

}  // namespace tallyvane::testing
