/*
 * Runs the generator end to end on sample books and reads the written CSV, JSON, workbook and PDF
 * back. Each test picks a firm and a period that lead to one outcome: a refusal, a closed quarter
 * with credits, part of a quarter, mixed regimes, no revenue or a failed read. The fixture's
 * Generate builds the request and names the output folder, while a string stream collects the log
 * and the connection provider counts opened databases. Expected cells and amounts depend on the
 * sample books and on the sheet's row arithmetic, so a change to either moves them.
 */
#include "core/reports/tax/micro_tax_generator.h"

#include <gtest/gtest.h>
#include <spdlog/sinks/ostream_sink.h>
#include <spdlog/spdlog.h>
#include <nlohmann/json.hpp>

#include <filesystem>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "core/common/decimal.h"
#include "core/models/firm_info.h"
#include "core/reports/framework/pdf_report_writer.h"
#include "core/reports/framework/report_file_writer.h"
#include "core/repositories/tax/micro_tax_repository.h"
#include "testing/files/pdf_test_reader.h"
#include "testing/files/xlsx_test_reader.h"
#include "testing/ledger/books_test.h"
#include "testing/ledger/contabil_test_books.h"
#include "testing/ledger/ledger_test_files.h"
#include "testing/ledger/micro_tax_test_books.h"

namespace tallyvane::reports {
namespace {

using common::Decimal;
using std::chrono::year;

// The members are built in the order of their declaration, which matters here: the repository
// takes the provider, and the generator takes the repository, the writer and the log stream.
// Reordering them could hand out references to objects not yet built.
class MicroTaxGeneratorTest : public testing::BooksTest<&testing::MicroTaxBooks> {
protected:
    //! The firm of code "000<number>" as the catalogue lists it, keeping the books of `product`.
    static models::FirmInfoPtr Firm(std::size_t number,
                                    models::SagaProduct product = models::SagaProduct::ContabilitateFinanciara) {
        // Works on a copy, because the product is changed for one case only and the catalogue's
        // entry has to stay as it is. Numbers start at 1 and the catalogue's index at 0.
        models::FirmInfo firm = *BooksTest::Firm(number - 1);
        firm.product = product;
        return std::make_shared<const models::FirmInfo>(std::move(firm));
    }

    ReportResult Generate(const models::FirmInfoPtr& firm, std::chrono::year_month_day from,
                          std::chrono::year_month_day to, std::optional<std::string> warning = std::nullopt) {
        // The empty stop token passed below can never ask for a stop, so these runs always go to
        // their end.
        const ReportRequest request{
            .firm = firm, .from = from, .to = to, .report_key = "micro", .staleness_warning = std::move(warning)};
        return generator_.Generate(request, Folder(firm->code).string(), {});
    }
    // Only composes the path and creates nothing, which lets a test check that the generator left
    // no folder behind.
    std::filesystem::path Folder(const std::string& code) const { return folder_ / code / "perioada"; }

    repositories::test::TestConnectionProvider provider_;
    repositories::MicroTaxRepository repository_{provider_};
    // The order of the formats is the order of the result's files, and the tests rely on it: 0 is
    // the CSV, 1 the JSON, 2 the workbook and 3 the PDF.
    ReportFileWriter writer_{std::vector<std::string>{"Csv", "Json", "Xlsx", "Pdf"},
                             std::make_shared<PdfReportWriter>()};
    // The logger's sink writes into this stream by reference, so it is declared before the
    // generator and outlives it.
    std::ostringstream log_;
    MicroTaxGenerator generator_{
        repository_, writer_,
        std::make_shared<spdlog::logger>("micro", std::make_shared<spdlog::sinks::ostream_sink_mt>(log_))};
    testing::ScratchFolder folder_;
};

TEST_F(MicroTaxGeneratorTest, Identity) {
    EXPECT_EQ(generator_.Key(), "micro");
    EXPECT_EQ(generator_.Label(), "Impozit micro (estimare)");
    EXPECT_EQ(generator_.Descriptor().applies_to, models::FirmKinds::ContabilitateFinanciara);
    // The generator's descriptor does not set this flag or the two after it, so these lines pin
    // the defaults it relies on.
    EXPECT_TRUE(generator_.Descriptor().covers_period);
    EXPECT_FALSE(generator_.Descriptor().uses_account_filter);
    EXPECT_FALSE(generator_.Descriptor().is_document);
}

//! Firms the estimate does not apply to are skipped with the record that
//! says why, without a folder; a single-entry firm before its database is opened.
TEST_F(MicroTaxGeneratorTest, RefusedFirmsAreSkippedWithTheirReason) {
    struct Case {
        models::FirmInfoPtr firm;
        std::chrono::year_month_day from;
        std::chrono::year_month_day to;
        SkipReason reason;
        // Only the beginning of the note is compared, so its later wording can change freely.
        std::string note_start;
        std::string log;
        // Whether the case reaches the database: false only where the product alone settles the
        // refusal.
        bool opens;
    };
    // The first case is refused for its product, the others by DeclineFor after the read. The last
    // two use the same firm: for the first quarter the note cites that quarter's own closing, for
    // the whole year a closing of some quarter in it.
    const Case cases[] = {
        {Firm(1, models::SagaProduct::PartidaSimpla), year{2025} / 4 / 1, year{2025} / 6 / 30,
         SkipReason::PartidaSimpla, std::string(MicroTaxGenerator::kSingleEntryNote),
         "micro for Micro Servicii SRL 2025-04: skipped, the firm keeps single-entry books (partidă simplă)\n", false},
        {Firm(2), year{2025} / 7 / 1, year{2025} / 9 / 30, SkipReason::ProfitTaxRegime,
         "Firmă plătitoare de impozit pe profit în perioada aleasă (Saga: D700 «Trecere la impozit pe profit» din "
         "01.07.2025) — impozitul pe veniturile microîntreprinderilor nu i se aplică",
         "micro for Trecere Profit SRL 2025-07: skipped, the firm pays tax on profit in every quarter of the period "
         "(D700 in O_TVA)\n",
         true},
        {Firm(3), year{2025} / 1 / 1, year{2025} / 3 / 31, SkipReason::ProfitTaxRegime,
         "Firmă plătitoare de impozit pe profit în perioada aleasă (închiderea Saga a trimestrului, fără cotă micro)",
         "(Saga's closings)\n", true},
        {Firm(3), year{2025} / 1 / 1, year{2025} / 12 / 31, SkipReason::ProfitTaxRegime,
         "Firmă plătitoare de impozit pe profit în perioada aleasă (închiderea Saga a unui trimestru din an, fără cotă "
         "micro)",
         "(an earlier closing of the year)\n", true},
    };
    for (const Case& c : cases) {
        // Empties the stream so that a case cannot pass on a line logged by an earlier one.
        log_.str("");
        // The provider counts over the whole test, so each case compares with the count before its
        // own run.
        const int opens = provider_.opens;
        const ReportResult result = Generate(c.firm, c.from, c.to);
        EXPECT_EQ(result.status, ReportStatus::Skipped) << c.log;
        EXPECT_EQ(result.skip, c.reason);
        // A search from the end limited to position 0 is a prefix test. A result without a note
        // becomes an empty text and fails the check instead of throwing.
        EXPECT_EQ(result.skip_note.value_or("").rfind(c.note_start, 0), 0u) << result.skip_note.value_or("");
        EXPECT_TRUE(result.files.empty());
        EXPECT_FALSE(std::filesystem::exists(Folder(c.firm->code))) << "a refused firm gets no folder";
        EXPECT_NE(log_.str().find(c.log), std::string::npos) << log_.str();
        EXPECT_EQ(provider_.opens > opens, c.opens) << c.log;
    }
}

TEST_F(MicroTaxGeneratorTest, AClosedFourthQuarterWithItsCreditsAndTheAddBack) {
    // The warning adds a line above the table, which puts the workbook's heading in row 5; the
    // runs without one have it in row 4.
    const ReportResult result = Generate(Firm(1), year{2025} / 10 / 1, year{2025} / 12 / 31, "Date vechi");
    ASSERT_TRUE(result.Succeeded()) << result.error.value_or("");
    EXPECT_EQ(result.row_count, 3);
    // Stops the test here if the count differs, since the files are read by index from now on.
    ASSERT_EQ(result.files.size(), 4u);
    EXPECT_EQ(std::filesystem::path(result.files[0]).filename().string().rfind("Micro Servicii SRL_ImpozitMicro_", 0),
              0u);
    EXPECT_NE(log_.str().find("micro for Micro Servicii SRL 2025-10: base 10900.00, impozit=247.00, "
                              "contabilizat=247.00 in "),
              std::string::npos)
        << log_.str();

    const auto csv = testing::CsvFields(testing::ReadBytes(result.files[0]));
    // The heading line and three accounts.
    ASSERT_EQ(csv.size(), 4u);
    EXPECT_EQ(csv[0],
              (std::vector<std::string>{"AccountCode", "AccountName", "Revenue", "Closing", "ExcludedFromBase"}));
    EXPECT_EQ(csv[2][0], "765");
    // Skips the code and the name: revenue 800.00, no closing, excluded from the base.
    EXPECT_EQ((std::vector<std::string>(csv[2].begin() + 2, csv[2].end())),
              (std::vector<std::string>{"800.00", "0.00", "True"}));
    EXPECT_EQ(csv[3][0], "7861");
    EXPECT_TRUE(csv[3][1].ends_with(" cheltuieli (trim. IV)")) << csv[3][1];
    EXPECT_EQ(csv[3][4], "False") << "786 is kept in the fourth quarter";

    const std::string bytes = testing::ReadBytes(result.files[1]);
    const auto json = nlohmann::ordered_json::parse(bytes);
    std::vector<std::string> members;
    for (const auto& [name, value] : json.items()) members.push_back(name);
    // The ordered JSON type keeps the members as they stand in the file, so this compares their
    // order as well as their names.
    EXPECT_EQ(members, (std::vector<std::string>{"firm", "period", "revenue", "estimate", "impozit_contabilizat"}));
    // Looks in the raw text because a parsed number would no longer show its two decimals.
    EXPECT_NE(bytes.find("\"FxAddBack\": 800.00,"), std::string::npos);
    EXPECT_NE(bytes.find("\"impozit_contabilizat\": 247.00"), std::string::npos);
    const auto& quarter = json["estimate"]["Quarters"][0];
    std::vector<std::string> quarter_members;
    for (const auto& [name, value] : quarter.items()) quarter_members.push_back(name);
    EXPECT_EQ(quarter_members,
              (std::vector<std::string>{"Year", "Quarter", "From", "To", "Base", "YtdBase", "RatePercent", "Source",
                                        "Tax", "Bonus", "SponsorshipCredit", "BonusPercent", "CreditsDeducted",
                                        "BonusNotEstimated", "RegimeSince", "CeilingLei", "NetTax"}));
    EXPECT_EQ(quarter["Source"], "SagaClosing");
    EXPECT_EQ(quarter["BonusPercent"], "3%");
    EXPECT_TRUE(quarter["RegimeSince"].is_null());
    // 3% of 10900 is 327, and the closing's credits, 80 together, leave 247.
    EXPECT_EQ(json["estimate"]["GrossTax"], 327);
    EXPECT_EQ(json["estimate"]["EstimatedTax"], 247);

    const std::string text = testing::PdfText(result.files[3]);
    for (const char* expected :
         {"Impozit pe veniturile microîntreprinderilor — estimare", "‼ Date vechi", "Bază micro",
          "+ Diferență de curs favorabilă, cumulată de la 1 ianuarie",
          "− Sponsorizare dedusă din impozit (din "
          "închiderea Saga)",
          "Impozit estimat după sponsorizare și bonificație", "Impozit contabilizat (691/698)"}) {
        EXPECT_NE(text.find(expected), std::string::npos) << expected;
    }
    // Revenue, closing and base of the total row. The base is 10900 − 800 = 10100; the add-back of
    // 800 brings the taxable base in the log back to 10900.
    EXPECT_EQ(testing::PrintedAmounts(text, "TOTAL"),
              (std::vector<std::vector<Decimal>>{{Decimal(10900), Decimal(0), Decimal(10100)}}));
    EXPECT_EQ(testing::PrintedAmounts(text, "Impozit estimat 3% — T4 2025 (cota din închiderea Saga)"),
              (std::vector<std::vector<Decimal>>{{Decimal(327)}}));
    EXPECT_NE(text.find("exclus"), std::string::npos);

    // With the heading in row 5 the three accounts fill rows 6 to 8, the total is in row 9 and,
    // after a blank row, the estimate starts in row 11.
    testing::XlsxPackage book(result.files[2]);
    ASSERT_EQ(book.SheetNames(), std::vector<std::string>{"Venituri"});
    EXPECT_EQ(book.Text("Venituri", "A5"), "Cont");
    EXPECT_EQ(book.Text("Venituri", "E5"), "Bază micro");
    EXPECT_EQ(book.Text("Venituri", "F5"), "Exclus");
    EXPECT_EQ(book.Text("Venituri", "A7"), "765");
    // The workbook keeps the zero that the PDF leaves out, and shows the exclusion in the next
    // column.
    EXPECT_EQ(book.Text("Venituri", "E7"), "0");
    EXPECT_EQ(book.Text("Venituri", "F7"), "DA");
    EXPECT_EQ(book.Text("Venituri", "A9"), "TOTAL");
    EXPECT_EQ(book.Text("Venituri", "E9"), "10100");
    EXPECT_EQ(book.Text("Venituri", "A11"), "Total venituri (clasa 7 și 609)");
    // The estimate's amounts are formatted text, whereas the table's cells above hold plain
    // numbers such as 10100.
    EXPECT_EQ(book.Text("Venituri", "D11"), "10.900,00");
}

//! A month of a quarter: the quarter's credits are only named; an account
//! closed to 121 without revenue shows empty amount cells in the PDF.
TEST_F(MicroTaxGeneratorTest, PartOfAQuarterAndAnAccountWithoutRevenue) {
    const ReportResult april = Generate(Firm(1), year{2025} / 4 / 1, year{2025} / 4 / 30);
    ASSERT_TRUE(april.Succeeded()) << april.error.value_or("");
    const std::string text = testing::PdfText(april.files[3]);
    EXPECT_NE(text.find("Impozit estimat 3% — din T2 2025 (ca la închiderea Saga"), std::string::npos) << text;
    // The account's zero revenue leaves an empty cell, so the row holds a single amount.
    EXPECT_EQ(testing::PrintedAmounts(text, "758"), (std::vector<std::vector<Decimal>>{{Decimal(200)}}))
        << "only the closing prints";

    // Two months that fall in different quarters, and in different years, give one line per
    // quarter with its own rate and then a total.
    const ReportResult december = Generate(Firm(1), year{2025} / 12 / 1, year{2026} / 1 / 31);
    ASSERT_TRUE(december.Succeeded()) << december.error.value_or("");
    const std::string both = testing::PdfText(december.files[3], false);
    for (const char* expected : {"T4 2025: 800,00 × 3% (cota din închiderea Saga)",
                                 "Închiderea Saga a T4 2025 scade sponsorizarea de 50,00 și",
                                 "T1 2026: 20.000,00 × 1% (art. 51 alin. (1))", "Impozit estimat (total)"}) {
        EXPECT_NE(both.find(expected), std::string::npos) << expected;
    }
}

TEST_F(MicroTaxGeneratorTest, AYearThatMixesRegimesShowsTheMicroQuartersOnly) {
    // The same firm is refused for the third quarter alone. Over the whole year some quarters are
    // under micro tax, so the report is written.
    const ReportResult result = Generate(Firm(2), year{2025} / 1 / 1, year{2025} / 12 / 31);
    ASSERT_TRUE(result.Succeeded()) << result.error.value_or("");
    const std::string text = testing::PdfText(result.files[3], false);
    for (const char* expected :
         {"Bază (toată", "− Baza trimestrelor cu impozit pe profit", "T3 2025: impozit pe profit din 01.07.2025",
          "Impozit estimat (total, trimestrele cu impozit micro)", "Impozit contabilizat (691/698, trimestrele cu"}) {
        EXPECT_NE(text.find(expected), std::string::npos) << expected;
    }
    // Reads the same PDF a second time with the reader's default mode, the one used for each
    // PrintedAmounts call in these tests.
    const std::string laid_out = testing::PdfText(result.files[3]);
    EXPECT_EQ(testing::PrintedAmounts(laid_out, "Bază impozabilă estimată (trimestrele cu impozit micro)"),
              (std::vector<std::vector<Decimal>>{{Decimal(25000)}}));
    EXPECT_EQ(testing::PrintedAmounts(laid_out, "Impozit contabilizat (691/698, trimestrele cu impozit"),
              (std::vector<std::vector<Decimal>>{{Decimal(250)}}))
        << "the profit tax booked in the third quarter stays out";
    testing::XlsxPackage book(result.files[2]);
    // Mixed regimes change the heading of the base column; without a warning it stands in row 4.
    EXPECT_EQ(book.Text("Venituri", "E4"), "Bază (toată perioada)");
}

TEST_F(MicroTaxGeneratorTest, WithoutRevenueThePdfSaysSoAndTheWorkbookIsWhole) {
    const ReportResult result = Generate(Firm(4), year{2025} / 4 / 1, year{2025} / 6 / 30);
    ASSERT_TRUE(result.Succeeded()) << result.error.value_or("");
    EXPECT_EQ(result.row_count, 0);
    // A period without revenue still succeeds and writes its files, the CSV with no data lines.
    EXPECT_EQ(testing::CsvFields(testing::ReadBytes(result.files[0])).size(), 1u) << "the heading line alone";
    const std::string text = testing::PdfText(result.files[3], false);
    EXPECT_NE(text.find(MicroTaxGenerator::kNoRevenue), std::string::npos);
    // BuildPdf returns right after the text for no revenue, so neither the estimate block nor the
    // note may appear.
    EXPECT_EQ(text.find("Total venituri"), std::string::npos) << "nothing after the text";
    EXPECT_EQ(text.find("Estimare informativă"), std::string::npos);
    testing::XlsxPackage book(result.files[2]);
    EXPECT_EQ(book.Text("Venituri", "A4"), "Cont");
    // With no data rows the total follows the heading at once, and the estimate starts two rows
    // further down, in row 7.
    EXPECT_EQ(book.Text("Venituri", "A5"), "TOTAL");
    EXPECT_EQ(book.Text("Venituri", "C5"), "0");
    EXPECT_EQ(book.Text("Venituri", "A7"), "Total venituri (clasa 7 și 609)");
    EXPECT_EQ(book.Text("Venituri", "A10"), "Impozit estimat 1% — T2 2025 (provizoriu)");
    EXPECT_EQ(book.Text("Venituri", "A11"), "Impozit contabilizat (691/698)");
    // The booked tax is the block's last line, in row 11, and a blank row separates it from the
    // note. The prefix has 20 letters and spaces but 21 bytes, because "ă" takes two in UTF-8.
    EXPECT_EQ(book.Text("Venituri", "A13").substr(0, 21), "Estimare informativă");
}

TEST_F(MicroTaxGeneratorTest, AFailedReadIsAFailedResult) {
    // Points the provider at a database file that does not exist in the scratch folder, so the
    // read itself fails.
    provider_.database = folder_ / "nowhere.fdb";
    const ReportResult result = Generate(Firm(1), year{2025} / 4 / 1, year{2025} / 6 / 30);
    provider_.database.reset();
    // The failure comes back as a result and a log line, not as an exception to the caller. There
    // are no files, because writing starts only after the read.
    EXPECT_EQ(result.status, ReportStatus::Failed);
    EXPECT_TRUE(result.files.empty());
    EXPECT_NE(log_.str().find("micro for Micro Servicii SRL 2025-04 failed: "), std::string::npos) << log_.str();
}

}  // namespace
}  // namespace tallyvane::reports
