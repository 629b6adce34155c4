/*
 * Renders small documents to real PDF files in a scratch folder and checks what can be read back:
 * text per page, document information, fonts, link entries, word positions and page images.
 * Helpers build the recurring parts (a section, a footer, a numbered table, signatures, a
 * register), and cell texts carry unique markers so that a search shows which row landed on which
 * page. Page-break rules are tested by pushing content past the bottom of a page one filler
 * paragraph at a time. Other tests compare two renders with each other, or count how often table
 * rows are made on demand.
 */
#include "core/output/pdf/pdf_renderer.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <iterator>
#include <memory>
#include <set>
#include <sstream>
#include <stop_token>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "core/common/operation_canceled.h"
#include "core/output/pdf/pdf_document.h"
#include "testing/files/pdf_test_reader.h"

namespace tallyvane::output {
namespace {

using testing::CountOf;
using ::testing::HasSubstr;
using ::testing::Not;
using testing::PdfFonts;
using testing::PdfInfo;
using testing::PdfPageText;
using testing::PdfText;
using testing::ScratchFolder;

PdfSection& AddSection(PdfDocument& document, PdfOrientation orientation = PdfOrientation::kPortrait) {
    PdfSection& section = document.AddSection();
    section.page_setup.orientation = orientation;
    // On portrait A4 these margins leave 21.0 - 2.4 = 18.6 cm of width and 29.7 - 3.0 = 26.7 cm of
    // height. The tests' column widths have to fit in that width.
    section.page_setup.left_margin_cm = section.page_setup.right_margin_cm = 1.2;
    section.page_setup.top_margin_cm = 1.2;
    section.page_setup.bottom_margin_cm = 1.8;
    // Less than the 1.8 cm bottom margin, so the footer has room below the body.
    section.page_setup.footer_distance_cm = 0.75;
    return section;
}

void AddPageFooter(PdfSection& section) {
    PdfParagraph& footer = section.Footer().AddParagraph();
    footer.Format().alignment = PdfAlignment::kRight;
    // The two fields are separate runs between plain texts, so a page reads "Pagina 2 / 5" only if
    // both were filled in and drawn in order.
    footer.AddText("Pagina ").AddPageNumberField().AddText(" / ").AddPageCountField();
}

//! A long table: one heading row, then `rows` numbered rows.
PdfTable& AddNumberedTable(PdfSection& section, int rows) {
    PdfTable& table = section.AddTable();
    table.borders = PdfBorder{0.25, PdfColor::FromHex("#C8C8C8")};
    table.AddColumn(3);
    table.AddColumn(8);
    PdfRow& heading = table.AddRow();
    // Makes row 0 the heading, so the row numbered "R1." is row 1 of the table.
    heading.heading_format = true;
    heading.Cell(0).AddParagraph("Nr. rând");
    heading.Cell(1).AddParagraph("Antet coloană");
    for (int i = 1; i <= rows; ++i) {
        PdfRow& row = table.AddRow();
        // The closing full stop ends the number: a search for "R1." does not match "R10." or
        // "R12.".
        row.Cell(0).AddParagraph("R" + std::to_string(i) + ".");
        row.Cell(1).AddParagraph("conținut");
    }
    return table;
}

// Returns the path so that a call can stand directly inside one of the PDF readers, which work on
// files.
std::filesystem::path Save(const PdfDocument& document, const ScratchFolder& folder, const std::string& name) {
    std::filesystem::path path = folder / name;
    PdfRenderer::Save(document, path);
    return path;
}

TEST(PdfRendererTest, WritesRomanianTextInBothDiacriticFormsAndTheDocumentInformation) {
    ScratchFolder folder;
    PdfDocument document;
    document.info.title = "Jurnal de vânzări";
    document.info.author = "Cabinet contabil";
    document.info.creator = "Tallyvane v1.2.3";
    PdfSection& section = AddSection(document);
    // The comma-below and cedilla letters look alike but are different characters. Each form must
    // read back as it was given, so a font or a text map that swaps one for the other fails here.
    section.AddParagraph("Virgulă: Ș Ț ș ț ă â î Ă Â Î");
    section.AddParagraph("Sedilă: Ş Ţ ş ţ");
    PdfParagraph& mixed = section.AddParagraph();
    mixed.AddText("Sold inițial: ");
    PdfFont bold;
    bold.bold = true;
    mixed.AddFormattedText("1.234,50", bold);

    auto path = Save(document, folder, "diacritice.pdf");
    std::string text = PdfText(path);
    EXPECT_THAT(text, HasSubstr("Virgulă: Ș Ț ș ț ă â î Ă Â Î"));
    EXPECT_THAT(text, HasSubstr("Sedilă: Ş Ţ ş ţ"));
    // The sentence is made of a plain run and a bold one. Finding it as one string shows that the
    // change of font adds no gap or line break between them.
    EXPECT_THAT(text, HasSubstr("Sold inițial: 1.234,50"));
    // Text order in the file follows the order in which the paragraphs were added.
    EXPECT_LT(text.find("Virgulă"), text.find("Sedilă"));
    EXPECT_EQ(PdfInfo(path, "Title"), "Jurnal de vânzări");
    EXPECT_EQ(PdfInfo(path, "Author"), "Cabinet contabil");
    EXPECT_EQ(PdfInfo(path, "Creator"), "Tallyvane v1.2.3");
    EXPECT_EQ(PdfInfo(path, "Pages"), "1");
}

//! Links, in the flow and in a footer repeated on every page, leave a file
//! whose objects are all where its cross-reference table says.
TEST(PdfRendererTest, AFileWithLinksIsWholeAndKeepsThem) {
    ScratchFolder folder;
    PdfDocument document;
    PdfSection& section = AddSection(document);
    // The footer is drawn again on each page, so its link has to appear once per page, unlike the
    // two links in the flow.
    section.Footer().AddParagraph().AddText("Generat cu ").AddHyperlink("https://example.ro/a", "A");
    section.AddParagraph()
        .AddText("Vezi ")
        .AddHyperlink("https://example.ro/b", "B")
        .AddText(" și ")
        .AddHyperlink("https://example.ro/c", "C");
    // 120 rows push the section onto a second page; with one page, the footer link's count could
    // not be told from a link drawn once.
    AddNumberedTable(section, 120);

    const auto path = Save(document, folder, "legaturi.pdf");
    ASSERT_GE(std::stoi(PdfInfo(path, "Pages")), 2);
    EXPECT_EQ(testing::PdfStructureProblems(path), "");
    const std::string bytes = testing::ReadBytes(path);
    // Counts the link targets in the raw bytes: with 3 pages, the footer's address is expected 3
    // times and each address in the flow once.
    EXPECT_EQ(CountOf(bytes, "/URI (https://example.ro/a)"), std::stoi(PdfInfo(path, "Pages")));
    EXPECT_EQ(CountOf(bytes, "/URI (https://example.ro/b)"), 1);
    EXPECT_EQ(CountOf(bytes, "/URI (https://example.ro/c)"), 1);
}

TEST(PdfRendererTest, EmbedsSubsetsOfTheMetricCompatibleFaces) {
    ScratchFolder folder;
    PdfDocument document;
    PdfSection& section = AddSection(document);
    section.AddParagraph("Calibri obișnuit");
    PdfParagraph& styled = section.AddParagraph();
    // One run for each styled face. Together with the regular paragraph above they ask for the
    // four faces of a single family.
    styled.AddFormattedText("aldin ", PdfFont{.bold = true});
    styled.AddFormattedText("cursiv ", PdfFont{.italic = true});
    styled.AddFormattedText("aldin cursiv", PdfFont{.bold = true, .italic = true});
    // The family is changed through the paragraph's format, not through a run, so this also covers
    // fonts that runs take from their paragraph.
    section.AddParagraph("Arial").Format().font.family = "Arial";

    std::vector<std::string> fonts = PdfFonts(Save(document, folder, "fonturi.pdf"));
    // Without a font the loop below would check nothing.
    ASSERT_FALSE(fonts.empty());
    std::set<std::string> faces;
    for (const std::string& font : fonts) {
        // name type encoding emb sub uni object-number generation
        std::istringstream columns(font);
        std::vector<std::string> fields{std::istream_iterator<std::string>(columns),
                                        std::istream_iterator<std::string>()};
        ASSERT_GE(fields.size(), 6u) << font;
        const std::string& name = fields.front();
        // A subset font is named with six capital letters, a plus sign and the face, as in
        // "ABCDEF+Carlito", so a usable name has more than 7 characters and the face starts at
        // position 7.
        ASSERT_GT(name.size(), 7u) << font;
        EXPECT_TRUE(std::all_of(name.begin(), name.begin() + 6, [](char c) { return c >= 'A' && c <= 'Z'; })) << font;
        EXPECT_EQ(name[6], '+') << font;
        // Counted from the end, because the type column can hold a space ("CID TrueType") and
        // shift the columns after it. The last five are embedded, subset, unicode, object number
        // and generation.
        EXPECT_EQ(fields[fields.size() - 5], "yes") << "embedded: " << font;
        EXPECT_EQ(fields[fields.size() - 4], "yes") << "subset: " << font;
        faces.insert(name.substr(7));
    }
    // Compared as a whole set: a missing face fails, and so does an extra one brought in as a
    // fallback.
    EXPECT_EQ(faces, (std::set<std::string>{"Carlito", "Carlito-Bold", "Carlito-Italic", "Carlito-BoldItalic",
                                            "LiberationSans"}));
}

TEST(PdfRendererTest, PagesTakeTheSizeAndOrientationOfTheirSection) {
    struct Case {
        PdfPageSize size;
        PdfOrientation orientation;
        const char* expected;
    };
    // The sizes are centimetres turned into points: 21.0 / 2.54 * 72 = 595.276, 29.7 gives 841.89
    // and 14.8 gives 419.528. Landscape swaps the two numbers.
    const Case cases[] = {
        {PdfPageSize::kA4, PdfOrientation::kPortrait, "595.276 x 841.89 pts (A4)"},
        {PdfPageSize::kA4, PdfOrientation::kLandscape, "841.89 x 595.276 pts (A4)"},
        {PdfPageSize::kA5, PdfOrientation::kPortrait, "419.528 x 595.276 pts"},
    };
    ScratchFolder folder;
    for (const Case& c : cases) {
        PdfDocument document;
        PdfSection& section = AddSection(document, c.orientation);
        // Set after AddSection, which chooses only the orientation and the margins.
        section.page_setup.size = c.size;
        section.AddParagraph("pagină");
        EXPECT_EQ(PdfInfo(Save(document, folder, "format.pdf"), "Page size"), c.expected);
    }
}

TEST(PdfRendererTest, RepeatsHeadingRowsOnEveryPageAndNumbersThePagesInTheFooter) {
    ScratchFolder folder;
    PdfDocument document;
    PdfSection& section = AddSection(document);
    AddPageFooter(section);
    section.AddParagraph("Titlu registru");
    // Enough rows for at least three pages, so that there is a page between the first and the
    // last.
    AddNumberedTable(section, 200);
    auto path = Save(document, folder, "antet.pdf");

    int pages = std::stoi(PdfInfo(path, "Pages"));
    ASSERT_GE(pages, 3);
    // Carried over from page to page: it stops at the first row not found on a page, and the next
    // page has to go on from there.
    int next_row = 1;
    for (int page = 1; page <= pages; ++page) {
        std::string text = PdfPageText(path, page);
        // Exactly one: a heading missing from a later page and a heading drawn twice both fail.
        EXPECT_EQ(CountOf(text, "Antet coloană"), 1) << "page " << page;
        EXPECT_THAT(text, HasSubstr("Pagina " + std::to_string(page) + " / " + std::to_string(pages)));
        // Rows continue in order from page to page, none lost or repeated.
        while (next_row <= 200 && text.find("R" + std::to_string(next_row) + ".") != std::string::npos) ++next_row;
    }
    // One past the last row, reached only when all 200 were found in turn. A lost R80 would leave
    // the counter at 80.
    EXPECT_EQ(next_row, 201);
    // Only the heading row repeats; the paragraph above the table stays on its first page.
    EXPECT_EQ(CountOf(PdfText(path), "Titlu registru"), 1);
}

TEST(PdfRendererTest, KeepsRowsJoinedByAMergedCellOrKeepWithOnOnePage) {
    ScratchFolder folder;
    PdfDocument document;
    PdfSection& section = AddSection(document);
    PdfTable& table = section.AddTable();
    table.AddColumn(4);
    table.AddColumn(6);
    // 40 groups of 5 rows make 200 rows, so several groups come up against the end of a page.
    constexpr int kGroups = 40;
    for (int group = 0; group < kGroups; ++group) {
        for (int line = 0; line < 5; ++line) {
            PdfRow& row = table.AddRow();
            if (line == 0) {
                row.Cell(0).AddParagraph("Grupa " + std::to_string(group));
                // Odd groups hold together through a merged cell, even ones through keep-with.
                if (group % 2 == 1) {
                    // Merging down by 4 joins this cell with the four below it, which spans the
                    // group's five rows.
                    row.Cell(0).SetMergeDown(4);
                } else {
                    // Counts the rows after this one, so 4 also holds the whole group of five.
                    row.keep_with = 4;
                }
            }
            // The letters and the semicolon close the numbers, so "G1L2;" is not found inside
            // "G11L2;".
            row.Cell(1).AddParagraph("G" + std::to_string(group) + "L" + std::to_string(line) + ";");
        }
    }
    auto path = Save(document, folder, "grupe.pdf");
    int pages = std::stoi(PdfInfo(path, "Pages"));
    // On a single page no group could be split and the test would pass without checking anything.
    ASSERT_GE(pages, 2);
    for (int page = 1; page <= pages; ++page) {
        std::string text = PdfPageText(path, page);
        for (int group = 0; group < kGroups; ++group) {
            int lines = 0;
            for (int line = 0; line < 5; ++line) {
                lines += CountOf(text, "G" + std::to_string(group) + "L" + std::to_string(line) + ";");
            }
            // A group is on a page as a whole or not at all; 1 to 4 lines mean that a page break
            // went through it.
            EXPECT_TRUE(lines == 0 || lines == 5) << "group " << group << " split on page " << page;
        }
    }
}

TEST(PdfRendererTest, StartsNewPagesAtPageBreaksAndNewSections) {
    ScratchFolder folder;
    PdfDocument document;
    PdfSection& first = AddSection(document);
    first.AddParagraph("unu");
    // Three ways to start a page follow: a break between blocks, a paragraph that asks for one
    // before itself, and a new section.
    first.AddPageBreak();
    first.AddParagraph("doi");
    first.AddParagraph("trei").Format().page_break_before = true;
    AddSection(document, PdfOrientation::kLandscape).AddParagraph("patru");
    auto path = Save(document, folder, "pauze.pdf");

    // An exact count, so a break that leaves a blank page behind it fails as well.
    ASSERT_EQ(PdfInfo(path, "Pages"), "4");
    const char* expected[] = {"unu", "doi", "trei", "patru"};
    for (int page = 1; page <= 4; ++page) {
        EXPECT_THAT(PdfPageText(path, page), HasSubstr(expected[page - 1])) << "page " << page;
    }
}

TEST(PdfRendererTest, AHeadingKeptWithTheNextBlockNeverEndsAPage) {
    ScratchFolder folder;
    // Fillers push the heading to every position near the bottom of page 1.
    for (int fillers = 55; fillers <= 75; ++fillers) {
        PdfDocument document;
        PdfSection& section = AddSection(document);
        for (int i = 0; i < fillers; ++i) section.AddParagraph("umplutură");
        PdfParagraph& heading = section.AddParagraph("Capitol nou");
        heading.Format().keep_with_next = true;
        // Larger than the fillers' text, so the heading's height is not simply one more filler
        // line.
        heading.Format().font.size_pt = 12;
        PdfTable& table = section.AddTable();
        table.AddColumn(5);
        table.AddRow().Cell(0).AddParagraph("primul rând");
        auto path = Save(document, folder, "capitol.pdf");
        int pages = std::stoi(PdfInfo(path, "Pages"));
        for (int page = 1; page <= pages; ++page) {
            std::string text = PdfPageText(path, page);
            // Both are found on the page or neither is. A heading left at the bottom of page 1
            // gives true against false there, and the reverse on page 2.
            EXPECT_EQ(text.find("Capitol nou") != std::string::npos, text.find("primul rând") != std::string::npos)
                << fillers << " fillers, page " << page;
        }
    }
}

//! A signature block as the registers end with one: each signatory, then blank lines.
PdfParagraph& AddSignatures(PdfSection& section) {
    PdfParagraph& block = section.AddParagraph();
    // Holds both signatories on one page although they are lines of the same paragraph, which
    // could otherwise be split between lines.
    block.Format().keep_together = true;
    block.Format().space_before_cm = 0.6;
    // Each name is followed by two line breaks, so the block also ends with blank lines. Those may
    // run past the page's end but must not open a page.
    for (const char* signatory : {"Conducătorul unității", "Întocmit"}) {
        block.AddText(signatory);
        block.AddLineBreak();
        block.AddLineBreak();
    }
    // Returned so that a caller can add rules of its own, as the test with the legend does.
    return block;
}

TEST(PdfRendererTest, TheEndOfAPageNeitherSplitsNorStrandsWhatBelongsTogether) {
    // Fillers push a table's end and the signatures after it through every
    // position near the bottom of page 1: the blank lines closing the block
    // never make a page of their own, the two signatories stay together, and
    // the table's last row stays with them.
    ScratchFolder folder;
    for (int fillers = 40; fillers <= 64; ++fillers) {
        SCOPED_TRACE(std::to_string(fillers) + " fillers");
        PdfDocument document;
        PdfSection& section = AddSection(document);
        AddPageFooter(section);
        for (int i = 0; i < fillers; ++i) section.AddParagraph("umplutură");
        PdfTable& table = AddNumberedTable(section, 3);
        // A second paragraph in the last row's cell serves as its marker. The table has a heading
        // and 3 rows, so the last index is 4 - 1 = 3.
        table.Row(table.RowCount() - 1).Cell(1).AddParagraph("ultimul rând");
        // Ties the table's end to the signature block that follows it.
        table.keep_with_next = true;
        AddSignatures(section);
        const auto path = Save(document, folder, "semnaturi.pdf");
        const int pages = std::stoi(PdfInfo(path, "Pages"));
        for (int page = 1; page <= pages; ++page) {
            const std::string text = PdfPageText(path, page);
            const bool head = text.find("Conducătorul") != std::string::npos;
            // The first signatory stands for the whole block: the second one and the table's last
            // row have to be on the same page, and absent from the others.
            EXPECT_EQ(head, text.find("Întocmit") != std::string::npos) << "page " << page;
            EXPECT_EQ(head, text.find("ultimul rând") != std::string::npos) << "page " << page;
            // Each page must show a filler, the first table row or the signatures. A page made by
            // the block's blank lines alone would hold none of them.
            EXPECT_TRUE(text.find("umplutură") != std::string::npos || text.find("R1.") != std::string::npos || head)
                << "page " << page << " holds only its footer:\n"
                << text;
        }
    }
}

TEST(PdfRendererTest, ATotalTakesTheRowsAboveItAndALegendAndSignaturesKeepWithThem) {
    // The table's end, a legend and signatures that only keep with what comes
    // before them, pushed through every position near the bottom of page 1:
    // the page that shows the total also shows the two rows above it, the
    // legend and the signatures; no page shows them without rows.
    ScratchFolder folder;
    // Run with stored rows and with rows made on demand, since the layout must know the end of the
    // table in both cases.
    for (const bool made : {false, true}) {
        for (int fillers = 40; fillers <= 66; ++fillers) {
            SCOPED_TRACE(std::to_string(fillers) + " fillers" + (made ? ", rows made on demand" : ""));
            PdfDocument document;
            PdfSection& section = AddSection(document);
            AddPageFooter(section);
            for (int i = 0; i < fillers; ++i) section.AddParagraph("umplutură");
            PdfTable& table = section.AddTable();
            table.AddColumn(3);
            table.AddColumn(8);
            table.AddRow().heading_format = true;
            table.Row(0).Cell(0).AddParagraph("Antet");
            // Both variants fill their rows with this function, so they differ only in how the
            // rows come about.
            const auto fill = [](int index, PdfRow& row) {
                row.Cell(0).AddParagraph("R" + std::to_string(index + 1) + ".");
            };
            if (made) {
                // The made rows take their place after the heading; the total added next still
                // comes last. The table is then heading, R1. to R6., TOTAL.
                table.MakeRows(6, fill);
            } else {
                for (int i = 0; i < 6; ++i) fill(i, table.AddRow());
            }
            table.AddRow().Cell(0).AddParagraph("TOTAL");
            // Counts the total itself: 3 keeps R5., R6. and TOTAL together.
            table.keep_end_rows = 3;
            PdfParagraph& legend = section.AddParagraph("Legendă: sumele sunt în lei.");
            // The legend and the signatures each keep with the block before them, a chain that
            // ties both to the table's end although the table itself asks for nothing.
            legend.Format().keep_with_previous = true;
            AddSignatures(section).Format().keep_with_previous = true;
            const auto path = Save(document, folder, "sfarsit.pdf");
            const int pages = std::stoi(PdfInfo(path, "Pages"));
            for (int page = 1; page <= pages; ++page) {
                const std::string text = PdfPageText(path, page);
                const bool total = text.find("TOTAL") != std::string::npos;
                for (const char* together : {"R5.", "R6.", "Legendă", "Conducătorul", "Întocmit"}) {
                    // Compared in both directions: each text must be on the page with the total
                    // and must be missing from the pages without it.
                    EXPECT_EQ(total, text.find(together) != std::string::npos) << together << ", page " << page;
                }
            }
        }
    }
}

TEST(PdfRendererTest, WrapsLongTextInsideItsCellWithoutAddingHyphens) {
    ScratchFolder folder;
    PdfDocument document;
    PdfSection& section = AddSection(document);
    PdfTable& table = section.AddTable();
    // Far too narrow for the text, which has no space to break at, so the line has to break inside
    // the word.
    table.AddColumn(2.2);
    table.AddRow().Cell(0).AddParagraph("FACTURA2024000000123456789");
    std::string text = PdfText(Save(document, folder, "lung.pdf"), false);
    // Pango can put a hyphen where it breaks a word; in an invoice number that would read as part
    // of the number.
    EXPECT_THAT(text, Not(HasSubstr("-")));
    // Dropping line ends and spaces joins the pieces again, which shows that no character was lost
    // at a break.
    std::string joined;
    for (char c : text) {
        if (c != '\n' && c != ' ') joined += c;
    }
    EXPECT_THAT(joined, HasSubstr("FACTURA2024000000123456789"));
    // The unjoined text must not contain the number whole; otherwise nothing was wrapped and the
    // checks above would prove little.
    EXPECT_THAT(text, Not(HasSubstr("FACTURA2024000000123456789")));
}

TEST(PdfRendererTest, PlainAndStyledTextInOneRowShareTheBaselineAndAlignment) {
    // Plain cells are drawn from the shaper's glyphs, cells with styled runs
    // through a full layout; both must put the text in the same place.
    ScratchFolder folder;
    PdfDocument document;
    PdfSection& section = AddSection(document);
    PdfTable& table = section.AddTable();
    for (int i = 0; i < 4; ++i) table.AddColumn(4);
    for (PdfAlignment alignment : {PdfAlignment::kLeft, PdfAlignment::kCenter, PdfAlignment::kRight}) {
        PdfRow& row = table.AddRow();
        row.Cell(0).AddParagraph("Alfa").SetAlignment(alignment);
        // The default font changes nothing in the look but makes this a formatted run, so the cell
        // takes the other drawing path with the same expected result.
        row.Cell(1).AddParagraph().AddFormattedText("Alfa", PdfFont{}).SetAlignment(alignment);
        row.Cell(2).AddParagraph("Alfa\nBeta").SetAlignment(alignment);
        // Filler text that the search for "Alfa" passes over.
        row.Cell(3).AddParagraph("x");
    }
    auto path = Save(document, folder, "linie.pdf");
    // With -bbox, pdftotext lists each word with the corners of its box, one word to a line.
    std::istringstream words(testing::RunCommand("pdftotext -bbox " + testing::ShellQuoted(path) + " -"));
    struct Box {
        double x_min, y_min;
    };
    std::vector<Box> alfa;
    std::string line;
    while (std::getline(words, line)) {
        if (line.find(">Alfa<") == std::string::npos) continue;
        auto number = [&](const char* name) {
            // Skips the name and the two characters =" after it: in xMin="34.0" the number starts
            // 4 + 2 characters on, and stod stops at the closing quote.
            std::size_t at = line.find(name) + std::string(name).size() + 2;
            return std::stod(line.substr(at));
        };
        alfa.push_back({number("xMin"), number("yMin")});
    }
    // Three rows with three "Alfa" cells each. A missing word would shift the indexes used below.
    ASSERT_EQ(alfa.size(), 9u);
    // Boxes less than a point apart in height count as one row and are ordered from left to right;
    // otherwise tiny differences in y would mix up the columns.
    std::sort(alfa.begin(), alfa.end(), [](const Box& a, const Box& b) {
        return std::abs(a.y_min - b.y_min) > 1 ? a.y_min < b.y_min : a.x_min < b.x_min;
    });
    constexpr double kTolerance = 0.05;  // points
    for (std::size_t row = 0; row < 3; ++row) {
        // After sorting, row r owns entries 3r to 3r + 2: row 1 has its plain cell at 3, the
        // styled one at 4 and the two-line one at 5.
        const Box& plain = alfa[row * 3];
        const Box& styled = alfa[row * 3 + 1];
        const Box& two_lines = alfa[row * 3 + 2];
        EXPECT_NEAR(plain.y_min, styled.y_min, kTolerance) << "row " << row;
        EXPECT_NEAR(plain.y_min, two_lines.y_min, kTolerance) << "row " << row;
        // The columns are 4 cm wide and the text is the same, so the cells' words stand exactly 4
        // and 8 cm apart whatever the alignment.
        EXPECT_NEAR(plain.x_min + CmToPoints(4), styled.x_min, kTolerance) << "row " << row;
        EXPECT_NEAR(plain.x_min + CmToPoints(8), two_lines.x_min, kTolerance) << "row " << row;
    }
}

//! The PDF without its creation time, which cairo stamps to the second.
std::string WithoutCreationTime(std::string pdf) {
    const std::size_t at = pdf.find("/CreationDate (");
    // Erases up to the closing parenthesis, which stays. A file without the entry is returned
    // unchanged.
    if (at != std::string::npos) pdf.erase(at, pdf.find(')', at) - at);
    return pdf;
}

//! The font maps and faces engines leave for the next ones change
//! nothing: a document renders the same bytes after others, in other faces
//! and texts, on other threads, warmed what the next render takes.
TEST(PdfRendererTest, ADocumentRendersTheSameBytesWhateverWasRenderedBefore) {
    const auto document = [](double size_pt, const std::string& word) {
        auto made = std::make_unique<PdfDocument>();
        PdfSection& section = AddSection(*made);
        AddPageFooter(section);
        PdfTable& table = AddNumberedTable(section, 120);
        // Row 1 is the first one below the heading. The bold text brings in a second face and
        // letters the other rows lack.
        table.Row(1).Cell(1).AddParagraph(word + " Ștefănești SRL 1.234,50").Format().font.bold = true;
        table.format.font.size_pt = size_pt;
        return made;
    };
    const auto first = document(9, "Furnizor");
    // The reference for both comparisons, made before the other threads start.
    const std::string before = WithoutCreationTime(PdfRenderer::Render(*first));
    {
        // jthreads join when the block ends, so all twelve other renders are over before the
        // comparison.
        std::vector<std::jthread> others;
        for (int t = 0; t < 3; ++t) {
            others.emplace_back([&document, t] {
                for (int round = 0; round < 4; ++round) {
                    // The sizes run from 7 to 10.5 points and include 9, the size of the
                    // reference, so the other renders use both the same and different font sizes.
                    PdfRenderer::Render(*document(7 + t + round * 0.5, "Client " + std::to_string(round)));
                }
            });
        }
    }
    // First the same document object again, then an equal one built anew: neither the earlier
    // render of the object nor those of the others may leave a trace in the bytes.
    EXPECT_EQ(WithoutCreationTime(PdfRenderer::Render(*first)), before);
    EXPECT_EQ(WithoutCreationTime(PdfRenderer::Render(*document(9, "Furnizor"))), before);
}

TEST(PdfRendererTest, RefusesDocumentsItCannotRender) {
    // Without a section the layout has no pages, which the renderer refuses before it makes a
    // surface.
    PdfDocument empty;
    EXPECT_THROW(PdfRenderer::Render(empty), std::invalid_argument);

    PdfDocument unknown_style;
    // The style is only a name when it is set; it is looked up during rendering, so the error
    // comes from Render.
    AddSection(unknown_style).AddParagraph("text").SetStyle("Heading9");
    EXPECT_THROW(PdfRenderer::Render(unknown_style), std::invalid_argument);
}

TEST(PdfRendererTest, ACanceledRenderWritesNoFile) {
    ScratchFolder folder;
    PdfDocument document;
    AddNumberedTable(AddSection(document), 500);
    std::stop_source stop;
    // Requested before the render starts, so the layout already ends it.
    stop.request_stop();
    auto path = folder / "anulat.pdf";
    // Save opens its file before laying out, so the file exists when the cancellation arrives and
    // has to be removed again.
    EXPECT_THROW(PdfRenderer::Save(document, path, stop.get_token()), common::OperationCanceled);
    EXPECT_FALSE(std::filesystem::exists(path));

    // Stopped while its pages go to the file: nothing of it is left (the
    // report file writer keeps the previous file, as the file is its temporary).
    std::stop_source later;
    PdfDocument long_register;
    PdfTable& table = AddSection(long_register).AddTable();
    table.AddColumn(5);
    // Rows are made once while laying out and again while drawing. The file is still empty during
    // the first pass, so the stop request comes from the drawing pass.
    table.MakeRows(5000, [&](int index, PdfRow& row) {
        // Once some of the new file's pages are written.
        for (const auto& entry : std::filesystem::directory_iterator(folder.Path())) {
            if (entry.file_size() > 0) later.request_stop();
        }
        row.Cell(0).AddParagraph("rândul " + std::to_string(index));
    });
    EXPECT_THROW(PdfRenderer::Save(long_register, path, later.get_token()), common::OperationCanceled);
    // Tells a cancellation in mid-file from a render that kept its bytes back until the end, in
    // which case the callback would see no growing file.
    EXPECT_TRUE(later.stop_requested()) << "the file was never written page by page";
    // Looks at the whole folder, so a leftover under another name would be found too.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder.Path()), {}), 0);
}

//! A register whose body rows are all different: texts that wrap, rows kept
//! with the next ones, cells merged down, zebra shading.
void FillRegisterRow(int index, PdfRow& row) {
    // The rules below go by the 1-based number, which is also the one shown in the row.
    const int number = index + 1;
    // Row 25 stays with 26 and 27, and so on.
    if (number % 25 == 0) row.keep_with = 2;
    // Rows 3, 43, 83 and so on merge with the two below. The two kinds of group can overlap: 123
    // to 125 are merged and 125 is kept with 126 and 127, which makes one chain of five.
    if (number % 40 == 3) row.Cell(0).SetMergeDown(2);
    if (number % 2 == 0) row.shading = PdfColor::FromHex("#F7F7F7");
    row.Cell(0).AddParagraph("Nr. " + std::to_string(number));
    std::string text = "Explicație " + std::to_string(number);
    // Each seventh row wraps to more lines, so row heights differ and page ends cannot be worked
    // out from a row count.
    if (number % 7 == 0) text += " care continuă pe încă un rând și încă unul, până trece de marginea coloanei";
    row.Cell(1).AddParagraph(text);
    row.Cell(2).AddParagraph(std::to_string(number * 37) + ",00").SetAlignment(PdfAlignment::kRight);
}

//! The same register with its body stored, or made on demand.
PdfDocument Register(bool made) {
    PdfDocument document;
    PdfSection& section = AddSection(document);
    AddPageFooter(section);
    PdfParagraph& title = section.AddParagraph("Registru de test");
    title.Format().keep_with_next = true;
    // The second table has no body rows, which covers the empty case: its heading is followed
    // directly by the total.
    for (const int rows : {300, 0}) {
        PdfTable& table = section.AddTable();
        table.borders = PdfBorder{0.25, PdfColor::FromHex("#C8C8C8")};
        table.AddColumn(3);
        table.AddColumn(9);
        table.AddColumn(4);
        PdfRow& heading = table.AddRow();
        heading.heading_format = true;
        heading.shading = PdfColor::FromHex("#E8E8E8");
        heading.Cell(0).AddParagraph("Nr.");
        heading.Cell(1).AddParagraph("Explicație");
        heading.Cell(2).AddParagraph("Sumă");
        if (made) {
            // The same function fills the rows in both branches, so any difference between the two
            // files comes from how the rows are kept.
            table.MakeRows(rows, FillRegisterRow);
        } else {
            for (int i = 0; i < rows; ++i) FillRegisterRow(i, table.AddRow());
        }
        PdfRow& total = table.AddRow();
        // Covers the first two columns, so the sum goes into cell 2 and cell 1 stays unused.
        total.Cell(0).SetMergeRight(1);
        total.Cell(0).AddParagraph("TOTAL");
        total.Cell(2).AddParagraph("1.234,00");
        // The legend under the table never stands apart from its last rows.
        table.keep_with_next = true;
        section.AddParagraph("Legendă: sumele sunt în lei.");
        section.AddPageBreak();
    }
    section.AddParagraph("Întocmit");
    return document;
}

TEST(PdfRendererTest, ATableWhoseRowsAreMadeOnDemandReadsBackAsTheStoredTable) {
    ScratchFolder folder;
    const auto stored = Save(Register(false), folder, "stocat.pdf");
    const auto made = Save(Register(true), folder, "facut.pdf");

    const int pages = std::stoi(PdfInfo(stored, "Pages"));
    // Enough pages for groups, wrapped rows and headings to meet many page ends.
    ASSERT_GE(pages, 8);
    ASSERT_EQ(PdfInfo(made, "Pages"), std::to_string(pages));
    for (int page = 1; page <= pages; ++page) EXPECT_EQ(PdfPageText(made, page), PdfPageText(stored, page)) << page;
    // The images cover what the text cannot show: borders, shading and exact positions.
    const auto stored_images = testing::PdfPageImages(stored, folder.Path());
    const auto made_images = testing::PdfPageImages(made, folder.Path());
    // Also makes sure that there are images at all, since two empty lists would compare equal.
    ASSERT_EQ(stored_images.size(), static_cast<std::size_t>(pages));
    EXPECT_TRUE(stored_images == made_images) << "the pages look different";
}

//! Laying the pages out makes a row once and drawing them once more: the
//! rows' merges, the rows kept together and the page breaks are read from
//! the pass that measures them.
TEST(PdfRendererTest, ARenderMakesEachRowOnceToLayThePagesOutAndOnceToDrawThem) {
    PdfDocument document;
    PdfSection& section = AddSection(document);
    AddPageFooter(section);
    PdfTable& table = section.AddTable();
    table.AddColumn(3);
    table.AddColumn(9);
    table.AddColumn(4);
    PdfRow& heading = table.AddRow();
    heading.heading_format = true;
    heading.Cell(0).AddParagraph("Nr.");
    constexpr int kRows = 1500;
    // One counter for each made row, raised whenever the table asks for that row.
    std::vector<int> made(kRows, 0);
    table.MakeRows(kRows, [&made](int index, PdfRow& row) {
        ++made[static_cast<std::size_t>(index)];
        FillRegisterRow(index, row);
        // Index 700 is number 701, which the row before it, number 700, keeps with itself. The
        // layout thus meets a forced page break inside a kept group, and still may not make the
        // rows again.
        if (index == 700) row.page_break_before = true;
    });
    const std::string pdf = PdfRenderer::Render(document);
    ASSERT_FALSE(pdf.empty());
    // Two is the sum of both passes. A third would mean that a row is made again just to read its
    // rules, which costs time in long registers.
    for (int index = 0; index < kRows; ++index) EXPECT_EQ(made[static_cast<std::size_t>(index)], 2) << index;
}

TEST(PdfRendererTest, MadeRowsAreMadeWhenAskedForAndCannotBeChangedAfterwards) {
    PdfTable table;
    table.AddColumn(3);
    table.AddRow().Cell(0).AddParagraph("antet");
    std::vector<int> asked;
    // The made rows follow the one row added before them, so table row 1 is index 0 and table row
    // 1000 is index 999.
    table.MakeRows(1000, [&](int index, PdfRow& row) {
        asked.push_back(index);
        row.Cell(0).AddParagraph("rând " + std::to_string(index));
    });
    table.AddRow().Cell(0).AddParagraph("total");
    // One row before, 1000 made and one after; the count is known although no row has been made
    // yet.
    ASSERT_EQ(table.RowCount(), 1002);

    const auto text = [&](int index) {
        // as_const picks the reading overload of Row; the changing one throws for made rows, as
        // checked at the end.
        return std::as_const(table).Row(index).Cell(0).Paragraphs().front()->PlainText();
    };
    EXPECT_EQ(text(0), "antet");
    EXPECT_EQ(text(1001), "total");
    EXPECT_TRUE(asked.empty()) << "nothing is made before it is asked for";
    // In order, each row is made once; far back or far ahead, again.
    for (int index = 1; index <= 1000; ++index) EXPECT_EQ(text(index), "rând " + std::to_string(index - 1));
    EXPECT_EQ(asked.size(), 1000u);
    // The row made last is still at hand, so asking for it again makes nothing. The jumps to 3 and
    // 900 make one row each, hence 1002 below.
    EXPECT_EQ(text(1000), "rând 999");
    EXPECT_EQ(text(3), "rând 2");
    EXPECT_EQ(text(900), "rând 899");
    EXPECT_EQ(asked.size(), 1002u);

    // Rows added around the made ones are stored and can still be changed.
    EXPECT_NO_THROW(table.Row(1001).height_cm = 0.5);
    EXPECT_THROW(table.Row(5).height_cm = 0.5, std::logic_error);
    // A table takes one set of made rows; a second call is refused even for a single row.
    EXPECT_THROW(table.MakeRows(1, [](int, PdfRow&) {}), std::logic_error);
}

//! Forms in one table made on demand: form `f` has `lengths[f]` lines, a
//! heading line without the grid first; each form starts a page.
PdfDocument Forms(const std::vector<int>& lengths, bool borders = true) {
    PdfDocument document;
    PdfSection& section = AddSection(document);
    section.page_setup.size = PdfPageSize::kA5;
    PdfTable& table = section.AddTable();
    if (borders) table.borders = PdfBorder{0.25, PdfColor::FromHex("#C8C8C8")};
    table.AddColumn(7.5);
    table.AddColumn(3.5);
    std::vector<std::pair<int, int>> lines;  // form, line
    for (int form = 0; form < static_cast<int>(lengths.size()); ++form) {
        for (int line = 0; line < lengths[static_cast<std::size_t>(form)]; ++line) lines.emplace_back(form, line);
    }
    // `lines` is captured by value because the rows are made during a later render, when this
    // function has returned and its locals are gone.
    table.MakeRows(static_cast<int>(lines.size()), [lines](int index, PdfRow& row) {
        const auto [form, line] = lines[static_cast<std::size_t>(index)];
        if (line == 0) {
            // The first form needs no break, as it is already at the top of a page.
            row.page_break_before = form > 0;
            row.no_grid = true;
            row.Cell(0).SetMergeRight(1);
        }
        row.Cell(0).AddParagraph("F" + std::to_string(form) + "L" + std::to_string(line) + ";");
    });
    return document;
}

TEST(PdfRendererTest, RowsThatStartAPageAndRowsWithoutTheGrid) {
    ScratchFolder folder;
    // The second form runs over two pages; the third still starts on a page of its own.
    const auto path = Save(Forms({3, 60, 2}), folder, "formulare.pdf");
    const int pages = std::stoi(PdfInfo(path, "Pages"));
    // One page for the first form, two for the second and one for the third.
    ASSERT_EQ(pages, 4);
    EXPECT_THAT(PdfPageText(path, 1), HasSubstr("F0L2;"));
    EXPECT_THAT(PdfPageText(path, 1), Not(HasSubstr("F1L0;")));
    EXPECT_THAT(PdfPageText(path, 2), HasSubstr("F1L0;"));
    // Lines count from 0, so L59 is the last of the second form's 60. The third form may not
    // follow it on page 3, whatever room is left.
    EXPECT_THAT(PdfPageText(path, 3), HasSubstr("F1L59;"));
    EXPECT_THAT(PdfPageText(path, 3), Not(HasSubstr("F2L0;")));
    EXPECT_THAT(PdfPageText(path, 4), HasSubstr("F2L0;"));

    // A form of its heading line alone draws no line at all: it looks as the
    // same table without borders, while a line of the grid draws them.
    const auto look = [&](const std::vector<int>& lengths, bool borders, const std::string& name) {
        return testing::PdfPageImages(Save(Forms(lengths, borders), folder, name), folder.Path());
    };
    EXPECT_TRUE(look({1}, true, "antet-cu.pdf") == look({1}, false, "antet-fara.pdf"));
    // The counterpart of the check above: one line of the grid is enough to make the images
    // differ, so the comparison does notice borders.
    EXPECT_FALSE(look({2}, true, "grila-cu.pdf") == look({2}, false, "grila-fara.pdf"));
}

TEST(PdfRendererTest, WriteFileNamesThePathItCouldNotWrite) {
    ScratchFolder folder;
    // The folder in between does not exist, so opening the file fails before anything is written.
    auto path = folder / "lipsă" / "raport.pdf";
    try {
        PdfRenderer::WriteFile(path, "%PDF-1.5");
        // Reached only when WriteFile returns normally, which fails the test.
        FAIL() << "no error";
    } catch (const std::filesystem::filesystem_error& error) {
        EXPECT_EQ(error.path1(), path);
    }
}

TEST(PdfRendererTest, DocumentsRenderOnManyThreadsAtOnce) {
    constexpr int kThreads = 8;
    // Each index gives a different document, with the orientation alternating and 120 to 190 rows,
    // so text that strayed from one render into another would show.
    auto make = [](int index) {
        PdfDocument document;
        PdfSection& section =
            AddSection(document, index % 2 == 0 ? PdfOrientation::kPortrait : PdfOrientation::kLandscape);
        AddPageFooter(section);
        section.AddParagraph("Firma " + std::to_string(index) + " ș ţ");
        AddNumberedTable(section, 120 + index * 10);
        return document;
    };
    ScratchFolder folder;
    std::vector<std::string> expected;
    for (int i = 0; i < kThreads; ++i)
        expected.push_back(PdfText(Save(make(i), folder, "serial" + std::to_string(i) + ".pdf")));

    // One slot per thread, sized beforehand, so the threads write to separate strings and need no
    // lock.
    std::vector<std::string> errors(kThreads);
    std::vector<std::thread> threads;
    for (int i = 0; i < kThreads; ++i) {
        threads.emplace_back([&, i] {
            // An exception leaving a thread's function would end the whole process, so its message
            // is kept and checked after the join.
            try {
                // Three rounds make it likelier that renders overlap; each round replaces the
                // thread's own file, and the last one is compared.
                for (int round = 0; round < 3; ++round) {
                    PdfRenderer::Save(make(i), folder / ("paralel" + std::to_string(i) + ".pdf"));
                }
            } catch (const std::exception& error) {
                errors[static_cast<std::size_t>(i)] = error.what();
            }
        });
    }
    // The results are read after all threads have ended.
    for (std::thread& thread : threads) thread.join();
    for (int i = 0; i < kThreads; ++i) {
        EXPECT_EQ(errors[static_cast<std::size_t>(i)], "");
        // The text must equal that of the same document rendered alone before the threads started.
        EXPECT_EQ(PdfText(folder / ("paralel" + std::to_string(i) + ".pdf")), expected[static_cast<std::size_t>(i)]);
    }
}

}  // namespace
}  // namespace tallyvane::output
