/*
 * Checks PdfCellText from its single cuts up to a filled table cell. The Fit cases run whole texts
 * through the splitting, the second test calls TwoLineCut, GreedyCut and Width directly, and the
 * last one follows a text through SetCell into a PdfRow. Expected cuts are exact strings or
 * character positions, while widths are computed from the fitter's own measurements, so no point
 * value of the font is written down here.
 */
#include "core/output/pdf/pdf_cell_text.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "core/output/pdf/pdf_table.h"

namespace tallyvane::output {
namespace {

using ::testing::ElementsAreArray;

//! Widths are given through the measuring font itself, so the cases hold
//! for the metrics of the face the renderer really uses. Digits all have
//! the same advance in Calibri (and Carlito), which makes cuts predictable.
struct FitCase {
    const char* name;
    std::string text;
    // Called with the same fitter that then runs Fit, so the limit and the words are measured in
    // one face and size.
    std::function<double(PdfCellText&)> width;
    std::vector<std::string> lines;
};

// A fractional count puts the limit between two lengths: at 10.5, ten digits fit and eleven do
// not.
double Digits(PdfCellText& fitter, double count) { return fitter.Width("0") * count; }

TEST(PdfCellTextTest, FitCutsOnlyTheWordsThatDoNotFitTheWay) {
    // In the thirty-digit case two lines of at most ten cannot hold the word, so a greedy cut
    // takes ten and the remaining twenty split evenly. In the "12/" case twelve characters fit,
    // and backing off to the slash would keep only three, less than half, so the cut stays at
    // twelve.
    const std::vector<FitCase> cases = {
        {"words that fit stay one text for the renderer to wrap",
         "Cont furnizori interni",
         [](PdfCellText& f) { return f.Width("furnizori") + 1; },
         {"Cont furnizori interni"}},
        {"the last separator that leaves both lines within the width",
         "401/2024/00012345",
         [](PdfCellText& f) { return f.Width("2024/00012345") + 0.5; },
         {"401/2024/", "00012345"}},
        {"a name glued to a number is cut where the digits start",
         "CHELTUIELI6028",
         [](PdfCellText& f) { return f.Width("CHELTUIELI") + 0.5; },
         {"CHELTUIELI", "6028"}},
        {"no separator and no letter-digit change: the most even cut",
         "12345678901234567890",
         [](PdfCellText& f) { return Digits(f, 12); },
         {"1234567890", "1234567890"}},
        {"too long for two lines: greedy, then split again",
         "123456789012345678901234567890",
         [](PdfCellText& f) { return Digits(f, 10.5); },
         {"1234567890", "1234567890", "1234567890"}},
        {"greedy cut backs off to a separator",
         "1234567890/12345678901234567890",
         [](PdfCellText& f) { return Digits(f, 12.5); },
         {"1234567890/", "1234567890", "1234567890"}},
        {"greedy cut keeps its length when the separator comes too early",
         "12/345678901234567890123456",
         [](PdfCellText& f) { return f.Width("12/345678901") + 0.1; },
         {"12/345678901", "2345678", "90123456"}},
        {"a token ending in a hyphen is split like any word",
         "00000000000000-",
         [](PdfCellText& f) { return Digits(f, 8.5); },
         {"0000000", "0000000-"}},
        {"a character wider than the cell still moves on",
         "WWW",
         [](PdfCellText& f) { return f.Width("W") / 2; },
         {"W", "W", "W"}},
        {"pieces join the words around them",
         "Cont 401/2024/00012345 furnizor",
         [](PdfCellText& f) { return f.Width("2024/00012345") + 0.5; },
         {"Cont 401/2024/", "00012345 furnizor"}},
        {"letters with diacritics count as one character each",
         "ȘȚĂÎÂȘȚĂ2024",
         [](PdfCellText& f) { return f.Width("ȘȚĂÎÂȘȚĂ") + 0.5; },
         {"ȘȚĂÎÂȘȚĂ", "2024"}},
        {"a stray byte ends a word at a hyphen like any character",
         "\xC3-ȘȚĂÎÂȘȚĂ2024 Țară",
         [](PdfCellText& f) { return f.Width("ȘȚĂÎÂȘȚĂ") + 0.5; },
         {"\xC3-ȘȚĂÎÂȘȚĂ", "2024 Țară"}},
    };
    // One fitter serves all the cases, so no result may depend on what was measured before it.
    PdfCellText fitter(9);
    for (const FitCase& c : cases) {
        // The matcher compares order and count too, so a missing or additional line fails, and the
        // case name tells which row it was.
        EXPECT_THAT(fitter.Fit(c.text, c.width(fitter)), ElementsAreArray(c.lines)) << c.name;
    }
}

TEST(PdfCellTextTest, CutsFollowTheSeparatorLetterDigitAndBalanceRules) {
    PdfCellText fitter(9);
    double total = fitter.Width("401/2024/00012345");
    // Both lines must fit: the first '/' leaves a second line that is too wide.
    EXPECT_EQ(fitter.TwoLineCut("401/2024/00012345", 0, fitter.Width("401/2024/") + 0.5), 9);
    // A separator that cannot serve rules out the other cuts.
    EXPECT_EQ(fitter.TwoLineCut("1234567890/12345678901234567890", 0, Digits(fitter, 12.5)), std::nullopt);
    // A separator with fewer than three characters after it is no cut, yet it still rules out the others.
    EXPECT_EQ(fitter.TwoLineCut("12345/78", 0, total), std::nullopt);
    // Cuts at 4, 5 and 6 all fit a width of 6.5 digits; 5 wins because it leaves 5 + 5.
    EXPECT_EQ(fitter.TwoLineCut("1234567890", 0, Digits(fitter, 6.5)), 5);
    // Positions count from the word's beginning, not from `start`: the six digits left after 4
    // split 3 + 3, which gives 7.
    EXPECT_EQ(fitter.TwoLineCut("1234567890", 4, Digits(fitter, 3.5)), 7);
    EXPECT_EQ(fitter.GreedyCut("1234567890", 0, Digits(fitter, 4.5)), 4);
    // Four digits fit from position 3, so the result is again the absolute position, 7.
    EXPECT_EQ(fitter.GreedyCut("1234567890", 3, Digits(fitter, 4.5)), 7);
    // The piece keeps its period and only "0" moves on: kMinimumPiece does not bind a greedy cut.
    EXPECT_EQ(fitter.GreedyCut("12345678.0", 0, Digits(fitter, 9.9)), 9);
    EXPECT_EQ(fitter.Width(""), 0);
    EXPECT_GT(fitter.Width("Ș"), 0);
    EXPECT_LT(PdfCellText(8).Width("12345"), PdfCellText(10).Width("12345"));
}

TEST(PdfCellTextTest, SetCellWritesTheTextUnchangedOrItsLinesWithBreaks) {
    PdfTable table;
    // Less kCellMarginCm this leaves 2.15 cm, about 61 pt, too narrow for the number in one line;
    // the 6 cm column leaves about 163 pt, which holds it.
    table.AddColumn(2.4);
    table.AddColumn(6);
    PdfRow& row = table.AddRow();
    PdfCellText fitter(9);

    fitter.SetCell(row, 1, "401/2024/00012345", PdfAlignment::kLeft);
    // ASSERT rather than EXPECT, since the next line indexes the first paragraph.
    ASSERT_EQ(row.Cell(1).Paragraphs().size(), 1u);
    EXPECT_EQ(row.Cell(1).Paragraphs()[0]->PlainText(), "401/2024/00012345");

    fitter.SetCell(row, 0, "401/2024/00012345", PdfAlignment::kRight);
    ASSERT_EQ(row.Cell(0).Paragraphs().size(), 1u);
    const PdfParagraph& cut = *row.Cell(0).Paragraphs()[0];
    // The break sits inside the one paragraph, so paragraph spacing cannot come between the two
    // lines.
    EXPECT_EQ(cut.PlainText(), "401/2024/\n00012345");
    EXPECT_EQ(cut.Alignment(), PdfAlignment::kRight);
}

}  // namespace
}  // namespace tallyvane::output
