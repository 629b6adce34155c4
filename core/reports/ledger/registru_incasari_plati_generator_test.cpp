/*
 * Checks the receipts-and-payments register on two levels: the static rules on rows and firms
 * built by hand, and whole runs of Generate whose files are read back. The run tests share a
 * fixture that wires a counted connection provider, the repository, a four-format writer and a
 * captured log. A test calls Run, picks a file by its extension and compares page text, sheet
 * cells or raw bytes. The expected amounts come from the data of PartidaSimplaBooks, so a change
 * to those books has to be carried into the figures here.
 */
#include "core/reports/ledger/registru_incasari_plati_generator.h"

#include <gtest/gtest.h>
#include <spdlog/sinks/ostream_sink.h>
#include <spdlog/spdlog.h>

#include <filesystem>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "core/models/firm_info.h"
#include "core/reports/framework/pdf_report_writer.h"
#include "core/reports/framework/report_file_writer.h"
#include "core/repositories/ledger/registru_incasari_plati_repository.h"
#include "testing/files/pdf_test_reader.h"
#include "testing/files/xlsx_test_reader.h"
#include "testing/ledger/books_test.h"
#include "testing/ledger/contabil_test_books.h"
#include "testing/ledger/ledger_test_files.h"
#include "testing/ledger/treasury_test_books.h"

namespace tallyvane::reports {
namespace {

namespace fs = std::filesystem;
using common::Decimal;
using repositories::RegistruIncasariPlatiRow;
using std::chrono::year;
using std::chrono::year_month_day;
using Amounts = std::vector<Decimal>;

// Takes the amount as text, so an expected value such as 345.50 is not first rounded to a binary
// double.
Decimal Lei(std::string_view text) { return Decimal::Parse(text); }

// Places a line on the first day of the month, with a cash receipt and the other fields at their
// defaults. The month must be 1 to 12, since an invalid one has no defined conversion to days.
RegistruIncasariPlatiRow LineOn(year y, unsigned month, const char* cash_in) {
    RegistruIncasariPlatiRow row;
    row.date = data::DbDateTime{std::chrono::local_days{y / std::chrono::month{month} / 1}};
    row.receipts_cash = Lei(cash_in);
    return row;
}

// The notice needs both conditions. The third firm sets the association flag but leaves the
// product at its default, and the flag alone must not bring the notice.
TEST(RegistruIncasariPlatiRules, NamesTheNonProfitFormOfASingleEntryAssociation) {
    const models::FirmInfo sole{.product = models::SagaProduct::PartidaSimpla};
    const models::FirmInfo association{.product = models::SagaProduct::PartidaSimpla, .is_association = true};
    const models::FirmInfo double_entry_association{.is_association = true};
    EXPECT_EQ(RegistruIncasariPlatiGenerator::FormNoticeFor(sole), std::nullopt);
    EXPECT_EQ(RegistruIncasariPlatiGenerator::FormNoticeFor(association),
              std::string(RegistruIncasariPlatiGenerator::kNonProfitNotice));
    EXPECT_EQ(RegistruIncasariPlatiGenerator::FormNoticeFor(double_entry_association), std::nullopt);
}

// The order must be 11, 12, 1, 2: sorting blocks by month number would put January 2025 before
// November 2024.
TEST(RegistruIncasariPlatiRules, MonthBlocksFollowTheLinesAcrossTheYearEnd) {
    const std::vector<RegistruIncasariPlatiRow> rows = {LineOn(year{2024}, 11, "1.00"), LineOn(year{2024}, 11, "2.00"),
                                                        LineOn(year{2024}, 12, "3.00"), LineOn(year{2025}, 1, "4.00"),
                                                        LineOn(year{2025}, 2, "5.00")};
    const auto blocks = RegistruIncasariPlatiGenerator::MonthBlocks(rows);
    std::vector<int> months;
    for (const auto& block : blocks) months.push_back(block.month);
    EXPECT_EQ(months, (std::vector<int>{11, 12, 1, 2}));
    // The two November lines, 1.00 and 2.00, share one block whose cash receipts add up to 3.00.
    EXPECT_EQ(blocks[0].rows.size(), 2u);
    EXPECT_EQ(blocks[0].totals.receipts_cash, Lei("3.00"));
    EXPECT_EQ(RegistruIncasariPlatiGenerator::Totals::Of({}), RegistruIncasariPlatiGenerator::Totals{});
}

// GoogleTest builds a new object of this class per test, so the log text and the count of opened
// connections start fresh; two Run calls inside one test share them.
class RegistruIncasariPlatiRunTest : public testing::BooksTest<&testing::PartidaSimplaBooks> {
protected:
    void SetUp() override {
        // The sink keeps a reference to log_, which is declared before logger_ and so is destroyed
        // after it. A new spdlog logger lets through info and above, which is enough for the
        // messages checked here.
        logger_ = std::make_shared<spdlog::logger>("rip", std::make_shared<spdlog::sinks::ostream_sink_mt>(log_));
    }

    // The output folder is a subfolder named after the firm's code and is not created here, so a
    // test can tell whether the generator made it.
    ReportResult Run(const models::FirmInfoPtr& firm, year_month_day from, year_month_day to) {
        RegistruIncasariPlatiGenerator generator(repository_, writer_, logger_);
        const ReportRequest request{.firm = firm, .from = from, .to = to, .report_key = "rip"};
        return generator.Generate(request, (folder_.Path() / firm->code).string(), {});
    }
    // The extension includes its dot, as in ".pdf", because that is what fs::path::extension
    // returns.
    static fs::path FileWith(const ReportResult& result, std::string_view extension) {
        for (const std::string& file : result.files) {
            if (fs::path(file).extension() == extension) return file;
        }
        // ADD_FAILURE records the failure and goes on, which a function returning a value needs;
        // FAIL would return without one.
        ADD_FAILURE() << "no " << extension << " file";
        return {};
    }

    // Declared ahead of repository_, which is constructed from it. Its opens counter shows whether
    // a run reached the database.
    repositories::test::TestConnectionProvider provider_;
    repositories::RegistruIncasariPlatiRepository repository_{provider_};
    // Four formats are configured, hence the four files expected from a successful run, even one
    // without lines.
    const ReportFileWriter writer_{std::vector<std::string>{"Csv", "Json", "Xlsx", "Pdf"},
                                   std::make_shared<PdfReportWriter>()};
    std::ostringstream log_;
    common::Logger logger_;
    testing::TempFolder folder_{"tallyvane-rip"};
};

TEST_F(RegistruIncasariPlatiRunTest, ADoubleEntryFirmIsRefusedBeforeAnyFolderOrQuery) {
    // A copy of a firm that does have books, with the product changed, so the refusal can't be due
    // to missing data.
    models::FirmInfo firm = *Firm(0);
    firm.product = models::SagaProduct::ContabilitateFinanciara;
    const ReportResult result =
        Run(std::make_shared<const models::FirmInfo>(firm), year{2024} / 3 / 1, year{2024} / 3 / 31);
    EXPECT_EQ(result.status, ReportStatus::Skipped);
    EXPECT_EQ(result.skip, SkipReason::NotApplicable);
    EXPECT_EQ(result.skip_note, std::string(RegistruIncasariPlatiGenerator::kDeclineNote));
    EXPECT_TRUE(result.files.empty());
    EXPECT_FALSE(fs::exists(folder_.Path() / firm.code));
    EXPECT_EQ(provider_.opens, 0);
    EXPECT_NE(log_.str().find("rip for Ionescu Maria PFA 2024-03: skipped, the firm keeps double-entry books "
                              "(contabilitate financiară)"),
              std::string::npos)
        << log_.str();
}

TEST_F(RegistruIncasariPlatiRunTest, TheHandMadeMarchWithItsMonthTotal) {
    const ReportResult result = Run(Firm(0), year{2024} / 3 / 1, year{2024} / 3 / 31);
    ASSERT_TRUE(result.Succeeded()) << result.error.value_or("");
    EXPECT_EQ(result.row_count, 5);
    ASSERT_EQ(result.files.size(), 4u);
    EXPECT_NE(log_.str().find("rip for Ionescu Maria PFA 2024-03: 5 rows in "), std::string::npos) << log_.str();

    const std::string text = testing::PdfText(FileWith(result, ".pdf"));
    EXPECT_NE(text.find("Registru-jurnal de încasări și plăți"), std::string::npos);
    EXPECT_NE(text.find("Felul operațiunii (explicații)"), std::string::npos);
    // Cash receipts, bank receipts, cash payments, bank payments: the order of sheet columns E to
    // H.
    const Amounts march{Lei("1100"), Lei("1200"), Lei("150"), Lei("345.50")};
    // With a single month in the period, the month total and the grand total carry the same four
    // amounts.
    EXPECT_EQ(testing::PrintedAmounts(text, "Total luna 3"), std::vector<Amounts>{march});
    EXPECT_EQ(testing::PrintedAmounts(text, "Total general"), std::vector<Amounts>{march});
    // The label is the line number in the first printed column. Two amounts come back instead of
    // four because empty cells print nothing.
    EXPECT_EQ(testing::PrintedAmounts(text, "4"), (std::vector<Amounts>{{Lei("300"), Lei("300")}}))
        << "a transfer shows in cash receipts and bank payments, the other columns stay empty";
    EXPECT_EQ(text.find("Entitate fără scop patrimonial"), std::string::npos);
    // The leading space matters: "300,00" also contains "0,00", but not " 0,00".
    EXPECT_EQ(testing::CountOf(text, " 0,00"), 0) << "zero amounts of lines print empty:\n" << text;

    const testing::XlsxPackage book(FileWith(result, ".xlsx"));
    const std::string sheet = "RegistruIncasariPlati";
    const std::string xml = book.SheetXml(sheet);
    // The grouped heading takes rows 4 and 5, the five lines rows 6 to 10, the month total row 11
    // and the grand total row 12.
    EXPECT_EQ(book.Text(sheet, "A4"), "Nr. crt.");
    EXPECT_NE(xml.find("<mergeCell ref=\"A4:A5\"/>"), std::string::npos);
    EXPECT_NE(xml.find("<mergeCell ref=\"E4:F4\"/>"), std::string::npos);
    EXPECT_EQ(book.Text(sheet, "G4"), "Plăți");
    EXPECT_EQ(book.Text(sheet, "F5"), "bancă");
    EXPECT_EQ(book.Cell(sheet, "E6")->value, "800");
    EXPECT_EQ(book.Cell(sheet, "F6")->value, "") << "a zero amount is not written";
    EXPECT_EQ(book.CellStyle(sheet, "B6").number_format, "dd.MM.yyyy");
    EXPECT_EQ(book.Text(sheet, "A11"), "Total luna 3");
    // In a total row the label covers the first four columns, so B11 must not carry the date
    // format of the lines.
    EXPECT_NE(book.CellStyle(sheet, "B11").number_format, "dd.MM.yyyy");
    EXPECT_EQ(book.Cell(sheet, "H11")->value, "345.5");
    EXPECT_EQ(book.Text(sheet, "A12"), "Total general");
    EXPECT_EQ(book.Cell(sheet, "F12")->value, "1200");

    const std::string json = testing::ReadBytes(FileWith(result, ".json"));
    EXPECT_NE(
        json.find(
            "      \"LineNumber\": 1,\r\n      \"Date\": \"2024-03-04T00:00:00\",\r\n      \"DocumentNumber\": "
            "\"CH10\",\r\n      \"Description\": \"\\u00CEncasare factur\\u0103\",\r\n      \"DescriptionDetail\": "
            "\"Client Unu SRL\",\r\n      \"OperationCode\": \"I\",\r\n"),
        std::string::npos)
        << json;
    EXPECT_NE(json.find("\"DescriptionDetail\": null,"), std::string::npos);
    EXPECT_TRUE(json.ends_with("\"formNotice\": null\r\n}"));
    // The file starts with a UTF-8 byte order mark and carries eleven columns, against eight on
    // the page.
    EXPECT_TRUE(testing::ReadBytes(FileWith(result, ".csv"))
                    .starts_with("\xEF\xBB\xBF"
                                 "LineNumber;Date;DocumentNumber;Description;DescriptionDetail;OperationCode;"
                                 "OperationName;ReceiptsCash;ReceiptsBank;PaymentsCash;PaymentsBank\r\n"));
}

TEST_F(RegistruIncasariPlatiRunTest, FourMonthsAcrossTheYearEndAndAnEmptyPeriod) {
    const ReportResult result = Run(Firm(0), year{2024} / 11 / 1, year{2025} / 2 / 28);
    ASSERT_TRUE(result.Succeeded()) << result.error.value_or("");
    const std::string text = testing::PdfText(FileWith(result, ".pdf"));
    std::vector<std::size_t> at;
    // The space after 1 keeps "Total luna 1" from matching inside "Total luna 11".
    for (const char* label : {"Total luna 11", "Total luna 12", "Total luna 1 ", "Total luna 2 "}) {
        at.push_back(text.find(label));
        EXPECT_NE(at.back(), std::string::npos) << label;
    }
    // A missing label gives npos, the largest value, which could still pass as sorted in last
    // place; the check in the loop covers that.
    EXPECT_TRUE(std::is_sorted(at.begin(), at.end()));
    // Totals print their zeros, unlike the amounts of a line.
    EXPECT_EQ(testing::PrintedAmounts(text, "Total general"),
              (std::vector<Amounts>{{Lei("600"), Lei("400"), Lei("0"), Lei("0")}}));

    // A period without lines is a success, with zero rows, no month block and a grand total of
    // four zeros.
    const ReportResult empty = Run(Firm(0), year{2024} / 6 / 1, year{2024} / 6 / 30);
    ASSERT_TRUE(empty.Succeeded()) << empty.error.value_or("");
    EXPECT_EQ(empty.row_count, 0);
    ASSERT_EQ(empty.files.size(), 4u);
    const std::string nothing = testing::PdfText(FileWith(empty, ".pdf"));
    EXPECT_EQ(nothing.find("Total luna"), std::string::npos);
    EXPECT_NE(testing::ReadBytes(FileWith(empty, ".json")).find("\"rows\": [],\r\n  \"formNotice\": null\r\n}"),
              std::string::npos);
    EXPECT_EQ(testing::PrintedAmounts(nothing, "Total general"),
              (std::vector<Amounts>{{Lei("0"), Lei("0"), Lei("0"), Lei("0")}}));
    const testing::XlsxPackage book(FileWith(empty, ".xlsx"));
    EXPECT_EQ(book.Text("RegistruIncasariPlati", "A6"), "Total general") << "right under the heading";
}

TEST_F(RegistruIncasariPlatiRunTest, AnAssociationGetsTheNonProfitNotice) {
    const ReportResult result = Run(Firm(1), year{2024} / 3 / 1, year{2024} / 3 / 31);
    ASSERT_TRUE(result.Succeeded()) << result.error.value_or("");
    const std::string text = testing::PdfText(FileWith(result, ".pdf"), false);
    EXPECT_NE(text.find("Entitate fără scop patrimonial"), std::string::npos) << text;
    const testing::XlsxPackage book(FileWith(result, ".xlsx"));
    // The notice takes row 4 and moves the heading down to row 5.
    EXPECT_NE(book.Text("RegistruIncasariPlati", "A4").find("Entitate fără scop patrimonial"), std::string::npos);
    EXPECT_EQ(book.Text("RegistruIncasariPlati", "A5"), "Nr. crt.");
    const std::string json = testing::ReadBytes(FileWith(result, ".json"));
    EXPECT_NE(json.find("\"formNotice\": \"Entitate f\\u0103r\\u0103 scop patrimonial: OMFP 170/2015"),
              std::string::npos)
        << json;
    EXPECT_NE(json.find("\\u00ABRegistrul-jurnal\\u00BB"), std::string::npos) << "guillemets escaped";
    EXPECT_NE(log_.str().find("Proprietari Bloc 7 2024-03: the firm has Saga's "
                              "asociații de locatari module enabled"),
              std::string::npos)
        << log_.str();
}

}  // namespace
}  // namespace tallyvane::reports
