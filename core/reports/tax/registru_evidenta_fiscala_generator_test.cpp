/*
 * Runs the register generator end to end over a set of test books and reads the written files
 * back, checking the log and the result's notes along the way. The suite shares one Saga fixture,
 * while each test has its own scratch folder, connection provider, writer and locator. A test
 * builds a request for a firm copied from the fixture, passes it to a helper that constructs a
 * generator and generates into a named subfolder, then picks the outputs by position: CSV, JSON,
 * workbook, PDF. The line arithmetic is also tested alone, on hand-filled data with no books.
 */
#include "core/reports/tax/registru_evidenta_fiscala_generator.h"

#include <gtest/gtest.h>
#include <spdlog/sinks/ostream_sink.h>
#include <spdlog/spdlog.h>
#include <nlohmann/json.hpp>

#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "core/common/free_tab_messages.h"
#include "core/data/free_tab_locator.h"
#include "core/reports/framework/pdf_report_writer.h"
#include "core/reports/framework/report_file_writer.h"
#include "core/repositories/tax/situatie_impozit_data.h"
#include "core/repositories/tax/situatie_impozit_repository.h"
#include "testing/dbase/dbase_writer.h"
#include "testing/files/pdf_test_reader.h"
#include "testing/files/xlsx_test_reader.h"
#include "testing/ledger/income_tax_test_books.h"
#include "testing/ledger/ledger_test_files.h"

namespace tallyvane::reports {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono;
using common::Decimal;
using Codes = std::vector<std::string>;

Decimal D(const char* text) { return Decimal::Parse(text); }

//! A locator that sees no Saga folder but those it is given, and no server on this computer.
std::unique_ptr<data::FreeTabLocator> Locator(std::vector<std::string> roots = {}) {
    // The folder search and the server check are replaced by stubs that find nothing, so the
    // outcome does not depend on what is installed on the computer running the tests; only the
    // clock is real.
    return std::make_unique<data::FreeTabLocator>([] { return std::vector<std::string>{}; },
                                                  [](std::string_view) { return false; },
                                                  [] { return system_clock::now(); }, std::nullopt, roots, nullptr);
}

// Writes a catalogue of one row for 6201, the CAEN code that the tests expect for the fixture's
// firm. The diacritics in the description also exercise the text's way from the dBASE table into
// the JSON, PDF and workbook.
void WriteCaen(const fs::path& saga_folder) {
    testing::DbaseWriter({{"COD", 6}, {"DESCRIERE", 80}})
        .AddRow({"6201", "Activități de realizare a soft-ului la comandă"})
        .WriteTo(saga_folder / "FreeTab" / "caen.dbf");
}

// Holds what the tests share. GoogleTest constructs a new instance for each test, so everything
// but the static books starts afresh.
class RegistruEvidentaFiscalaGeneratorTest : public ::testing::Test {
protected:
    // The books are built once for the whole suite. Tests must treat them as read-only, because a
    // change would carry over into the tests that run later.
    static void SetUpTestSuite() { saga_ = new testing::SagaFixture(repositories::test::IncomeTaxBooks()); }
    static void TearDownTestSuite() {
        delete saga_;
        saga_ = nullptr;
    }

    //! The firm, its FreeTab tables read from `free_tab_root` (a folder of its own, so that
    //! the catalogue each test sees is its own).
    static models::FirmInfoPtr Firm(std::size_t index, std::optional<std::string> free_tab_root) {
        // A copy, so that the changes below stay out of the shared books. An index past the last
        // firm throws from at().
        models::FirmInfo firm =
            *repositories::test::FirmOf(saga_->Installation(), saga_->Installation().data.firms.at(index));
        // The generator declines double-entry firms, so every firm starts here as single-entry;
        // the decline test switches its own copy back.
        firm.product = models::SagaProduct::PartidaSimpla;
        firm.free_tab_root = std::move(free_tab_root);
        return std::make_shared<const models::FirmInfo>(std::move(firm));
    }
    // Without a root the firm gets the folder holding the catalogue, so a caller that wants a
    // missing code or table has to pass a root explicitly.
    ReportRequest Request(year_month_day from, year_month_day to, std::optional<std::string> free_tab_root = {}) {
        return ReportRequest{.firm = Firm(0, free_tab_root ? free_tab_root : Catalogued()),
                             .from = from,
                             .to = to,
                             .report_key = "regfiscps"};
    }
    //! A Saga folder of this test that holds the CAEN catalogue.
    std::string Catalogued() {
        const fs::path folder = folder_ / "saga-cu-caen";
        // Written on the first request of a test and reused by later ones, which lets a test make
        // several requests against the same catalogue.
        if (!fs::exists(folder / "FreeTab")) WriteCaen(folder);
        return folder.string();
    }
    ReportResult Run(const ReportRequest& request, const std::string& folder, common::Logger logger = nullptr) {
        // A new generator for each run takes whatever locator is current, so a test can replace
        // the locator between two runs. The empty stop token passed below can never request a
        // stop.
        RegistruEvidentaFiscalaGenerator generator(statements_, writer_, std::move(logger), locator_.get());
        return generator.Generate(request, (folder_ / folder).string(), {});
    }

    static inline testing::SagaFixture* saga_ = nullptr;
    // Counts the connections opened. It is new for each test, so a count of 0 speaks for that test
    // alone.
    repositories::test::TestConnectionProvider provider_;
    // Keeps using the provider declared above it; members are initialised in declaration order, so
    // the provider has to stay first.
    repositories::SituatieImpozitRepository statements_{provider_};
    // The order of the formats fixes the positions in the result's file list: 0 is CSV, 1 JSON, 2
    // the workbook and 3 the PDF. Reordering them would break the indexes used throughout the
    // tests.
    ReportFileWriter writer_{Codes{"Csv", "Json", "Xlsx", "Pdf"}, std::make_shared<PdfReportWriter>()};
    testing::ScratchFolder folder_;
    std::unique_ptr<data::FreeTabLocator> locator_ = Locator();
};

TEST_F(RegistruEvidentaFiscalaGeneratorTest, IdentityAndDecline) {
    RegistruEvidentaFiscalaGenerator generator(statements_, writer_, nullptr, locator_.get());
    EXPECT_EQ(generator.Key(), "regfiscps");
    EXPECT_EQ(generator.Label(), "Registru de evidență fiscală (PFA)");
    EXPECT_EQ(generator.Descriptor().applies_to, models::FirmKinds::PartidaSimpla);
    EXPECT_TRUE(generator.Descriptor().covers_period);

    models::FirmInfo double_entry = *Firm(0, std::nullopt);
    double_entry.product = models::SagaProduct::ContabilitateFinanciara;
    ReportRequest request = Request(year{2024} / 1 / 1, year{2024} / 12 / 31);
    request.firm = std::make_shared<const models::FirmInfo>(double_entry);
    const ReportResult declined = Run(request, "dubla");
    EXPECT_EQ(declined.status, ReportStatus::Skipped);
    EXPECT_EQ(declined.skip, SkipReason::NotApplicable);
    EXPECT_EQ(declined.skip_note.value_or(""), RegistruEvidentaFiscalaGenerator::kDoubleEntryNote);
    // The missing folder and the zero opens below show together that the firm is declined before
    // any output is prepared or any table is read.
    EXPECT_FALSE(fs::exists(folder_ / "dubla"));
    EXPECT_EQ(provider_.opens, 0);
}

//! A calendar year: its year as the label, no notice; January to June: the
//! two dates, the notice in the title band, the workbook band and the JSON,
//! and a warning in the log. The source of income names the activity from
//! the FreeTab catalogue.
TEST_F(RegistruEvidentaFiscalaGeneratorTest, AWholeYearAndAnInterimExtract) {
    std::ostringstream log;
    auto logger = std::make_shared<spdlog::logger>("regfiscps", std::make_shared<spdlog::sinks::ostream_sink_mt>(log));
    const ReportResult year_result = Run(Request(year{2024} / 1 / 1, year{2024} / 12 / 31), "an", logger);
    ASSERT_TRUE(year_result.Succeeded()) << year_result.error.value_or("");
    EXPECT_FALSE(year_result.omission_note);
    // The ordered variant keeps the members as written in the file; the plain json type sorts them
    // by name, and the order check below would fail.
    auto json = nlohmann::ordered_json::parse(testing::ReadBytes(year_result.files[1]));
    Codes members;
    for (const auto& [name, value] : json.items()) members.push_back(name);
    EXPECT_EQ(members, (Codes{"firm", "period", "periodLabel", "caenCode", "caenDescription", "rows", "formNotice"}));
    EXPECT_EQ(json["periodLabel"], "2024");
    EXPECT_EQ(json["caenCode"], "6201");
    EXPECT_EQ(json["caenDescription"], "Activități de realizare a soft-ului la comandă");
    EXPECT_TRUE(json["formNotice"].is_null());
    // Both runs of this test write to the same stream, so the absence of the warning has to be
    // checked before the half-year run adds it.
    EXPECT_EQ(log.str().find("not a full calendar year"), std::string::npos) << log.str();
    const std::string year_text = testing::PdfText(year_result.files[3]);
    EXPECT_NE(year_text.find("An: 2024"), std::string::npos) << year_text;
    EXPECT_NE(year_text.find("cod caen 6201 Activități de realizare a soft-ului la comandă"), std::string::npos)
        << year_text;
    EXPECT_EQ(year_text.find("extras interimar"), std::string::npos);

    const ReportResult half = Run(Request(year{2024} / 1 / 1, year{2024} / 6 / 30), "s1", logger);
    ASSERT_TRUE(half.Succeeded()) << half.error.value_or("");
    json = nlohmann::ordered_json::parse(testing::ReadBytes(half.files[1]));
    EXPECT_EQ(json["periodLabel"], "01.01.2024 – 30.06.2024");
    EXPECT_EQ(json["formNotice"], RegistruEvidentaFiscalaGenerator::kInterimNotice);
    EXPECT_NE(log.str().find("regfiscps for Impozit Servicii PFA 01.01.2024 – 30.06.2024: the range is not a full "
                             "calendar year"),
              std::string::npos)
        << log.str();
    // The total is 4 + 5 + 6 = 15.00. Two of the buckets carry the same label and stay separate,
    // so the count is 3 and the name appears twice.
    EXPECT_NE(log.str().find("regfiscps for Impozit Servicii PFA 01.01.2024 – 30.06.2024: 3 unclassified TIP_O "
                             "bucket(s) totalling 15.00 — Altele, Altele, Venituri scutite"),
              std::string::npos)
        << log.str();
    const std::string text = testing::PdfText(half.files[3], false);
    EXPECT_NE(text.find("extras interimar"), std::string::npos) << text;
    testing::XlsxPackage book(half.files[2]);
    const std::string sheet = "RegistruEvidentaFiscala";
    // The notice takes row 4 of the band, followed by the year in row 5, the rectification row,
    // the source of income in row 7 and the column headings in row 8. The register's lines
    // therefore start at row 9.
    EXPECT_NE(book.Text(sheet, "A4").find("extras interimar"), std::string::npos) << book.Text(sheet, "A4");
    EXPECT_EQ(book.Text(sheet, "A5"), "An:");
    EXPECT_EQ(book.Text(sheet, "B5"), "01.01.2024 – 30.06.2024");
    EXPECT_EQ(book.Text(sheet, "A6"), "Rectificare");
    EXPECT_EQ(book.Text(sheet, "B7"), "cod caen 6201 Activități de realizare a soft-ului la comandă");
    EXPECT_EQ(book.Text(sheet, "A8"), "Nr. crt.");
}

//! With amortisation: six lines, the amortisation first and taken off the
//! other deductible expenses; a blank row after the taxable income that is
//! no line; the sponsorship and capped lines at 0; the unclassified
//! categories under the table, never among the lines.
TEST_F(RegistruEvidentaFiscalaGeneratorTest, TheLinesOfTheFirstHalf) {
    const ReportResult result = Run(Request(year{2024} / 1 / 1, year{2024} / 6 / 30), "linii");
    ASSERT_TRUE(result.Succeeded()) << result.error.value_or("");
    EXPECT_EQ(result.row_count, 6);
    const auto csv = testing::CsvFields(testing::ReadBytes(result.files[0]));
    // The 200.00 of amortisation is moved out of the deductible expenses, which would otherwise be
    // 4129.99: 4129.99 - 200.00 = 3929.99. The two constant lines come out as a bare 0, whereas
    // the amounts from the books carry two decimals.
    EXPECT_EQ(csv, (std::vector<Codes>{{"Line", "Label", "Amount"},
                                       {"1", "Amortizare", "200.00"},
                                       {"2", "Chelt. deductibile", "3929.99"},
                                       {"3", "Venit impozabil", "10000.00"},
                                       {"4", "Cheltuieli protocol", "117.40"},
                                       {"5", "Cheltuieli cu sponsorizari", "0"},
                                       {"6", "Cheltuieli deductibile plafonat", "0"}}));

    const std::string text = testing::PdfText(result.files[3]);
    // The PDF shows the buckets with a decimal comma, unlike the log and the CSV, and joins them
    // into one sentence.
    EXPECT_NE(text.find("‼ Categorii de operațiuni neclasificate, neincluse în registru: Altele 4,00; Altele 5,00; "
                        "Venituri scutite 6,00"),
              std::string::npos)
        << text;

    testing::XlsxPackage book(result.files[2]);
    const std::string sheet = "RegistruEvidentaFiscala";
    EXPECT_EQ(book.Text(sheet, "B11"), "Venit impozabil");
    EXPECT_EQ(book.Text(sheet, "A12"), "");  // the blank row
    EXPECT_EQ(book.Text(sheet, "A13"), "4");
    EXPECT_EQ(book.Text(sheet, "B15"), "Cheltuieli deductibile plafonat");
    // The third section of the format applies to zero, so the constant 0 in this cell is displayed
    // as a dash.
    EXPECT_EQ(book.CellStyle(sheet, "C15").number_format, "#,##0.00;-#,##0.00;-");
    // The heading stands in row 17 with the three buckets in rows 18 to 20, below the last line in
    // row 15.
    EXPECT_EQ(book.Text(sheet, "B17"), "Categorii neclasificate, neincluse în registru:");
    EXPECT_EQ(book.Text(sheet, "B20"), "Venituri scutite");
    EXPECT_EQ(book.Text(sheet, "C20"), "6");
}

TEST(RegistruEvidentaFiscalaGenerator, WithoutAmortisationFiveLinesStartWithTheDeductibleExpenses) {
    // The amortisation is left at its default, which drops its line and moves the numbering up by
    // one.
    repositories::SituatieImpozitData data;
    data.deductible = D("1000");
    data.partial_non_deductible = D("50");
    data.taxable_income = D("3000");
    const auto rows = RegistruEvidentaFiscalaGenerator::Lines(data);
    ASSERT_EQ(rows.size(), 5u);
    // The partly non-deductible expenses are taken off: 1000 - 50 = 950.
    EXPECT_EQ(rows[0], (RegistruEvidentaFiscalaRow{1, "Chelt. deductibile", D("950")}));
    EXPECT_EQ(rows[1], (RegistruEvidentaFiscalaRow{2, "Venit impozabil", D("3000")}));
    EXPECT_EQ(rows[4].label, "Cheltuieli deductibile plafonat");
}

//! A code the catalogue lacks: the code alone, no note. A catalogue that
//! cannot be had on a computer working against a Saga server: the code
//! alone and the note that says why, whether this computer has a Saga
//! client folder for that server (without the table) or none at all.
TEST_F(RegistruEvidentaFiscalaGeneratorTest, TheSourceOfIncomeWithoutADescription) {
    // A local installation whose catalogue has no 6201.
    const fs::path local = folder_ / "saga-fara-6201";
    // This table reads without trouble but holds only another code, which separates an unknown
    // code from an unavailable catalogue: the first is logged as information and gives the user no
    // note.
    testing::DbaseWriter({{"COD", 6}, {"DESCRIERE", 80}})
        .AddRow({"4711", "Comerț cu amănuntul"})
        .WriteTo(local / "FreeTab" / "caen.dbf");
    std::ostringstream log;
    auto logger = std::make_shared<spdlog::logger>("regfiscps", std::make_shared<spdlog::sinks::ostream_sink_mt>(log));
    const ReportResult unknown =
        Run(Request(year{2024} / 1 / 1, year{2024} / 12 / 31, local.string()), "necunoscut", logger);
    ASSERT_TRUE(unknown.Succeeded()) << unknown.error.value_or("");
    EXPECT_FALSE(unknown.omission_note);
    const auto json = nlohmann::ordered_json::parse(testing::ReadBytes(unknown.files[1]));
    EXPECT_TRUE(json["caenDescription"].is_null());
    // The line break right after the code proves that nothing is printed in place of the
    // description.
    EXPECT_NE(testing::PdfText(unknown.files[3]).find("Sursa de venit/categorie de venit: cod caen 6201\n"),
              std::string::npos);
    // The catalogue was loaded whole: no location to name beyond the table's own path.
    EXPECT_NE(log.str().find("[info] regfiscps for Impozit Servicii PFA: CAEN 6201 has no description in "
                             "FreeTab/caen.dbf (install root " +
                             saga_->Installation().root.string() + ") (catalog Loaded)"),
              std::string::npos)
        << log.str();

    // No Saga folder on this computer serves the server.
    const ReportResult elsewhere =
        Run(Request(year{2024} / 1 / 1, year{2024} / 12 / 31, "srv-birou:C:\\SAGA"), "fara-client", logger);
    ASSERT_TRUE(elsewhere.Succeeded()) << elsewhere.error.value_or("");
    // The root has the form server:path, and the note names only the server part. The default
    // locator knows no local folders, so the search for one ends here.
    EXPECT_EQ(elsewhere.omission_note,
              common::FreeTabMessages::NoLocalSagaFolder("srv-birou", RegistruEvidentaFiscalaGenerator::kCaenTableName,
                                                         RegistruEvidentaFiscalaGenerator::kCaenConsequence));
    // An unavailable catalogue is logged as a warning, one level above the unknown code.
    EXPECT_NE(log.str().find("[warning] regfiscps for Impozit Servicii PFA: CAEN 6201 has no description — "
                             "FreeTab/caen.dbf (install root "),
              std::string::npos)
        << log.str();

    // A client folder for the server that lacks the table.
    const fs::path client = folder_ / "client-saga";
    fs::create_directories(client);
    // The file names the same server and path as the firm's root below, which ties this folder to
    // that server. No FreeTab table is written here, so the folder is found but the catalogue is
    // not.
    std::ofstream(client / "configcs.txt") << "srv-contabil:C:\\SAGA";
    // Has to come before the next run, since the locator used so far was created without any
    // folders.
    locator_ = Locator({client.string()});
    const ReportResult missing =
        Run(Request(year{2024} / 1 / 1, year{2024} / 12 / 31, "srv-contabil:C:\\SAGA"), "client-fara-tabela");
    ASSERT_TRUE(missing.Succeeded()) << missing.error.value_or("");
    // Unlike the previous note, this one also names the client folder, so the user can see where
    // the table was expected.
    EXPECT_EQ(missing.omission_note, common::FreeTabMessages::TableMissingFromLocalFolder(
                                         "srv-contabil", RegistruEvidentaFiscalaGenerator::kCaenTableName,
                                         client.string(), RegistruEvidentaFiscalaGenerator::kCaenConsequence));
}

}  // namespace
}  // namespace tallyvane::reports
