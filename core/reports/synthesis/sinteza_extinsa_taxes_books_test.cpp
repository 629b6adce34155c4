// The taxes sheet of the extended synthesis over books whose amounts round
// apart: each row of the owed card adds up in whole lei, and its paid total
// is the paid card's.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "testing/files/temp_folder_test.h"
#include "testing/ledger/contabil_test_books.h"
#include "testing/synthesis/extinsa_books_test.h"

namespace tallyvane::reports {
namespace {

using namespace std::chrono;
using repositories::test::Line;
using repositories::test::Ymd;
using ::testing::ElementsAre;

//! A first quarter of 2025 whose wages owe, every month, income tax (444),
//! CAS (4315) and CASS (4316) in amounts with half a leu and less:
//! - 444: January's 380,50 paid on 20 February, February's 380 on 20 March,
//!   March's 380,25 still ahead; 760,50 paid in the year;
//! - 4315: nothing paid; January's and February's 1.250,05 past due,
//!   March's 1.250,40 ahead: a balance of 3.750,50 whose past-due part,
//!   2.500,10, rounds down while the balance rounds up;
//! - 4316: January's 500,50 paid on 20 February, February's past due and
//!   March's ahead: 1.001 owed, 500,50 of it past due.
//! The year paid 760,50 + 500,50 = 1.261 lei: two halves in the lines, none
//! in the sum.
testing::SagaInstallationData Books() {
    testing::SagaFirm firm = repositories::test::NamedFirm(1, "Rotunjiri Fiscale SRL");
    firm.chart = {
        {"1012", "Capital subscris vărsat", "P", 0, std::nullopt},
        {"421", "Personal - salarii datorate", "P", 0, std::nullopt},
        {"444", "Impozitul pe venituri de natura salariilor", "P", 0, std::nullopt},
        {"4315", "Contribuția de asigurări sociale", "P", 0, std::nullopt},
        {"4316", "Contribuția de asigurări sociale de sănătate", "P", 0, std::nullopt},
        {"5121", "Conturi la bănci în lei", "B", 0, std::nullopt},
        {"641", "Cheltuieli cu salariile personalului", "A", 0, std::nullopt},
    };
    firm.ledger.push_back(Line(Ymd(2025, 1, 2), "5121", "1012", 10000000));
    const struct {
        unsigned month;
        repositories::test::Bani tax, cas, cass;
    } months[] = {{1, 38050, 125005, 50050}, {2, 38000, 125005, 50050}, {3, 38025, 125040, 50050}};
    for (const auto& m : months) {
        firm.ledger.push_back(Line(Ymd(2025, m.month, 28), "641", "421", 600000));
        firm.ledger.push_back(Line(Ymd(2025, m.month, 28), "421", "444", m.tax));
        firm.ledger.push_back(Line(Ymd(2025, m.month, 28), "421", "4315", m.cas));
        firm.ledger.push_back(Line(Ymd(2025, m.month, 28), "421", "4316", m.cass));
    }
    firm.ledger.push_back(Line(Ymd(2025, 2, 20), "444", "5121", 38050));
    firm.ledger.push_back(Line(Ymd(2025, 2, 20), "4316", "5121", 50050));
    firm.ledger.push_back(Line(Ymd(2025, 3, 20), "444", "5121", 38000));
    repositories::test::NumberLines(firm);
    return repositories::test::InstallationOf({std::move(firm)});
}

//! The cells of every row of the first table of `html` with class `css`, tags left out.
std::vector<std::vector<std::string>> TableCells(const std::string& html, std::string_view css) {
    std::vector<std::vector<std::string>> rows;
    const std::size_t start = html.find("<table class=\"" + std::string(css) + "\">");
    if (start == std::string::npos) return rows;
    const std::size_t end = html.find("</table>", start);
    for (std::size_t row = html.find("<tr", start); row < end; row = html.find("<tr", row + 1)) {
        const std::size_t row_end = html.find("</tr>", row);
        std::vector<std::string> cells;
        for (std::size_t cell = html.find("<td", row); cell < row_end; cell = html.find("<td", cell + 1)) {
            const std::size_t cell_end = html.find("</td>", cell);
            std::string text;
            bool in_tag = false;
            for (std::size_t i = html.find('>', cell) + 1; i < cell_end; ++i) {
                if (html[i] == '<') in_tag = true;
                if (!in_tag) text += html[i];
                if (html[i] == '>') in_tag = false;
            }
            cells.push_back(text);
        }
        if (!cells.empty()) rows.push_back(cells);
    }
    return rows;
}

//! Whole lei as the cards print them ("1.261", "–" for none).
long Lei(const std::string& text) {
    if (text == "–") return 0;
    std::string digits;
    for (const char c : text)
        if (c != '.') digits += c;
    return std::stol(digits);
}

using SintezaExtinsaTaxesBooksTest = testing::ExtinsaBooksTest<&Books>;

TEST_F(SintezaExtinsaTaxesBooksTest, EveryOwedRowAddsUpAndBothCardsPayTheSame) {
    const ReportResult result = Generate(2025y / January / 1, 2025y / March / 31);
    ASSERT_EQ(result.files.size(), 2u);
    const std::string html = testing::ReadAll(result.files.at(0));

    const std::vector<std::vector<std::string>> owed = TableCells(html, "ob");
    // Obligation, balance, ahead, term, past due, paid: the past-due part is the rounded balance less
    // the rounded part ahead, and the paid column rounds to the year's 1.261 lei.
    ASSERT_EQ(owed.size(), 4u) << html;
    EXPECT_THAT(owed[0], ElementsAre("Impozitul pe venituri de natura salariilor (444)", "380", "380", "25.04.2025",
                                     "0", "760"));
    EXPECT_THAT(owed[1], ElementsAre("Contribuția de asigurări sociale (CAS) (4315)", "3.751", "1.250", "25.04.2025",
                                     "2.501", "0"));
    EXPECT_THAT(owed[2], ElementsAre("Contribuția de asigurări sociale de sănătate (CASS) (4316)", "1.001", "501",
                                     "25.04.2025", "500", "501"));
    EXPECT_THAT(owed[3], ElementsAre("Total", "5.132", "2.131", "", "3.001", "1.261"));
    for (const std::vector<std::string>& row : owed) {
        ASSERT_EQ(row.size(), 6u);
        EXPECT_EQ(Lei(row[1]), Lei(row[2]) + Lei(row[4])) << row[0];
    }

    // The paid card: the same 1.261 lei in its heading and its table's total.
    const std::size_t paid_card = html.find("<h2>Obligații fiscale plătite");
    ASSERT_NE(paid_card, std::string::npos);
    EXPECT_NE(html.find("<span class=\"tot num\">1.261 lei</span>", paid_card), std::string::npos)
        << html.substr(paid_card, 400);
    const std::vector<std::vector<std::string>> paid = TableCells(html.substr(paid_card), "mt");
    ASSERT_FALSE(paid.empty());
    EXPECT_EQ(paid[0].back(), owed.back().back());
}

}  // namespace
}  // namespace tallyvane::reports
