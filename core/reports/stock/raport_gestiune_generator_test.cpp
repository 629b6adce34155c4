/*
 * Runs the stock report end to end on prepared shop books and reads the written files back to
 * check the figures in each format. The first fixture covers identity, log lines, both layouts and
 * firms with nothing to list. The second puts both layouts side by side for shops kept at global
 * value, where summary and daily ledger must agree. Each run writes into its own subfolder of a
 * scratch folder, since both layouts use the same file stem. The last test calls the static
 * heading and total rules directly, without books or files.
 */
#include "core/reports/stock/raport_gestiune_generator.h"

#include <gtest/gtest.h>
#include <spdlog/sinks/ostream_sink.h>
#include <spdlog/spdlog.h>
#include <nlohmann/json.hpp>

#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "core/reports/framework/pdf_report_writer.h"
#include "core/reports/framework/report_file_writer.h"
#include "core/reports/stock/raport_gestiune_zilnic.h"
#include "core/reports/stock/stock_options.h"
#include "core/repositories/ledger/gestiune_repository.h"
#include "core/repositories/ledger/gestiune_row.h"
#include "core/repositories/operations/gestiune_zilnic_repository.h"
#include "core/repositories/operations/nir_repository.h"
#include "testing/files/pdf_test_reader.h"
#include "testing/files/xlsx_test_reader.h"
#include "testing/ledger/global_value_shop_books.h"
#include "testing/ledger/ledger_test_files.h"
#include "testing/ledger/stock_test_books.h"

namespace tallyvane::reports {
namespace {

using namespace std::chrono;
using common::Decimal;
using repositories::GestiuneRow;
using testing::PrintedAmounts;
using Texts = std::vector<std::string>;
using Printed = std::vector<std::vector<Decimal>>;

// Amounts are parsed from text, so that 773.50 is exact and never passes through a binary
// fraction.
std::vector<Decimal> Lei(std::initializer_list<const char*> values) {
    std::vector<Decimal> amounts;
    for (const char* value : values) amounts.push_back(Decimal::Parse(value));
    return amounts;
}

// Finds a file by its ending, so tests do not depend on the order of the formats. ASSERT macros
// cannot be used in a function that returns a value; a failure is recorded instead and an empty
// path returned.
std::string FileOf(const ReportResult& result, std::string_view extension) {
    for (const std::string& file : result.files) {
        if (file.ends_with(extension)) return file;
    }
    ADD_FAILURE() << "no " << extension << " file";
    return {};
}

nlohmann::json JsonOf(const ReportResult& result) {
    return nlohmann::json::parse(testing::ReadBytes(FileOf(result, ".json")));
}

// The generator keeps references to the repositories and the writer, so it is declared after them:
// they are built before it and destroyed after it.
class RaportGestiuneGeneratorTest : public repositories::test::StockBooksTest {
protected:
    //! A month (of 2024 unless told) of firm `firm` (stock_test_books.h), in the layout given.
    ReportRequest Request(std::size_t firm, unsigned month = 3,
                          models::RaportGestiuneLayout layout = models::RaportGestiuneLayout::Sinteza,
                          int of_year = 2024) const {
        // `last` resolves to the real end of the month, so month 3 gives 1 to 31 March and a
        // February would follow the leap year.
        return ReportRequest{.firm = Firm(firm),
                             .from = year{of_year} / month / 1,
                             .to = year_month_day{year{of_year} / month / last},
                             .report_key = "gestiune",
                             .options = ReportOptions::Of(StockOptions{.gestiune_layout = layout})};
    }
    // The empty braces are a default stop token, which can never ask for a stop. Each caller names
    // its own subfolder.
    ReportResult Run(const ReportRequest& request, const std::string& folder) {
        return generator_.Generate(request, (folder_ / folder).string(), {});
    }

    repositories::GestiuneRepository gestiune_{provider_};
    repositories::GestiuneZilnicRepository zilnic_{provider_};
    repositories::NirRepository warehouses_{provider_};
    // All four formats are switched on, which is why a successful run is expected to list four
    // files.
    ReportFileWriter writer_{Texts{"Csv", "Json", "Xlsx", "Pdf"}, std::make_shared<PdfReportWriter>()};
    RaportGestiuneGenerator generator_{gestiune_, zilnic_, warehouses_, writer_};
    testing::ScratchFolder folder_;
};

// Checks the descriptor and the exact log text of both layouts, for success and for failure.
TEST_F(RaportGestiuneGeneratorTest, IdentityAndLogLine) {
    EXPECT_EQ(generator_.Key(), "gestiune");
    EXPECT_EQ(generator_.Label(), "Raport de gestiune");
    EXPECT_EQ(generator_.Descriptor().applies_to, models::FirmKinds::ContabilitateFinanciara);
    EXPECT_TRUE(generator_.Descriptor().covers_period);

    // A private logger writes into a string, so that the lines can be searched without touching
    // the program's own log.
    std::ostringstream log;
    auto logger = std::make_shared<spdlog::logger>("gestiune", std::make_shared<spdlog::sinks::ostream_sink_mt>(log));
    RaportGestiuneGenerator logged(gestiune_, zilnic_, warehouses_, writer_, logger);
    ASSERT_TRUE(logged.Generate(Request(1), (folder_ / "log").string(), {}).Succeeded());
    ASSERT_TRUE(
        logged.Generate(Request(1, 3, models::RaportGestiuneLayout::Zilnic), (folder_ / "log-zilnic").string(), {})
            .Succeeded());
    // Both layouts see four warehouses but count different things: 5 postings on the goods
    // accounts here, 6 rows of the daily ledgers below. The text is matched up to " in ", leaving
    // out the part that changes from run to run.
    EXPECT_NE(log.str().find("gestiune for Stoc Cantitativ SRL 2024-03: 4 gestiuni, 5 movements in "),
              std::string::npos)
        << log.str();
    EXPECT_NE(log.str().find("gestiune (zilnic) for Stoc Cantitativ SRL 2024-03: 4 gestiuni, 6 movements in "),
              std::string::npos)
        << log.str();

    // A daily layout that cannot write says which layout failed; the summary's failure does not.
    std::ofstream(folder_ / "ocupat") << "un fișier, nu un dosar";
    // The path names an ordinary file, so no output folder can be made there. The run must return
    // an unsuccessful result and not throw.
    EXPECT_FALSE(logged.Generate(Request(1, 3, models::RaportGestiuneLayout::Zilnic), (folder_ / "ocupat").string(), {})
                     .Succeeded());
    EXPECT_FALSE(logged.Generate(Request(1), (folder_ / "ocupat").string(), {}).Succeeded());
    EXPECT_NE(log.str().find("gestiune (zilnic) for Stoc Cantitativ SRL 2024-03 failed: "), std::string::npos)
        << log.str();
    EXPECT_NE(log.str().find("gestiune for Stoc Cantitativ SRL 2024-03 failed: "), std::string::npos) << log.str();
}

//! March of firm 0001: four goods accounts, 371 and 371.02 moving (the
//! transfer T1 out of one and into the other), each account's block under
//! its warehouse's heading and closed by its subtotal.
TEST_F(RaportGestiuneGeneratorTest, TheSummaryInEveryFormat) {
    const ReportResult result = Run(Request(1), "martie");
    ASSERT_TRUE(result.Succeeded()) << result.error.value_or("");
    // Four rows are the four goods accounts, moving or not; the four files are the four formats.
    EXPECT_EQ(result.row_count, 4);
    ASSERT_EQ(result.files.size(), 4u);
    EXPECT_TRUE(result.files[0].ends_with("RaportGestiune_2024-03.csv") ||
                result.files[0].find("RaportGestiune") != std::string::npos)
        << result.files[0];

    const auto csv = testing::CsvFields(testing::ReadBytes(FileOf(result, ".csv")));
    // One heading line and four accounts.
    ASSERT_EQ(csv.size(), 5u);
    EXPECT_EQ(csv[0], (Texts{"Cod", "Denumire", "Cont", "SoldInitial", "Intrari", "Iesiri", "SoldFinal"}));
    // An account without a warehouse keeps an empty code, and an account that did not move shows
    // 0.00 in the CSV, where the page would leave the cells blank.
    EXPECT_EQ(csv[4], (Texts{"", "Mărfuri în tranzit", "3712", "80.00", "0.00", "0.00", "80.00"}));

    const std::string text = testing::PdfText(FileOf(result, ".pdf"));
    // 1280 + 650 − 400 = 1530. The opening is made up of 1000 on 371, 200 on 371.02 and 80 on
    // 3712; the fourth account adds nothing.
    EXPECT_EQ(PrintedAmounts(text, "TOTAL"), (Printed{Lei({"1280", "650", "400", "1530"})}));
    EXPECT_NE(text.find("Gestiune 01 Depozit central (cont 371)"), std::string::npos) << text;
    EXPECT_NE(text.find("Gestiune 02 Magazin (cont 371.02)"), std::string::npos) << text;
    // The space after 371 keeps the search from also matching 371.02. The balance follows from an
    // opening of 1000: 1000 + 550 − 400 = 1150.
    EXPECT_EQ(PrintedAmounts(text, "Total gestiune cont 371 "), (Printed{Lei({"550", "400", "1150"})}));
    // Two amounts and not three: 200 + 100 = 300, with the zero issues left blank between them.
    EXPECT_EQ(PrintedAmounts(text, "Total gestiune cont 371.02"), (Printed{Lei({"100", "300"})}))
        << "no issues: an empty cell, the balance shown";
    // The detail's title must come before its first account block.
    EXPECT_LT(text.find("Detaliu documente (fișa gestiunii)"), text.find("Gestiune 01 Depozit central"));

    testing::XlsxPackage book(FileOf(result, ".xlsx"));
    ASSERT_EQ(book.SheetNames(), (Texts{"Gestiuni", "Documente"}));
    EXPECT_EQ(book.Text("Gestiuni", "A1"), "Raport de gestiune");
    // Accounts fill rows 5 to 8, so the total stands in row 9, and column G is SoldFinal, the
    // seventh.
    EXPECT_EQ(book.Text("Gestiuni", "A9"), "TOTAL");
    EXPECT_EQ(book.Text("Gestiuni", "G9"), "1530");
    EXPECT_EQ(book.Text("Documente", "A1"), "Raport de gestiune — detaliu documente");
    // The transfer's receipt on 371.02 names the warehouse of its account.
    EXPECT_EQ(book.Text("Documente", "A9"), "02");
    EXPECT_EQ(book.Text("Documente", "B9"), "371.02");
    EXPECT_EQ(book.Text("Documente", "F9"), "371");
    EXPECT_EQ(book.Text("Documente", "H9"), "0") << "a zero is a number in the sheet";

    const auto json = JsonOf(result);
    ASSERT_EQ(json["gestiuni"].size(), 4u);
    // The lines are ordered by account here, 371 before 371.02.
    EXPECT_EQ(json["gestiuni"][1]["Cont"], "371.02");
    ASSERT_EQ(json["miscari"].size(), 5u);
    EXPECT_EQ(json["miscari"][0]["RunningBalance"], 1500);
    // The fifth movement is the same transfer receipt that the sheet shows in row 9.
    EXPECT_EQ(json["miscari"][4]["CounterpartAccount"], "371");
}

//! A firm without goods postings or warehouses: the sentence, a TOTAL of
//! zeros in the sheet, no detail sheet, empty lists in the JSON file.
TEST_F(RaportGestiuneGeneratorTest, AFirmWithoutGoodsAccountsStillGetsItsFiles) {
    const ReportResult result = Run(Request(3), "gol");
    ASSERT_TRUE(result.Succeeded()) << result.error.value_or("");
    EXPECT_EQ(result.row_count, 0);
    const std::string text = testing::PdfText(FileOf(result, ".pdf"));
    EXPECT_NE(text.find(RaportGestiuneGenerator::kNoLines), std::string::npos) << text;
    // The page stops after the sentence, so the word TOTAL must not appear at all.
    EXPECT_EQ(text.find("TOTAL"), std::string::npos);
    testing::XlsxPackage book(FileOf(result, ".xlsx"));
    ASSERT_EQ(book.SheetNames(), (Texts{"Gestiuni"}));
    // Without lines the total moves up to the first data row, 5, and its sums are zeros rather
    // than empty cells.
    EXPECT_EQ(book.Text("Gestiuni", "A5"), "TOTAL");
    EXPECT_EQ(book.Text("Gestiuni", "D5"), "0");
    const auto json = JsonOf(result);
    EXPECT_TRUE(json["gestiuni"].empty());
    EXPECT_TRUE(json["miscari"].empty());
}

//! The daily layout under the same stem: one ledger per warehouse, every
//! day with its opening, documents, total and closing, each ledger on a new
//! page; the global-value shops as one ledger.
TEST_F(RaportGestiuneGeneratorTest, TheDailyLayout) {
    const ReportResult result = Run(Request(1, 3, models::RaportGestiuneLayout::Zilnic), "zilnic");
    ASSERT_TRUE(result.Succeeded()) << result.error.value_or("");
    // Six is the number of ledger rows over all four warehouses, not the number of ledgers.
    EXPECT_EQ(result.row_count, 6);
    EXPECT_NE(FileOf(result, ".pdf").find("RaportGestiune"), std::string::npos);
    const std::string pdf = FileOf(result, ".pdf");
    const std::string first_page = testing::PdfPageText(pdf, 1);
    EXPECT_NE(first_page.find("Gestiune: Depozit central"), std::string::npos) << first_page;
    EXPECT_EQ(PrintedAmounts(first_page, "Data 01.03.2024"), (Printed{Lei({"50"})})) << first_page;
    // The closings of the first warehouse in order. The last agrees with the opening and the
    // turnovers: 50 + 30 − 25 = 55.
    EXPECT_EQ(PrintedAmounts(first_page, "Sold final"), (Printed{Lei({"70"}), Lei({"50"}), Lei({"55"})}));
    EXPECT_EQ(PrintedAmounts(first_page, "Total general rulaje"), (Printed{Lei({"30", "25"})}));
    EXPECT_NE(testing::PdfPageText(pdf, 2).find("Gestiune: Magazin"), std::string::npos);
    // Four ledgers with a page break before each new one, and none long enough to run over.
    EXPECT_EQ(testing::PdfInfo(pdf, "Pages"), "4");
    const std::string opening_only = testing::PdfPageText(pdf, 3);
    // The third warehouse had no documents but holds a value, so it keeps its page, with zero
    // turnovers.
    EXPECT_EQ(PrintedAmounts(opening_only, "Total general rulaje"), (Printed{Lei({"0", "0"})})) << opening_only;

    testing::XlsxPackage book(FileOf(result, ".xlsx"));
    ASSERT_EQ(book.SheetNames(), (Texts{"Gestiuni", "Registru"}));
    // Ledgers start at row 5, which puts the third in row 7. It opens and closes at 8 because
    // nothing moved.
    EXPECT_EQ(book.Text("Gestiuni", "A7"), "Depozit fără cont");
    EXPECT_EQ(book.Text("Gestiuni", "B7"), "8");
    EXPECT_EQ(book.Text("Gestiuni", "E7"), "8");
    EXPECT_EQ(book.Text("Registru", "A5"), "Depozit central");
    // The opening has its own row before the first document, carrying the value 50 that the first
    // day on the page starts from.
    EXPECT_EQ(book.Text("Registru", "C5"), "Sold inițial");
    EXPECT_EQ(book.Text("Registru", "F5"), "50");
    EXPECT_EQ(book.Text("Registru", "C6"), "NIR 11");

    const auto json = JsonOf(result);
    ASSERT_EQ(json["gestiuni"].size(), 4u);
    EXPECT_EQ(json["gestiuni"][0]["sold_final"], 55);
    // The same idle warehouse as in row 7 of the sheet, now by its index 2.
    EXPECT_EQ(json["gestiuni"][2]["intrari"], 0);
    EXPECT_EQ(json["gestiuni"][2]["sold_final"], 8);
    EXPECT_EQ(json["miscari"].size(), 6u);

    const ReportResult global = Run(Request(2, 3, models::RaportGestiuneLayout::Zilnic), "global");
    ASSERT_TRUE(global.Succeeded()) << global.error.value_or("");
    EXPECT_NE(testing::PdfText(FileOf(global, ".pdf")).find("Gestiune: Gestiune globala 371"), std::string::npos);
    const auto global_json = JsonOf(global);
    ASSERT_EQ(global_json["gestiuni"].size(), 1u);
    // The shops of firm 2 are kept as one ledger, whose code is the goods account and not a
    // warehouse code.
    EXPECT_EQ(global_json["gestiuni"][0]["cod"], "371");
    EXPECT_EQ(global_json["gestiuni"][0]["sold_final"], 120);
}

//! Without a ledger the sentence tells a firm without warehouses from one
//! whose warehouses did not move and hold nothing (the shops of firm 0002
//! before their first receipt).
TEST_F(RaportGestiuneGeneratorTest, TheDailyLayoutWithoutLedgers) {
    // Both cases yield no ledgers; what differs is whether the firm has warehouses at all, which
    // decides the sentence on the page.
    const struct {
        std::size_t firm;
        int year;
        unsigned month;
        std::string_view sentence;
    } cases[] = {{3, 2024, 3, RaportGestiuneZilnic::kNoWarehouses}, {2, 2023, 12, RaportGestiuneZilnic::kNoMovements}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.sentence);
        // The folder name is unique because each case uses a different firm.
        const ReportResult result = Run(Request(c.firm, c.month, models::RaportGestiuneLayout::Zilnic, c.year),
                                        "fara-" + std::to_string(c.firm));
        ASSERT_TRUE(result.Succeeded()) << result.error.value_or("");
        EXPECT_EQ(result.row_count, 0);
        EXPECT_NE(testing::PdfText(FileOf(result, ".pdf")).find(c.sentence), std::string::npos);
        testing::XlsxPackage book(FileOf(result, ".xlsx"));
        // With no ledger the recap sheet is still written, but the sheet of ledger rows is left
        // out.
        EXPECT_EQ(book.SheetNames(), (Texts{"Gestiuni"}));
    }
}

//! The shops kept at global value of global_value_shop_books.h, whose
//! figures are worked out by hand: a shop that does not move in a quarter
//! still holds its goods, so the daily ledger opens and closes with what the
//! summary and account 371 hold.
class GlobalValueShopsReportTest : public repositories::test::GlobalValueShopsTest {
protected:
    //! A quarter (1 to 4) of 2024 of firm `firm`, in the layout given.
    ReportResult Run(std::size_t firm, unsigned quarter, models::RaportGestiuneLayout layout) {
        // The quarter's months are quarter * 3 − 2 to quarter * 3: quarter 4 runs from month 10 to
        // the last day of month 12, quarter 1 from month 1 to the end of month 3.
        const ReportRequest request{.firm = Firm(firm),
                                    .from = year{2024} / month{quarter * 3 - 2} / 1,
                                    .to = year_month_day{year{2024} / month{quarter * 3} / last},
                                    .report_key = "gestiune",
                                    .options = ReportOptions::Of(StockOptions{.gestiune_layout = layout})};
        // Names such as "1-T4" and "1-T4-zilnic" keep the two layouts apart; in one folder the
        // second run would write under the same file stem as the first.
        const std::string folder = std::to_string(firm) + "-T" + std::to_string(quarter) +
                                   (layout == models::RaportGestiuneLayout::Zilnic ? "-zilnic" : "");
        return generator_.Generate(request, (folder_ / folder).string(), {});
    }
    //! The quarter in both layouts: the summary's one line and the daily
    //! report's one ledger as their JSON files hold them, and the daily
    //! report itself.
    struct BothLayouts {
        // Both stay JSON null unless the run produced exactly one entry.
        nlohmann::json line, ledger;
        ReportResult daily;
    };
    // Runs the summary, then the daily layout, for the same firm and quarter. Failures are
    // recorded with EXPECT, as a function that returns a value cannot use ASSERT.
    BothLayouts RunBoth(std::size_t firm, unsigned quarter) {
        BothLayouts both;
        const ReportResult summary = Run(firm, quarter, models::RaportGestiuneLayout::Sinteza);
        both.daily = Run(firm, quarter, models::RaportGestiuneLayout::Zilnic);
        const ReportResult* const results[] = {&summary, &both.daily};
        for (const ReportResult* result : results) {
            EXPECT_TRUE(result->Succeeded()) << result->error.value_or("");
            // Without a successful run there may be no JSON file to read, so the rest is skipped.
            if (!result->Succeeded()) return both;
        }
        const nlohmann::json lines = JsonOf(summary)["gestiuni"], ledgers = JsonOf(both.daily)["gestiuni"];
        EXPECT_EQ(lines.size(), 1u);
        EXPECT_EQ(ledgers.size(), 1u);
        // The first element is read only when the size is right; indexing an empty constant array
        // would be undefined.
        if (lines.size() == 1) both.line = lines[0];
        if (ledgers.size() == 1) both.ledger = ledgers[0];
        return both;
    }

    repositories::GestiuneRepository gestiune_{provider_};
    repositories::GestiuneZilnicRepository zilnic_{provider_};
    repositories::NirRepository warehouses_{provider_};
    // No CSV here, since these tests read the JSON, the workbook and the page only.
    ReportFileWriter writer_{std::vector<std::string>{"Json", "Xlsx", "Pdf"}, std::make_shared<PdfReportWriter>()};
    RaportGestiuneGenerator generator_{gestiune_, zilnic_, warehouses_, writer_};
    testing::ScratchFolder folder_;
};

// The fourth quarter of firm 0001: only shop 01 moves; shop 02 keeps its 119
// lei of sugar in the opening, beside shop 01's 595.
TEST_F(GlobalValueShopsReportTest, AShopThatDoesNotMoveKeepsItsValueBesideOneThatDoes) {
    const BothLayouts both = RunBoth(1, 4);
    EXPECT_EQ(both.line["Cont"], "371");
    // 595 of shop 01 and 119 of shop 02 make 714, so the idle shop is part of the opening.
    EXPECT_EQ(both.line["SoldInitial"], 714);
    EXPECT_EQ(both.line["SoldFinal"], 773.5);
    EXPECT_EQ(both.ledger["cod"], "371");
    EXPECT_EQ(both.ledger["sold_initial"], 714);
    EXPECT_EQ(both.ledger["intrari"], 297.5);
    EXPECT_EQ(both.ledger["iesiri"], 238);
    // 714 + 297.5 − 238 = 773.5, the same closing that the summary's line gives.
    EXPECT_EQ(both.ledger["sold_final"], 773.5);

    const std::string text = testing::PdfText(FileOf(both.daily, ".pdf"));
    EXPECT_EQ(PrintedAmounts(text, "Data 10.10.2024"), (Printed{Lei({"714"})})) << text;
    // The issues come first: 714 − 238 = 476, then 476 + 297.50 = 773.50. The first printed day
    // opens with 714, which already includes the shop that does not move.
    EXPECT_EQ(PrintedAmounts(text, "Sold final"), (Printed{Lei({"476"}), Lei({"773.50"})})) << text;
    EXPECT_EQ(PrintedAmounts(text, "Total general rulaje"), (Printed{Lei({"297.50", "238"})})) << text;
}

// Firm 0002's only shop holds 238 lei from April on and does not move: each
// later quarter gets its ledger of that value, without a day, not the
// sentence of a firm whose shops hold nothing.
TEST_F(GlobalValueShopsReportTest, AnIdleShopIsALedgerOfItsValueEveryQuarter) {
    // The quarters run independently, each into its own folder, and must all show the same value,
    // so the shop's goods are carried forward without a posting.
    for (const unsigned quarter : {2u, 3u, 4u}) {
        SCOPED_TRACE("T" + std::to_string(quarter));
        const BothLayouts both = RunBoth(2, quarter);
        EXPECT_EQ(both.line["SoldInitial"], 238);
        EXPECT_EQ(both.line["SoldFinal"], 238);
        EXPECT_EQ(both.ledger["sold_initial"], 238);
        EXPECT_EQ(both.ledger["sold_final"], 238);
        // The row count counts movements, so it is 0 although a ledger is present.
        EXPECT_EQ(both.daily.row_count, 0);
        EXPECT_TRUE(JsonOf(both.daily)["miscari"].empty());

        const std::string text = testing::PdfText(FileOf(both.daily, ".pdf"));
        // One ledger is enough to keep the sentence off the page; its heading and zero turnovers
        // are printed instead.
        EXPECT_EQ(text.find(RaportGestiuneZilnic::kNoMovements), std::string::npos) << text;
        EXPECT_NE(text.find("Gestiune: Gestiune globala 371"), std::string::npos) << text;
        EXPECT_EQ(PrintedAmounts(text, "Total general rulaje"), (Printed{Lei({"0", "0"})})) << text;
        testing::XlsxPackage book(FileOf(both.daily, ".xlsx"));
        EXPECT_EQ(book.Text("Gestiuni", "A5"), "Gestiune globala 371");
        // Column B is the opening and E the closing value, equal because nothing came in or went
        // out.
        EXPECT_EQ(book.Text("Gestiuni", "B5"), "238");
        EXPECT_EQ(book.Text("Gestiuni", "E5"), "238");
    }
}

// The cases cover a full heading, an empty code and an absent name. The last two leave two spaces
// side by side in the raw text, which must come out as one.
TEST(RaportGestiuneRules, AccountHeadingsAndTotals) {
    const struct {
        GestiuneRow line;
        std::string_view heading;
    } cases[] = {
        {{.cod = "01", .denumire = "Depozit central", .cont = "371"}, "Gestiune 01 Depozit central (cont 371)"},
        {{.cod = "", .denumire = "Mărfuri în tranzit", .cont = "3712"}, "Gestiune Mărfuri în tranzit (cont 3712)"},
        {{.cod = "09", .denumire = std::nullopt, .cont = "371.09"}, "Gestiune 09 (cont 371.09)"},
    };
    for (const auto& c : cases) EXPECT_EQ(RaportGestiuneGenerator::AccountHeading(c.line), c.heading);

    // M1 and D1 share account 371 and repeat its figures, while 371.02 has only issues and ends
    // below zero.
    const std::vector<GestiuneRow> lines = {
        {.cod = "M1", .cont = "371", .sold_initial = Decimal(100), .intrari = Decimal(40), .sold_final = Decimal(140)},
        {.cod = "D1", .cont = "371", .sold_initial = Decimal(100), .intrari = Decimal(40), .sold_final = Decimal(140)},
        {.cod = "02", .cont = "371.02", .iesiri = Decimal(5), .sold_final = Decimal(-5)},
    };
    const auto totals = RaportGestiuneGenerator::Totals(lines);
    EXPECT_EQ(totals.sold_initial, Decimal(100)) << "an account shared by two lines counts once";
    EXPECT_EQ(totals.intrari, Decimal(40));
    EXPECT_EQ(totals.iesiri, Decimal(5));
    // 140 of account 371 once, and −5 of 371.02, give 135, which also equals 100 + 40 − 5.
    // Counting 371 twice would give 275.
    EXPECT_EQ(totals.sold_final, Decimal(135));
}

}  // namespace
}  // namespace tallyvane::reports
