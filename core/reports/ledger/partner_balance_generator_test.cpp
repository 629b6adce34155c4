/*
 * Runs the client and the supplier balance end to end against one set of test books and reads the
 * written files back. The fixture makes the books once for the suite and everything else anew for
 * each test, so a test's log counts and files are its own. A test builds a request, passes it
 * through Run and then checks the result by position in its file list, together with the captured
 * log. The tests outside the fixture need no books: they call the static drawing, sorting and
 * describing functions with rows made in memory.
 */
#include "core/reports/ledger/partner_balance_generator.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "core/output/pdf/pdf_document.h"
#include "core/output/pdf/pdf_renderer.h"
#include "core/reports/framework/pdf_report_writer.h"
#include "core/reports/framework/report_file_writer.h"
#include "core/reports/framework/report_heading.h"
#include "core/reports/ledger/balanta_clienti_generator.h"
#include "core/reports/ledger/balanta_furnizori_generator.h"
#include "core/repositories/ledger/partner_balance_repository.h"
#include "testing/connection/captured_log.h"
#include "testing/files/pdf_test_reader.h"
#include "testing/files/report_page_check.h"
#include "testing/files/xlsx_test_reader.h"
#include "testing/ledger/ledger_test_files.h"
#include "testing/ledger/partner_test_books.h"

namespace tallyvane::reports {
namespace {

using namespace std::chrono;
using common::Decimal;
using repositories::PartnerBalanceRow;
using testing::PrintedAmounts;

// Binary mode keeps the bytes as written, with no line-end translation. A file that cannot be
// opened gives an empty string, which then fails the CSV size check or the JSON parse.
std::string ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

// The amounts go in as text, so 0.50 or 3407.50 never passes through a binary floating-point
// literal before it is compared.
std::vector<Decimal> Lei(std::initializer_list<const char*> values) {
    std::vector<Decimal> amounts;
    for (const char* value : values) amounts.push_back(Decimal::Parse(value));
    return amounts;
}

// Members are constructed in the order they are declared. The repository takes the provider, and
// both generators take the repository, the writer and the log's logger by the time they are built,
// so those members must stay above the generators.
class PartnerBalanceGeneratorTest : public ::testing::Test {
protected:
    // The books are made once, before the first test of the suite, and freed after the last; tests
    // therefore share them and must not depend on the order they run in.
    static void SetUpTestSuite() { saga_ = new ::tallyvane::testing::SagaFixture(repositories::test::PartnerBooks()); }
    static void TearDownTestSuite() {
        delete saga_;
        saga_ = nullptr;
    }

    //! 0001 double entry; 0002 and 0003 single entry, as the catalogue would say.
    static models::FirmInfoPtr Firm(std::size_t index) {
        // The index counts from 0 and must name an existing firm: Firm(1) is 0002. The product
        // depends on the index alone, so firms placed in another order in the books would change
        // which of them is read as double entry.
        const auto& firm = saga_->Installation().data.firms[index];
        return std::make_shared<const models::FirmInfo>(models::FirmInfo{
            .code = firm.code,
            .install_root = saga_->Installation().root.string(),
            .name = firm.name,
            .cif = firm.cif,
            .product = index == 0 ? models::SagaProduct::ContabilitateFinanciara : models::SagaProduct::PartidaSimpla});
    }

    // The default period is March 2024, which the log lines print as "2024-03". The key is "bcl"
    // for supplier requests too, yet those tests expect log lines starting with "bf": the prefix
    // does not come from this field.
    static ReportRequest Request(std::size_t firm, year_month_day from = year{2024} / 3 / 1,
                                 year_month_day to = year{2024} / 3 / 31) {
        return ReportRequest{.firm = Firm(firm), .from = from, .to = to, .report_key = "bcl"};
    }

    // Each call names its own subfolder, so two runs within one test, such as "ps-bf" and
    // "ps-bf-2", keep their files apart. The empty braces make a stop token that never asks for a
    // stop.
    ReportResult Run(PartnerBalanceGenerator& generator, const ReportRequest& request, const std::string& folder) {
        return generator.Generate(request, (folder_ / folder).string(), {});
    }

    static inline ::tallyvane::testing::SagaFixture* saga_ = nullptr;
    repositories::test::TestConnectionProvider provider_;
    repositories::PartnerBalanceRepository repository_{provider_};
    // The order of these names is the order of result.files, which the tests index directly: 0 is
    // the CSV, 1 the JSON, 2 the workbook and 3 the PDF.
    ReportFileWriter writer_{std::vector<std::string>{"Csv", "Json", "Xlsx", "Pdf"},
                             std::make_shared<PdfReportWriter>()};
    // Both generators write to this one log, and its lines add up over all runs within a test. The
    // counts tell runs apart by the key and the firm name at the start of the line.
    connection::CapturedLog log_;
    BalantaClientiGenerator clients_{repository_, writer_, log_.Logger()};
    BalantaFurnizoriGenerator suppliers_{repository_, writer_, log_.Logger()};
    ::tallyvane::testing::ScratchFolder folder_;
};

TEST_F(PartnerBalanceGeneratorTest, Identity) {
    EXPECT_EQ(clients_.Key(), "bcl");
    EXPECT_EQ(clients_.Label(), "Balanța clienți");
    EXPECT_EQ(suppliers_.Key(), "bf");
    EXPECT_EQ(suppliers_.Label(), "Balanța furnizori");
    // The casts give both list elements one type; from two different pointer types the loop could
    // not deduce the list's type.
    for (const IReportGenerator* generator :
         {static_cast<const IReportGenerator*>(&clients_), static_cast<const IReportGenerator*>(&suppliers_)}) {
        EXPECT_EQ(generator->Descriptor().applies_to, models::FirmKinds::Both);
        EXPECT_TRUE(generator->Descriptor().covers_period);
        EXPECT_FALSE(generator->Descriptor().uses_account_filter);
        EXPECT_FALSE(generator->Descriptor().is_document);
        EXPECT_EQ(generator->Descriptor().description, std::nullopt);
    }
}

TEST_F(PartnerBalanceGeneratorTest, DoubleEntryClientsInEveryFormat) {
    const ReportResult result = Run(clients_, Request(0), "bcl");
    ASSERT_TRUE(result.Succeeded()) << result.error.value_or("");
    EXPECT_EQ(result.row_count, 7);
    ASSERT_EQ(result.files.size(), 4u);
    EXPECT_NE(result.files[0].find("_BalantaClienti_"), std::string::npos) << result.files[0];

    // By name in the Romanian order; no account without a partner record.
    const auto csv = testing::CsvFields(ReadFile(result.files[0]));
    // One record of column names and seven partners. The CSV has no closing balance, while the
    // workbook and the PDF print one under "Neachitat".
    ASSERT_EQ(csv.size(), 8u);
    EXPECT_EQ(csv[0], (std::vector<std::string>{"PartnerCode", "PartnerName", "Cif", "County", "OpeningBalance",
                                                "ChargesInPeriod", "SettlementsInPeriod"}));
    std::vector<std::string> codes;
    for (std::size_t i = 1; i < csv.size(); ++i) codes.push_back(csv[i][0]);
    // The codes look unordered because names decide the order. A partner with a blank code keeps
    // its row, and "AB" and "ab" remain two partners.
    EXPECT_EQ(codes, (std::vector<std::string>{"00001", "", "00005", "00023", "AB", "ab", "00041"}));
    EXPECT_EQ(csv[1],
              (std::vector<std::string>{"00001", "Beta Construct SRL", "RO123", "CJ", "1000.00", "0.00", "0.00"}));

    // The raw text is kept beside the parsed tree because parsing turns -250.00 into a plain
    // number and loses its two decimals.
    const std::string raw = ReadFile(result.files[1]);
    const auto json = nlohmann::json::parse(raw);
    EXPECT_EQ(json["period"]["from"], "2024-03-01");
    ASSERT_EQ(json["rows"].size(), 7u);
    EXPECT_EQ(json["rows"][1]["PartnerCode"], "");
    // A blank code is written as an empty string, but an absent Cif as null.
    EXPECT_TRUE(json["rows"][1]["Cif"].is_null());
    EXPECT_EQ(json["rows"][2]["PartnerName"], "Delta Avans SRL");
    EXPECT_NE(raw.find("\"OpeningBalance\": -250.00,"), std::string::npos) << "an amount keeps its scale";

    ::tallyvane::testing::XlsxPackage book(result.files[2]);
    // The column names stand in row 4 and the partners from row 5, so Delta, the third, is in row
    // 7 and the total after seven partners in row 12.
    ASSERT_EQ(book.SheetNames(), std::vector<std::string>{"Parteneri"});
    EXPECT_EQ(book.Text("Parteneri", "A1"), "Balanța clienți");
    EXPECT_EQ(book.Text("Parteneri", "G4"), "Încasări");
    EXPECT_EQ(book.Text("Parteneri", "H4"), "Neachitat");
    EXPECT_EQ(book.Text("Parteneri", "H7"), "-250") << "Delta's closing balance, a number";
    EXPECT_EQ(book.Text("Parteneri", "A12"), "TOTAL");
    EXPECT_EQ(book.Text("Parteneri", "H12"), "1450");

    // Opening 1000 − 250, charges 900, settlements 200, closing 1450.
    EXPECT_TRUE(::tallyvane::testing::ReportPageProblems(result.files[3]).empty());
    const std::string text = ::tallyvane::testing::PdfText(result.files[3]);
    // A single inner list means the label was printed with amounts once. Its order is opening,
    // charges, settlements, closing.
    EXPECT_EQ(PrintedAmounts(text, "TOTAL"), std::vector<std::vector<Decimal>>{Lei({"750", "900", "200", "1450"})});
    EXPECT_EQ(PrintedAmounts(text, "00005"), std::vector<std::vector<Decimal>>{Lei({"-250", "0", "0", "-250"})});
    // The expected text stops after "in ", so the check does not depend on what the line says
    // next.
    EXPECT_EQ(log_.Count(spdlog::level::info, "bcl for Parteneri Dubla SRL 2024-03: 7 rows in "), 1) << log_.All();
}

// A period without rows is a success: every format is still written, with its headings and, in the
// workbook and the PDF, a total of zero.
TEST_F(PartnerBalanceGeneratorTest, DoubleEntrySuppliersWithAPeriodWithoutMovement) {
    const ReportResult result = Run(suppliers_, Request(0, year{2022} / 1 / 1, year{2022} / 1 / 31), "bf");
    ASSERT_TRUE(result.Succeeded()) << result.error.value_or("");
    EXPECT_EQ(result.row_count, 0);
    EXPECT_EQ(testing::CsvFields(ReadFile(result.files[0])).size(), 1u) << "the column names only";
    // Compared as text because a null or absent list would also report a size of 0; only "[]"
    // proves that an empty array was written.
    EXPECT_EQ(nlohmann::json::parse(ReadFile(result.files[1]))["rows"].dump(), "[]");
    ::tallyvane::testing::XlsxPackage book(result.files[2]);
    EXPECT_EQ(book.Text("Parteneri", "G4"), "Plăți");
    // With no partners the total directly follows the column names of row 4.
    EXPECT_EQ(book.Text("Parteneri", "A5"), "TOTAL");
    const std::string text = ::tallyvane::testing::PdfText(result.files[3]);
    EXPECT_EQ(PrintedAmounts(text, "TOTAL"), std::vector<std::vector<Decimal>>{Lei({"0", "0", "0", "0"})});
    EXPECT_EQ(log_.Count(spdlog::level::info, "bf for Parteneri Dubla SRL 2022-01: 0 rows in "), 1) << log_.All();
}

TEST_F(PartnerBalanceGeneratorTest, SingleEntryClientsLogWhatStaysUnplaced) {
    const ReportResult result = Run(clients_, Request(1), "ps-bcl");
    ASSERT_TRUE(result.Succeeded()) << result.error.value_or("");
    EXPECT_EQ(result.row_count, 4);
    const auto csv = testing::CsvFields(ReadFile(result.files[0]));
    ASSERT_EQ(csv.size(), 5u);
    // "00099" has no name and sorts by its code, before the letters.
    EXPECT_EQ(csv[1][0], "00099");
    EXPECT_EQ(csv[2][1], "Alfa Client SRL");
    // Field 5 is ChargesInPeriod.
    EXPECT_EQ(csv[2][5], "554.01");
    // The count is per level as well as per text, so a line that moves from warning to information
    // fails here even if its wording stays the same.
    EXPECT_EQ(log_.Count(spdlog::level::warn,
                         "bcl for Simplă Servicii PFA 2024-03: partner records share one analytic "
                         "and print as one row: 4111.00023: 00017, 00023"),
              1)
        << log_.All();
    EXPECT_EQ(log_.Count(spdlog::level::info,
                         "bcl for Simplă Servicii PFA 2024-03: note 6 of 22.03.2024, 300.00, REGISTRU.cod 00001: "
                         "posted to 4111 with no partner analytic; not counted, as on Saga PS's own print"),
              1)
        << log_.All();
    // Guards against a false report of a blank main account; it looks at information level because
    // that is where the supplier test finds the line.
    EXPECT_EQ(log_.Count(spdlog::level::info, "is blank"), 0);
}

TEST_F(PartnerBalanceGeneratorTest, SingleEntrySuppliersWithABlankSupplierAccount) {
    // A blank supplier account costs a log line, not the report: the run succeeds and still yields
    // a row.
    const ReportResult result = Run(suppliers_, Request(2), "ps-bf");
    ASSERT_TRUE(result.Succeeded()) << result.error.value_or("");
    EXPECT_EQ(result.row_count, 1);
    EXPECT_EQ(log_.Count(spdlog::level::info,
                         "bf for Veche Atelier II 2024-03: C_CONF.FUR is blank; as in Saga, which substitutes 'X', "
                         "only the fixed accounts 4511/4531 are read for documents and settlements"),
              1)
        << log_.All();

    // The same generator now runs for another firm, so nothing of the first firm's blank account
    // may carry over: this one's note is reported against 401. That note has no REGISTRU.cod,
    // hence the gap before the colon in the expected line.
    const ReportResult other = Run(suppliers_, Request(1), "ps-bf-2");
    ASSERT_TRUE(other.Succeeded()) << other.error.value_or("");
    EXPECT_EQ(log_.Count(spdlog::level::info,
                         "bf for Simplă Servicii PFA 2024-03: note 13 of 25.03.2024, 60.00, REGISTRU.cod : posted to "
                         "401 with no partner analytic"),
              1)
        << log_.All();
    EXPECT_TRUE(::tallyvane::testing::ReportPageProblems(other.files[3]).empty());
    // The closing total follows from the other three: 1190 + 3407.50 - 1025 = 3572.50.
    const std::string text = ::tallyvane::testing::PdfText(other.files[3]);
    // 1190 brought forward; 468 + 947 + 500 + 1492.50 invoiced; 1025 paid.
    EXPECT_EQ(PrintedAmounts(text, "TOTAL"),
              std::vector<std::vector<Decimal>>{Lei({"1190", "3407.50", "1025", "3572.50"})});
}

TEST_F(PartnerBalanceGeneratorTest, AFailureIsAFailedResult) {
    // A copy, since Firm returns a pointer to a const firm. Only the code changes, so the log line
    // still carries the name "Parteneri Dubla SRL".
    models::FirmInfo missing = *Firm(0);
    missing.code = "0009";
    const ReportResult result = Run(clients_,
                                    ReportRequest{.firm = std::make_shared<const models::FirmInfo>(missing),
                                                  .from = year{2024} / 3 / 1,
                                                  .to = year{2024} / 3 / 31},
                                    "missing");
    // The failure comes back as a status with an empty file list and one error line, not as an
    // exception out of Generate.
    EXPECT_EQ(result.status, ReportStatus::Failed);
    EXPECT_TRUE(result.files.empty());
    EXPECT_EQ(log_.Count(spdlog::level::err, "bcl for Parteneri Dubla SRL 2024-03 failed: "), 1) << log_.All();
}

TEST(PartnerBalancePdf, ManyPartnersRunOverPagesWithTheHeadingOnEachAndTheTotalAtTheEnd) {
    // 150 partners: 00001 was charged 1,00, 00002 2,00 ...; every third one paid 0,50.
    std::vector<PartnerBalanceRow> rows;
    // Summed along with the rows, so the expected total follows the data: charges 1 + 2 + ... +
    // 150 = 11325, settlements 50 times 0.50 = 25, closing 11300.
    Decimal charges = 0, settlements = 0;
    for (int i = 1; i <= 150; ++i) {
        PartnerBalanceRow row;
        // Room for five digits and the terminating zero.
        char code[8];
        std::snprintf(code, sizeof code, "%05d", i);
        row.partner_code = code;
        row.partner_name = "Partener " + std::string(code) + " SRL";
        row.charges_in_period = i;
        row.settlements_in_period = i % 3 == 0 ? Decimal::Parse("0.50") : Decimal(0);
        charges += row.charges_in_period;
        settlements += row.settlements_in_period;
        rows.push_back(row);
    }
    const auto firm = std::make_shared<const models::FirmInfo>(models::FirmInfo{.code = "0001", .name = "Multe SRL"});
    const ReportRequest request{.firm = firm, .from = year{2024} / 3 / 1, .to = year{2024} / 3 / 31};
    ::tallyvane::testing::ScratchFolder folder;
    const auto path = folder / "parteneri.pdf";
    output::PdfDocument document;
    // The body rows are only made when Save draws the document, so `rows` must stay alive and
    // unchanged until Save has returned.
    PartnerBalanceGenerator::BuildPdf(document, "Balanța clienți", repositories::PartnerSide::Client,
                                      ReportHeading::Of(request), rows);
    output::PdfRenderer::Save(document, path);

    const int pages = std::stoi(::tallyvane::testing::PdfInfo(path, "Pages"));
    // Three pages give a first, a middle and a last one, so the heading is also checked on a page
    // that neither starts nor ends the table.
    ASSERT_GE(pages, 3);
    EXPECT_TRUE(::tallyvane::testing::ReportPageProblems(path).empty());
    for (int page = 1; page <= pages; ++page) {
        SCOPED_TRACE(page);
        EXPECT_NE(::tallyvane::testing::PdfPageText(path, page).find("Neachitat"), std::string::npos);
    }
    const std::string text = ::tallyvane::testing::PdfText(path);
    for (int i = 1; i <= 150; ++i) {
        char code[8];
        std::snprintf(code, sizeof code, "%05d", i);
        // Exactly one line with amounts per code: a row lost or repeated at a page break would
        // fail. ASSERT stops at the first such code instead of reporting up to 150.
        ASSERT_EQ(PrintedAmounts(text, code).size(), 1u) << code << " printed once";
    }
    // 150 is divisible by 3, so this partner paid 0.50: 0 + 150 - 0.50 = 149.50.
    EXPECT_EQ(PrintedAmounts(text, "00150"), std::vector<std::vector<Decimal>>{Lei({"0", "150", "0.50", "149.50"})});
    EXPECT_NE(::tallyvane::testing::PdfPageText(path, pages).find("TOTAL"), std::string::npos) << "on the last page";
    const std::vector<Decimal> total = {0, charges, settlements, charges - settlements};
    EXPECT_EQ(PrintedAmounts(text, "TOTAL"), std::vector<std::vector<Decimal>>{total});
}

TEST(PartnerBalanceOrder, ByRomanianNameOrCodeKeepingEqualKeysInOrder) {
    // The name is optional so that a row without one can be made, which has to sort by its code.
    const auto row = [](std::string code, std::optional<std::string> name) {
        PartnerBalanceRow line;
        line.partner_code = std::move(code);
        line.partner_name = std::move(name);
        return line;
    };
    std::vector<PartnerBalanceRow> rows = {
        row("1", "Ștefan SRL"), row("2", "Tudor SRL"),  row("3", "Sorin SRL"), row("Mihai", std::nullopt),
        row("5", "Ana SRL"),    row("6", "ana SRL"),    row("7", "Ăla SRL"),   row("8", "Ana SRL"),
        row("9", "Zeta SRL"),   row("10", "Îndrăzneț"), row("11", "Iris"),
    };
    PartnerBalanceGenerator::Sort(rows);
    std::vector<std::string> codes;
    for (const PartnerBalanceRow& line : rows) codes.push_back(line.partner_code);
    // "ana" (6) precedes "Ana", and the two equal "Ana SRL" stay 5 before 8. Ă is a letter after
    // A, so "Ăla" follows "Ana" although l comes before n; likewise "Iris" precedes "Îndrăzneț".
    // "Mihai" is a code standing in for a missing name, and Ș comes between S and T.
    EXPECT_EQ(codes, (std::vector<std::string>{"6", "5", "8", "7", "11", "10", "Mihai", "3", "1", "2", "9"}));
}

TEST(PartnerBalanceShared, DescribedByAccountThenCodes) {
    // No shared accounts give an empty text, with no stray separator.
    EXPECT_EQ(PartnerBalanceGenerator::DescribeShared({}), "");
    // The temporary vector lives until the whole expression has been evaluated, so the span over
    // it stays valid during the call.
    EXPECT_EQ(PartnerBalanceGenerator::DescribeShared(std::vector<repositories::SharedAnalytic>{
                  {"4111.00023", {"00017", "00023"}}, {"4111.00040", {"00041", "00042", "00043"}}}),
              "4111.00023: 00017, 00023; 4111.00040: 00041, 00042, 00043");
}

}  // namespace
}  // namespace tallyvane::reports
