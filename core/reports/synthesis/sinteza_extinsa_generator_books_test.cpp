// The extended synthesis over a small book written by hand: the titles its
// expense bars and its appendix print for the usual accounts, and the pages
// of a period without a single open invoice, in the HTML and in the PDF the
// browser prints.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>

#include "testing/files/pdf_test_reader.h"
#include "testing/files/temp_folder_test.h"
#include "testing/ledger/contabil_test_books.h"
#include "testing/synthesis/extinsa_books_test.h"

namespace tallyvane::reports {
namespace {

using namespace std::chrono;
using repositories::test::Line;
using repositories::test::Ymd;
using ::testing::HasSubstr;
using ::testing::Not;

//! Capital paid into the bank in January 2025; then, every month of the
//! first quarter, wages, rent, insurance and fuel on an analytic of 6028
//! (the chart names them as an office types them), and goods sold and
//! collected at once. No invoice is recorded, so none is open.
testing::SagaInstallationData Books() {
    testing::SagaFirm firm = repositories::test::NamedFirm(1, "Cheltuieli Uzuale SRL");
    firm.chart = {
        {"1012", "Capital subscris vărsat", "P", 0, std::nullopt},
        {"401", "Furnizori", "P", 0, std::nullopt},
        {"421", "Personal - salarii datorate", "P", 0, std::nullopt},
        {"4111", "Clienți", "A", 0, std::nullopt},
        {"5121", "Conturi la bănci în lei", "B", 0, std::nullopt},
        {"6028", "ALTE MATERIALE", "A", 0, std::nullopt},
        {"6028.01", "MOTORINA", "A", 0, std::nullopt},
        {"612", "CHIRIE", "A", 0, std::nullopt},
        {"613", "ASIGURARI", "A", 0, std::nullopt},
        {"641", "SALARII", "A", 0, std::nullopt},
        {"707", "VANZARI", "P", 0, std::nullopt},
    };
    firm.ledger.push_back(Line(Ymd(2025, 1, 2), "5121", "1012", 10000000));
    for (unsigned month = 1; month <= 3; ++month) {
        firm.ledger.push_back(Line(Ymd(2025, month, 10), "641", "421", 500000));
        firm.ledger.push_back(Line(Ymd(2025, month, 10), "612", "401", 300000));
        firm.ledger.push_back(Line(Ymd(2025, month, 11), "613", "401", 200000));
        firm.ledger.push_back(Line(Ymd(2025, month, 12), "6028.01", "401", 100000));
        firm.ledger.push_back(Line(Ymd(2025, month, 15), "4111", "707", 2000000));
        firm.ledger.push_back(Line(Ymd(2025, month, 20), "5121", "4111", 2000000));
    }
    repositories::test::NumberLines(firm);
    return repositories::test::InstallationOf({std::move(firm)});
}

using SintezaExtinsaGeneratorBooksTest = testing::ExtinsaBooksTest<&Books>;

TEST_F(SintezaExtinsaGeneratorBooksTest, UsualAccountsTakeTheirChartTitlesAndNoOpenInvoiceIsSaid) {
    const ReportResult result = Generate(2025y / January / 1, 2025y / March / 31);
    ASSERT_EQ(result.files.size(), 2u);
    const std::string html = testing::ReadAll(result.files[0]);

    // The expense bars: the short chart title, the name the firm gives the account as the tooltip.
    for (const char* bar :
         {"title=\"SALARII\">Salariile personalului</span>",
          "title=\"CHIRIE\">Redevențele, locațiile de gestiune și chiriile</span>",
          "title=\"ASIGURARI\">Primele de asigurare</span>", "title=\"MOTORINA\">Alte materiale consumabile</span>"})
        EXPECT_THAT(html, HasSubstr(bar));
    // The appendix: each account by its own title, the analytic by its account's.
    for (const char* row : {"<td>Salariile personalului <small>(641)</small></td>",
                            "<td>Redevențele, locațiile de gestiune și chiriile <small>(612)</small></td>",
                            "<td>Primele de asigurare <small>(613)</small></td>",
                            "<td>Alte materiale consumabile <small>(6028)</small></td>",
                            "<td>V&#226;nzarea mărfurilor <small>(707)</small></td>"})  // â written as an entity
        EXPECT_THAT(html, HasSubstr(row));
    EXPECT_THAT(html, Not(HasSubstr(">Serviciile executate de terți<")));

    // No open invoice: sheet three and the suppliers' page each say so.
    EXPECT_THAT(html, HasSubstr("Nicio factură de vânzare scadentă și neîncasată la 31.03.2025."));
    EXPECT_THAT(html, HasSubstr("<div class=\"page fu\">"));
    EXPECT_THAT(html, HasSubstr("Nicio factură de achiziție scadentă și neachitată la 31.03.2025."));

    // The printed pages read the same, whatever lines the cells wrap into.
    std::string pdf;
    for (const char c : testing::PdfText(result.files[1], false)) {
        const bool blank = c == ' ' || c == '\n' || c == '\f';
        if (!blank || (!pdf.empty() && pdf.back() != ' ')) pdf += blank ? ' ' : c;
    }
    for (const char* text :
         {"Salariile personalului (641)", "Primele de asigurare (613)", "Alte materiale consumabile (6028)",
          "Vânzarea mărfurilor (707)", "Nicio factură de vânzare scadentă și neîncasată la 31.03.2025.",
          "Nicio factură de achiziție scadentă și neachitată la 31.03.2025."})
        EXPECT_THAT(pdf, HasSubstr(text));
}

}  // namespace
}  // namespace tallyvane::reports
