/*
 * Checks the synthetic journal register at two levels. The first tests call the static steps
 * directly with hand-made pairs and chart entries, so grouping, ordering and naming are checked
 * without running a report. The fixture tests call Generate over the shared journal books, let it
 * write into a scratch folder and read the files back. One run supplies the CSV, JSON, XLSX and
 * PDF, so the formats are compared on the same set of pairs.
 */
#include "core/reports/ledger/registru_jurnal_sintetic_generator.h"
#include "core/reports/ledger/ledger_options.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <memory>
#include <string>
#include <vector>

#include "core/reports/framework/pdf_report_writer.h"
#include "core/reports/framework/report_file_writer.h"
#include "core/reports/ledger/account_names.h"
#include "core/repositories/firms/signatures_repository.h"
#include "core/repositories/ledger/account_pair_turnover.h"
#include "core/repositories/ledger/chart_account.h"
#include "core/repositories/ledger/chart_of_accounts_repository.h"
#include "core/repositories/ledger/registru_jurnal_repository.h"
#include "testing/files/pdf_test_reader.h"
#include "testing/files/xlsx_test_reader.h"
#include "testing/ledger/books_test.h"
#include "testing/ledger/contabil_test_books.h"
#include "testing/ledger/journal_test_books.h"
#include "testing/ledger/ledger_test_files.h"

namespace tallyvane::reports {
namespace {

using namespace std::chrono;
using common::Decimal;
using repositories::AccountPairTurnover;
using Row = RegistruJurnalSinteticRow;
using Printed = std::vector<std::vector<Decimal>>;
using testing::PrintedAmounts;

// Parses amounts from text, so a value such as 1234567.89 does not pass through binary floating
// point on its way to Decimal.
Decimal Lei(const char* text) { return Decimal::Parse(text); }

// The amounts show which keys merged: 4111.00023 with 2 and 4111 with 5 become one 4111 = 707 row
// of 7, while 411 = 707 keeps its 3. Ordinal order puts 411 before the longer 4111, and both
// before 412. Cutting .5 at its dot leaves an empty code, so that pair drops out, whereas the
// spaces around 401 are trimmed and its pair stays.
TEST(RegistruJurnalSinteticRules, RollUpToSyntheticPairs) {
    const struct {
        const char* name;
        std::vector<AccountPairTurnover> pairs;
        // Rows compare by every field and in order. The two names are left unset here because
        // RollUp does not fill them.
        std::vector<Row> rows;
    } cases[] = {
        {"analytics of one pair add up",
         {{"401.1", "5121.2", Lei("100.00")}, {"401.2", "5121.1", Lei("50.00")}},
         {{"401", "5121", Lei("150.00")}}},
        {"a pair summing to zero is dropped",
         {{"401.1", "5121", Lei("100.00")}, {"401.2", "5121", Lei("-100.00")}, {"371", "401", Lei("0")}},
         {}},
        {"unacceptable accounts are left out",
         {{"%", "401", Lei("1")},
          {"401", " ", Lei("2")},
          {"-401", "5121", Lei("3")},
          {"401", ".5", Lei("4")},
          {" 401 ", "5121", Lei("5")}},
         {{"401", "5121", Lei("5")}}},
        {"cut at the first dot, never at a length; ordinal order",
         {{"412", "5121", Lei("1")},
          {"4111.00023", "707", Lei("2")},
          {"411", "707", Lei("3")},
          {"411", "4426", Lei("4")},
          {"4111", "707", Lei("5")}},
         {{"411", "4426", Lei("4")}, {"411", "707", Lei("3")}, {"4111", "707", Lei("7")}, {"412", "5121", Lei("1")}}},
        {"letter case tells keys apart; off-balance pairs stay",
         {{"a401", "5121", Lei("1")}, {"A401", "5121", Lei("2")}, {"8035", "999", Lei("3")}},
         {{"8035", "999", Lei("3")}, {"A401", "5121", Lei("2")}, {"a401", "5121", Lei("1")}}},
    };
    for (const auto& c : cases) EXPECT_EQ(RegistruJurnalSinteticGenerator::RollUp(c.pairs), c.rows) << c.name;
}

TEST(RegistruJurnalSinteticRules, SyntheticNamesFromTheChart) {
    // The padded 5121 must still be found by its trimmed code, and AB and ab compete for one
    // case-insensitive key.
    const std::vector<repositories::ChartAccount> chart = {
        {"401", "Furnizori", "P", std::nullopt, false},
        {"401.00023", "Furnizor X", "P", std::nullopt, false},
        {"4011", "Furnizori gr. II", "P", std::nullopt, false},
        {"  5121 ", "Bănci", "A", std::nullopt, false},
        {"AB", "Primul", "A", std::nullopt, false},
        {"ab", "Al doilea", "A", std::nullopt, false},
        {"707", "   ", "P", std::nullopt, false},
    };
    // These codes cover the ways a name can be missing: 707 is in the chart with a blank name,
    // while 999 is not there at all. Ab matches neither chart spelling exactly, so it finds a name
    // only if case is ignored.
    std::vector<Row> rows = {{"401", "5121", Lei("1")}, {"4011", "707", Lei("1")}, {"Ab", "999", Lei("1")}};
    RegistruJurnalSinteticGenerator::Name(rows, RegistruJurnalSinteticGenerator::SyntheticNames(chart));
    EXPECT_EQ(rows[0].debit_name, "Furnizori") << "401.00023 names nothing";
    EXPECT_EQ(rows[0].credit_name, "Bănci");
    EXPECT_EQ(rows[1].debit_name, "Furnizori gr. II");
    EXPECT_EQ(rows[1].credit_name, std::nullopt) << "a blank name prints empty";
    EXPECT_EQ(rows[2].debit_name, "Al doilea") << "letter case ignored, the later entry wins";
    EXPECT_EQ(rows[2].credit_name, std::nullopt);
}

// Gives each test the journal books, real repositories and a generator that writes to a scratch
// folder. The generator keeps references to the three repositories and the writer, so they are
// declared before it and destroyed after it.
class RegistruJurnalSinteticGeneratorTest : public testing::BooksTest<&testing::JournalBooks> {
protected:
    ReportRequest Request(year_month_day from = year{2024} / 3 / 1, year_month_day to = year{2024} / 3 / 31) const {
        return ReportRequest{.firm = Firm(), .from = from, .to = to, .report_key = "rjs"};
    }

    repositories::test::TestConnectionProvider provider_;
    repositories::RegistruJurnalRepository journal_{provider_};
    repositories::ChartOfAccountsRepository chart_{provider_};
    repositories::SignaturesRepository signatures_{provider_};
    // The order of this list is the order of result.files, which the tests index by position: 0 is
    // CSV, 1 JSON, 2 XLSX and 3 PDF.
    ReportFileWriter writer_{std::vector<std::string>{"Csv", "Json", "Xlsx", "Pdf"},
                             std::make_shared<PdfReportWriter>()};
    RegistruJurnalSinteticGenerator generator_{journal_, chart_, signatures_, writer_};
    testing::ScratchFolder folder_;
};

//! March of the journal books: the analytic 401.01 and 4111.00001 roll up,
//! the group account 40 forms a pair of its own, 401 = 901 is listed
//! whatever the off-balance-sheet setting, and the lines without two
//! resolved accounts are no pairs.
TEST_F(RegistruJurnalSinteticGeneratorTest, AMonthsPairsNamedInEveryFormat) {
    ReportRequest request = Request();
    // Asks for off-balance-sheet accounts to be left out; the 401 = 901 row expected below shows
    // that this report lists them regardless.
    request.options = ReportOptions::Of(LedgerOptions{.include_off_balance_sheet = false});
    const ReportResult result = generator_.Generate(request, (folder_ / "martie").string(), {});
    ASSERT_TRUE(result.Succeeded()) << result.error.value_or("");
    EXPECT_EQ(result.row_count, 6);
    ASSERT_EQ(result.files.size(), 4u);

    const auto csv = testing::CsvFields(testing::ReadBytes(result.files[0]));
    // The files carry the two codes and the amount, without names. Row order is ordinal by debit
    // and then credit code, so 40 comes before 401, and 401 = 5121 before 401 = 901.
    const std::vector<std::vector<std::string>> expected = {
        {"DebitAccount", "CreditAccount", "Amount"},
        {"371", "401", "250.00"},
        {"40", "5121", "12.00"},
        {"401", "5121", "100.00"},
        {"401", "901", "30.00"},
        {"4111", "707", "1234567.89"},
        {"4426", "401", "47.50"},
    };
    EXPECT_EQ(csv, expected);
    const std::string json = testing::ReadBytes(result.files[1]);
    EXPECT_NE(json.find(R"("DebitAccount": "371",)"), std::string::npos) << json;
    // Searched in the raw text because parsing would turn 250.00 into a plain number and lose its
    // two decimals.
    EXPECT_NE(json.find(R"("Amount": 250.00)"), std::string::npos) << "the amount with its scale";
    EXPECT_EQ(nlohmann::json::parse(json)["rows"].size(), 6u);

    const std::string text = testing::PdfText(result.files[3]);
    // The total is the sum of the six pairs: 250.00 + 12.00 + 100.00 + 30.00 + 1234567.89 + 47.50
    // = 1235007.39.
    EXPECT_EQ(PrintedAmounts(text, "TOTAL"), (Printed{{Lei("1235007.39")}})) << text;
    EXPECT_NE(text.find("Mărfuri"), std::string::npos);
    EXPECT_NE(text.find("Conturi la bănci în lei"), std::string::npos);
    EXPECT_NE(text.find("Verificat"), std::string::npos);

    const testing::XlsxPackage book(result.files[2]);
    ASSERT_EQ(book.SheetNames(), std::vector<std::string>{"RegistruJurnalSintetic"});
    int total = 0;
    // Finds the total by its label, so the test does not depend on how many heading lines stand
    // above the table. The search ends at the first match, or leaves 0 if the first 29 rows have
    // none.
    for (int row = 1; row < 30 && total == 0; ++row) {
        if (book.Text("RegistruJurnalSintetic", "A" + std::to_string(row)) == "TOTAL") total = row;
    }
    // Stops the test if no total was found, and keeps total - 6 at row 1 or later for the lookups
    // below.
    ASSERT_GT(total, 6);
    // The total's label spans the four columns before the amount, A to D, so the sum stands in E.
    EXPECT_EQ(book.Text("RegistruJurnalSintetic", "E" + std::to_string(total)), "1235007.39");
    // The six pairs stand directly above the total, so total - 6 is the first, 371 = 401, and
    // total - 5 is 40 = 5121. Column B holds the debit account's name.
    EXPECT_EQ(book.Text("RegistruJurnalSintetic", "B" + std::to_string(total - 6)), "Mărfuri");
    EXPECT_EQ(book.Text("RegistruJurnalSintetic", "B" + std::to_string(total - 5)), "") << "40 has no chart entry";
}

// A period without pairs is a success, not an error: the files are still written and the PDF
// prints a total of 0.
TEST_F(RegistruJurnalSinteticGeneratorTest, AnEmptyPeriodHasOnlyAZeroTotal) {
    const ReportResult result =
        generator_.Generate(Request(year{2024} / 6 / 1, year{2024} / 6 / 30), (folder_ / "iunie").string(), {});
    ASSERT_TRUE(result.Succeeded()) << result.error.value_or("");
    EXPECT_EQ(result.row_count, 0);
    EXPECT_EQ(PrintedAmounts(testing::PdfText(result.files[3]), "TOTAL"), (Printed{{Lei("0")}}));
    // Requires an empty array under "rows"; a null or missing value would not compare equal to it.
    EXPECT_EQ(nlohmann::json::parse(testing::ReadBytes(result.files[1]))["rows"], nlohmann::json::array());
}

}  // namespace
}  // namespace tallyvane::reports
