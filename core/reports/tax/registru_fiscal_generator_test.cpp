#include "core/reports/tax/registru_fiscal_generator.h"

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
#include "core/repositories/tax/inchidere_fiscala_repository.h"
#include "core/repositories/tax/profit_tax_summary.h"
#include "testing/files/pdf_test_reader.h"
#include "testing/files/xlsx_test_reader.h"
#include "testing/ledger/fiscal_closing_books.h"

namespace tallyvane::reports {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono;
using common::Decimal;
using repositories::RegistruFiscalRow;
using testing::PrintedAmounts;
using Codes = std::vector<std::string>;
using Printed = std::vector<std::vector<Decimal>>;

std::vector<Decimal> Lei(std::initializer_list<const char*> values) {
    std::vector<Decimal> amounts;
    for (const char* value : values) amounts.push_back(Decimal::Parse(value));
    return amounts;
}

class RegistruFiscalGeneratorTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { saga_ = new testing::SagaFixture(repositories::test::FiscalClosingBooks()); }
    static void TearDownTestSuite() {
        delete saga_;
        saga_ = nullptr;
    }

    static models::FirmInfoPtr Firm(std::size_t index) {
        const auto& installation = saga_->Installation();
        models::FirmInfo firm = *repositories::test::FirmOf(installation, installation.data.firms.at(index));
        const auto& company = installation.data.firms.at(index).company;
        if (company.admin_family_name)
            firm.administrator_name = *company.admin_family_name + " " + *company.admin_given_name;
        return std::make_shared<const models::FirmInfo>(std::move(firm));
    }
    static ReportRequest Request(std::size_t firm, year_month_day from, year_month_day to) {
        return ReportRequest{.firm = Firm(firm), .from = from, .to = to, .report_key = "regfisc"};
    }
    ReportResult Run(const ReportRequest& request, const std::string& folder,
                     const ReportFileWriter* writer = nullptr) {
        RegistruFiscalGenerator generator(closings_, writer ? *writer : writer_);
        return generator.Generate(request, (folder_ / folder).string(), {});
    }

    static inline testing::SagaFixture* saga_ = nullptr;
    repositories::test::TestConnectionProvider provider_;
    repositories::InchidereFiscalaRepository closings_{provider_};
    ReportFileWriter writer_{Codes{"Csv", "Json", "Xlsx", "Pdf"}, std::make_shared<PdfReportWriter>()};
    testing::ScratchFolder folder_;
};

TEST_F(RegistruFiscalGeneratorTest, IdentityAndLogLine) {
    RegistruFiscalGenerator generator(closings_, writer_);
    EXPECT_EQ(generator.Key(), "regfisc");
    EXPECT_EQ(generator.Label(), "Registru de evidență fiscală");
    EXPECT_EQ(generator.Descriptor().applies_to, models::FirmKinds::ContabilitateFinanciara);
    EXPECT_FALSE(generator.Descriptor().uses_account_filter);
    EXPECT_TRUE(generator.Descriptor().covers_period);
    EXPECT_FALSE(generator.Descriptor().is_document);

    std::ostringstream log;
    auto logger = std::make_shared<spdlog::logger>("regfisc", std::make_shared<spdlog::sinks::ostream_sink_mt>(log));
    RegistruFiscalGenerator logged(closings_, writer_, logger);
    ASSERT_TRUE(logged.Generate(Request(0, year{2024} / 4 / 1, year{2024} / 6 / 30), (folder_ / "log").string(), {})
                    .Succeeded());
    ASSERT_TRUE(logged.Generate(Request(2, year{2024} / 4 / 1, year{2024} / 6 / 30), (folder_ / "log2").string(), {})
                    .Succeeded());
    ASSERT_EQ(
        logged.Generate(Request(1, year{2024} / 4 / 1, year{2024} / 6 / 30), (folder_ / "log3").string(), {}).status,
        ReportStatus::Skipped);
    EXPECT_NE(log.str().find("regfisc for Profit Fiscal SRL 2024-04: 5 rows from the 2024-03 closing in "),
              std::string::npos)
        << log.str();
    EXPECT_NE(log.str().find("regfisc for Fara Inchidere SRL 2024-04: 0 rows from the (none) closing in "),
              std::string::npos)
        << log.str();
    EXPECT_NE(log.str().find("regfisc for Micro Fiscal SRL 2024-04: skipped, firm is a micro-enterprise"),
              std::string::npos)
        << log.str();
}

//! A micro-enterprise, a database without Saga's closing table whatever
//! its regime, and a single-entry firm even when its database holds a
//! closing (its own register, of the same file name, must not be overwritten
//! by this one): skipped with their reasons and notes, no folder made.
TEST_F(RegistruFiscalGeneratorTest, DeclinesWithoutAFolder) {
    struct Case {
        std::size_t firm;
        SkipReason reason;
        std::string_view note;
        models::SagaProduct product = models::SagaProduct::ContabilitateFinanciara;
    };
    for (const Case& c : {Case{1, SkipReason::MicroEnterprise, RegistruFiscalGenerator::kMicroNote},
                          Case{3, SkipReason::PartidaSimpla, RegistruFiscalGenerator::kSingleEntryNote},
                          Case{0, SkipReason::PartidaSimpla, RegistruFiscalGenerator::kSingleEntryNote,
                               models::SagaProduct::PartidaSimpla}}) {
        const std::string folder = "declined-" + std::to_string(c.firm);
        ReportRequest request = Request(c.firm, year{2024} / 1 / 1, year{2024} / 12 / 31);
        models::FirmInfo firm = *request.firm;
        firm.product = c.product;
        request.firm = std::make_shared<const models::FirmInfo>(std::move(firm));
        const ReportResult result = Run(request, folder);
        EXPECT_EQ(result.status, ReportStatus::Skipped) << c.firm;
        EXPECT_EQ(result.skip, c.reason) << c.firm;
        EXPECT_EQ(result.skip_note.value_or(""), c.note) << c.firm;
        EXPECT_TRUE(result.files.empty());
        EXPECT_FALSE(fs::exists(folder_ / folder)) << c.firm;
    }
}

//! The closing shown is the latest of the period end's year at or before
//! its month: a half-year ending in June shows March's, never September's;
//! a period before the first closing of its year, or in a year without
//! one, has none.
TEST_F(RegistruFiscalGeneratorTest, TheClosingChosenForThePeriodEnd) {
    struct Case {
        std::string_view name;
        year_month_day from, to;
        std::optional<std::string_view> closing;  //!< "closing" of the JSON file
        std::string_view printed;                 //!< what the page says of it
        int rows;
    };
    const std::vector<Case> cases = {
        {"S1", year{2024} / 1 / 1, year{2024} / 6 / 30, "2024-03-31",
         "Sume calculate de Saga la închiderea din martie 2024 (la data de 31.03.2024).", 5},
        {"T1", year{2024} / 1 / 1, year{2024} / 3 / 31, "2024-03-31", "martie 2024 (la data de 31.03.2024)", 5},
        {"T3", year{2024} / 7 / 1, year{2024} / 9 / 30, "2024-09-30", "septembrie 2024 (la data de 30.09.2024)", 2},
        {"an", year{2024} / 1 / 1, year{2024} / 12 / 31, "2024-09-30", "septembrie 2024", 2},
        {"februarie", year{2024} / 2 / 1, year{2024} / 2 / 29, std::nullopt, RegistruFiscalGenerator::kNoClosing, 0},
        {"2025", year{2025} / 1 / 1, year{2025} / 1 / 31, std::nullopt, RegistruFiscalGenerator::kNoClosing, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.name));
        const ReportResult result = Run(Request(0, c.from, c.to), "perioada-" + std::string(c.name));
        ASSERT_TRUE(result.Succeeded()) << result.error.value_or("");
        EXPECT_EQ(result.row_count, c.rows);
        ASSERT_EQ(result.files.size(), 4u);
        const auto json = nlohmann::ordered_json::parse(testing::ReadBytes(result.files[1]));
        if (c.closing) {
            EXPECT_EQ(json["closing"], std::string(*c.closing));
        } else {
            EXPECT_TRUE(json["closing"].is_null());
        }
        EXPECT_EQ(json["rows"].size(), static_cast<std::size_t>(c.rows));
        const std::string text = testing::PdfText(result.files[3], false);
        EXPECT_NE(text.find(std::string(c.printed.substr(0, 60))), std::string::npos) << text;
    }
}

//! March: expenses, revenues and the other accounts in that order with
//! their totals, the summary under them and the two signatures.
TEST_F(RegistruFiscalGeneratorTest, TheMarchClosingInEveryFormat) {
    const ReportResult result = Run(Request(0, year{2024} / 1 / 1, year{2024} / 3 / 31), "martie");
    ASSERT_TRUE(result.Succeeded()) << result.error.value_or("");
    EXPECT_EQ(result.row_count, 5);
    EXPECT_EQ(fs::path(result.files[0]).filename().string().find("RegistruEvidentaFiscala") != std::string::npos, true);

    const auto csv = testing::CsvFields(testing::ReadBytes(result.files[0]));
    EXPECT_EQ(csv[0], (Codes{"AccountCode", "AccountName", "Amount", "NonDeductible", "Taxable"}));
    EXPECT_EQ(csv[1], (Codes{"129", "Repartizarea profitului", "50.00", "0.00", "0.00"}));

    const std::string text = testing::PdfText(result.files[3]);
    const auto expenses = text.find("Cheltuieli\n");
    const auto revenues = text.find("Venituri\n");
    const auto others = text.find("Alte conturi\n");
    ASSERT_NE(expenses, std::string::npos) << text;
    EXPECT_LT(expenses, revenues);
    EXPECT_LT(revenues, others);
    EXPECT_EQ(PrintedAmounts(text, "Total cheltuieli"), (Printed{Lei({"616", "236", "380"})}));
    EXPECT_EQ(PrintedAmounts(text, "Total venituri"), (Printed{Lei({"2000", "0", "2000"})}));
    EXPECT_EQ(PrintedAmounts(text, "Total alte conturi"), (Printed{Lei({"50", "0", "0"})}));
    EXPECT_EQ(PrintedAmounts(text, "Profit brut:"), (Printed{Lei({"1384", "100", "50"})}));
    EXPECT_EQ(PrintedAmounts(text, "Profit impozabil:"), (Printed{Lei({"1470", "235.20", "216"})}));
    EXPECT_EQ(PrintedAmounts(text, "Dedus din impozit:"), (Printed{Lei({"10"})}));
    EXPECT_EQ(PrintedAmounts(text, "Impozit pe profit de înregistrat:"), (Printed{Lei({"9"})}));
    EXPECT_NE(text.find("Conducătorul unității Ionescu Maria"), std::string::npos) << text;
    EXPECT_NE(text.find("Întocmit (financiar-contabil)"), std::string::npos);

    testing::XlsxPackage book(result.files[2]);
    ASSERT_EQ(book.SheetNames(), (Codes{"RegistruEvidentaFiscala"}));
    const std::string sheet = "RegistruEvidentaFiscala";
    EXPECT_EQ(book.Text(sheet, "A1"), "Registru de evidență fiscală");
    EXPECT_EQ(book.Text(sheet, "A4"), "Sume calculate de Saga la închiderea din martie 2024 (31.03.2024)");
    EXPECT_EQ(book.Text(sheet, "A6"), "Cheltuieli");
    EXPECT_TRUE(book.CellStyle(sheet, "A6").bold);
    EXPECT_EQ(book.Text(sheet, "A7"), "Cont");
    EXPECT_EQ(book.Text(sheet, "E7"), "Impozitat");
    EXPECT_EQ(book.Text(sheet, "A8"), "6022");
    EXPECT_EQ(book.Text(sheet, "A11"), "Total cheltuieli");
    EXPECT_EQ(book.Text(sheet, "D11"), "236");
    EXPECT_EQ(book.Text(sheet, "A13"), "Venituri");
    EXPECT_EQ(book.Text(sheet, "A16"), "Total venituri");
    EXPECT_EQ(book.Text(sheet, "A18"), "Alte conturi");
    EXPECT_EQ(book.Text(sheet, "A21"), "Total alte conturi");
    // The summary where a fourth section would start; its last line at the right edge.
    EXPECT_EQ(book.Text(sheet, "A23"), "Profit brut:");
    EXPECT_EQ(book.Text(sheet, "B23"), "1384");
    EXPECT_EQ(book.Text(sheet, "E23"), "Rezerva legală:");
    EXPECT_EQ(book.Text(sheet, "A24"), "Profit impozabil:");
    EXPECT_TRUE(book.CellStyle(sheet, "B24").bold);
    EXPECT_EQ(book.Text(sheet, "D24"), "235.2");
    EXPECT_EQ(book.Text(sheet, "A25"), "Dedus din impozit:");
    EXPECT_EQ(book.Text(sheet, "C25"), "");
    EXPECT_EQ(book.Text(sheet, "E26"), "Impozit pe profit de înregistrat:");
    EXPECT_EQ(book.Text(sheet, "F26"), "9");
    EXPECT_EQ(book.Text(sheet, "A26"), "");
    EXPECT_NE(book.SheetXml(sheet).find("ySplit=\"6\""), std::string::npos) << "frozen through the first title";
}

//! No closing up to the period's month: the register says so, nothing more;
//! the JSON file has no closing, the all-zero footer and no rows.
TEST_F(RegistruFiscalGeneratorTest, AFirmThatNeverClosed) {
    const ReportResult result = Run(Request(2, year{2024} / 1 / 1, year{2024} / 12 / 31), "fara");
    ASSERT_TRUE(result.Succeeded()) << result.error.value_or("");
    EXPECT_EQ(result.row_count, 0);
    const auto json = nlohmann::ordered_json::parse(testing::ReadBytes(result.files[1]));
    Codes members;
    for (const auto& [name, value] : json.items()) members.push_back(name);
    EXPECT_EQ(members, (Codes{"firm", "period", "closing", "footer", "rows"}));
    EXPECT_TRUE(json["closing"].is_null());
    EXPECT_EQ(json["footer"].dump(),
              R"({"PriorYearLoss":0,"LegalReserve":0,"Bonus":0,"SponsorshipCredit":0,"IsEmpty":true})");
    EXPECT_TRUE(json["rows"].is_array());
    EXPECT_TRUE(json["rows"].empty());

    const std::string text = testing::PdfText(result.files[3], false);
    EXPECT_NE(text.find(std::string(RegistruFiscalGenerator::kNoClosing).substr(0, 60)), std::string::npos) << text;
    EXPECT_EQ(text.find("Profit brut"), std::string::npos);
    EXPECT_EQ(text.find("Conducătorul"), std::string::npos);
    testing::XlsxPackage book(result.files[2]);
    EXPECT_EQ(book.Text("RegistruEvidentaFiscala", "A4"), RegistruFiscalGenerator::kNoClosing);
    EXPECT_EQ(book.SheetXml("RegistruEvidentaFiscala").find("ySplit"), std::string::npos);
}

//! September's closing has no record in INCHIDERI: its footer is all zero.
TEST_F(RegistruFiscalGeneratorTest, AClosingWithoutItsRecordHasAnEmptyFooter) {
    const ReportResult result = Run(Request(0, year{2024} / 7 / 1, year{2024} / 9 / 30), "septembrie");
    ASSERT_TRUE(result.Succeeded()) << result.error.value_or("");
    const auto json = nlohmann::ordered_json::parse(testing::ReadBytes(result.files[1]));
    EXPECT_EQ(json["footer"]["IsEmpty"], true);
    EXPECT_EQ(json["rows"][0]["AccountCode"], "6022");
    // Amounts keep the scale Saga stores them with.
    EXPECT_NE(testing::ReadBytes(result.files[1]).find("\"Amount\": 900.00,"), std::string::npos);
    const std::string text = testing::PdfText(result.files[3]);
    EXPECT_EQ(text.find("Alte conturi"), std::string::npos);
    EXPECT_EQ(PrintedAmounts(text, "Profit brut:"), (Printed{Lei({"4100", "0", "0"})}));
}

//! The summary's layout: line 3 has its first pair only, line 4 its third
//! only; the sections keep register order within each and leave out the empty ones.
TEST(RegistruFiscalGeneratorLayout, SectionsAndFooterLines) {
    const std::vector<RegistruFiscalRow> rows = {
        {.account_code = "701"}, {.account_code = "6022"}, {.account_code = "628"}, {.account_code = "7588"}};
    const auto sections = RegistruFiscalGenerator::Sections(rows);
    ASSERT_EQ(sections.size(), 2u);
    EXPECT_EQ(sections[0].title, "Cheltuieli");
    EXPECT_EQ(sections[0].rows[1].account_code, "628");
    EXPECT_EQ(sections[1].total_label, "Total venituri");
    EXPECT_EQ(sections[1].rows[0].account_code, "701");

    const auto lines = RegistruFiscalGenerator::FooterLines(repositories::ProfitTaxSummary{});
    EXPECT_TRUE(lines[2][0].label && !lines[2][1].label && !lines[2][2].label);
    EXPECT_TRUE(!lines[3][0].label && !lines[3][1].label && lines[3][2].label);
    EXPECT_TRUE(lines[1][0].bold && lines[1][1].bold && !lines[1][2].bold);
    EXPECT_TRUE(lines[3][2].bold);
}

}  // namespace
}  // namespace tallyvane::reports
