/*
 * Checks the note-count dashboard in two parts: the sort order alone, on rows in memory, and then
 * the two files produced by Write in a temporary folder. The CSV is compared byte for byte, while
 * the workbook is opened again and probed at chosen cells.
 */
#include "core/reports/closing/note_count_dashboard.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "testing/files/temp_folder_test.h"
#include "testing/files/xlsx_test_reader.h"

namespace tallyvane::reports {
namespace {

NoteCountDashboardRow Row(std::string name, int year, int month, int notes, int lines, std::string cif = "RO14399840") {
    return NoteCountDashboardRow{.firm_name = std::move(name),
                                 .cif = std::move(cif),
                                 .month = {.year = year, .month = month, .notes = notes, .lines = lines}};
}

// The year is left out of the key, so "X 12" in the expected order stands for December 2023.
std::vector<std::string> Keys(const std::vector<NoteCountDashboardRow>& rows) {
    std::vector<std::string> keys;
    for (const auto& row : rows) keys.push_back(row.firm_name + " " + std::to_string(row.month.month));
    return keys;
}

TEST(NoteCountDashboardOrder, MoreLinesThenMoreNotesThenNameThenMonth) {
    struct Case {
        std::vector<NoteCountDashboardRow> rows;
        std::vector<std::string> expected;
    };
    // Each case ties on the earlier keys to isolate the next one: 1000 lines beat 999 despite 1
    // note against 500, 9 notes beat 5 at equal lines, "alfa" precedes "Beta" whatever the letter
    // case, and December 2023 comes before February 2024.
    const Case cases[] = {
        {{Row("A", 2024, 1, 500, 999), Row("B", 2024, 1, 1, 1000)}, {"B 1", "A 1"}},
        {{Row("A", 2024, 1, 5, 50), Row("B", 2024, 1, 9, 50)}, {"B 1", "A 1"}},
        {{Row("Beta", 2024, 3, 5, 50), Row("alfa", 2024, 3, 5, 50)}, {"alfa 3", "Beta 3"}},
        {{Row("X", 2024, 4, 5, 50), Row("X", 2023, 12, 5, 50), Row("X", 2024, 2, 5, 50)}, {"X 12", "X 2", "X 4"}},
    };
    for (const Case& c : cases) EXPECT_EQ(Keys(NoteCountDashboard::Ordered(c.rows)), c.expected);
}

class NoteCountDashboardTest : public testing::TempFolderTest {};

//! The CSV holds the rows alone, lines per note in its shortest form; the
//! workbook adds the portfolio's total, its lines per note worked out from the
//! sums, and the definition of a note.
TEST_F(NoteCountDashboardTest, WritesTheWorkbookAndItsCsvTwin) {
    // The folder does not exist yet, so Write has to create it.
    const auto root = dir_ / "run";
    // The rows bring the awkward inputs together: a separator inside a name, a personal numeric
    // code as the CIF, a name starting with "@", and a month with zero notes.
    const std::vector<NoteCountDashboardRow> rows{
        Row("Alfa; Beta SRL", 2024, 3, 10, 100),
        Row("Popescu Ion PFA", 2024, 3, 90, 100, "1850101123456"),
        Row("@Gol SRL", 2024, 4, 0, 0),
        Row("Trei SRL", 2024, 5, 30, 59),
    };
    const auto files = NoteCountDashboard::Write(root, rows);
    EXPECT_EQ(files[0].outcome.written, root / "_Note-contabile.xlsx");
    EXPECT_EQ(files[1].outcome.written, root / "_Note-contabile.csv");

    // The expected bytes include the UTF-8 mark and CRLF line ends. Two rows tie at 100 lines, so
    // the one with 90 notes leads. The name with a semicolon is quoted, the personal code is
    // blank, the "@" name gains an apostrophe, and 59 / 30 is rounded to 2.
    EXPECT_EQ(testing::ReadAll(root / "_Note-contabile.csv"),
              "\xEF\xBB\xBF"
              "Firmă;CIF;Luna;Note;Rânduri;Rânduri / notă\r\n"
              "Popescu Ion PFA;;martie 2024;90;100;1.1\r\n"
              "\"Alfa; Beta SRL\";RO14399840;martie 2024;10;100;10\r\n"
              "Trei SRL;RO14399840;mai 2024;30;59;2\r\n"
              "'@Gol SRL;RO14399840;aprilie 2024;0;0;0\r\n");

    const testing::XlsxPackage book(root / "_Note-contabile.xlsx");
    const std::string sheet = "Note contabile";
    ASSERT_EQ(book.SheetNames(), std::vector<std::string>{sheet});
    EXPECT_EQ(book.Text(sheet, "A1"), "Număr note contabile — pe firmă și lună");
    EXPECT_EQ(book.Text(sheet, "A4"), "Alfa; Beta SRL");
    // In the workbook the "@" name stands without the apostrophe that the CSV puts before it.
    EXPECT_EQ(book.Text(sheet, "A6"), "@Gol SRL");
    EXPECT_EQ(book.Text(sheet, "A7"), "TOTAL portofoliu");
    // 90 + 10 + 30 + 0 notes; the lines beside it are 100 + 100 + 59 + 0.
    EXPECT_EQ(book.Text(sheet, "D7"), "130");
    EXPECT_EQ(book.Text(sheet, "E7"), "259");
    EXPECT_EQ(book.Text(sheet, "F7"), "2");
    EXPECT_TRUE(book.Text(sheet, "A9").starts_with("«Note» numără documentele-sursă"));
    // The filter spans the headers in row 2 and the four data rows, leaving out the total in row 7
    // so that it is not sorted or filtered with them.
    EXPECT_NE(book.SheetXml(sheet).find("<autoFilter ref=\"A2:F6\""), std::string::npos);
}

}  // namespace
}  // namespace tallyvane::reports
