// The fixed-asset report over the hand-made stock books: firm 0008 holds
// the assets, their ledger and two fixed-asset closings (stock_test_books.h).

#include "core/reports/stock/imobilizari_generator.h"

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
#include "core/reports/framework/report_file_name.h"
#include "core/reports/framework/report_file_writer.h"
#include "core/reports/ledger/fise_de_cont_generator.h"
#include "core/reports/stock/aprovizionari_generator.h"
#include "core/reports/stock/vanzari_generator.h"
#include "core/repositories/ledger/deferred_account_row.h"
#include "core/repositories/ledger/fise_de_cont_repository.h"
#include "core/repositories/ledger/imobilizare_row.h"
#include "core/repositories/ledger/inchideri_repository.h"
#include "core/repositories/ledger/pvr_repository.h"
#include "core/repositories/operations/aprovizionari_repository.h"
#include "core/repositories/operations/vanzari_repository.h"
#include "testing/files/pdf_test_reader.h"
#include "testing/files/xlsx_test_reader.h"
#include "testing/ledger/ledger_test_files.h"
#include "testing/ledger/stock_test_books.h"
#include "testing/saga/saga_fixture.h"

namespace tallyvane::reports {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono;
using common::Decimal;
using repositories::DeferredAccountRow;
using repositories::ImobilizareRow;
using Texts = std::vector<std::string>;
using Validity = ImobilizariGenerator::RegisterValidity;

// The index handed to Firm() for the firm that owns fixed assets. The other indexes used below, 6
// and 3, pick firms whose register comes out empty.
constexpr std::size_t kAssets = 8;  // Mijloace Fixe SRL

// One set of repositories over the fixture's connection provider, shared by the tests of this
// class. The generator gets no logger here, so the test that checks log lines builds its own
// generators from the same repositories and writer.
class ImobilizariGeneratorTest : public repositories::test::StockBooksTest {
protected:
    // The period is one whole calendar month of 2024. `last` resolves to the month's real last
    // day, so month 2 ends on 29 February and month 3 on 31 March, the very day of the closing
    // these tests compare with.
    ReportRequest Request(std::size_t firm, unsigned month) const {
        return ReportRequest{.firm = Firm(firm), .from = year{2024} / month / 1, .to = year{2024} / month / last};
    }

    repositories::FiseDeContRepository sheets_{provider_};
    repositories::PvrRepository register_{provider_};
    repositories::InchideriRepository closings_{provider_};
    // The order of the formats is the order of result.files: 0 is the CSV, 1 the JSON, 2 the XLSX
    // and 3 the PDF. The tests index by these positions and count on this order when a format
    // fails, so a change here moves them all.
    ReportFileWriter writer_{Texts{"Csv", "Json", "Xlsx", "Pdf"}, std::make_shared<PdfReportWriter>()};
    // Declared after the repositories and the writer because it keeps references to them: members
    // are destroyed in reverse order, so the generator goes first.
    ImobilizariGenerator generator_{sheets_, register_, closings_, writer_};
    testing::ScratchFolder folder_;
};

// The names come back in the order they were written, because ordered_json keeps insertion order;
// the plain nlohmann::json would sort them and hide a change of order. Comparing the result with a
// list therefore checks the order as well as the names.
Texts Members(const nlohmann::ordered_json& object) {
    Texts names;
    for (const auto& [name, value] : object.items()) names.push_back(name);
    return names;
}

//! The run's line says what was compared, or why not and with which dates;
//! a closing table that cannot be read is a warning, not a failure.
TEST_F(ImobilizariGeneratorTest, IdentityAndLogLines) {
    EXPECT_EQ(generator_.Key(), "imob");
    EXPECT_EQ(generator_.Label(), "Situație imobilizări");
    EXPECT_EQ(generator_.Descriptor().applies_to, models::FirmKinds::Both);

    repositories::test::TestConnectionProvider master;
    // The connection itself works and only the closings table is absent, so the failure arises in
    // reading the close date while the other two repositories go on reading the firm's books.
    master.database = Installation().master;  // a database without INCHIDERI
    repositories::InchideriRepository unreadable(master);
    // The first and the last case ask for the same firm and month and differ only in the closings
    // repository, so the lost comparison can come from nothing else. Each expected text stops
    // after " in ", which leaves what follows it in the log unchecked. The 3 differences of March
    // are 2131, 214 and 2814; 2813 is even and is not counted.
    const struct {
        std::size_t firm;
        unsigned month;
        bool readable;
        std::string_view line;
    } cases[] = {
        {kAssets, 3, true, "imob for Mijloace Fixe SRL 2024-03: 4 assets, 4 accounts, 3 reconciliation diff(s) in "},
        {kAssets, 2, true,
         "imob for Mijloace Fixe SRL 2024-02: 4 assets, 4 accounts, reconciliation suppressed (period ends "
         "2024-02-29, fixed-assets close 2024-03-31) in "},
        {6, 3, true,
         "imob for Neînchis SRL 2024-03: 0 assets, 0 accounts, reconciliation suppressed (period ends 2024-03-31, "
         "fixed-assets close unknown) in "},
        {kAssets, 3, false,
         "imob for Mijloace Fixe SRL 2024-03: 4 assets, 4 accounts, reconciliation suppressed (period ends "
         "2024-03-31, fixed-assets close unknown) in "},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line);
        // A new stream and logger for each case, so that a line logged by an earlier case cannot
        // satisfy the search of a later one.
        std::ostringstream log;
        auto logger = std::make_shared<spdlog::logger>("imob", std::make_shared<spdlog::sinks::ostream_sink_mt>(log));
        // Both operands are lvalues of the same type, so the conditional yields the chosen
        // repository itself and the generator's reference binds to that object, not to a temporary
        // copy.
        ImobilizariGenerator logged(sheets_, register_, c.readable ? closings_ : unreadable, writer_, logger);
        const ReportResult result = logged.Generate(Request(c.firm, c.month), (folder_ / "log").string(), {});
        ASSERT_TRUE(result.Succeeded()) << result.error.value_or("");
        EXPECT_NE(log.str().find(c.line), std::string::npos) << log.str();
        // The level name is part of the searched text, so the same sentence logged at another
        // level would not count as the warning.
        const bool warned = log.str().find(
                                "[warning] imob for Mijloace Fixe SRL: could not read the fixed-assets close date from "
                                "INCHIDERI; the registru ↔ balanță reconciliation will be suppressed rather than "
                                "estimated") != std::string::npos;
        // Holds in both directions. Firm 6 can be read but has no closing: its line says "unknown"
        // just like the unreadable case, yet no warning may appear, since nothing failed.
        EXPECT_EQ(warned, !c.readable) << log.str();
    }
}

//! March: the four assets held at 31 March (the printer disposed of that
//! day and the car bought in April left out), by account, and their
//! reconciliation: 2131 500 over the ledger, 214 300, 2813 even, 2814 with
//! no balance at all.
TEST_F(ImobilizariGeneratorTest, TheRegisterAndItsReconciliationInEveryFormat) {
    const ReportResult result = generator_.Generate(Request(kAssets, 3), (folder_ / "martie").string(), {});
    ASSERT_TRUE(result.Succeeded()) << result.error.value_or("");
    // The row count is the number of register lines. It does not follow the reconciliation:
    // February below also gives 4, with no reconciliation lines at all.
    EXPECT_EQ(result.row_count, 4);
    ASSERT_EQ(result.files.size(), 4u);
    EXPECT_NE(fs::path(result.files[3]).filename().string().find("Imobilizari"), std::string::npos);

    const auto csv = testing::CsvFields(testing::ReadBytes(result.files[0]));
    // The header and four assets.
    ASSERT_EQ(csv.size(), 5u);
    EXPECT_EQ(csv[0], (Texts{"NumarInventar", "Denumire", "Cont", "ContAmortizare", "DataIntrare", "Valoare",
                             "Amortizare", "ValoareRamasa", "DurataRamasa", "TipAmortizare"}));

    const auto json = nlohmann::ordered_json::parse(testing::ReadBytes(result.files[1]));
    EXPECT_EQ(Members(json), (Texts{"firm", "period", "solduri", "registru", "reconciliere"}));
    ASSERT_EQ(json["registru"].size(), 4u);
    EXPECT_EQ(json["registru"][1]["Cont"], "2131") << "stored with a trailing blank";
    // JSON dates are written year first, while the PDF text further down shows them as 31.03.2024.
    EXPECT_EQ(json["registru"][0]["DataIntrare"], "2023-01-10");
    // The difference is the register minus the ledger, so 10000 - 9500 gives 500 and a positive
    // figure means the register holds more. The account name comes from the balance line, which is
    // why 2814, having none, is compared with 0 and has a null name. In character order 2131
    // stands before 214, as '3' sorts before '4' in the third place.
    const struct {
        std::string_view cont, categorie;
        double registru, balanta, diferenta;
        bool named;
    } expected[] = {{"2131", "Valoare", 10000, 9500, 500, true},
                    {"214", "Valoare", 2300, 2000, 300, true},
                    {"2813", "Amortizare", 1500, 1500, 0, true},
                    {"2814", "Amortizare", 300, 0, 300, false}};
    // Stops the test on a wrong count, since the loop reads the lines by index.
    ASSERT_EQ(json["reconciliere"].size(), std::size(expected));
    for (std::size_t i = 0; i < std::size(expected); ++i) {
        const auto& line = json["reconciliere"][i];
        SCOPED_TRACE(line.dump());
        EXPECT_EQ(Members(line), (Texts{"Cont", "Denumire", "Categorie", "Registru", "Balanta", "Diferenta"}));
        EXPECT_EQ(line["Cont"], expected[i].cont);
        EXPECT_EQ(line["Categorie"], expected[i].categorie);
        // Exact comparison of doubles is sound here because the amounts are whole numbers, which a
        // double holds without rounding.
        EXPECT_EQ(line["Registru"].get<double>(), expected[i].registru);
        EXPECT_EQ(line["Balanta"].get<double>(), expected[i].balanta);
        EXPECT_EQ(line["Diferenta"].get<double>(), expected[i].diferenta);
        EXPECT_EQ(!line["Denumire"].is_null(), expected[i].named);
    }

    const std::string pdf = testing::PdfText(result.files[3]);
    // Each search starts where the previous match ended, so the list proves the order on the page
    // too: "Cont 214" has to come after the 10.000,00 that follows "Total cont 2131". The
    // 12.300,00 is 10000 for 2131 plus 2300 for 214.
    std::size_t at = 0;
    for (const std::string text :
         {"Solduri balanță (conturi de imobilizări)", "Echipamente tehnologice", "Registru imobilizări",
          "ultima închidere a mijloacelor fixe (31.03.2024)", "Cont 2131", "Laptop", "Server", "Total cont 2131",
          "10.000,00", "Cont 214", "Birou", "Total cont 214", "TOTAL", "12.300,00", "Reconciliere registru ↔ balanță",
          "3 cont(uri) cu diferențe între registru și balanță — de verificat."}) {
        const std::size_t found = pdf.find(text, at);
        ASSERT_NE(found, std::string::npos) << text << " after position " << at << "\n" << pdf;
        at = found + text.size();
    }

    testing::XlsxPackage book(result.files[2]);
    EXPECT_EQ(book.SheetNames(), (Texts{"Solduri", "Registru", "Reconciliere"}));
    EXPECT_EQ(book.Text("Solduri", "A1"), "Situație imobilizări — solduri balanță");
    // rfind with position 0 can match only at the start, so this is a "begins with" test that
    // leaves the rest of the caption open.
    EXPECT_EQ(book.Text("Registru", "A4").rfind("Valorile din registru sunt cele de la ultima închidere", 0), 0u);
    EXPECT_EQ(book.Text("Registru", "I6"), "Durată rămasă (luni)");
    // The column headings are in row 6 and the four assets in rows 7 to 10, which puts the total
    // in row 11. With an empty register it moves up to row 7.
    EXPECT_EQ(book.Text("Registru", "A11"), "TOTAL");
    EXPECT_EQ(book.Text("Registru", "F11"), "12300");
    // On this sheet the headings are in row 4, so 2131 is in row 5 and 2814, the fourth line, in
    // row 8. Column F is the difference and column B the name.
    EXPECT_EQ(book.Text("Reconciliere", "F5"), "500");
    EXPECT_EQ(book.Text("Reconciliere", "B8"), "") << "2814 has no balance line";
}

//! The balances the register is reconciled with are the account sheets'
//! own: the same lines, read by the same code, as the account sheets of
//! the 20, 21 and 28 accounts show for the firm and period, and each
//! reconciliation line's balance is that sheet's closing balance.
TEST_F(ImobilizariGeneratorTest, TheBalancesAreTheAccountSheets) {
    FiseDeContGenerator sheets_report(sheets_, writer_);
    // March ends on the day of the closing and December long after it. Both allow the
    // reconciliation, so the loop over its lines below has something to check in each month.
    for (const unsigned month : {3u, 12u}) {
        SCOPED_TRACE(month);
        ReportRequest request = Request(kAssets, month);
        const ReportResult imob =
            generator_.Generate(request, (folder_ / ("imob" + std::to_string(month))).string(), {});
        ASSERT_TRUE(imob.Succeeded()) << imob.error.value_or("");
        // Set only after the fixed-asset report has run, so that report works from a request
        // without an account choice. The account sheets then get the same firm and period,
        // narrowed to the same prefixes.
        request.accounts = ImobilizariGenerator::AccountPrefixes();
        const ReportResult fisa =
            sheets_report.Generate(request, (folder_ / ("fisa" + std::to_string(month))).string(), {});
        ASSERT_TRUE(fisa.Succeeded()) << fisa.error.value_or("");
        const auto assets = nlohmann::ordered_json::parse(testing::ReadBytes(imob.files[1]));
        const auto sheets = nlohmann::ordered_json::parse(testing::ReadBytes(fisa.files[1]));
        // Two empty lists would compare equal and prove nothing.
        ASSERT_FALSE(sheets["schedule"].empty());
        // Comparing the dumped text also covers the order of the members and the way amounts are
        // written, as both sides are parsed into ordered JSON.
        EXPECT_EQ(assets["solduri"].dump(), sheets["schedule"].dump());
        for (const auto& line : assets["reconciliere"]) {
            SCOPED_TRACE(line.dump());
            // Stays 0 when the account has no sheet, which is the balance the reconciliation must
            // show in that case, as for 2814.
            double closing = 0;
            for (const auto& account : sheets["schedule"]) {
                if (account["AccountCode"] != line["Cont"]) continue;
                // Value lines are held against the debit side and depreciation lines against the
                // credit side.
                closing =
                    (line["Categorie"] == "Valoare" ? account["ClosingDebit"] : account["ClosingCredit"]).get<double>();
            }
            EXPECT_EQ(line["Balanta"].get<double>(), closing);
        }
    }
}

//! February ends before the closing of March: the register is shown, the
//! comparison is not, and the note names both dates.
TEST_F(ImobilizariGeneratorTest, APeriodBeforeTheClosingShowsTheNoteInstead) {
    const ReportResult result = generator_.Generate(Request(kAssets, 2), (folder_ / "februarie").string(), {});
    ASSERT_TRUE(result.Succeeded()) << result.error.value_or("");
    EXPECT_EQ(result.row_count, 4) << "the printer is still held on 29 February";
    const auto json = nlohmann::json::parse(testing::ReadBytes(result.files[1]));
    EXPECT_TRUE(json["reconciliere"].empty());
    EXPECT_EQ(json["registru"].size(), 4u);
    // The closing comes first and the period's end second. Both are dates, so swapping them would
    // still compile but would describe a period that ends after the closing.
    const std::string note = Validity(year{2024} / 3 / 31, year{2024} / 2 / 29).SuppressionNote();
    const std::string pdf = testing::PdfText(result.files[3], false);
    EXPECT_NE(pdf.find("perioada se încheie la 29.02.2024, înainte de ultima închidere a mijloacelor fixe"),
              std::string::npos)
        << pdf;
    EXPECT_NE(pdf.find("(31.03.2024)"), std::string::npos) << pdf;
    // The line break in the searched text limits it to the words at the end of a line, as the
    // section's heading would have them.
    EXPECT_EQ(pdf.find("Reconciliere registru ↔ balanță\n"), std::string::npos) << pdf;
    testing::XlsxPackage book(result.files[2]);
    // The note takes the place of the table: cell A4 holds the heading "Cont" when the comparison
    // is allowed.
    EXPECT_EQ(book.Text("Reconciliere", "A4"), note);
    // Looks in the sheet's raw XML for a row with an explicit height of 60 points, which the cell
    // texts alone would not show.
    EXPECT_NE(book.SheetXml("Reconciliere").find("ht=\"60\""), std::string::npos);
}

//! A firm without fixed assets or balances: the files all the same, saying so.
TEST_F(ImobilizariGeneratorTest, NeitherAssetsNorBalances) {
    // This firm's closing does allow the comparison, unlike that of firm 6, so the empty
    // reconciliation comes from having no accounts on either side and no note is written.
    const ReportResult result = generator_.Generate(Request(3, 3), (folder_ / "gol").string(), {});
    ASSERT_TRUE(result.Succeeded()) << result.error.value_or("");
    EXPECT_EQ(result.row_count, 0);
    ASSERT_EQ(result.files.size(), 4u);
    const auto json = nlohmann::json::parse(testing::ReadBytes(result.files[1]));
    EXPECT_TRUE(json["solduri"].empty());
    EXPECT_TRUE(json["registru"].empty());
    EXPECT_TRUE(json["reconciliere"].empty());
    const std::string pdf = testing::PdfText(result.files[3], false);
    // When both register and balances are empty, this one sentence appears and the register
    // section is left out of the page.
    EXPECT_NE(pdf.find(ImobilizariGenerator::kNothing), std::string::npos) << pdf;
    EXPECT_EQ(pdf.find("Registru imobilizări"), std::string::npos) << pdf;
    testing::XlsxPackage book(result.files[2]);
    EXPECT_EQ(book.Text("Registru", "A7"), "TOTAL");
    EXPECT_EQ(book.Text("Reconciliere", "A4"), "Cont") << "allowed, and nothing to compare";
}

//! A format that fails after the CSV was written: the failed result lists it, nothing else is on disk.
TEST_F(ImobilizariGeneratorTest, AFailureListsTheFilesAlreadyWritten) {
    const fs::path folder = folder_ / "esec";
    const ReportRequest request = Request(kAssets, 3);
    // A directory that already bears the workbook's name keeps the file from being written. The
    // CSV and the JSON come before the XLSX in the writer's order and are finished by then; the
    // PDF comes after it. Creating the directory also creates the output folder.
    fs::create_directories((folder / ReportFileName::Compose(request, ImobilizariGenerator::kFileStem)).string() +
                           ".xlsx");
    const ReportResult result = generator_.Generate(request, folder.string(), {});
    ASSERT_EQ(result.status, ReportStatus::Failed);
    ASSERT_EQ(result.files.size(), 2u) << "the CSV and the JSON";
    std::size_t on_disk = 0;
    // Only regular files count, so the blocking directory is not taken for output, while a partial
    // file left behind would raise the number above 2.
    for (const auto& entry : fs::directory_iterator(folder)) on_disk += entry.is_regular_file() ? 1 : 0;
    EXPECT_EQ(on_disk, 2u);
}

//! The generated books of both kinds of firm, single-entry ones with their
//! fixed assets too: the listings and the fixed-asset report write every
//! format for every firm, the register holding the assets the books hold at
//! the period's end.
TEST(StockDemoReports, EveryFirmOfBothKindsGetsItsFiles) {
    for (const testing::FixtureProduct product :
         {testing::FixtureProduct::ContabilitateFinanciara, testing::FixtureProduct::PartidaSimpla}) {
        SCOPED_TRACE(static_cast<int>(product));
        testing::SagaFixtureOptions options;
        // A fixed seed, so that a failing run can be repeated on the same books.
        options.seed = 47;
        options.firms = 4;
        options.months = 6;
        options.product = product;
        const testing::SagaFixture saga(options);
        repositories::test::TestConnectionProvider provider;
        repositories::FiseDeContRepository sheets(provider);
        repositories::PvrRepository register_lines(provider);
        repositories::InchideriRepository closings(provider);
        repositories::AprovizionariRepository purchases(provider);
        repositories::VanzariRepository sales(provider);
        const ReportFileWriter writer(Texts{"Csv", "Json", "Xlsx", "Pdf"}, std::make_shared<PdfReportWriter>());
        ImobilizariGenerator imob(sheets, register_lines, closings, writer);
        AprovizionariGenerator aprov(purchases, writer);
        VanzariGenerator vanzari(sales, writer);
        const testing::ScratchFolder folder;
        const year_month_day from = year{options.year} / 4 / 1;
        const year_month_day to = year{options.year} / 6 / 30;
        std::size_t held_overall = 0;
        for (const testing::SagaFirm& firm : saga.Installation().data.firms) {
            SCOPED_TRACE(firm.name);
            const ReportRequest request{
                .firm = repositories::test::FirmOf(saga.Installation(), firm), .from = from, .to = to};
            // The list's type is spelled out because the three addresses have different pointer
            // types, from which no common element type could be deduced.
            for (IReportGenerator* generator : std::initializer_list<IReportGenerator*>{&aprov, &vanzari, &imob}) {
                // The folder name joins the firm's code and the report's key, which keeps the
                // files of each firm and report apart.
                const ReportResult result =
                    generator->Generate(request, (folder / (firm.code + generator->Key())).string(), {});
                ASSERT_TRUE(result.Succeeded()) << generator->Key() << ": " << result.error.value_or("");
                EXPECT_EQ(result.files.size(), 4u) << generator->Key();
                if (generator != &imob) continue;
                // Counts the expected register lines from the generated books themselves, without
                // going through the repository under test.
                std::size_t held = 0;
                for (const testing::SagaFixedAsset& asset : firm.fixed_assets) {
                    // An asset is held when it entered on or before the last day and was not
                    // disposed of by then. One bought on 30 June counts and one disposed of on 30
                    // June does not. An asset without an entry date is left out. The start of the
                    // period plays no part.
                    held += !asset.date_missing && asset.date <= to && (!asset.disposed || *asset.disposed > to);
                }
                EXPECT_EQ(result.row_count, static_cast<std::int32_t>(held));
                held_overall += held;
            }
        }
        // Checked for each kind of firm: without any asset held, the comparisons above would pass
        // as 0 against 0.
        EXPECT_GT(held_overall, 0u);
    }
}

TEST(ImobilizariRules, WhenTheRegisterMayBeCompared) {
    const year_month_day december = year{2024} / 12 / 31;
    // The first case is the boundary: a period ending on the closing day itself may be compared.
    // Without a closing date both answers are false, so "does not precede" alone is not enough to
    // allow the reconciliation.
    const struct {
        std::optional<year_month_day> close;
        year_month_day end;
        bool precedes, reconciles;
    } cases[] = {
        {december, december, false, true},
        {december, year{2024} / 11 / 30, true, false},
        {year{2024} / 3 / 31, december, false, true},
        {std::nullopt, december, false, false},
    };
    for (const auto& c : cases) {
        const Validity validity(c.close, c.end);
        EXPECT_EQ(validity.PrecedesClose(), c.precedes);
        EXPECT_EQ(validity.CanReconcile(), c.reconciles);
    }
    const Validity unknown(std::nullopt, december);
    // Without a date the caption calls the values the module's current state, where a known
    // closing is named with its day.
    EXPECT_EQ(unknown.AsOfCaption(),
              "Valorile din registru sunt starea curentă a modulului de imobilizări — nu s-a putut determina data "
              "ultimei închideri a mijloacelor fixe.");
    EXPECT_NE(unknown.SuppressionNote().find("nu s-a putut determina data ultimei închideri"), std::string::npos);
    const Validity before(december, year{2024} / 11 / 30);
    EXPECT_NE(before.SuppressionNote().find("perioada se încheie la 30.11.2024, înainte de ultima închidere a "
                                            "mijloacelor fixe (31.12.2024)."),
              std::string::npos);
    EXPECT_NE(before.AsOfCaption().find("(31.12.2024)"), std::string::npos);
}

//! Accounts grouped by their trimmed code in character order, the asset
//! values against the closing debit, the depreciation against the closing
//! credit (a depreciation account whose balance is a debit against 0), an
//! asset without a depreciation account in the value lines only.
TEST(ImobilizariRules, TheReconciliationLines) {
    // Sets only the four members the reconciliation is checked on; the rest keep their defaults.
    const auto asset = [](std::string account, std::optional<std::string> depreciation, int value, int used) {
        return ImobilizareRow{.cont = std::move(account),
                              .cont_amortizare = std::move(depreciation),
                              .valoare = Decimal(value),
                              .amortizare = Decimal(used)};
    };
    // "2131 " and "2131" must fall into one group: 7000 + 3000 = 10000 in value and 700 + 300 =
    // 1000 in depreciation. The two assets on 214 add up to 150, but the blank depreciation code
    // counts as none, so 2814 gets only the 10 of the first. 2811 stands in the asset account's
    // place and so makes a value line, whatever its code begins with.
    const std::vector<ImobilizareRow> assets = {asset("2811", std::nullopt, 5, 0), asset("214", "2814", 100, 10),
                                                asset("2131 ", "2813", 7000, 700), asset("2131", "2813", 3000, 300),
                                                asset("214", "  ", 50, 0)};
    // 214 and 2811 have no line here and are compared with 0. 2814 has only a debit of 20, which a
    // depreciation line does not look at: its balance is 0 and its difference 10.
    const std::vector<DeferredAccountRow> balances = {
        {.account_code = "2131", .account_name = "Echipamente", .closing_debit = Decimal(9500)},
        {.account_code = "2813", .account_name = "Amortizare", .closing_credit = Decimal(1000)},
        {.account_code = "2814", .closing_debit = Decimal(20)},
    };
    const auto lines = ImobilizariGenerator::BuildReconciliation(balances, assets,
                                                                 Validity(year{2024} / 12 / 31, year{2024} / 12 / 31));
    const struct {
        std::string_view cont, categorie;
        int registru, balanta;
    } expected[] = {{"2131", "Valoare", 10000, 9500},
                    {"214", "Valoare", 150, 0},
                    {"2811", "Valoare", 5, 0},
                    {"2813", "Amortizare", 1000, 1000},
                    {"2814", "Amortizare", 10, 0}};
    ASSERT_EQ(lines.size(), std::size(expected));
    for (std::size_t i = 0; i < lines.size(); ++i) {
        EXPECT_EQ(lines[i].cont, expected[i].cont);
        EXPECT_EQ(lines[i].categorie, expected[i].categorie);
        EXPECT_EQ(lines[i].registru, Decimal(expected[i].registru));
        EXPECT_EQ(lines[i].balanta, Decimal(expected[i].balanta));
        EXPECT_EQ(lines[i].diferenta, Decimal(expected[i].registru - expected[i].balanta));
    }
    EXPECT_EQ(lines[0].denumire, "Echipamente");
    // No balance line for 214, hence no name to take over.
    EXPECT_FALSE(lines[1].denumire.has_value());
    // The same rows with an unknown closing give no lines, so the result depends on the validity
    // and not only on the data.
    EXPECT_TRUE(
        ImobilizariGenerator::BuildReconciliation(balances, assets, Validity(std::nullopt, year{2024} / 12 / 31))
            .empty());
}

}  // namespace
}  // namespace tallyvane::reports
