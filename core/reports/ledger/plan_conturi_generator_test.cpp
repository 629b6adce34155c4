/*
 * Checks the chart-of-accounts register from its text rules up to finished files. The plain tests
 * call the static helpers on literal input. The fixture's tests send hand-made rows through
 * BuildPdf and BuildXlsx by way of a real file writer and read the results back. The last test
 * runs Generate against a Firebird database and is skipped when none is available. Files are
 * picked by position, in the order in which the formats are listed, and cell addresses follow from
 * the row order, so a new format, row or heading shifts the expectations after it.
 */
#include "core/reports/ledger/plan_conturi_generator.h"

#include <gtest/gtest.h>
#include <spdlog/sinks/ostream_sink.h>
#include <spdlog/spdlog.h>
#include <nlohmann/json.hpp>

#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "core/models/firm_info.h"
#include "core/output/xlsx/xlsx_workbook.h"
#include "core/reports/framework/pdf_report_writer.h"
#include "core/reports/framework/report_file_writer.h"
#include "core/reports/framework/report_heading.h"
#include "core/reports/framework/report_pdf_content.h"
#include "core/repositories/ledger/chart_account.h"
#include "core/repositories/ledger/chart_of_accounts_repository.h"
#include "testing/files/pdf_test_reader.h"
#include "testing/files/report_page_check.h"
#include "testing/files/xlsx_test_reader.h"
#include "testing/ledger/alfa_comert_books.h"

namespace tallyvane::reports {
namespace {

using namespace std::chrono;
using repositories::ChartAccount;

// The grade depends on the number of digits once the outer spaces are trimmed, so " 401 " still
// counts as three. A dot or a letter makes a code analytic whatever its length, and so do five
// digits ("40101") or none at all.
TEST(PlanConturiGenerator, GradOf) {
    const std::pair<const char*, const char*> cases[] = {
        {"1", "Clasă"},
        {"10", "Grupă"},
        {"101", "Sintetic gr. I"},
        {"1012", "Sintetic gr. II"},
        {"1012.01", "Analitic"},
        {"40101", "Analitic"},
        {"401.00023", "Analitic"},
        {"", "Analitic"},
        {" 401 ", "Sintetic gr. I"},
        {"40A", "Analitic"},
    };
    // GradOf returns a string_view, so EXPECT_EQ compares the text and not two pointers. The
    // streamed code tells which case failed.
    for (const auto& [code, grad] : cases) EXPECT_EQ(PlanConturiGenerator::GradOf(code), grad) << code;
}

TEST(PlanConturiGenerator, ClassOfAndClassHeader) {
    // Trimming comes before the look at the first character; without it the leading blank would
    // yield no class.
    EXPECT_EQ(PlanConturiGenerator::ClassOf(" 401"), 4);
    // Zero is a real class value here, distinct from nullopt, although ClassHeader gives both the
    // same caption.
    EXPECT_EQ(PlanConturiGenerator::ClassOf("0123"), 0);
    EXPECT_EQ(PlanConturiGenerator::ClassOf("A1"), std::nullopt);
    EXPECT_EQ(PlanConturiGenerator::ClassOf(""), std::nullopt);
    EXPECT_EQ(PlanConturiGenerator::ClassHeader(4, 57), "Clasa 4 — Conturi de terți (57)");
    EXPECT_EQ(PlanConturiGenerator::ClassHeader(1, 5),
              "Clasa 1 — Conturi de capitaluri, provizioane, împrumuturi și datorii asimilate (5)");
    EXPECT_EQ(PlanConturiGenerator::ClassHeader(9, 1), "Clasa 9 — Conturi de gestiune (1)");
    EXPECT_EQ(PlanConturiGenerator::ClassHeader(std::nullopt, 3), "Alte conturi (3)");
    EXPECT_EQ(PlanConturiGenerator::ClassHeader(0, 2), "Alte conturi (2)");
    EXPECT_EQ(PlanConturiGenerator::TotalLabel(0), "Total: 0 conturi");
}

TEST(PlanConturiGenerator, BuildRowsTrimsAndSkipsNonAccounts) {
    const std::vector<ChartAccount> chart{
        {.code = "%", .name = "placeholder"},
        {.code = "   ", .name = "blank"},
        {.code = "", .name = "empty"},
        {.code = " 401  ", .name = " Furnizori ", .type = "P ", .is_blocked = false},
        {.code = "401.0001", .name = std::nullopt, .type = std::nullopt, .is_blocked = true},
    };
    // Three of the five entries drop out. The blank code goes because it is trimmed before the
    // test for emptiness, while a missing name or a blocked state is no reason to leave an account
    // out.
    const auto rows = PlanConturiGenerator::BuildRows(chart);
    ASSERT_EQ(rows.size(), 2u);
    // The expected row stands in parentheses because the commas inside its braces would otherwise
    // split the macro's arguments.
    EXPECT_EQ(rows[0], (PlanConturiRow{"401", "Furnizori", "P", "Sintetic gr. I", false}));
    // A missing name or type stays nullopt; an empty string in its place would make the comparison
    // fail.
    EXPECT_EQ(rows[1], (PlanConturiRow{"401.0001", std::nullopt, std::nullopt, "Analitic", true}));
}

// Tests the layouts and the CSV output without a repository or a database. GoogleTest creates a
// new fixture object for each test, so each one writes to a scratch folder object of its own.
class PlanConturiLayoutTest : public ::testing::Test {
protected:
    ReportRequest Request() const {
        auto firm = std::make_shared<const models::FirmInfo>(
            models::FirmInfo{.code = "0001", .name = "Alfa Construct SRL", .cif = "RO123456"});
        return ReportRequest{
            .firm = firm, .from = year{2024} / 1 / 1, .to = year{2024} / 3 / 31, .report_key = "plancont"};
    }

    //! Writes the register for the rows as CSV, xlsx and PDF under `name`.
    ReportFiles Write(const std::vector<PlanConturiRow>& rows, const std::string& name) const {
        // Kept in a local because both layout lambdas capture it by reference; it has to live
        // until WriteAll returns.
        const ReportRequest request = Request();
        // The order of this list is the order the tests index by: 0 is the CSV file, 1 the
        // workbook, 2 the PDF.
        const ReportFileWriter writer(std::vector<std::string>{"Csv", "Xlsx", "Pdf"},
                                      std::make_shared<PdfReportWriter>());
        const ReportPdfContent pdf = ReportPdfContent::FromLayout([&](output::PdfDocument& document) {
            PlanConturiGenerator::BuildPdf(document, ReportHeading::Of(request), rows);
        });
        ReportProducers<PlanConturiRow> producers;
        // The workbook layout gets its rows as an argument, whereas the PDF layout above captures
        // them itself. Both have to show the same rows for the tests to compare like with like.
        producers.workbook = [&](output::XlsxWorkbook& book, std::span<const PlanConturiRow> written) {
            PlanConturiGenerator::BuildXlsx(book, ReportHeading::Of(request), written);
        };
        // Only the address is stored, so the content object must stay in scope until the files are
        // written.
        producers.pdf = &pdf;
        return writer.WriteAll((folder_ / name).string(), std::span<const PlanConturiRow>(rows), producers, {});
    }

    testing::ScratchFolder folder_;
};

// The accounts are ordered to bring out the heading rule: a heading appears where the class
// changes, and a chart that opens with class-less accounts gets none at its top. The number in a
// heading counts the accounts of that class in the whole chart, not just those in the run below
// it.
TEST_F(PlanConturiLayoutTest, HeadingsPerClassRunTotalAndLegend) {
    // Accounts without a class first (no heading), then classes 1 and 4, then letters again, then class 0.
    const auto rows = PlanConturiGenerator::BuildRows(std::vector<ChartAccount>{
        {.code = "ZZ1", .name = "Fără clasă la început"},
        {.code = "1", .name = "Clasa 1"},
        {.code = "10", .name = "Capital și rezerve"},
        {.code = "101", .name = "Capital"},
        {.code = "1012", .name = "Capital subscris vărsat"},
        {.code = "1012.01", .name = "Capital vărsat asociat A", .type = "P"},
        {.code = "401", .name = "Furnizori", .type = "P", .is_blocked = true},
        {.code = "ABC", .name = "Cont cu litere"},
        {.code = "0999", .name = "Cont cu zero"},
    });
    const ReportFiles files = Write(rows, "plan");
    ASSERT_EQ(files.paths.size(), 3u);

    testing::XlsxPackage book(files.paths[1]);
    ASSERT_EQ(book.SheetNames(), std::vector<std::string>{"Plan de conturi"});
    const std::string sheet = "Plan de conturi";
    EXPECT_EQ(book.Text(sheet, "A1"), "Plan de conturi");
    EXPECT_EQ(book.Text(sheet, "A4"), "Cont");
    EXPECT_EQ(book.Text(sheet, "E4"), "Stare");
    EXPECT_EQ(book.Text(sheet, "A5"), "ZZ1");  // no heading before the first class-less rows
    // Class 1 takes row 6 for its heading and rows 7 to 11 for its five accounts, so the class 4
    // heading lands on row 12 and its one account on row 13. The last two groups take two rows
    // each, 14 to 17, which puts the total on row 18 and the legend on row 19.
    EXPECT_EQ(book.Text(sheet, "A6"),
              "Clasa 1 — Conturi de capitaluri, provizioane, împrumuturi și datorii asimilate (5)");
    EXPECT_TRUE(book.CellStyle(sheet, "A6").bold);
    EXPECT_EQ(book.CellStyle(sheet, "A6").fill, "FFD9D9D9");
    // Row 8 holds code "10", the second account under the heading; two digits give the grade
    // "Grupă".
    EXPECT_EQ(book.Text(sheet, "D8"), "Grupă");
    EXPECT_EQ(book.Text(sheet, "A12"), "Clasa 4 — Conturi de terți (1)");
    EXPECT_EQ(book.Text(sheet, "E13"), "Blocat");
    EXPECT_EQ(book.CellStyle(sheet, "E13").horizontal, "center");
    EXPECT_EQ(book.Text(sheet, "A14"), "Alte conturi (2)");  // both class-less accounts count
    EXPECT_EQ(book.Text(sheet, "A16"), "Alte conturi (1)");  // class 0 has no statutory name
    EXPECT_EQ(book.Text(sheet, "A18"), "Total: 9 conturi");
    EXPECT_EQ(book.CellStyle(sheet, "A18").horizontal, "right");
    EXPECT_EQ(book.Text(sheet, "A19"), std::string(PlanConturiGenerator::kLegend));
    EXPECT_TRUE(book.CellStyle(sheet, "A19").italic);

    // The extracted text has no cell addresses, so these checks prove that a text is present but
    // not where it stands.
    const std::string text = testing::PdfText(files.paths[2]);
    EXPECT_NE(text.find("Plan de conturi"), std::string::npos);
    EXPECT_NE(text.find("Clasa 4 — Conturi de terți (1)"), std::string::npos);
    EXPECT_NE(text.find("Alte conturi (2)"), std::string::npos);
    EXPECT_NE(text.find("Total: 9 conturi"), std::string::npos);
    EXPECT_NE(text.find("Sintetic gr. II"), std::string::npos);
    EXPECT_NE(text.find("Blocat"), std::string::npos);
    EXPECT_NE(text.find("Tip: A = activ"), std::string::npos);
    EXPECT_EQ(text.find("Planul de conturi este gol"), std::string::npos);

    // The bytes are compared whole, which pins the UTF-8 byte order mark, the semicolons, the CRLF
    // line ends and the order of the columns. A missing type is an empty field, the flag is
    // written as True or False instead of the printed mark, and class headings, total and legend
    // do not appear.
    EXPECT_EQ(testing::ReadBytes(files.paths[0]),
              "\xEF\xBB\xBF"
              "AccountCode;AccountName;AccountType;Grad;IsBlocked\r\n"
              "ZZ1;Fără clasă la început;;Analitic;False\r\n"
              "1;Clasa 1;;Clasă;False\r\n"
              "10;Capital și rezerve;;Grupă;False\r\n"
              "101;Capital;;Sintetic gr. I;False\r\n"
              "1012;Capital subscris vărsat;;Sintetic gr. II;False\r\n"
              "1012.01;Capital vărsat asociat A;P;Analitic;False\r\n"
              "401;Furnizori;P;Sintetic gr. I;True\r\n"
              "ABC;Cont cu litere;;Analitic;False\r\n"
              "0999;Cont cu zero;;Sintetic gr. II;False\r\n");
}

// The layouts differ for an empty chart: the PDF shows only the message, while the sheet keeps its
// headings, total and legend.
TEST_F(PlanConturiLayoutTest, AnEmptyChart) {
    const ReportFiles files = Write({}, "gol");
    ASSERT_EQ(files.paths.size(), 3u);
    const std::string text = testing::PdfText(files.paths[2]);
    EXPECT_NE(text.find("Planul de conturi este gol pentru firma selectată."), std::string::npos);
    EXPECT_EQ(text.find("Total:"), std::string::npos);
    EXPECT_EQ(text.find("Tip: A"), std::string::npos);

    testing::XlsxPackage book(files.paths[1]);
    EXPECT_EQ(book.Text("Plan de conturi", "A4"), "Cont");
    // With no account rows the total moves up to row 5, directly below the headings.
    EXPECT_EQ(book.Text("Plan de conturi", "A5"), "Total: 0 conturi");
    EXPECT_EQ(book.Text("Plan de conturi", "A6"), std::string(PlanConturiGenerator::kLegend));
}

TEST(PlanConturiGeneratorRun, WritesTheFirmsChartInEveryFormat) {
    const auto& installation = testing::HandMadeInstallation();
    const auto provider = testing::ProviderFor(installation);
    // The provider tests false when there is no server, and the test must leave here because the
    // repository dereferences it next.
    if (!provider) GTEST_SKIP() << "no Firebird server in the environment";
    repositories::ChartOfAccountsRepository chart(*provider);
    const ReportFileWriter writer(std::vector<std::string>{"Csv", "Json", "Xlsx", "Pdf"},
                                  std::make_shared<PdfReportWriter>());
    std::ostringstream log;
    // The logger writes into the string stream declared before it, so the stream outlives the
    // logger and its text can be checked after the run.
    auto logger = std::make_shared<spdlog::logger>("plancont", std::make_shared<spdlog::sinks::ostream_sink_mt>(log));
    // The generator keeps references to the chart and the writer; both are declared earlier and so
    // are destroyed later.
    PlanConturiGenerator generator(chart, writer, logger);
    EXPECT_EQ(generator.Key(), "plancont");
    EXPECT_EQ(generator.Label(), "Plan de conturi");
    EXPECT_EQ(generator.Descriptor().applies_to, models::FirmKinds::ContabilitateFinanciara);
    EXPECT_TRUE(generator.Descriptor().covers_period);
    EXPECT_FALSE(generator.Descriptor().uses_account_filter);

    testing::ScratchFolder folder;
    const ReportRequest request{.firm = testing::FirmAt(installation, 0),
                                .from = year{2024} / 3 / 1,
                                .to = year{2024} / 3 / 31,
                                .report_key = "plancont"};
    const ReportResult result = generator.Generate(request, (folder / "0001" / "2024-03").string(), {});
    ASSERT_TRUE(result.Succeeded()) << result.error.value_or("");
    // 22 chart rows without the placeholder "%".
    EXPECT_EQ(result.row_count, 21);
    ASSERT_EQ(result.files.size(), 4u);
    // With a start position of 0, rfind can match only at the beginning, which makes this a prefix
    // check; the rest of the file name is left open.
    EXPECT_EQ(std::filesystem::path(result.files[3]).filename().string().rfind("Alfa Comerţ SRL_PlanConturi_", 0), 0u);
    EXPECT_EQ(std::filesystem::path(result.files[3]).extension(), ".pdf");
    const std::string text = testing::PdfText(result.files[3]);
    // The four class headings listed account for 3 + 10 + 4 + 1 = 18 of the 21 accounts; the other
    // three belong to groups not checked here.
    for (const char* expected : {"Clasa 1 — Conturi de capitaluri, provizioane, împrumuturi și datorii asimilate (3)",
                                 "Clasa 4 — Conturi de terți (10)", "Clasa 5 — Conturi de trezorerie (4)",
                                 "Clasa 8 — Conturi speciale (1)", "Total: 21 conturi", "Blocat"}) {
        EXPECT_NE(text.find(expected), std::string::npos) << expected;
    }
    // The expected text stops after "in ", so whatever follows it in the log line may vary between
    // runs.
    EXPECT_NE(log.str().find("plancont for Alfa Comerţ SRL: 21 accounts in "), std::string::npos) << log.str();
    EXPECT_TRUE(testing::ReportPageProblems(result.files[3]).empty());

    // The JSON file: the envelope, then "accounts" with the CSV's lines as objects, the blocked flag a boolean.
    EXPECT_EQ(std::filesystem::path(result.files[1]).extension(), ".json");
    // An ordered_json keeps members in file order, where plain json would sort them by name. The
    // checks of the member list and of the dumped objects depend on this.
    const auto json = nlohmann::ordered_json::parse(testing::ReadBytes(result.files[1]));
    std::vector<std::string> members;
    for (const auto& [name, value] : json.items()) members.push_back(name);
    EXPECT_EQ(members, (std::vector<std::string>{"firm", "period", "accounts"}));
    EXPECT_EQ(json["period"].dump(), R"({"from":"2024-03-01","to":"2024-03-31"})");
    ASSERT_EQ(json["accounts"].size(), 21u);
    EXPECT_EQ(
        json["accounts"][0].dump(),
        R"({"AccountCode":"101","AccountName":"Capital","AccountType":"P","Grad":"Sintetic gr. I","IsBlocked":false})");
    std::size_t blocked = 0;
    // Reading the flag with get<bool> throws if it was written as text, so the loop checks the
    // type as well as counting the blocked accounts.
    for (const auto& account : json["accounts"]) blocked += account["IsBlocked"].get<bool>() ? 1 : 0;
    EXPECT_EQ(blocked, 1u);
}

}  // namespace
}  // namespace tallyvane::reports
