/*
 * Checks the synthetic and analytic trial balances end to end by generating real files from
 * Firebird test books and reading the CSV, workbook, PDF and JSON back. The fixture's hand-made
 * books have totals worked out on paper, so its tests compare exact amounts; the last test uses
 * generated books and checks instead that debit equals credit and that the pages read well.
 * Requests start from March and are changed per test, then go through Run into a named scratch
 * folder. Without a database server the tests are skipped.
 */
#include "core/reports/ledger/trial_balance_generator.h"
#include "core/reports/ledger/ledger_options.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <spdlog/sinks/ostream_sink.h>
#include <spdlog/spdlog.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <filesystem>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "core/common/operation_canceled.h"
#include "core/reports/framework/pdf_report_writer.h"
#include "core/reports/framework/report_file_writer.h"
#include "core/reports/ledger/trial_balance_analitic_generator.h"
#include "core/reports/ledger/trial_balance_sintetic_generator.h"
#include "core/repositories/firms/signatures_repository.h"
#include "core/repositories/ledger/balance_aggregate_cache.h"
#include "core/repositories/ledger/chart_of_accounts_repository.h"
#include "core/repositories/ledger/trial_balance_repository.h"
#include "testing/files/pdf_test_reader.h"
#include "testing/files/report_page_check.h"
#include "testing/files/xlsx_test_reader.h"
#include "testing/ledger/alfa_comert_books.h"
#include "testing/ledger/ledger_test_files.h"

namespace tallyvane::reports {
namespace {

using namespace std::chrono;
using common::Decimal;
using repositories::BalantaLayout;
using testing::PrintedAmounts;

// Whole amounts in printed order, a debit and then a credit for each column pair, so a layout with
// four pairs needs eight values.
std::vector<Decimal> Lei(std::initializer_list<long> values) { return {values.begin(), values.end()}; }

//! Every pair of a totals line closes: debit equals credit.
void ExpectClosing(const std::vector<Decimal>& amounts) {
    // An odd count would make the loop read one past the end, so the helper stops here. The
    // assertion leaves only this helper, not the calling test, and an empty list passes; callers
    // therefore first assert that one TOTAL line was found.
    ASSERT_EQ(amounts.size() % 2, 0u);
    for (std::size_t i = 0; i < amounts.size(); i += 2)
        EXPECT_EQ(amounts[i], amounts[i + 1]) << "column pair " << i / 2;
}

class TrialBalanceGeneratorTest : public ::testing::Test {
protected:
    // Builds from the bottom up, because the repositories need the provider and the generators
    // keep references to the repositories and the writer. The skip returns at once and GoogleTest
    // then does not run the test body, so the pointers left null are not used.
    void SetUp() override {
        provider_ = testing::ProviderFor(Books());
        if (!provider_) GTEST_SKIP() << "no Firebird server in the environment";
        balances_ = std::make_unique<repositories::TrialBalanceRepository>(*provider_);
        chart_ = std::make_unique<repositories::ChartOfAccountsRepository>(*provider_);
        signatures_ = std::make_unique<repositories::SignaturesRepository>(*provider_);
        sintetic_ = std::make_unique<TrialBalanceSinteticGenerator>(*balances_, *chart_, *signatures_, writer_);
        analitic_ = std::make_unique<TrialBalanceAnaliticGenerator>(*balances_, *chart_, *signatures_, writer_);
    }

    static const ::tallyvane::testing::SagaInstallation& Books() { return testing::HandMadeInstallation(); }

    // An empty account list means an unfiltered balance. Tests that need another period change
    // from and to on the returned copy.
    ReportRequest March(BalantaLayout layout = BalantaLayout::SumePrecedente,
                        std::vector<std::string> accounts = {}) const {
        return ReportRequest{.firm = firm_,
                             .from = year{2024} / 3 / 1,
                             .to = year{2024} / 3 / 31,
                             .report_key = "balVerS",
                             .accounts = std::move(accounts),
                             .options = ReportOptions::Of(LedgerOptions{.balanta_layout = layout}),
                             .balance_cache = cache_};
    }

    //! The generator's files in a folder of their own.
    ReportResult Run(TrialBalanceGenerator& generator, const ReportRequest& request, const std::string& folder) {
        // Passes an empty stop token, so a run through this helper cannot be cancelled. Each name
        // gives a separate subfolder, which keeps the files of different runs apart.
        return generator.Generate(request, (folder_ / folder).string(), {});
    }

    models::FirmInfoPtr firm_ = testing::FirmAt(Books(), 0);
    // Handed to the requests that March builds, so runs within one test share the cache. A test
    // that changes the period therefore also shows that figures cached for one span do not leak
    // into another.
    std::shared_ptr<repositories::BalanceAggregateCache> cache_ =
        std::make_shared<repositories::BalanceAggregateCache>();
    // The order of the formats is the order of result.files: index 0 is the CSV, 1 the workbook
    // and 2 the PDF. The tests rely on these positions, so a format added in front would shift
    // them.
    ReportFileWriter writer_{std::vector<std::string>{"Csv", "Xlsx", "Pdf"}, std::make_shared<PdfReportWriter>()};
    // Members are destroyed in reverse order of declaration. The provider stands before the
    // repositories and the repositories before the generators, so no object outlives something it
    // refers to; keep this order when adding members.
    std::unique_ptr<connection::FirebirdConnectionProvider> provider_;
    std::unique_ptr<repositories::TrialBalanceRepository> balances_;
    std::unique_ptr<repositories::ChartOfAccountsRepository> chart_;
    std::unique_ptr<repositories::SignaturesRepository> signatures_;
    std::unique_ptr<TrialBalanceSinteticGenerator> sintetic_;
    std::unique_ptr<TrialBalanceAnaliticGenerator> analitic_;
    testing::ScratchFolder folder_;
};

TEST_F(TrialBalanceGeneratorTest, HandWorkedTotalsCloseInEveryLayoutAndFormat) {
    // Totals of March 2024 per layout (see HandMadeBooks): opening balances
    // 10 500, preceding sums 15 300, the year before March 4 800, March
    // 1 978, the year 6 778, total sums 17 278, closing balances 14 928.
    struct Case {
        BalantaLayout layout;
        std::vector<Decimal> totals;
    };
    // The pairs tie together: 10 500 + 4 800 = 15 300 before March, 4 800 + 1 978 = 6 778 for the
    // year, and 15 300 + 1 978 = 17 278 in total. SolduriInitialeAn shows four pairs and leaves
    // out the 4 800, yet still ends at 17 278.
    const Case cases[] = {
        {BalantaLayout::SumePrecedente, Lei({15300, 15300, 1978, 1978, 17278, 17278, 14928, 14928})},
        {BalantaLayout::SolduriInitiale, Lei({10500, 10500, 4800, 4800, 1978, 1978, 6778, 6778, 14928, 14928})},
        {BalantaLayout::SolduriInitialeAn, Lei({10500, 10500, 1978, 1978, 17278, 17278, 14928, 14928})},
        {BalantaLayout::SolduriInitialeSumeTotale,
         Lei({10500, 10500, 4800, 4800, 1978, 1978, 17278, 17278, 14928, 14928})},
    };
    for (const Case& c : cases) {
        // The two smart pointers have different types, and a braced list needs a single one, hence
        // the casts to the shared base class.
        for (TrialBalanceGenerator* generator : {static_cast<TrialBalanceGenerator*>(sintetic_.get()),
                                                 static_cast<TrialBalanceGenerator*>(analitic_.get())}) {
            // Generator key and layout number together give each of the eight runs its own folder.
            const std::string name = generator->Key() + "-" + std::to_string(static_cast<int>(c.layout));
            SCOPED_TRACE(name);
            const ReportResult result = Run(*generator, March(c.layout), name);
            ASSERT_TRUE(result.Succeeded()) << result.error.value_or("");
            // The analytic balance has 12 lines. Rolling up merges 401.00001 with 401.00002 and
            // 461.01 with 461, which leaves 10; 4111.00001 merely becomes 4111.
            EXPECT_EQ(result.row_count, generator == sintetic_.get() ? 10 : 12);
            ASSERT_EQ(result.files.size(), 3u);

            const std::string text = testing::PdfText(result.files[2]);
            const auto totals = PrintedAmounts(text, "TOTAL");
            // Exactly one line may carry the TOTAL label, so a total repeated on another page
            // would fail here. The class subtotals are looked up under their own labels.
            ASSERT_EQ(totals.size(), 1u);
            EXPECT_EQ(totals[0], c.totals);
            ExpectClosing(totals[0]);
            for (const char* label : {"Total clasa 1", "Total clasa 3", "Total clasa 4", "Total clasa 5",
                                      "Total clasa 6", "Total clasa 7"}) {
                EXPECT_EQ(PrintedAmounts(text, label).size(), 1u) << label;
            }
            // Class 8 is kept out of the balance, so it must not get a subtotal either, not even
            // one of zeros.
            EXPECT_EQ(PrintedAmounts(text, "Total clasa 8").size(), 0u);

            testing::XlsxPackage book(result.files[1]);
            EXPECT_EQ(book.SheetNames(), std::vector<std::string>{"Balanta"});
        }
    }
}

TEST_F(TrialBalanceGeneratorTest, IdentityAndLogLines) {
    EXPECT_EQ(sintetic_->Key(), "balVerS");
    EXPECT_EQ(sintetic_->Label(), "Balanța verificare sintetică");
    EXPECT_EQ(analitic_->Key(), "balVerAnalit");
    EXPECT_EQ(analitic_->Label(), "Balanța verificare analitică");
    for (const IReportGenerator* generator : {static_cast<const IReportGenerator*>(sintetic_.get()),
                                              static_cast<const IReportGenerator*>(analitic_.get())}) {
        EXPECT_EQ(generator->Descriptor().applies_to, models::FirmKinds::ContabilitateFinanciara);
        EXPECT_TRUE(generator->Descriptor().uses_account_filter);
        EXPECT_TRUE(generator->Descriptor().covers_period);
        EXPECT_FALSE(generator->Descriptor().is_document);
        EXPECT_EQ(generator->Descriptor().description, std::nullopt);
    }

    // The sink keeps a reference to this stream, so the stream is declared before the logger and
    // outlives it. The text of both runs piles up in it, which works because the success line and
    // the failure line differ.
    std::ostringstream log;
    auto logger = std::make_shared<spdlog::logger>("balanta", std::make_shared<spdlog::sinks::ostream_sink_mt>(log));
    TrialBalanceSinteticGenerator logged(*balances_, *chart_, *signatures_, writer_, logger);
    ASSERT_TRUE(Run(logged, March(), "jurnal").Succeeded());
    EXPECT_NE(log.str().find("balVerS for Alfa Comerţ SRL 2024-03: 10 rows in "), std::string::npos) << log.str();
    // The percent sign is not allowed in an account code. The run must come back as a failed
    // result with a logged reason, not as an exception.
    EXPECT_FALSE(Run(logged, March(BalantaLayout::SumePrecedente, {"%"}), "jurnal").Succeeded());
    EXPECT_NE(log.str().find("balVerS for Alfa Comerţ SRL 2024-03 failed: Cod de cont invalid în selecție: '%'."),
              std::string::npos)
        << log.str();
}

TEST_F(TrialBalanceGeneratorTest, PeriodsOfEveryLength) {
    // Opening balances 10 500 whatever the period; a quarter from January has
    // nothing before it in the year; the whole year takes in April's 999,
    // which moves 5121 and 4111 by the same amount, so the closing totals stay.
    struct Case {
        const char* name;
        year_month_day from, to;
        std::vector<Decimal> totals;
    };
    // The pairs are opening balance, year before the period, the period, the year so far and
    // closing balance. For the quarter the period takes 4 800 + 1 978 = 6 778 and nothing stands
    // before it. The semester adds April's 999 and reaches 7 777, and the whole year stays there
    // because nothing is posted later.
    const Case cases[] = {
        {"month", year{2024} / 3 / 1, year{2024} / 3 / 31,
         Lei({10500, 10500, 4800, 4800, 1978, 1978, 6778, 6778, 14928, 14928})},
        {"quarter", year{2024} / 1 / 1, year{2024} / 3 / 31,
         Lei({10500, 10500, 0, 0, 6778, 6778, 6778, 6778, 14928, 14928})},
        {"semester", year{2024} / 1 / 1, year{2024} / 6 / 30,
         Lei({10500, 10500, 0, 0, 7777, 7777, 7777, 7777, 14928, 14928})},
        {"year", year{2024} / 1 / 1, year{2024} / 12 / 31,
         Lei({10500, 10500, 0, 0, 7777, 7777, 7777, 7777, 14928, 14928})},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ReportRequest request = March(BalantaLayout::SolduriInitiale);
        request.from = c.from;
        request.to = c.to;
        const ReportResult result = Run(*analitic_, request, c.name);
        ASSERT_TRUE(result.Succeeded()) << result.error.value_or("");
        EXPECT_EQ(PrintedAmounts(testing::PdfText(result.files[2]), "TOTAL"),
                  std::vector<std::vector<Decimal>>{c.totals});
    }
}

// Cancelling must reach the caller as OperationCanceled, whereas a bad account filter is turned
// into a failed result. The stop is requested before the call, so the outcome does not depend on
// timing.
TEST_F(TrialBalanceGeneratorTest, ACancellationIsNotAFailure) {
    std::stop_source stop;
    stop.request_stop();
    // Calls Generate directly because Run has no way to pass a stop token.
    EXPECT_THROW(analitic_->Generate(March(), (folder_ / "oprit").string(), stop.get_token()),
                 common::OperationCanceled);
}

TEST_F(TrialBalanceGeneratorTest, AnalyticLinesWithTheirParents) {
    const ReportResult result = Run(*analitic_, March(), "analitic");
    ASSERT_TRUE(result.Succeeded()) << result.error.value_or("");

    // The CSV holds the printed lines only, in code order: no parents, no
    // class 8, nothing from April; 5311 is debited and credited by one line.
    const auto csv = testing::CsvFields(testing::ReadBytes(result.files[0]));
    // One heading line and 12 printed lines. Asserting the size first keeps the indexing below in
    // range.
    ASSERT_EQ(csv.size(), 13u);
    EXPECT_EQ(csv[0][0], "AccountCode");
    EXPECT_EQ(csv[0][16], "IsEmpty");
    std::vector<std::string> codes;
    std::map<std::string, std::vector<std::string>> by_code;
    for (std::size_t i = 1; i < csv.size(); ++i) {
        codes.push_back(csv[i][0]);
        by_code[csv[i][0]] = csv[i];
    }
    EXPECT_EQ(codes, (std::vector<std::string>{"1012", "371", "401.00001", "401.00002", "4111.00001", "4426", "461",
                                               "461.01", "5121", "5311", "607", "707"}));
    // Looks a field up by account code and column position. at() throws for a code that is not in
    // the file, where operator[] would quietly add an empty record.
    const auto amount = [&](const std::string& code, int column) { return Decimal::Parse(by_code.at(code)[column]); };
    // 5121: prior 10 100 / 1 600, year 1 000 / 500 of which March 0 / 500; 1 April's 999 left out.
    EXPECT_EQ(by_code.at("5121")[1], "Conturi la bănci în lei");
    EXPECT_EQ(amount("5121", 3), 0);
    EXPECT_EQ(amount("5121", 4), 500);
    EXPECT_EQ(amount("5121", 5), 10100);
    EXPECT_EQ(amount("5121", 6), 1600);
    EXPECT_EQ(amount("5121", 7), 1000);
    // The closing balance follows from the other columns: 10 100 - 1 600 + 1 000 - 500 = 9 000, a
    // debit and so positive. Had April's 999 been read, it would not come out even.
    EXPECT_EQ(amount("5121", 15), 9000);
    EXPECT_EQ(amount("5311", 3), 550);
    EXPECT_EQ(amount("5311", 4), 50);
    EXPECT_EQ(amount("4111.00001", 15), 2000);
    // 461 has a posting of its own besides its analytic 461.01, so its line holds figures although
    // the two cancel out at class level.
    EXPECT_EQ(by_code.at("461")[16], "False");

    // The workbook draws the parents, bold, above their descendants.
    testing::XlsxPackage book(result.files[1]);
    std::vector<std::string> drawn;
    int row = 6;  // band rows 1-3, heading rows 4-5
    // Reads column A downwards until the grand total. The comparison is case-sensitive, so a
    // subtotal such as "Total clasa 1" is collected as a line and does not end the loop.
    for (std::string code = book.Text("Balanta", "A6"); code != "TOTAL";
         code = book.Text("Balanta", "A" + std::to_string(++row))) {
        drawn.push_back(code);
    }
    // Parents such as 101, 411, 4111 and 512 appear here but not in the CSV. 401 is added above
    // its two suppliers, while 461 is already a printed line and must not be drawn twice. 371, 607
    // and 707 have nothing above them.
    EXPECT_EQ(drawn, (std::vector<std::string>{"101",           "1012",      "Total clasa 1", "371", "Total clasa 3",
                                               "401",           "401.00001", "401.00002",     "411", "4111",
                                               "4111.00001",    "442",       "4426",          "461", "461.01",
                                               "Total clasa 4", "512",       "5121",          "531", "5311",
                                               "Total clasa 5", "607",       "Total clasa 6", "707", "Total clasa 7"}));
    EXPECT_TRUE(book.CellStyle("Balanta", "A6").bold);
    EXPECT_FALSE(book.CellStyle("Balanta", "A7").bold);
    EXPECT_EQ(book.Text("Balanta", "B6"), "Capital");  // the parent's name comes from the chart
    EXPECT_EQ(book.Text("Balanta", "C4"), "Sume precedente");
    EXPECT_EQ(book.Text("Balanta", "C5"), "Debit");
    EXPECT_EQ(book.Text("Balanta", "J5"), "Credit");
    // Class 4 per synthetic account: 401 (0 / 500 brought forward, 0 / 1 428
    // in March), 4111 (3 000 / 1 000 before March), 4426 (228 in March), 461
    // (its own 100 and its analytic's 100 net out).
    EXPECT_EQ(book.Text("Balanta", "A21"), "Total clasa 4");
    // Four debit and credit pairs for columns C to J. Before March the debit is 4111's 3 000 and
    // the credit is 1 000 + 500. The closing debit is 2 000 + 228 = 2 228 and the closing credit
    // is 401's 500 + 1 428 = 1 928. The class 4 subtotal is the sixteenth line drawn from row 6,
    // hence row 21.
    const std::vector<std::string> class4{"3000", "1500", "228", "1428", "3228", "2928", "2228", "1928"};
    for (int column = 0; column < 8; ++column) {
        const std::string ref = std::string(1, static_cast<char>('C' + column)) + "21";
        EXPECT_EQ(book.Text("Balanta", ref), class4[static_cast<std::size_t>(column)]) << ref;
    }
    // The three parts of the format apply to positive, negative and zero amounts, so a zero cell
    // shows a dash while its value stays a number.
    EXPECT_EQ(book.CellStyle("Balanta", "C21").number_format, "#,##0.00;-#,##0.00;-");
}

TEST_F(TrialBalanceGeneratorTest, SyntheticLinesRollUpTheirAnalytics) {
    const ReportResult result = Run(*sintetic_, March(BalantaLayout::SolduriInitiale), "sintetic");
    ASSERT_TRUE(result.Succeeded()) << result.error.value_or("");
    const auto csv = testing::CsvFields(testing::ReadBytes(result.files[0]));
    std::vector<std::string> codes;
    for (std::size_t i = 1; i < csv.size(); ++i) codes.push_back(csv[i][0]);
    EXPECT_EQ(codes,
              (std::vector<std::string>{"1012", "371", "401", "4111", "4426", "461", "5121", "5311", "607", "707"}));
    // 401 has no posting of its own: its line sums both suppliers under the chart's name.
    EXPECT_EQ(csv[3][1], "Furnizori");
    EXPECT_EQ(Decimal::Parse(csv[3][6]), 2000);  // prior credit
    EXPECT_EQ(Decimal::Parse(csv[3][8]), 1428);  // current-year credit

    const std::string text = testing::PdfText(result.files[2]);
    for (const char* heading :
         {"Solduri inițiale", "Rulaje precedente", "Rulaje curente", "Total rulaje", "Solduri finale",
          "Balanța de verificare sintetică", "Perioada: 01.03.2024 – 31.03.2024", "Conducătorul unității",
          "Ionescu Maria", "Întocmit (financiar-contabil)", "Contabil Vasile Pop"}) {
        EXPECT_NE(text.find(heading), std::string::npos) << heading;
    }
    // The partial-balance note belongs to filtered reports only, so an unfiltered one must not
    // carry it.
    EXPECT_EQ(text.find("Balanță parțială"), std::string::npos);
    EXPECT_EQ(text.find("8035"), std::string::npos);
    // 411 stands bold above 4111 and equals it.
    const auto parent = PrintedAmounts(text, "411 ");
    // The space closes the code: without it a search for 411 would also match the line of 4111.
    const auto child = PrintedAmounts(text, "4111 ");
    ASSERT_EQ(parent.size(), 1u);
    ASSERT_EQ(child.size(), 1u);
    EXPECT_EQ(parent[0], child[0]);
    // Nothing is brought forward, 3 000 and 1 000 fall before March and March itself is empty, so
    // the year repeats 3 000 and 1 000 and closes at 2 000 debit.
    EXPECT_EQ(child[0], Lei({0, 0, 3000, 1000, 0, 0, 3000, 1000, 2000, 0}));
}

TEST_F(TrialBalanceGeneratorTest, AnAccountFilterPrintsItsLabelAndThePartialNote) {
    // An unfiltered analytic run kept for comparing file names. Only the analytic pass of the loop
    // uses it, since this run says nothing about the synthetic report's names.
    const ReportResult all = Run(*analitic_, March(), "toate");
    for (TrialBalanceGenerator* generator :
         {static_cast<TrialBalanceGenerator*>(sintetic_.get()), static_cast<TrialBalanceGenerator*>(analitic_.get())}) {
        SCOPED_TRACE(generator->Key());
        const ReportResult result = Run(*generator, March(BalantaLayout::SumePrecedente, {"5121"}), generator->Key());
        ASSERT_TRUE(result.Succeeded()) << result.error.value_or("");
        EXPECT_EQ(result.row_count, 1);
        // The same names as the unfiltered report.
        if (generator == analitic_.get()) {
            ASSERT_TRUE(all.Succeeded());
            for (std::size_t i = 0; i < 3; ++i) {
                EXPECT_EQ(std::filesystem::path(result.files[i]).filename(),
                          std::filesystem::path(all.files[i]).filename());
            }
        }
        const std::string text = testing::PdfText(result.files[2], false);
        EXPECT_NE(text.find("Conturi: 5121"), std::string::npos) << text;
        EXPECT_NE(text.find("Balanță parțială — conține doar conturile selectate"), std::string::npos);
        const auto totals = PrintedAmounts(testing::PdfText(result.files[2]), "TOTAL");
        ASSERT_EQ(totals.size(), 1u);
        // One account alone does not close, so debit and credit are not compared here. 5121 brings
        // forward 10 100 - 1 600 = 8 500 and gains 1 000 before March, which gives 9 500; March's
        // credit of 500 leaves 9 000.
        EXPECT_EQ(totals[0], Lei({9500, 0, 0, 500, 9500, 500, 9000, 0}));

        testing::XlsxPackage book(result.files[1]);
        // The filter label and the note push the table down by three rows: the headings start at
        // row 7 instead of 4 and the first line at row 9 instead of 6. The parent 512 is still
        // drawn above the one selected account.
        EXPECT_EQ(book.Text("Balanta", "A4"), "Conturi: 5121");
        EXPECT_TRUE(book.CellStyle("Balanta", "A4").bold);
        EXPECT_NE(book.Text("Balanta", "A5").find("Balanță parțială"), std::string::npos);
        EXPECT_TRUE(book.CellStyle("Balanta", "A5").italic);
        EXPECT_EQ(book.Text("Balanta", "A7"), "Cont");
        EXPECT_EQ(book.Text("Balanta", "A9"), "512");
        EXPECT_EQ(book.Text("Balanta", "A10"), "5121");
    }
}

// The hyphen is outside the digits, letters and dot that a code may contain. The whole request is
// refused, so no format leaves a file behind.
TEST_F(TrialBalanceGeneratorTest, AnInvalidFilterFailsWithoutFiles) {
    const ReportResult result = Run(*analitic_, March(BalantaLayout::SumePrecedente, {"401-A"}), "invalid");
    EXPECT_FALSE(result.Succeeded());
    // The full text is compared because it names the rejected code and tells the user which
    // characters are accepted.
    EXPECT_EQ(result.error,
              "Cod de cont invalid în selecție: '401-A'. Folosiți doar cifre, litere și punct (ex: 401, "
              "5121, 401.MEGA).");
    EXPECT_TRUE(result.files.empty());
    EXPECT_EQ(result.row_count, 0);
}

// A period before the first posting is a valid empty report, not a failure: the files are still
// written, with a row count of 0.
TEST_F(TrialBalanceGeneratorTest, APeriodWithoutPostingsWritesHeadingsAndZeroTotals) {
    ReportRequest request = March(BalantaLayout::SolduriInitialeAn);
    request.from = year{2020} / 1 / 1;
    request.to = year{2020} / 1 / 31;
    const ReportResult result = Run(*sintetic_, request, "gol");
    ASSERT_TRUE(result.Succeeded()) << result.error.value_or("");
    EXPECT_EQ(result.row_count, 0);
    ASSERT_EQ(result.files.size(), 3u);
    // Only the heading line is left in the CSV.
    EXPECT_EQ(testing::CsvFields(testing::ReadBytes(result.files[0])).size(), 1u);
    const std::string text = testing::PdfText(result.files[2]);
    EXPECT_EQ(PrintedAmounts(text, "TOTAL"), std::vector<std::vector<Decimal>>{Lei({0, 0, 0, 0, 0, 0, 0, 0})});
    EXPECT_EQ(text.find("Total clasa"), std::string::npos);
    testing::XlsxPackage book(result.files[1]);
    // With no lines and no class subtotals, the grand total moves up to row 6, directly under the
    // headings.
    EXPECT_EQ(book.Text("Balanta", "A6"), "TOTAL");
}

TEST_F(TrialBalanceGeneratorTest, TheJsonFileListsThePrintedLinesUnderTheFirmAndTheSpan) {
    // This writer has its own format list, so here index 1 is the JSON file. It needs no PDF
    // writer because no PDF is asked for.
    const ReportFileWriter writer(std::vector<std::string>{"Csv", "Json"});
    TrialBalanceAnaliticGenerator analitic(*balances_, *chart_, *signatures_, writer);
    TrialBalanceSinteticGenerator sintetic(*balances_, *chart_, *signatures_, writer);
    for (TrialBalanceGenerator* generator :
         {static_cast<TrialBalanceGenerator*>(&analitic), static_cast<TrialBalanceGenerator*>(&sintetic)}) {
        SCOPED_TRACE(generator->Key());
        const ReportResult result = Run(*generator, March(), "json-" + generator->Key());
        ASSERT_TRUE(result.Succeeded()) << result.error.value_or("");
        ASSERT_EQ(result.files.size(), 2u);
        EXPECT_EQ(std::filesystem::path(result.files[1]).extension(), ".json");
        const std::string bytes = testing::ReadBytes(result.files[1]);
        // Where char is signed, bytes from 0x80 up are negative, so this demands plain ASCII. The
        // ţ in the firm's name must therefore be written as an escape, which parsing turns back
        // into the letter compared below.
        EXPECT_TRUE(std::all_of(bytes.begin(), bytes.end(), [](char c) { return c > 0; }));
        // The ordered variant keeps members as they stand in the file. The default json type sorts
        // them by name, and the order checks below would then prove nothing.
        const auto json = nlohmann::ordered_json::parse(bytes);

        std::vector<std::string> members;
        for (const auto& [name, value] : json.items()) members.push_back(name);
        EXPECT_EQ(members, (std::vector<std::string>{"firm", "period", "rows"}));
        EXPECT_EQ(json["firm"].dump(),
                  R"({"Code":"0001","Name":"Alfa Comerţ SRL","Cif":"RO1234567","RegistryNumber":null})");
        EXPECT_EQ(json["period"].dump(), R"({"from":"2024-03-01","to":"2024-03-31"})");

        // One element per CSV line, members named and ordered as its columns, the same values:
        // the printed lines only, no parent rows.
        const auto csv = testing::CsvFields(testing::ReadBytes(result.files[0]));
        // The CSV has one line more, its heading, so JSON row i is compared with CSV line i + 1.
        ASSERT_EQ(json["rows"].size() + 1, csv.size());
        for (std::size_t i = 0; i < json["rows"].size(); ++i) {
            const auto& row = json["rows"][i];
            ASSERT_EQ(row.size(), csv[0].size());
            std::size_t column = 0;
            for (const auto& [name, value] : row.items()) {
                EXPECT_EQ(name, csv[0][column]);
                const std::string& field = csv[i + 1][column++];
                // The two formats write the same value differently: null is an empty field and a
                // boolean is True or False. Numbers are compared by value, so 0.00 and 0 would
                // count as equal here.
                if (value.is_null()) {
                    EXPECT_EQ(field, "");
                } else if (value.is_boolean()) {
                    EXPECT_EQ(field, value.get<bool>() ? "True" : "False");
                } else if (value.is_string()) {
                    EXPECT_EQ(field, value.get<std::string>());
                } else {
                    EXPECT_EQ(Decimal::Parse(field).ToDouble(), value.get<double>()) << name;
                }
            }
        }
    }
    // Byte for byte, one synthetic line: 401 sums both suppliers, its closing balance a credit.
    const std::string synthetic = testing::ReadBytes(
        folder_ / "json-balVerS" / std::filesystem::path(Run(sintetic, March(), "json-balVerS").files[1]).filename());
    // Parsing hides line ends, indentation and trailing zeros, so the raw bytes are searched.
    // Amounts keep two decimals and lines end in CR LF.
    EXPECT_NE(synthetic.find("    {\r\n"
                             "      \"AccountCode\": \"401\",\r\n"
                             "      \"AccountName\": \"Furnizori\",\r\n"
                             "      \"AccountType\": \"P\",\r\n"
                             "      \"DebitTurnover\": 0.00,\r\n"
                             "      \"CreditTurnover\": 1428.00,\r\n"),
              std::string::npos);
    // A credit balance is negative: 500 brought forward and March's 1 428 make -1928.00. The comma
    // after the brace shows that 401 is not the last row.
    EXPECT_NE(synthetic.find("\"ClosingBalance\": -1928.00,\r\n      \"IsEmpty\": false\r\n    },"), std::string::npos);
}

//! Generated books of several firms (opening balances carried from the year
//! before, compound notes, off-balance-sheet lines): every complete trial
//! balance of every month closes on its total line, and its pages read well.
TEST(TrialBalanceGenerators, GeneratedBooksCloseForEveryFirmAndMonth) {
    const ::tallyvane::testing::SagaFixture fixture({.seed = 11, .firms = 3, .months = 3, .history_years = 1});
    const auto& installation = fixture.Installation();
    const auto provider = testing::ProviderFor(installation);
    if (!provider) GTEST_SKIP() << "no Firebird server in the environment";
    repositories::TrialBalanceRepository balances(*provider);
    repositories::ChartOfAccountsRepository chart(*provider);
    repositories::SignaturesRepository signatures(*provider);
    const ReportFileWriter writer(std::vector<std::string>{"Json", "Pdf"}, std::make_shared<PdfReportWriter>());
    TrialBalanceSinteticGenerator sintetic(balances, chart, signatures, writer);
    TrialBalanceAnaliticGenerator analitic(balances, chart, signatures, writer);
    testing::ScratchFolder folder;
    for (std::size_t index = 0; index < installation.data.firms.size(); ++index) {
        // A firm without ledger entries would give no rows, and the check for a row count above
        // zero would fail for it.
        if (installation.data.firms[index].ledger.empty()) continue;
        const auto firm = testing::FirmAt(installation, index);
        // One cache per firm, shared by its three months and both generators, so one firm's
        // figures cannot turn up in another's balance.
        const auto cache = std::make_shared<repositories::BalanceAggregateCache>();
        for (unsigned month = 1; month <= 3; ++month) {
            const auto from = year{2024} / month / 1;
            // No account filter is set, because only a complete balance has equal debit and
            // credit. The calendar's last gives the true month end, 29 for February 2024.
            const ReportRequest request{.firm = firm,
                                        .from = from,
                                        .to = year{2024} / month / last,
                                        .report_key = "balVerAnalit",
                                        .balance_cache = cache};
            for (TrialBalanceGenerator* generator :
                 {static_cast<TrialBalanceGenerator*>(&sintetic), static_cast<TrialBalanceGenerator*>(&analitic)}) {
                SCOPED_TRACE(firm->code + " " + std::to_string(month) + " " + generator->Key());
                const ReportResult result =
                    generator->Generate(request, (folder / (firm->code + "-" + std::to_string(month))).string(), {});
                ASSERT_TRUE(result.Succeeded()) << result.error.value_or("");
                EXPECT_GT(result.row_count, 0);
                // Index 1 is the PDF in this writer's list of Json and Pdf. It is read back before
                // the next generator writes into the same folder.
                const auto totals = PrintedAmounts(testing::PdfText(result.files.at(1)), "TOTAL");
                ASSERT_EQ(totals.size(), 1u);
                ExpectClosing(totals[0]);
                // Read as an accountant would: every code whole, no blank page, no parent stranded.
                EXPECT_THAT(testing::ReportPageProblems(result.files.at(1)), ::testing::ElementsAre());
            }
        }
    }
}

}  // namespace
}  // namespace tallyvane::reports
