#pragma once

// Test support: reads a rendered register back as a reader would and lists
// what makes its pages hard to accept. Used by tests over rendered reports
// and by scripts/check-pages over a run's output folder.
//
// What it finds: a file whose structure qpdf finds damaged; and, from the
// words and their boxes on each page:
//  - a page with nothing above its footer (a blank page);
//  - an account code broken across lines: a code fragment standing alone on
//    its line in the code column, or, when the report's JSON file lies
//    beside the PDF, an account code of the file that no page prints whole;
//  - a number broken across lines: the start of an amount ("3.882.094,4") and
//    its end ("9") on the next line of the same cell;
//  - in a trial balance, a parent account ending a page while the first
//    account under it starts the next; in the chart of accounts, a class
//    heading ending a page, or the legend on a page without the table's end;
//  - a page after the first that holds only the end of what the page before
//    began: total rows, signatures, a legend, a note or a warning (text set
//    at the page's margin, outside a table's cells), with no row of its own.

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "testing/files/pdf_test_reader.h"
#include "testing/files/pdf_word_boxes.h"

namespace tallyvane::testing {

namespace page_check {

//! The footer never reaches higher than this above the page's bottom edge, points (3 cm).
constexpr double kFooterZonePt = 85;
//! The registers' left page margin, where a paragraph's text starts, points (1.2 cm).
constexpr double kMarginX = 34.0157;
//! Where the text of a table's first column starts: the page margin and the cell padding, points.
constexpr double kCodeColumnX = kMarginX + 3.4016;
constexpr double kSameLinePt = 1.5;

//! An account code as the registers print it: a digit, then digits, letters and dots.
inline bool CodeLike(std::string_view word) {
    if (word.empty() || word.front() < '0' || word.front() > '9') return false;
    for (const char c : word) {
        const bool ok = (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '.';
        if (!ok) return false;
    }
    return true;
}

//! A number as the reports print it, whole: "-1.234,56", "12,500", "4,9750",
//! "1.234", "19%": digits grouped by dots in threes, then two to four decimals.
inline bool WholeNumber(std::string_view text) {
    if (!text.empty() && text.back() == '%') text.remove_suffix(1);
    if (!text.empty() && text.front() == '-') text.remove_prefix(1);
    const std::size_t comma = text.find(',');
    const std::string_view whole = text.substr(0, comma);
    if (whole.empty() || whole.front() == '.' || whole.back() == '.') return false;
    int run = 0;  // digits since the last dot
    bool grouped = false;
    for (const char c : whole) {
        if (c == '.') {
            if (run == 0 || run > 3 || (grouped && run != 3)) return false;
            grouped = true;
            run = 0;
        } else if (c >= '0' && c <= '9') {
            ++run;
        } else {
            return false;
        }
    }
    if (grouped && run != 3) return false;
    if (comma == std::string_view::npos) return true;
    const std::string_view decimals = text.substr(comma + 1);
    return decimals.size() >= 2 && decimals.size() <= 4 &&
           decimals.find_first_not_of("0123456789") == std::string_view::npos;
}

//! Only the characters a printed number is made of.
inline bool NumberCharacters(std::string_view text) {
    return !text.empty() && text.find_first_not_of("0123456789.,-%") == std::string_view::npos;
}

//! Closer than this, two words of a line are words of one text, not of two cells (whose paddings part them).
constexpr double kWordGapPt = 5;

//! Whether a word of the page follows `word` closely on its line (`after`), or precedes it.
inline bool HasNeighbour(const PdfWordBox& word, const std::vector<PdfWordBox>& words, bool after) {
    return std::any_of(words.begin(), words.end(), [&](const PdfWordBox& other) {
        if (&other == &word || std::abs(other.y_min - word.y_min) >= kSameLinePt) return false;
        const double gap = after ? other.x_min - word.x_max : word.x_min - other.x_max;
        return gap >= 0 && gap < kWordGapPt;
    });
}

//! Whether `upper` and `lower`, on two lines one under the other and flush
//! at one edge, are the two halves of a number the cell could not hold on
//! one line: together a whole number, while the upper half alone is not one
//! or the lower one starts where a number cannot; and the line goes on
//! neither after the upper half nor before the lower one, as a text's words
//! would ("nr. 115, bl." over "0233 205 873").
inline bool BrokenNumber(const PdfWordBox& upper, const PdfWordBox& lower, const std::vector<PdfWordBox>& words) {
    if (!NumberCharacters(upper.text) || !NumberCharacters(lower.text)) return false;
    const double height = upper.y_max - upper.y_min;
    const double below = lower.y_min - upper.y_min;
    if (height <= 0 || below < 0.6 * height || below > 1.6 * height) return false;
    const bool flush =
        std::abs(lower.x_max - upper.x_max) < kSameLinePt || std::abs(lower.x_min - upper.x_min) < kSameLinePt;
    if (!flush || !WholeNumber(upper.text + lower.text)) return false;
    const char first = lower.text.front();
    if (WholeNumber(upper.text) && first != ',' && first != '.') return false;
    return !HasNeighbour(upper, words, true) && !HasNeighbour(lower, words, false);
}

//! One printed line: its words left to right.
struct Line {
    double y = 0;
    std::vector<PdfWordBox> words;
};

//! The text of a line, its words joined by blanks.
inline std::string Joined(const Line& line) {
    std::string text;
    for (const PdfWordBox& word : line.words) text += (text.empty() ? "" : " ") + word.text;
    return text;
}

//! The page's lines, top to bottom, each with its words left to right.
inline std::vector<Line> Lines(const PdfPageWords& page) {
    std::vector<Line> lines;
    for (const PdfWordBox& word : page.words) {
        auto line = std::find_if(lines.begin(), lines.end(),
                                 [&](const Line& l) { return std::abs(l.y - word.y_min) < kSameLinePt; });
        if (line == lines.end()) {
            lines.push_back({word.y_min, {word}});
        } else {
            line->words.push_back(word);
        }
    }
    std::sort(lines.begin(), lines.end(), [](const Line& a, const Line& b) { return a.y < b.y; });
    for (Line& line : lines) {
        std::sort(line.words.begin(), line.words.end(),
                  [](const PdfWordBox& a, const PdfWordBox& b) { return a.x_min < b.x_min; });
    }
    return lines;
}

//! The pages' lines without their footers: near the bottom, the page-number
//! line and what lies below it, and the lines every page repeats at the same
//! place (the accounting office's details).
inline std::vector<std::vector<Line>> BodyLines(const std::vector<PdfPageWords>& pages) {
    std::vector<std::vector<Line>> all;
    for (const PdfPageWords& page : pages) all.push_back(Lines(page));
    const auto near_bottom = [&](const PdfPageWords& page, const Line& line) {
        return line.y > page.height - kFooterZonePt;
    };
    std::map<std::string, std::size_t> repeated;  // "y|text" of bottom lines, by the pages that have them
    for (std::size_t p = 0; p < pages.size(); ++p) {
        for (const Line& line : all[p]) {
            if (near_bottom(pages[p], line)) ++repeated[std::to_string(std::lround(line.y)) + "|" + Joined(line)];
        }
    }
    std::vector<std::vector<Line>> bodies;
    for (std::size_t p = 0; p < pages.size(); ++p) {
        double footer_top = pages[p].height;
        for (const Line& line : all[p]) {
            if (near_bottom(pages[p], line) && Joined(line).rfind("Pagina ", 0) == 0) footer_top = line.y;
        }
        std::vector<Line> body;
        for (const Line& line : all[p]) {
            const bool every_page =
                pages.size() > 1 && repeated[std::to_string(std::lround(line.y)) + "|" + Joined(line)] == pages.size();
            if (line.y >= footer_top - kSameLinePt || (near_bottom(pages[p], line) && every_page)) continue;
            body.push_back(line);
        }
        bodies.push_back(std::move(body));
    }
    return bodies;
}

inline bool InCodeColumn(const PdfWordBox& word) { return std::abs(word.x_min - kCodeColumnX) < kSameLinePt; }

//! The text cut to its first 60 bytes or so, at a character's start, with "…" when cut.
inline std::string Shortened(std::string text) {
    constexpr std::size_t kShown = 60;
    if (text.size() <= kShown) return text;
    std::size_t cut = kShown;
    while (cut > 0 && (static_cast<unsigned char>(text[cut]) & 0xC0) == 0x80) --cut;
    return text.substr(0, cut) + "…";
}

//! A line that closes what rows began rather than being a row: a total row, or
//! text set at the margin outside a table (signatures, a legend, a note), or a warning.
inline bool ClosingLine(const Line& line) {
    const std::string& first = line.words.front().text;
    return first == "TOTAL" || first.rfind("Total", 0) == 0 || first == "‼" ||
           std::abs(line.words.front().x_min - kMarginX) < kSameLinePt;
}

//! The "AccountCode" values of a report JSON file (no JSON reader needed for this one member).
inline std::set<std::string> JsonAccountCodes(const std::filesystem::path& json) {
    std::set<std::string> codes;
    const std::string text = ReadBytes(json);
    constexpr std::string_view kKey = "\"AccountCode\": \"";
    for (auto at = text.find(kKey); at != std::string::npos; at = text.find(kKey, at + 1)) {
        const auto start = at + kKey.size();
        codes.insert(text.substr(start, text.find('"', start) - start));
    }
    return codes;
}

}  // namespace page_check

//! What makes the rendered register at `pdf` hard to accept, one sentence per fault; none when it reads well.
inline std::vector<std::string> ReportPageProblems(const std::filesystem::path& pdf) {
    using namespace page_check;
    std::vector<std::string> problems;
    if (std::string damage = PdfStructureProblems(pdf); !damage.empty()) {
        std::replace(damage.begin(), damage.end(), '\n', ' ');
        problems.push_back("a damaged file (qpdf --check): " + damage);
    }
    const std::vector<PdfPageWords> pages = PdfWords(pdf);
    std::string everything;
    // A code the payload names counts as printed whole when it stands as one word anywhere: in the code column of
    // a table, or in a register's heading ("Registrul de casa — cont 5311"); a code broken across lines never does.
    std::set<std::string> printed_codes;
    for (const auto& page : pages) {
        for (const auto& word : page.words) {
            everything += word.text + " ";
            printed_codes.insert(word.text);
        }
    }
    const bool trial_balance = everything.find("Balanța de verificare") != std::string::npos;
    const bool chart = everything.find("Plan de conturi") != std::string::npos;

    std::string previous_last_code;       // the last code of the page before, in a trial balance
    std::set<std::string> earlier_lines;  // what the pages before show: a heading repeated on this one is no row
    const std::vector<std::vector<Line>> bodies = BodyLines(pages);
    for (std::size_t p = 0; p < pages.size(); ++p) {
        const std::string where = "page " + std::to_string(p + 1) + ": ";
        const std::vector<Line>& lines = bodies[p];
        if (lines.empty()) {
            problems.push_back(where + "nothing above the footer");
            continue;
        }
        std::string first_code;
        std::string last_code;
        const Line* last_code_line = nullptr;
        for (const Line& line : lines) {
            const PdfWordBox& first = line.words.front();
            if (!InCodeColumn(first)) continue;
            last_code_line = &line;
            if (!CodeLike(first.text)) continue;
            if (line.words.size() == 1) problems.push_back(where + "\"" + first.text + "\" alone on its line");
            if (first_code.empty()) first_code = first.text;
            last_code = first.text;
        }
        if (trial_balance && !previous_last_code.empty() && !first_code.empty() &&
            first_code.size() > previous_last_code.size() && first_code.rfind(previous_last_code, 0) == 0) {
            problems.push_back(where + "the parent " + previous_last_code + " ended the page before, " + first_code +
                               " starts this one");
        }
        previous_last_code = last_code;
        if (chart && p + 1 < pages.size() && last_code_line != nullptr) {
            const std::string text = Joined(*last_code_line);
            if (text.rfind("Clasa ", 0) == 0 || text.rfind("Alte conturi", 0) == 0) {
                problems.push_back(where + "the class heading \"" + text + "\" ends the page");
            }
        }
        const bool has_rows = std::any_of(lines.begin(), lines.end(), [&](const Line& line) {
            return !ClosingLine(line) && earlier_lines.count(Joined(line)) == 0;
        });
        if (p > 0 && !has_rows) {
            problems.push_back(where + "only the end of the page before (\"" + Shortened(Joined(lines.back())) +
                               "\"), without a row of its own");
        }
        std::string page_text;
        for (const Line& line : lines) {
            page_text += Joined(line) + "\n";
            earlier_lines.insert(Joined(line));
        }
        if (chart && page_text.find("Tip: A = activ") != std::string::npos &&
            page_text.find("Total: ") == std::string::npos) {
            problems.push_back(where + "the legend stands without the table's end");
        }
    }
    for (std::size_t p = 0; p < pages.size(); ++p) {
        const std::vector<PdfWordBox>& words = pages[p].words;
        for (const PdfWordBox& upper : words) {
            if (!NumberCharacters(upper.text)) continue;
            for (const PdfWordBox& lower : words) {
                if (&lower != &upper && BrokenNumber(upper, lower, words)) {
                    problems.push_back("page " + std::to_string(p + 1) + ": the number \"" + upper.text + lower.text +
                                       "\" broken across lines");
                }
            }
        }
    }
    std::filesystem::path json = pdf;
    json.replace_extension(".json");
    if (std::filesystem::exists(json)) {
        for (const std::string& code : JsonAccountCodes(json)) {
            if (printed_codes.count(code) == 0) problems.push_back("the account " + code + " is not printed whole");
        }
    }
    return problems;
}

}  // namespace tallyvane::testing
