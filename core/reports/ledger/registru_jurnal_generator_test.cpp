/*
 * Checks the journal register from the rules for its lines to the files it writes. Two plain tests
 * feed hand-made accounts and counts to the generator's static rules. The tests on the fixture run
 * the generator over the journal test books and read the files back, or check that a refused firm
 * leaves no folder. Run() sends the output to a named subfolder of the scratch folder, and the
 * order of formats given to the writer decides which index of the result's files holds which
 * format. The expected sums tie together: the lines left out in the second run account for the
 * whole difference between the two March totals.
 */
#include "core/reports/ledger/registru_jurnal_generator.h"
#include "core/reports/ledger/ledger_options.h"

#include <gtest/gtest.h>
#include <spdlog/sinks/ostream_sink.h>
#include <spdlog/spdlog.h>
#include <nlohmann/json.hpp>

#include <filesystem>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "core/models/firm_info.h"
#include "core/reports/framework/pdf_report_writer.h"
#include "core/reports/framework/report_file_writer.h"
#include "core/reports/ledger/registru_jurnal_lines.h"
#include "core/repositories/firms/signatures_repository.h"
#include "core/repositories/ledger/registru_jurnal_repository.h"
#include "testing/files/pdf_test_reader.h"
#include "testing/files/xlsx_test_reader.h"
#include "testing/ledger/books_test.h"
#include "testing/ledger/contabil_test_books.h"
#include "testing/ledger/journal_test_books.h"
#include "testing/ledger/ledger_test_files.h"

namespace tallyvane::reports {
namespace {

using namespace std::chrono;
using common::Decimal;
using repositories::RegistruJurnalRow;
using testing::PrintedAmounts;
using Text = std::optional<std::string>;
using Printed = std::vector<std::vector<Decimal>>;

// Amounts are parsed from text, so an expected 367.50 is compared as an exact decimal and not
// through a rounded double.
Decimal Lei(const char* text) { return Decimal::Parse(text); }

// Puts the same amount on both sides, since the rules tested with it look at the accounts; a null
// account and a blank one stay different inputs.
RegistruJurnalRow Line(year_month_day day, Text debit, Text credit, const char* amount = "1.00") {
    return RegistruJurnalRow{.date = data::Midnight(day),
                             .debit_account = std::move(debit),
                             .credit_account = std::move(credit),
                             .debit = Lei(amount),
                             .credit = Lei(amount)};
}

// One account in class 8 or 9 is enough to drop a line, on either side: 401 = 901 goes although
// 401 alone would stay. Blanks around a code do not hide its class, and a blank or null account
// does not count against the line, so 5121 with an empty credit is kept while 90 with a null
// credit is not.
TEST(RegistruJurnalRules, OffBalanceSheetLinesByEitherTrimmedAccount) {
    const year_month_day day = year{2024} / 3 / 4;
    const struct {
        Text debit;
        Text credit;
        bool kept;
    } cases[] = {
        {"8035", "401", false},   {"401", "901", false},       {"  8035  ", "401", false},
        {"5121", "", true},       {"5121", "   ", true},       {std::nullopt, "401", true},
        {"401.01", "5121", true}, {"90", std::nullopt, false}, {"7", "6", true},
    };
    std::vector<RegistruJurnalRow> lines;
    std::vector<RegistruJurnalRow> expected;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.debit.value_or("null") + " / " + c.credit.value_or("null"));
        const RegistruJurnalRow line = Line(day, c.debit, c.credit);
        EXPECT_EQ(RegistruJurnalGenerator::IsOnBalanceSheet(line), c.kept);
        lines.push_back(line);
        // The expected list is filled in the order of the cases, so the comparison after the loop
        // fails on a reordered result as well as on a wrong choice.
        if (c.kept) expected.push_back(line);
    }
    EXPECT_EQ(RegistruJurnalGenerator::WithoutOffBalanceSheet(lines), expected) << "in the order received";
}

// The cases follow the Romanian plural: "de" comes before the noun when the last two digits are 00
// or 20 to 99, and is left out for 01 to 19. So 19 and 101 go without it, 20 and 1200 take it, and
// 1200 is also written with a dot for the thousands. One line has a sentence of its own; zero and
// negative counts give no note at all.
TEST(RegistruJurnalRules, OmissionNoteSingularAndPlural) {
    const std::string tail(RegistruJurnalGenerator::kOmittedManyTail);
    const struct {
        std::int64_t count;
        std::optional<std::string> note;
    } cases[] = {
        {-1, std::nullopt},
        {0, std::nullopt},
        {1, std::string(RegistruJurnalGenerator::kOmittedOne)},
        {3, "3 rânduri" + tail},
        {19, "19 rânduri" + tail},
        {20, "20 de rânduri" + tail},
        {25, "25 de rânduri" + tail},
        {101, "101 rânduri" + tail},
        {1200, "1.200 de rânduri" + tail},
    };
    for (const auto& c : cases) EXPECT_EQ(RegistruJurnalGenerator::ComposeOmissionNote(c.count), c.note) << c.count;
    // The table compares with the generator's own constants and would follow any change to them;
    // the sentence spelled out here pins the wording itself.
    EXPECT_EQ(RegistruJurnalGenerator::ComposeOmissionNote(1),
              "Un rând cu un cont din afara bilanțului (clasele 8 și 9) pe debit sau pe credit nu a intrat în "
              "registru.");
}

class RegistruJurnalGeneratorTest : public testing::BooksTest<&testing::JournalBooks> {
protected:
    // Both ends of the period belong to it: with the default March span, the lines of the 31st are
    // expected in the register.
    ReportRequest Request(year_month_day from = year{2024} / 3 / 1, year_month_day to = year{2024} / 3 / 31) const {
        return ReportRequest{.firm = Firm(), .from = from, .to = to, .report_key = "rj"};
    }
    ReportResult Run(const ReportRequest& request, const std::string& folder) {
        return generator_.Generate(request, (folder_ / folder).string(), {});
    }

    // Members are built in the order of declaration, so the provider has to stand before the
    // repositories, and these and the writer before the generator that receives them.
    repositories::test::TestConnectionProvider provider_;
    repositories::RegistruJurnalRepository journal_{provider_};
    repositories::SignaturesRepository signatures_{provider_};
    // The tests rely on this order when they index the result's files: 0 is CSV, 1 JSON, 2 the
    // workbook and 3 the PDF.
    ReportFileWriter writer_{std::vector<std::string>{"Csv", "Json", "Xlsx", "Pdf"},
                             std::make_shared<PdfReportWriter>()};
    RegistruJurnalGenerator generator_{journal_, signatures_, writer_};
    testing::ScratchFolder folder_;
};

//! March of the journal books: four days, each closed by its subtotal
//! (the 4th: 250,00 + 47,50 + 70,00 on the debit, the 8035 line carrying
//! nothing on its blank credit; the 5th: the group account 40 carries
//! nothing on the debit), then the total.
TEST_F(RegistruJurnalGeneratorTest, AMonthInEveryFormatWithItsDaySubtotals) {
    const ReportResult result = Run(Request(), "martie");
    // An ASSERT, because the checks below open the files by index and mean nothing after a failed
    // run.
    ASSERT_TRUE(result.Succeeded()) << result.error.value_or("");
    EXPECT_EQ(result.row_count, 8) << "lines only, no subtotals";
    EXPECT_EQ(result.omission_note, std::nullopt);
    EXPECT_EQ(result.omission_setting, std::nullopt);
    ASSERT_EQ(result.files.size(), 4u);
    EXPECT_NE(result.files[3].find("RegistruJurnal_"), std::string::npos) << result.files[3];

    const auto csv = testing::CsvFields(testing::ReadBytes(result.files[0]));
    // One record of column names and eight lines: the day subtotals and the total belong to the
    // printed formats and stay out of the CSV.
    ASSERT_EQ(csv.size(), 9u);
    EXPECT_EQ(csv[0], (std::vector<std::string>{"DocumentNumber", "Date", "Description", "DebitAccount",
                                                "CreditAccount", "Debit", "Credit", "EntryType"}));

    const auto json = nlohmann::json::parse(testing::ReadBytes(result.files[1]));
    // The JSON holds the same eight lines, also without subtotals. Row 3 is the first line of the
    // 5th, after the three of the 4th.
    ASSERT_EQ(json["rows"].size(), 8u);
    EXPECT_EQ(json["period"]["from"], "2024-03-01");
    EXPECT_EQ(json["rows"][3]["DebitAccount"].get<std::string>().substr(0, 3), "40 ") << "as stored, padded";
    EXPECT_EQ(json["rows"][3]["Debit"].get<double>(), 0);
    // A missing description comes out as null and not as an empty string, and the document number
    // keeps the blanks it was stored with.
    EXPECT_EQ(json["rows"][6]["Description"], nullptr);
    EXPECT_EQ(json["rows"][6]["DocumentNumber"], "  D 7  ");

    const std::string text = testing::PdfText(result.files[3]);
    // The 70.00 of the 8035 line counts on the debit alone, hence 367.50 against 297.50.
    EXPECT_EQ(PrintedAmounts(text, "Subtotal 04.03.2024"), (Printed{{Lei("367.50"), Lei("297.50")}})) << text;
    EXPECT_EQ(PrintedAmounts(text, "Subtotal 05.03.2024"), (Printed{{Lei("130.00"), Lei("142.00")}}));
    // A day whose lines add up to zero still closes with its subtotal.
    EXPECT_EQ(PrintedAmounts(text, "Subtotal 29.03.2024"), (Printed{{Lei("0"), Lei("0")}}));
    EXPECT_EQ(PrintedAmounts(text, "Subtotal 31.03.2024"), (Printed{{Lei("1234567.89"), Lei("1234567.89")}}));
    // The sides need not balance: debit is 58.00 above credit, which is the 70.00 missing from the
    // credit on the 4th less the 12.00 missing from the debit on the 5th.
    EXPECT_EQ(PrintedAmounts(text, "TOTAL"), (Printed{{Lei("1235065.39"), Lei("1235007.39")}}));
    EXPECT_EQ(testing::CountOf(text, "Subtotal "), 4);
    EXPECT_LT(text.find("Subtotal 04.03.2024"), text.find("OP2")) << "each subtotal after its day's lines";
    EXPECT_NE(text.find("Întocmit"), std::string::npos);
    EXPECT_NE(text.find("Verificat"), std::string::npos);
    EXPECT_EQ(text.find("FACT-2024-0000012345 "), std::string::npos) << "the long number wraps in its column";

    const testing::XlsxPackage book(result.files[2]);
    ASSERT_EQ(book.SheetNames(), std::vector<std::string>{"RegistruJurnal"});
    int subtotals = 0;
    int total = 0;
    // The labels are searched for down column A, so the test does not depend on how many heading
    // rows stand above the lines.
    for (int row = 1; row < 40; ++row) {
        const std::string first = book.Text("RegistruJurnal", "A" + std::to_string(row));
        if (first.starts_with("Subtotal ")) {
            ++subtotals;
            const auto look = book.Style(book.Cell("RegistruJurnal", "A" + std::to_string(row))->style);
            EXPECT_TRUE(look.bold);
            EXPECT_TRUE(look.number_format.empty()) << "no date format on a subtotal's label";
        }
        if (first == "TOTAL") total = row;
    }
    EXPECT_EQ(subtotals, 4);
    ASSERT_GT(total, 0);
    // F is the sixth column, the debit; its total must agree with the one printed in the PDF.
    EXPECT_EQ(book.Text("RegistruJurnal", "F" + std::to_string(total)), "1235065.39");
}

TEST_F(RegistruJurnalGeneratorTest, OffBalanceSheetLinesLeftOutWhenTheSettingIsOff) {
    // The sink writes into this stream by reference, so the stream is declared before the logger
    // and outlives it.
    std::ostringstream log;
    auto logger = std::make_shared<spdlog::logger>("rj", std::make_shared<spdlog::sinks::ostream_sink_mt>(log));
    RegistruJurnalGenerator logged(journal_, signatures_, writer_, logger);
    ReportRequest request = Request();
    request.options = ReportOptions::Of(LedgerOptions{.include_off_balance_sheet = false});
    const ReportResult result = logged.Generate(request, (folder_ / "fara").string(), {});
    ASSERT_TRUE(result.Succeeded()) << result.error.value_or("");
    EXPECT_EQ(result.row_count, 6) << "8035 = (blank) and 401.01 = 901 left out; 40 = 5121 and 5311 stay";
    EXPECT_EQ(result.omission_note, "2 rânduri" + std::string(RegistruJurnalGenerator::kOmittedManyTail));
    EXPECT_EQ(result.omission_setting, std::string(RegistruJurnalGenerator::kOmissionSetting));
    // The expected text stops at "in ", which leaves whatever the message says after it unpinned.
    EXPECT_NE(log.str().find("rj for Jurnal Test SRL 2024-03: 6 rows; 2 rand(uri) cu conturi in afara bilantului "
                             "omis(e) in "),
              std::string::npos)
        << log.str();

    const std::string text = testing::PdfText(result.files[3]);
    // Without the 8035 line the 4th balances: 367.50 less 70.00 is 297.50.
    EXPECT_EQ(PrintedAmounts(text, "Subtotal 04.03.2024"), (Printed{{Lei("297.50"), Lei("297.50")}}));
    // Debit falls by 100.00, the 70.00 of 8035 and the 30.00 of 401.01 = 901. Credit falls by
    // 30.00, since the 8035 line had nothing there: 1235007.39 becomes 1234977.39.
    EXPECT_EQ(PrintedAmounts(text, "TOTAL"), (Printed{{Lei("1234965.39"), Lei("1234977.39")}}));
    EXPECT_EQ(nlohmann::json::parse(testing::ReadBytes(result.files[1]))["rows"].size(), 6u);

    // With the setting on the same lines all stay and nothing is said.
    std::ostringstream quiet;
    RegistruJurnalGenerator on(
        journal_, signatures_, writer_,
        std::make_shared<spdlog::logger>("rj", std::make_shared<spdlog::sinks::ostream_sink_mt>(quiet)));
    // The request is left with its default options, which keep the off-balance-sheet lines.
    const ReportResult all = on.Generate(Request(), (folder_ / "toate").string(), {});
    EXPECT_EQ(all.row_count, 8);
    EXPECT_NE(quiet.str().find("2024-03: 8 rows in "), std::string::npos) << quiet.str();
}

// A span without lines is a success and not a skip: the files are written, with a zero total and
// no subtotal.
TEST_F(RegistruJurnalGeneratorTest, AnEmptyPeriodPrintsOnlyTheTotal) {
    const ReportResult result = Run(Request(year{2024} / 6 / 1, year{2024} / 6 / 30), "iunie");
    ASSERT_TRUE(result.Succeeded()) << result.error.value_or("");
    EXPECT_EQ(result.row_count, 0);
    const std::string text = testing::PdfText(result.files[3]);
    EXPECT_EQ(PrintedAmounts(text, "TOTAL"), (Printed{{Lei("0"), Lei("0")}}));
    EXPECT_EQ(testing::CountOf(text, "Subtotal"), 0);
    // The rows must be present as an empty array, so a reader of the JSON need not handle a
    // missing or null list.
    EXPECT_EQ(nlohmann::json::parse(testing::ReadBytes(result.files[1]))["rows"], nlohmann::json::array());
    EXPECT_EQ(testing::CsvFields(testing::ReadBytes(result.files[0])).size(), 1u) << "the column names only";
}

TEST_F(RegistruJurnalGeneratorTest, ASingleEntryFirmIsRefusedWithoutAFolder) {
    // A copy is changed, so the firm shared through the fixture keeps its own product.
    models::FirmInfo firm = *Firm();
    firm.product = models::SagaProduct::PartidaSimpla;
    ReportRequest request = Request();
    request.firm = std::make_shared<const models::FirmInfo>(firm);
    const ReportResult result = Run(request, "ps");
    // The refusal is reported as a skip with its reason and note, and it comes before the output
    // folder is created.
    EXPECT_EQ(result.status, ReportStatus::Skipped);
    EXPECT_EQ(result.skip, SkipReason::PartidaSimpla);
    EXPECT_EQ(result.skip_note, std::string(RegistruJurnalGenerator::kDeclineNote));
    EXPECT_FALSE(std::filesystem::exists(folder_ / "ps"));
}

}  // namespace
}  // namespace tallyvane::reports
