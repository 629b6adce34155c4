/*
 * Runs the generator on sample ledger books, writes real files in four formats and reads them back
 * to compare text, cells and JSON members. The fixture opens the books once for the suite and
 * builds new repositories, writer and generator for each test. The last two tests need no books:
 * they feed hand-made rows straight to the static recap functions and to ResultWord. The expected
 * amounts follow from one another, so a change to the sample books shifts figures in several
 * checks at once.
 */
#include "core/reports/tax/cont_profit_pierdere_generator.h"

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
#include "core/reports/tax/cont_profit_pierdere_columns.h"
#include "core/repositories/ledger/chart_account.h"
#include "core/repositories/ledger/chart_of_accounts_repository.h"
#include "core/repositories/ledger/fise_de_cont_repository.h"
#include "testing/files/pdf_test_reader.h"
#include "testing/files/xlsx_test_reader.h"
#include "testing/ledger/fiscal_closing_books.h"

namespace tallyvane::reports {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono;
using common::Decimal;
using repositories::DeferredAccountRow;
using repositories::DeferredMovementRow;
using testing::PrintedAmounts;
using Codes = std::vector<std::string>;
using Printed = std::vector<std::vector<Decimal>>;

Decimal D(const char* text) { return Decimal::Parse(text); }

std::vector<Decimal> Lei(std::initializer_list<const char*> values) {
    std::vector<Decimal> amounts;
    for (const char* value : values) amounts.push_back(Decimal::Parse(value));
    return amounts;
}

// Members are built in the order they are declared and destroyed in reverse. The repositories take
// provider_, and generator_ keeps references to sheets_, chart_ and writer_, so generator_ has to
// stay below them.
class ContProfitPierdereGeneratorTest : public ::testing::Test {
protected:
    // The books are set up once for the suite, so tests share them and should leave them
    // unchanged.
    static void SetUpTestSuite() { saga_ = new testing::SagaFixture(repositories::test::FiscalClosingBooks()); }
    static void TearDownTestSuite() {
        delete saga_;
        saga_ = nullptr;
    }

    // Works on a copy of the firm and overrides its product. The same books can thus be presented
    // as a single-entry firm without touching the shared installation. An index outside the list
    // throws through at().
    static models::FirmInfoPtr Firm(std::size_t index,
                                    models::SagaProduct product = models::SagaProduct::ContabilitateFinanciara) {
        const auto& installation = saga_->Installation();
        models::FirmInfo firm = *repositories::test::FirmOf(installation, installation.data.firms.at(index));
        firm.product = product;
        return std::make_shared<const models::FirmInfo>(std::move(firm));
    }
    static ReportRequest Request(models::FirmInfoPtr firm, year_month_day from, year_month_day to) {
        return ReportRequest{.firm = std::move(firm), .from = from, .to = to, .report_key = "cpp"};
    }
    // Each caller passes its own subfolder name, which keeps the files of different runs apart.
    // The empty stop token never asks for a stop.
    ReportResult Run(const ReportRequest& request, const std::string& folder) {
        return generator_.Generate(request, (folder_ / folder).string(), {});
    }

    static inline testing::SagaFixture* saga_ = nullptr;
    repositories::test::TestConnectionProvider provider_;
    repositories::FiseDeContRepository sheets_{provider_};
    repositories::ChartOfAccountsRepository chart_{provider_};
    // The order of the formats decides the order of result.files: 0 is the CSV, 1 the JSON, 2 the
    // workbook and 3 the PDF. The tests below rely on these positions.
    ReportFileWriter writer_{Codes{"Csv", "Json", "Xlsx", "Pdf"}, std::make_shared<PdfReportWriter>()};
    ContProfitPierdereGenerator generator_{sheets_, chart_, writer_};
    testing::ScratchFolder folder_;
};

TEST_F(ContProfitPierdereGeneratorTest, IdentityAndLogLine) {
    EXPECT_EQ(generator_.Key(), "cpp");
    EXPECT_EQ(generator_.Label(), "Cont profit și pierdere");
    EXPECT_EQ(generator_.Descriptor().applies_to, models::FirmKinds::ContabilitateFinanciara);
    EXPECT_FALSE(generator_.Descriptor().uses_account_filter);
    EXPECT_TRUE(generator_.Descriptor().covers_period);
    EXPECT_FALSE(generator_.Descriptor().is_document);

    // The stream is declared before the logger because the sink writes into it by reference. A
    // second generator is needed, since the fixture's own was built without a logger.
    std::ostringstream log;
    auto logger = std::make_shared<spdlog::logger>("cpp", std::make_shared<spdlog::sinks::ostream_sink_mt>(log));
    ContProfitPierdereGenerator logged(sheets_, chart_, writer_, logger);
    ASSERT_TRUE(
        logged.Generate(Request(Firm(0), year{2024} / 1 / 1, year{2024} / 12 / 31), (folder_ / "log").string(), {})
            .Succeeded());
    // Both counts are 6 because each of the year's movements has a different correspondent. The
    // period shown is the month of the request's start.
    EXPECT_NE(log.str().find("cpp for Profit Fiscal SRL 2024-01: 6 correspondents over 6 lines in "), std::string::npos)
        << log.str();
}

// Uses the firm that yields a full report as double-entry, so the product alone explains the skip.
// The missing output folder shows that the job stopped before writing.
TEST_F(ContProfitPierdereGeneratorTest, ASingleEntryFirmIsDeclinedBeforeAnythingIsRead) {
    const ReportResult result =
        Run(Request(Firm(0, models::SagaProduct::PartidaSimpla), year{2024} / 1 / 1, year{2024} / 12 / 31), "ps");
    EXPECT_EQ(result.status, ReportStatus::Skipped);
    EXPECT_EQ(result.skip, SkipReason::PartidaSimpla);
    EXPECT_EQ(result.skip_note.value_or(""), ContProfitPierdereGenerator::kSingleEntryNote);
    EXPECT_FALSE(fs::exists(folder_ / "ps"));
}

//! The year 2024: 121 opens with last year's profit of 400; March's closing,
//! one compound note, shows on its three real expense accounts; May carries
//! last year's result to 117 and distributes 50 through 129.
TEST_F(ContProfitPierdereGeneratorTest, TheYearInEveryFormat) {
    const ReportResult result = Run(Request(Firm(0), year{2024} / 1 / 1, year{2024} / 12 / 31), "an");
    ASSERT_TRUE(result.Succeeded()) << result.error.value_or("");
    EXPECT_EQ(result.row_count, 6);
    ASSERT_EQ(result.files.size(), 4u);
    EXPECT_NE(result.files[0].find("ContProfitSiPierdere"), std::string::npos);

    const auto csv = testing::CsvFields(testing::ReadBytes(result.files[0]));
    EXPECT_EQ(csv[0], (Codes{"AccountCode", "AccountName", "Debit", "Credit"}));
    Codes codes;
    // Starts at 1 to pass over the heading line.
    for (std::size_t i = 1; i < csv.size(); ++i) codes.push_back(csv[i][0]);
    // Codes are ordered as text, not as numbers: "6022" comes before "628" because 0 sorts before
    // 2 in the second place.
    EXPECT_EQ(codes, (Codes{"117", "129", "6022", "628", "691", "704"}));
    EXPECT_EQ(csv[3], (Codes{"6022", "Cheltuieli privind combustibilii", "300.00", "0"}));

    const std::string text = testing::PdfText(result.files[3]);
    EXPECT_NE(text.find(ContProfitPierdereGenerator::kSubtitle), std::string::npos) << text;
    // The line break ties the search to the section title; without it, the account name
    // "Cheltuieli privind combustibilii" would match as well.
    const auto expenses = text.find("Cheltuieli\n");
    const auto revenues = text.find("Venituri\n");
    const auto others = text.find("Alte conturi (repartizarea rezultatului)");
    ASSERT_NE(expenses, std::string::npos) << text;
    EXPECT_LT(expenses, revenues);
    EXPECT_LT(revenues, others);
    // The 616 is 300 on 6022 plus 316 on 628 and 691 together.
    EXPECT_EQ(PrintedAmounts(text, "Total cheltuieli"), (Printed{Lei({"616"})}));
    EXPECT_EQ(PrintedAmounts(text, "Total venituri"), (Printed{Lei({"2000"})}));
    // The debit of 400 belongs to 117 and the credit of 50 to 129. A zero side is printed blank,
    // which is why the two totals above show a single amount.
    EXPECT_EQ(PrintedAmounts(text, "Total alte conturi"), (Printed{Lei({"400", "50"})}));
    EXPECT_EQ(PrintedAmounts(text, "Sold inițial cont 121"), (Printed{Lei({"-400"})}));
    // The section totals add up to the turnover: 616 + 400 = 1016 debit and 2000 + 50 = 2050
    // credit. From the opening -400 this gives -400 + 1016 - 2050 = -1434, a credit balance and so
    // a profit.
    EXPECT_EQ(PrintedAmounts(text, "Total rulaj cont 121"), (Printed{Lei({"1016", "2050", "-1434"})}));
    EXPECT_NE(text.find("Profit"), std::string::npos);
    // One movement per leg of the compound note, each on its real account and named from the chart.
    EXPECT_NE(text.find("Cheltuieli cu impozitul pe profit"), std::string::npos);
    // The spaces matter: the closing note itself contains «%», which this search must not find.
    EXPECT_EQ(text.find(" % "), std::string::npos) << "no compound correspondent";
    EXPECT_NE(text.find("Articolele contabile compuse"), std::string::npos);

    testing::XlsxPackage book(result.files[2]);
    ASSERT_EQ(book.SheetNames(), (Codes{"ContProfitPierdere", "Miscari"}));
    EXPECT_EQ(book.Text("ContProfitPierdere", "A1"), "Cont profit și pierdere — cartea mare a contului 121");
    EXPECT_EQ(book.Text("ContProfitPierdere", "A4"), "Sold inițial");
    EXPECT_EQ(book.Text("ContProfitPierdere", "B4"), "-400");
    EXPECT_EQ(book.Text("ContProfitPierdere", "D4"), "-1434");
    EXPECT_EQ(book.Text("ContProfitPierdere", "A6"), "Cheltuieli");
    EXPECT_EQ(book.Text("ContProfitPierdere", "C7"), "Debit 121");
    EXPECT_EQ(book.Text("ContProfitPierdere", "A8"), "6022");
    EXPECT_EQ(book.Text("ContProfitPierdere", "A11"), "Total cheltuieli");
    EXPECT_EQ(book.Text("ContProfitPierdere", "C11"), "616");
    // The expenses take rows 6 to 11, the revenues 13 to 16 and the other accounts 18 to 22, with
    // one empty row after each. That leaves the note in row 24, so one correspondent more would
    // move it down.
    EXPECT_EQ(book.Text("ContProfitPierdere", "A24"), ContProfitPierdereGenerator::kClosingNote);
    EXPECT_EQ(book.Text("Miscari", "A1"), "Cont profit și pierdere — detaliu mișcări");
    EXPECT_EQ(book.Text("Miscari", "H4"), "Sold");
    // The opening is row 5, the six movements are rows 6 to 11 and the total is row 12.
    EXPECT_EQ(book.Text("Miscari", "C5"), "Sold inițial cont 121");
    EXPECT_EQ(book.Text("Miscari", "H5"), "-400");
    EXPECT_EQ(book.Text("Miscari", "D6"), "6022");
    EXPECT_EQ(book.Text("Miscari", "E6"), "Cheltuieli privind combustibilii");
    EXPECT_EQ(book.Text("Miscari", "C12"), "Total rulaj cont 121");
    EXPECT_EQ(book.Text("Miscari", "H12"), "-1434");
    // A12 holds no text, so this checks that the total's style spans the whole row.
    EXPECT_TRUE(book.CellStyle("Miscari", "A12").bold);

    const std::string bytes = testing::ReadBytes(result.files[1]);
    // ordered_json keeps the members as written in the file; the plain json type would sort them
    // by name and hide a change of order.
    const auto json = nlohmann::ordered_json::parse(bytes);
    Codes members;
    for (const auto& [name, value] : json.items()) members.push_back(name);
    EXPECT_EQ(members, (Codes{"firm", "period", "schedule", "recap", "movements"}));
    EXPECT_EQ(json["schedule"].size(), 1u);
    EXPECT_EQ(json["recap"].size(), 6u);
    EXPECT_EQ(json["movements"].size(), 6u);
    EXPECT_EQ(json["movements"][0]["Date"], "2024-03-31T00:00:00");
    EXPECT_EQ(json["movements"][0]["CounterpartAccount"], "6022");
}

// An account without balance or movements is a success with zero rows, not a skip: the files are
// still written and hold the notice or empty lists.
TEST_F(ContProfitPierdereGeneratorTest, AnAccountWithNothingGetsTheNotice) {
    const ReportResult result = Run(Request(Firm(2), year{2024} / 1 / 1, year{2024} / 12 / 31), "nimic");
    ASSERT_TRUE(result.Succeeded()) << result.error.value_or("");
    EXPECT_EQ(result.row_count, 0);
    const std::string text = testing::PdfText(result.files[3], false);
    // Compares a prefix, which does not depend on how the rest of the long notice is broken into
    // lines. substr counts bytes, and ș and î take two each, so the cut at 50 falls inside
    // "perioada" and splits no letter.
    EXPECT_NE(text.find(std::string(ContProfitPierdereGenerator::kNothing).substr(0, 50)), std::string::npos) << text;
    // The recap's heading must be absent, which shows that the layout ended at the notice.
    EXPECT_EQ(text.find("Conturi corespondente"), std::string::npos);
    testing::XlsxPackage book(result.files[2]);
    EXPECT_EQ(book.SheetNames(), (Codes{"ContProfitPierdere"}));
    EXPECT_EQ(book.Text("ContProfitPierdere", "A4"), ContProfitPierdereGenerator::kNothing);
    const auto json = nlohmann::ordered_json::parse(testing::ReadBytes(result.files[1]));
    EXPECT_TRUE(json["schedule"].empty() && json["recap"].empty() && json["movements"].empty());
}

//! The recap: correspondents trimmed and compared exactly, blank ones left
//! out, ordinal order, names from the chart matched ignoring case, blank or
//! missing names absent; the sections by first digit, empty ones left out.
TEST(ContProfitPierdereRecap, SumsByCorrespondent) {
    // Each entry covers one case: padding around code and name, a blank name, a code listed twice
    // where the later name wins, and a code whose case differs from the movement's.
    const std::vector<repositories::ChartAccount> chart = {{.code = " 6022 ", .name = " Combustibili "},
                                                           {.code = "628", .name = "  "},
                                                           {.code = "129", .name = "Old"},
                                                           {.code = "129", .name = "Repartizarea profitului"},
                                                           {.code = "401.a", .name = "Furnizor A"}};
    const AccountNames names = ContProfitPierdereGenerator::Names(chart);
    const auto movement = [](std::optional<std::string> counterpart, const char* debit, const char* credit) {
        return DeferredMovementRow{.account_code = "121",
                                   .counterpart_account = std::move(counterpart),
                                   .debit = D(debit),
                                   .credit = D(credit)};
    };
    // Eight movements give five rows: the two spellings of 6022 merge, and the two amounts of 99,
    // one with an empty and one with a missing correspondent, are left out.
    const std::vector<DeferredMovementRow> movements = {movement("6022", "10", "0"),       movement(" 6022 ", "5", "0"),
                                                        movement("628", "7", "0"),         movement("", "99", "0"),
                                                        movement(std::nullopt, "99", "0"), movement("1171", "0", "3"),
                                                        movement("129", "0", "2"),         movement("401.A", "1", "0")};
    const auto recap = ContProfitPierdereGenerator::Recap(movements, names);
    ASSERT_EQ(recap.size(), 5u);
    EXPECT_EQ(recap[0], (ContProfitPierdereRecapRow{"1171", std::nullopt, D("0"), D("3")}));
    EXPECT_EQ(recap[1], (ContProfitPierdereRecapRow{"129", "Repartizarea profitului", D("0"), D("2")}));
    // The row keeps the movement's spelling "401.A", though its name was found under the chart's
    // "401.a".
    EXPECT_EQ(recap[2], (ContProfitPierdereRecapRow{"401.A", "Furnizor A", D("1"), D("0")}));
    EXPECT_EQ(recap[3], (ContProfitPierdereRecapRow{"6022", "Combustibili", D("15"), D("0")}));
    EXPECT_EQ(recap[4], (ContProfitPierdereRecapRow{"628", std::nullopt, D("7"), D("0")}));

    const auto sections = ContProfitPierdereGenerator::RecapSections(recap);
    // 6022 and 628 form the expenses, and 1171, 129 and 401.A the other accounts. No code starts
    // with 7, so the second section found is already the other accounts.
    ASSERT_EQ(sections.size(), 2u) << "no revenue section";
    EXPECT_EQ(sections[0].title, "Cheltuieli");
    EXPECT_EQ(sections[0].rows.size(), 2u);
    EXPECT_EQ(sections[1].title, "Alte conturi (repartizarea rezultatului)");
    EXPECT_EQ(sections[1].rows.size(), 3u);
}

TEST(ContProfitPierdereRecap, TheResultABalanceStandsFor) {
    struct Case {
        const char* closing_debit;
        const char* closing_credit;
        std::string_view word;
    };
    // The last case shows that the net decides: 50 on both sides cancels out and gets the dash,
    // just like an account with no balance.
    for (const Case& c :
         {Case{"0", "12000", "Profit"}, Case{"3000", "0", "Pierdere"}, Case{"0", "0", "—"}, Case{"50", "50", "—"}}) {
        const DeferredAccountRow row{.closing_debit = D(c.closing_debit), .closing_credit = D(c.closing_credit)};
        EXPECT_EQ(ContProfitPierdereColumns::ResultWord(row), c.word) << c.closing_debit << " " << c.closing_credit;
    }
}

}  // namespace
}  // namespace tallyvane::reports
