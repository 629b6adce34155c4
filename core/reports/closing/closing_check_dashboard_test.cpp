/*
 * Checks the closing dashboard in two steps: first the sort order alone, on rows in memory, then
 * the two files that Write leaves in a temporary folder. The CSV is compared as a whole, byte for
 * byte, while the workbook is opened again and probed at chosen cells and in its sheet XML. Row
 * builds the input for both tests.
 */
#include "core/reports/closing/closing_check_dashboard.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "testing/files/temp_folder_test.h"
#include "testing/files/xlsx_test_reader.h"

namespace tallyvane::reports {
namespace {

using namespace std::chrono;
using repositories::CloseReadiness;
using repositories::ClosingCheckSummary;

// Period and info count are the same for every row, so a test states only what it varies.
ClosingCheckDashboardRow Row(std::string name, CloseReadiness readiness, int errors = 0, int warnings = 0,
                             std::string cif = "RO14399840", std::string problem = "Nicio problemă") {
    return ClosingCheckDashboardRow{
        .firm_name = std::move(name),
        .cif = std::move(cif),
        .from = year{2024} / 1 / 1,
        .to = year{2024} / 12 / 31,
        .summary = ClosingCheckSummary{
            .readiness = readiness, .errors = errors, .warnings = warnings, .infos = 1, .top_problem = problem}};
}

std::vector<std::string> Names(const std::vector<ClosingCheckDashboardRow>& rows) {
    std::vector<std::string> names;
    for (const auto& row : rows) names.push_back(row.firm_name);
    return names;
}

TEST(ClosingCheckDashboardOrder, NotReadyFirstThenMoreErrorsThenWarningsThenName) {
    struct Case {
        std::vector<ClosingCheckDashboardRow> rows;
        std::vector<std::string> expected;
    };
    // The first case sets readiness above errors, and 3 errors above 1. The second ties on
    // everything but the name: by bytes "Beta" would precede "alfa", so it shows that letter case
    // is ignored. In the third, 4 warnings put Zeta before Ana despite the alphabet, and "Ș" sorts
    // after "S".
    const Case cases[] = {
        {{Row("A", CloseReadiness::Ready), Row("B", CloseReadiness::NotReady, 1),
          Row("C", CloseReadiness::NotReady, 3)},
         {"C", "B", "A"}},
        {{Row("Beta", CloseReadiness::Check, 0, 2), Row("alfa", CloseReadiness::Check, 0, 2)}, {"alfa", "Beta"}},
        {{Row("Ana", CloseReadiness::Check, 0, 1), Row("Zeta", CloseReadiness::Check, 0, 4),
          Row("Șir", CloseReadiness::Ready), Row("Sorin", CloseReadiness::Ready)},
         {"Zeta", "Ana", "Sorin", "Șir"}},
    };
    for (const Case& c : cases) EXPECT_EQ(Names(ClosingCheckDashboard::Ordered(c.rows)), c.expected);
}

class ClosingCheckDashboardTest : public testing::TempFolderTest {};

//! Both files in a run root that does not exist yet, the rows in their order;
//! text a spreadsheet would run stays text, and a PFA's personal code is not printed.
TEST_F(ClosingCheckDashboardTest, WritesTheWorkbookAndItsCsvTwin) {
    // The folder is deliberately not created, so Write has to make it.
    const auto root = dir_ / "run";
    const std::vector<ClosingCheckDashboardRow> rows{
        Row("Gata SRL", CloseReadiness::Ready),
        Row("=HYPERLINK(\"x\")", CloseReadiness::NotReady, 2, 1, "RO123", "Sold negativ; casa"),
        Row("Popescu Ion PFA", CloseReadiness::Check, 0, 1, "1850101123456", "Registru \"vechi\""),
    };
    const auto files = ClosingCheckDashboard::Write(root, rows);
    ASSERT_EQ(files[0].target, root / "_Sinteza-inchidere.xlsx");
    ASSERT_EQ(files[1].target, root / "_Sinteza-inchidere.csv");
    EXPECT_EQ(files[0].outcome.written, files[0].target);
    EXPECT_EQ(files[1].outcome.written, files[1].target);
    // Exactly two entries, so a temporary file left behind would fail here.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(root), {}), 2);

    // Expected are a UTF-8 byte order mark, semicolons and CRLF line ends. The name that begins
    // with "=" gets an apostrophe in front, fields with a semicolon or a quote are quoted with
    // inner quotes doubled, and the PFA's CIF is an empty field between two semicolons.
    EXPECT_EQ(testing::ReadAll(root / "_Sinteza-inchidere.csv"),
              "\xEF\xBB\xBF"
              "Firmă;CIF;Perioadă;Status;Erori;Avertismente;Info;Problema principală\r\n"
              "\"'=HYPERLINK(\"\"x\"\")\";RO123;01.01.2024 - 31.12.2024;🔴 NU ÎNCHIDE;2;1;1;\"Sold negativ; casa\"\r\n"
              "Popescu Ion PFA;;01.01.2024 - 31.12.2024;🟡 VERIFICĂ;0;1;1;\"Registru \"\"vechi\"\"\"\r\n"
              "Gata SRL;RO14399840;01.01.2024 - 31.12.2024;🟢 GATA;0;0;1;Nicio problemă\r\n");

    const testing::XlsxPackage book(root / "_Sinteza-inchidere.xlsx");
    ASSERT_EQ(book.SheetNames(), std::vector<std::string>{"Sinteză"});
    EXPECT_EQ(book.Text("Sinteză", "A1"), "Verificare înainte de închidere — sinteză pe firme");
    EXPECT_EQ(book.Text("Sinteză", "H2"), "Problema principală");
    // Row 1 is the title and row 2 the headers, so the data starts at row 3 with the firm that is
    // not ready, although it was passed second.
    EXPECT_EQ(book.Text("Sinteză", "A3"), "=HYPERLINK(\"x\")");
    // Type "s" is a shared string, so the name is stored as text; a cell without a type, as in E3,
    // holds a number.
    EXPECT_EQ(book.Cell("Sinteză", "A3")->type, "s");
    EXPECT_EQ(book.Cell("Sinteză", "E3")->type, "");
    EXPECT_EQ(book.Text("Sinteză", "E3"), "2");
    // Passes both when the cell is absent and when it is there but empty.
    EXPECT_FALSE(book.Cell("Sinteză", "B4").has_value() && !book.Text("Sinteză", "B4").empty());
    EXPECT_EQ(book.Text("Sinteză", "D5"), "🟢 GATA");
    const std::string sheet = book.SheetXml("Sinteză");
    // The filter runs from the header row to the last of the three data rows, over all eight
    // columns.
    EXPECT_NE(sheet.find("<autoFilter ref=\"A2:H5\""), std::string::npos);
    // A formula cell would have an "<f>" element.
    EXPECT_EQ(sheet.find("<f>"), std::string::npos);
}

}  // namespace
}  // namespace tallyvane::reports
