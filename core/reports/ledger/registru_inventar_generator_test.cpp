/*
 * Tests the inventory register at two levels: its rules on hand-made trial-balance rows, and whole
 * runs over the journal test books whose output files are read back. The rules test rolls analytic
 * rows up first, because the register is built from synthetic accounts. The end-to-end tests share
 * a fixture that wires the repositories and the writer to one connection provider. They pick the
 * output files by position, which follows the order of the formats given to the writer.
 */
#include "core/reports/ledger/registru_inventar_generator.h"

#include <gtest/gtest.h>
#include <spdlog/sinks/ostream_sink.h>
#include <spdlog/spdlog.h>
#include <nlohmann/json.hpp>

#include <filesystem>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "core/reports/framework/pdf_report_writer.h"
#include "core/reports/framework/report_file_writer.h"
#include "core/reports/ledger/account_names.h"
#include "core/reports/ledger/trial_balance_sintetic_generator.h"
#include "core/repositories/ledger/balanta_row.h"
#include "core/repositories/ledger/chart_of_accounts_repository.h"
#include "core/repositories/ledger/trial_balance_repository.h"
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
using repositories::BalantaRow;
using Csv = std::vector<std::vector<std::string>>;

// Amounts are given as text, so they reach Decimal without passing through binary floating point.
Decimal Lei(const char* text) { return Decimal::Parse(text); }

//! A whole year's line: the year's postings are the period's.
BalantaRow Account(const char* code, const char* prior_debit, const char* prior_credit, const char* debit,
                   const char* credit) {
    // Each turnover argument fills two fields, the period's and the current year's, while the
    // prior totals hold what was posted before the year. So "2133" with a prior debit of 50.00 and
    // zeros elsewhere has a balance but no turnover.
    return BalantaRow{.account_code = code,
                      .account_name = std::string("Cont ") + code,
                      .debit_turnover = Lei(debit),
                      .credit_turnover = Lei(credit),
                      .prior_year_debit_total = Lei(prior_debit),
                      .prior_year_credit_total = Lei(prior_credit),
                      .current_year_debit_total = Lei(debit),
                      .current_year_credit_total = Lei(credit)};
}

// Thirteen rows give eight lines: 2131 has no amounts, 601 and 707 are in other classes, A12 does
// not start with a digit, and the two 4111 analytics become one. The order is that of text, not of
// numbers, so 1012 and 1068 come before 121.
TEST(RegistruInventarRules, ClassesOneToFiveWithTurnoverOrABalance) {
    const std::vector<BalantaRow> analytic = {
        Account("4111.01", "0", "0", "100.00", "0"), Account("4111.02", "0", "0", "0", "30.00"),
        Account("401", "0", "1000.00", "0", "0"),    Account("5121", "0", "0", "500.00", "500.00"),
        Account("2131", "0", "0", "0", "0"),         Account("2133", "50.00", "0", "0", "0"),
        Account("601", "0", "0", "10.00", "0"),      Account("707", "0", "0", "0", "10.00"),
        Account("1311", "0", "0", "1.00", "0"),      Account("121", "0", "0", "1.00", "0"),
        Account("1068", "0", "0", "1.00", "0"),      Account("1012", "0", "0", "1.00", "0"),
        Account("A12", "0", "0", "1.00", "0"),
    };
    // The empty second argument leaves the roll-up without chart names, which the name check on
    // 4111 below relies on.
    const auto lines = RegistruInventarGenerator::Build(TrialBalanceSinteticGenerator::RollUp(analytic, {}));
    const std::vector<std::pair<std::string, Decimal>> expected = {
        {"1012", Lei("1.00")},   {"1068", Lei("1.00")},  {"121", Lei("1.00")},
        {"1311", Lei("1.00")},   {"2133", Lei("50.00")},  // a balance from before, no turnover
        {"401", Lei("1000.00")},                          // a credit balance without its sign
        {"4111", Lei("70.00")},                           // 100 debit and 30 credit analytics net
        {"5121", Lei("0.00")},                            // settled in the year, still listed
    };
    // Must stop the test on a mismatch, since the loop below indexes the expected list by the size
    // of the actual one.
    ASSERT_EQ(lines.size(), expected.size());
    for (std::size_t i = 0; i < lines.size(); ++i) {
        EXPECT_EQ(std::pair(lines[i].account_code, lines[i].value), expected[i]) << i;
        EXPECT_EQ(lines[i].number, static_cast<int>(i) + 1);
    }
    // Index 6 is 4111, whose name here comes from the first of its analytic rows.
    EXPECT_EQ(lines[6].account_name, "Cont 4111.01") << "the roll-up's name without a chart";

    // "A1" shows that only the first character decides, and the empty code must give false
    // although it has none.
    for (const auto& [code, inventoried] : std::vector<std::pair<const char*, bool>>{
             {"1", true}, {"5311", true}, {"6", false}, {"0", false}, {"A1", false}, {"", false}, {"9", false}}) {
        EXPECT_EQ(RegistruInventarGenerator::IsInventoriedClass(code), inventoried) << code;
    }
    EXPECT_EQ(RegistruInventarGenerator::SubtitleFor(year{2024} / 3 / 31),
              "Situația elementelor de natura activelor, datoriilor și capitalurilor proprii la data de 31.03.2024");
    // The note names only the year and points to "the date above", so it depends on the subtitle
    // being printed before it.
    EXPECT_EQ(RegistruInventarGenerator::ScopeNoteFor(2024),
              "Conturi sintetice din clasele 1–5, cu rulaj în anul 2024 sau cu sold la data de mai sus. Analiticele "
              "sunt cumulate la contul sintetic.");
}

// GoogleTest builds a new fixture for each test, so no generator or output folder is carried from
// one test to the next.
class RegistruInventarGeneratorTest : public testing::BooksTest<&testing::JournalBooks> {
protected:
    // The end of the range is the date at which balances are taken; the defaults cover the first
    // quarter of 2024.
    ReportRequest Request(year_month_day from = year{2024} / 1 / 1, year_month_day to = year{2024} / 3 / 31) const {
        return ReportRequest{.firm = Firm(), .from = from, .to = to, .report_key = "reginv"};
    }

    // The declaration order matters: members are built from top to bottom, and the repositories
    // take the provider, then the generator takes both repositories and the writer.
    repositories::test::TestConnectionProvider provider_;
    repositories::TrialBalanceRepository balances_{provider_};
    repositories::ChartOfAccountsRepository chart_{provider_};
    // This order fixes the indexes used below: files[0] is the CSV, files[1] the JSON, files[2]
    // the workbook and files[3] the PDF.
    ReportFileWriter writer_{std::vector<std::string>{"Csv", "Json", "Xlsx", "Pdf"},
                             std::make_shared<PdfReportWriter>()};
    RegistruInventarGenerator generator_{balances_, chart_, writer_};
    testing::ScratchFolder folder_;
};

//! The journal books at the end of March: 1012 carries the capital from
//! before the year and February's, 401.01 and 4111.00001 roll up to their
//! synthetic accounts named from the chart, 5311 never moved an amount and
//! classes 6, 7 and 8 are not inventoried.
TEST_F(RegistruInventarGeneratorTest, TheFirmsElementsAtThePeriodsEnd) {
    // Declared before the logger because the sink writes into this stream by reference.
    std::ostringstream log;
    auto logger = std::make_shared<spdlog::logger>("reginv", std::make_shared<spdlog::sinks::ostream_sink_mt>(log));
    RegistruInventarGenerator logged(balances_, chart_, writer_, logger);
    ReportRequest request = Request();
    request.accounts = {"401"};  // the register is the firm's whole statement, whatever the filter
    request.preparer = "Operator Saga";
    const ReportResult result = logged.Generate(request, (folder_ / "t1").string(), {});
    ASSERT_TRUE(result.Succeeded()) << result.error.value_or("");
    ASSERT_EQ(result.files.size(), 4u);
    // The files carry neither the ordinal number nor the valuation columns. Account 40 has no
    // name, which is an empty field here and null in the JSON.
    const Csv expected = {
        {"AccountCode", "AccountName", "Value"},
        {"1012", "Capital subscris vărsat", "1500.00"},
        {"371", "Mărfuri", "250.00"},
        {"40", "", "12.00"},
        {"401", "Furnizori", "179.40"},
        {"4111", "Clien\u0163i", "1234567.89"},  // the database's code page has the cedilla only
        {"4426", "TVA deductibilă", "49.40"},
        {"5121", "Conturi la bănci în lei", "1388.00"},
    };
    EXPECT_EQ(testing::CsvFields(testing::ReadBytes(result.files[0])), expected);
    EXPECT_EQ(result.row_count, 7);
    // The match ends at "in ", so the test does not depend on the rest of the line. The period is
    // named by its first month, the elements by its last day.
    EXPECT_NE(log.str().find("reginv for Jurnal Test SRL 2024-01: 7 elements at 31.03.2024 in "), std::string::npos)
        << log.str();

    const auto json = nlohmann::json::parse(testing::ReadBytes(result.files[1]));
    EXPECT_EQ(json["rows"][0]["AccountCode"], "1012");
    EXPECT_EQ(json["rows"][2]["AccountName"], nullptr);

    const std::string text = testing::PdfText(result.files[3]);
    EXPECT_NE(text.find("la data de 31.03.2024"), std::string::npos) << text;
    EXPECT_NE(text.find("cu rulaj în anul 2024"), std::string::npos);
    EXPECT_NE(text.find("Diferențe din evaluare"), std::string::npos);
    EXPECT_NE(text.find("Operator Saga"), std::string::npos);
    EXPECT_NE(text.find("Administrator"), std::string::npos);
    EXPECT_NE(text.find("comisia de inventariere"), std::string::npos);

    const testing::XlsxPackage book(result.files[2]);
    ASSERT_EQ(book.SheetNames(), std::vector<std::string>{"RegistrulInventar"});
    // Finds the first body row by its account code, so the test does not fix the height of the
    // title band; 0 means not found. The check after the loop keeps the cell addresses below from
    // being built on row 0.
    int first = 0;
    for (int row = 1; row < 20 && first == 0; ++row) {
        if (book.Text("RegistrulInventar", "B" + std::to_string(row)) == "1012") first = row;
    }
    ASSERT_GT(first, 0);
    EXPECT_EQ(book.Text("RegistrulInventar", "A" + std::to_string(first)), "1");
    // The cell holds a number, so it reads 1500 where the CSV has 1500.00.
    EXPECT_EQ(book.Text("RegistrulInventar", "E" + std::to_string(first)), "1500");
    EXPECT_EQ(book.Text("RegistrulInventar", "F" + std::to_string(first)), "0");
    EXPECT_EQ(book.Text("RegistrulInventar", "F" + std::to_string(first - 1)), "Valoare");
    EXPECT_EQ(book.Text("RegistrulInventar", "G" + std::to_string(first - 1)), "Cauze");
}

// January 2023 has nothing to list, yet the run succeeds and still writes its files.
TEST_F(RegistruInventarGeneratorTest, AFirmWithoutElementsGetsOnlyTheText) {
    const ReportResult result =
        generator_.Generate(Request(year{2023} / 1 / 1, year{2023} / 1 / 31), (folder_ / "gol").string(), {});
    ASSERT_TRUE(result.Succeeded()) << result.error.value_or("");
    EXPECT_EQ(result.row_count, 0);
    const std::string text = testing::PdfText(result.files[3]);
    EXPECT_NE(text.find("Nu există conturi din clasele 1–5"), std::string::npos) << text;
    // The signatures and the valuation note go with the table, so neither may appear beside the
    // empty-register text.
    EXPECT_EQ(text.find("Administrator"), std::string::npos);
    EXPECT_EQ(text.find("comisia de inventariere"), std::string::npos);
    // The list stays present as an empty array, not null or absent.
    EXPECT_EQ(nlohmann::json::parse(testing::ReadBytes(result.files[1]))["rows"], nlohmann::json::array());
}

}  // namespace
}  // namespace tallyvane::reports
