/*
 * Runs the account sheet generator against small hand-made books and reads the written files back
 * to check their contents. Most tests build a request with the fixture, call Generate and inspect
 * the returned result together with the CSV, workbook, PDF or JSON file. The totals test needs no
 * books and calls Totals on rows made in memory. The expected figures are tied together, since a
 * closing balance is the opening one plus debit minus credit, so a change to the books can move
 * several of them at once.
 */
#include "core/reports/ledger/fise_de_cont_generator.h"

#include <gtest/gtest.h>
#include <spdlog/sinks/ostream_sink.h>
#include <spdlog/spdlog.h>
#include <nlohmann/json.hpp>

#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "core/common/operation_canceled.h"
#include "core/reports/framework/pdf_report_writer.h"
#include "core/reports/framework/report_file_writer.h"
#include "core/repositories/ledger/deferred_account_row.h"
#include "core/repositories/ledger/fise_de_cont_repository.h"
#include "testing/files/pdf_test_reader.h"
#include "testing/files/xlsx_test_reader.h"
#include "testing/ledger/contabil_test_books.h"
#include "testing/ledger/ledger_test_files.h"

namespace tallyvane::reports {
namespace {

using namespace std::chrono;
using common::Decimal;
using repositories::DeferredAccountRow;
using testing::PrintedAmounts;
using Codes = std::vector<std::string>;

// Parses the amounts from text, so the expected values are exact decimals with no binary rounding.
std::vector<Decimal> Lei(std::initializer_list<const char*> values) {
    std::vector<Decimal> amounts;
    for (const char* value : values) amounts.push_back(Decimal::Parse(value));
    return amounts;
}

// The generator keeps references to the repository and the writer, so both are declared before it
// and destroyed after it.
class FiseDeContGeneratorTest : public repositories::test::HandMadeBooksTest {
protected:
    //! March 2024 of firm 0003 (contabil_test_books.h) unless told otherwise.
    ReportRequest Request(Codes accounts = {}, std::size_t firm = 2) const {
        // The firm index counts from zero: 2 is firm 0003, and 1 is a firm whose schedule comes
        // out empty. No codes means every account.
        return ReportRequest{.firm = Firm(firm),
                             .from = year{2024} / 3 / 1,
                             .to = year{2024} / 3 / 31,
                             .report_key = "fisa",
                             .accounts = std::move(accounts)};
    }
    ReportResult Run(const ReportRequest& request, const std::string& folder) {
        // Each test passes its own folder name, which keeps the files of several runs in one
        // scratch folder apart. The empty stop token can never ask for cancellation.
        return generator_.Generate(request, (folder_ / folder).string(), {});
    }

    repositories::FiseDeContRepository sheets_{provider_};
    // The order of the formats matters to the tests, which expect the CSV at files[0], the
    // workbook at files[1] and the PDF at files[2].
    ReportFileWriter writer_{Codes{"Csv", "Xlsx", "Pdf"}, std::make_shared<PdfReportWriter>()};
    FiseDeContGenerator generator_{sheets_, writer_};
    testing::ScratchFolder folder_;
};

TEST_F(FiseDeContGeneratorTest, IdentityAndLogLines) {
    EXPECT_EQ(generator_.Key(), "fisa");
    EXPECT_EQ(generator_.Label(), "Fișă de cont");
    EXPECT_EQ(generator_.Descriptor().applies_to, models::FirmKinds::Both);
    EXPECT_TRUE(generator_.Descriptor().uses_account_filter);
    EXPECT_TRUE(generator_.Descriptor().covers_period);
    EXPECT_FALSE(generator_.Descriptor().is_document);
    EXPECT_EQ(generator_.Descriptor().description, std::nullopt);

    std::ostringstream log;
    // Sends the log to a string, so that the lines of all three runs below can be searched
    // together.
    auto logger = std::make_shared<spdlog::logger>("fisa", std::make_shared<spdlog::sinks::ostream_sink_mt>(log));
    FiseDeContGenerator logged(sheets_, writer_, logger);
    ASSERT_TRUE(logged.Generate(Request(), (folder_ / "log").string(), {}).Succeeded());
    ASSERT_TRUE(logged.Generate(Request({"401", "5121"}), (folder_ / "log").string(), {}).Succeeded());
    // A bad code comes back as a failed result, not as an exception, and the failure is logged as
    // well.
    EXPECT_FALSE(logged.Generate(Request({"401;"}), (folder_ / "log").string(), {}).Succeeded());
    const std::string text = log.str();
    EXPECT_NE(text.find("fisa for Fi\u015fe Test SRL 2024-03: 15 accounts, 21 movements (Toate conturile) in "),
              std::string::npos)
        << text;
    // Two codes give four accounts because a code also selects its sub-accounts, such as 401.01
    // under 401.
    EXPECT_NE(text.find("fisa for Fi\u015fe Test SRL 2024-03: 4 accounts, 10 movements (Conturi: 401, 5121) in "),
              std::string::npos)
        << text;
    EXPECT_NE(text.find("fisa for Fi\u015fe Test SRL 2024-03 failed: Cod de cont invalid în selecție: '401;'."),
              std::string::npos)
        << text;
}

//! The TOTAL row follows each account's function: 461 is active with a
//! credit of 100, which its own line shows on the credit side while the
//! total's debit side is 100 lower; 401 is passive with a debit of 60,
//! which lowers the total's closing credit.
TEST(FiseDeContGeneratorTotals, FollowTheAccountsFunction) {
    // Takes the opening as one signed net, debit positive, and derives the closing from it: 5121
    // gives 500 + 10 - 20 = 490. Each net is then put on the side its sign says, as a positive
    // amount, which leaves it to Totals to move it to the side of the account type.
    const auto row = [](const char* code, const char* type, const char* opening, const char* debit,
                        const char* credit) {
        const Decimal open = Decimal::Parse(opening);
        const Decimal close = open + Decimal::Parse(debit) - Decimal::Parse(credit);
        return DeferredAccountRow{.account_code = code,
                                  .account_type = std::string(type),
                                  .opening_debit = open.Sign() > 0 ? open : Decimal(),
                                  .opening_credit = open.Sign() < 0 ? -open : Decimal(),
                                  .period_debit = Decimal::Parse(debit),
                                  .period_credit = Decimal::Parse(credit),
                                  .closing_debit = close.Sign() > 0 ? close : Decimal(),
                                  .closing_credit = close.Sign() < 0 ? -close : Decimal()};
    };
    // One row for each case: active with a credit balance, passive with a debit balance, active on
    // its usual side, and bifunctional.
    const std::vector<DeferredAccountRow> rows = {row("461", "A", "-100", "0", "0"), row("401", "P", "0", "60", "0"),
                                                  row("5121", "A", "500", "10", "20"),
                                                  row("462", "B", "-30", "0", "0")};
    const AccountSheetLayout::Totals totals = FiseDeContGenerator::Totals(rows);
    EXPECT_EQ(totals.opening_debit, 400);  // 500 − 100
    EXPECT_EQ(totals.opening_credit, 30);  // bifunctional: by its sign
    // Turnover is added up as it stands, whatever the account type: 60 + 10.
    EXPECT_EQ(totals.period_debit, 70);
    EXPECT_EQ(totals.period_credit, 20);
    EXPECT_EQ(totals.closing_debit, 390);   // 490 − 100
    EXPECT_EQ(totals.closing_credit, -30);  // 30 − 60
}

//! March of firm 0003 in every format: the schedule with its TOTAL row,
//! then each account's sheet from its opening balance to its closing one.
TEST_F(FiseDeContGeneratorTest, AllAccountsInEveryFormat) {
    const ReportResult result = Run(Request(), "toate");
    ASSERT_TRUE(result.Succeeded()) << result.error.value_or("");
    // The row count is the number of accounts in the schedule, not the number of movements.
    EXPECT_EQ(result.row_count, 15);
    ASSERT_EQ(result.files.size(), 3u);

    const auto csv = testing::CsvFields(testing::ReadBytes(result.files[0]));
    ASSERT_EQ(csv.size(), 16u);  // the names, then 15 accounts
    EXPECT_EQ(csv[0], (Codes{"AccountCode", "AccountName", "AccountType", "OpeningDebit", "OpeningCredit",
                             "PeriodDebit", "PeriodCredit", "ClosingDebit", "ClosingCredit"}));
    // The fields are compared as text, so the number of decimals counts: the side without a
    // balance is written as 0, the zero turnover as 0.00.
    EXPECT_EQ(csv[7], (Codes{"461", "Debitori diver\u015fi", "A", "0", "100.00", "0.00", "0.00", "0", "100.00"}));

    const std::string text = testing::PdfText(result.files[2]);
    EXPECT_NE(text.find("Toate conturile"), std::string::npos);
    // The six amounts are the opening, turnover and closing pairs, and they agree: 7300 - 6700 =
    // 600 net at the start, 1429 - 1179 = 250 of movement, and 7879 - 7029 = 850 net at the end.
    EXPECT_EQ(PrintedAmounts(text, "TOTAL"),
              (std::vector<std::vector<Decimal>>{Lei({"7300", "6700", "1429", "1179", "7879", "7029"})}));
    // A line prints its balances by their sign and leaves zero cells empty.
    EXPECT_EQ(PrintedAmounts(text, "461 "), (std::vector<std::vector<Decimal>>{Lei({"100", "100"})}));
    // Here the two amounts are the debit and credit turnover, because the account opens and closes
    // at zero. For 461 above they are the opening and closing credit.
    EXPECT_EQ(PrintedAmounts(text, "5311 "), (std::vector<std::vector<Decimal>>{Lei({"40", "40"})}));
    // Every account's sheet closes on its closing net; one without
    // movements shows its opening balance and closes on it.
    EXPECT_EQ(PrintedAmounts(text, "Total rulaj cont 461"), (std::vector<std::vector<Decimal>>{Lei({"-100"})}));
    // Debit turnover, credit turnover and closing net: from an opening of 5800, 5800 + 300 - 360 =
    // 5740.
    EXPECT_EQ(PrintedAmounts(text, "Total rulaj cont 5121"),
              (std::vector<std::vector<Decimal>>{Lei({"300", "360", "5740"})}));
    // In an account's sheet a closing balance of zero is printed, while the schedule line leaves
    // that cell empty.
    EXPECT_EQ(PrintedAmounts(text, "Total rulaj cont 5311"),
              (std::vector<std::vector<Decimal>>{Lei({"40", "40", "0"})}));
    EXPECT_EQ(testing::CountOf(text, "Sold inițial "), 15) << "one per account";
    EXPECT_NE(text.find("Cont 461 Debitori diver\u015fi"), std::string::npos);
    EXPECT_NE(text.find("Detaliu mișcări (fișă de cont)"), std::string::npos);

    testing::XlsxPackage book(result.files[1]);
    ASSERT_EQ(book.SheetNames(), (Codes{"Fisa", "Miscari"}));
    EXPECT_EQ(book.Text("Fisa", "A1"), "Fișă de cont — Toate conturile");
    // The title is in row 1 and the headings are in row 4, so account n of the schedule is in row
    // n + 4. 461 is the seventh and sits in row 11; the fifteen accounts end at row 19, with TOTAL
    // in row 20.
    EXPECT_EQ(book.Text("Fisa", "A4"), "Cont");
    EXPECT_EQ(book.Text("Fisa", "I4"), "Sold final C");
    EXPECT_EQ(book.Text("Fisa", "A11"), "461");
    EXPECT_EQ(book.Text("Fisa", "C11"), "A");
    EXPECT_EQ(book.Text("Fisa", "E11"), "100");
    EXPECT_EQ(book.Text("Fisa", "D14"), "5800");
    EXPECT_EQ(book.Text("Fisa", "A20"), "TOTAL");
    EXPECT_EQ(book.Text("Fisa", "D20"), "7300");
    EXPECT_EQ(book.Text("Fisa", "I20"), "7029");
    EXPECT_EQ(book.Text("Fisa", "F15"), "40");
    EXPECT_EQ(book.Text("Fisa", "F11"), "0") << "zero turnover is a number, shown as '-'";
    // The third section of the format applies to zero, so the cell keeps a numeric 0 that formulas
    // can use.
    EXPECT_EQ(book.CellStyle("Fisa", "F11").number_format, "#,##0.00;-#,##0.00;-");

    // Miscari: 1012's opening and total, then 371: opening, two movements, total.
    EXPECT_EQ(book.Text("Miscari", "A1"), "Fișă de cont — detaliu mișcări");
    EXPECT_EQ(book.Text("Miscari", "H4"), "Sold");
    EXPECT_EQ(book.Text("Miscari", "A5"), "1012");
    EXPECT_EQ(book.Text("Miscari", "D5"), "Sold inițial");
    // Balances in this sheet are debit minus credit, so a credit balance is negative.
    EXPECT_EQ(book.Text("Miscari", "H5"), "-5000");
    EXPECT_EQ(book.Text("Miscari", "D6"), "Total rulaj cont 1012");
    EXPECT_EQ(book.Text("Miscari", "F6"), "0");
    EXPECT_EQ(book.Text("Miscari", "H6"), "-5000");
    EXPECT_EQ(book.Text("Miscari", "C8"), "FACT-2024-000123");
    EXPECT_EQ(book.Text("Miscari", "E8"), "401.01");
    EXPECT_EQ(book.Text("Miscari", "F8"), "500");
    EXPECT_EQ(book.Text("Miscari", "G8"), "0");
    // Row 7 holds the opening of 371, which is 400; the debit of 500 brings the running balance to
    // 900, and the movement in row 9 takes it to the closing 1000.
    EXPECT_EQ(book.Text("Miscari", "H8"), "900");
    // Dates are stored as day numbers: 1 January 2024 is 45292, and 61 days later is 45353.
    EXPECT_EQ(book.Text("Miscari", "B8"), "45353") << "2 March 2024 as a date";
    EXPECT_EQ(book.Text("Miscari", "D10"), "Total rulaj cont 371");
    EXPECT_EQ(book.Text("Miscari", "H10"), "1000");
    EXPECT_TRUE(book.CellStyle("Miscari", "D10").bold);
}

TEST_F(FiseDeContGeneratorTest, AnEmptyScheduleWritesTheNoticeAndOneSheet) {
    // Two ways to an empty schedule: a firm with no accounts to show, and a code that matches
    // none. Both must succeed and still write all three files.
    for (const auto& [name, request] :
         {std::pair{"fara-plan", Request({}, 1)}, std::pair{"fara-conturi", Request({"999"})}}) {
        SCOPED_TRACE(name);
        const ReportResult result = Run(request, name);
        ASSERT_TRUE(result.Succeeded()) << result.error.value_or("");
        EXPECT_EQ(result.row_count, 0);
        ASSERT_EQ(result.files.size(), 3u);
        // Only the line of column names is left.
        EXPECT_EQ(testing::CsvFields(testing::ReadBytes(result.files[0])).size(), 1u);
        const std::string text = testing::PdfText(result.files[2]);
        EXPECT_NE(text.find(FiseDeContGenerator::kEmptySchedule), std::string::npos);
        // The PDF stops after the notice, whereas the workbook below still has its TOTAL row,
        // directly under the headings in row 4.
        EXPECT_EQ(text.find("TOTAL"), std::string::npos);
        testing::XlsxPackage book(result.files[1]);
        EXPECT_EQ(book.SheetNames(), (Codes{"Fisa"}));
        EXPECT_EQ(book.Text("Fisa", "A5"), "TOTAL");
        EXPECT_EQ(book.Text("Fisa", "D5"), "0");
    }
}

TEST_F(FiseDeContGeneratorTest, ACancellationIsNotAFailure) {
    std::stop_source stop;
    // The stop is requested before the run starts, so the outcome does not depend on timing.
    stop.request_stop();
    // Cancellation has to leave Generate as an exception; a failed result would look like an error
    // in the report.
    EXPECT_THROW(generator_.Generate(Request(), (folder_ / "oprit").string(), stop.get_token()),
                 common::OperationCanceled);
}

TEST_F(FiseDeContGeneratorTest, AnInvalidFilterFailsWithoutFiles) {
    // One bad code rejects the whole selection, even though 401 is valid.
    const ReportResult result = Run(Request({"401", "4'11"}), "invalid");
    EXPECT_FALSE(result.Succeeded());
    EXPECT_TRUE(result.files.empty());
    // The message quotes the offending code as it was typed, apostrophe included.
    EXPECT_EQ(result.error,
              "Cod de cont invalid în selecție: '4'11'. Folosiți doar cifre, litere și punct (ex: 401, "
              "5121, 401.MEGA).");
    // The selection is checked before the provider opens anything, so a bad code never reaches the
    // books.
    EXPECT_EQ(provider_.opens, 0);
}

//! The JSON file: the firm, the span, the selection as normalised, the
//! schedule and the movements with their members in declaration order.
TEST_F(FiseDeContGeneratorTest, TheJsonFileHoldsTheSelectionTheScheduleAndTheMovements) {
    // Uses its own writer, since the fixture's does not write JSON, and without a PDF writer
    // because no PDF is asked for.
    const ReportFileWriter writer(Codes{"Json"});
    FiseDeContGenerator generator(sheets_, writer);
    // The spaces and the empty code are there on purpose: the codes are trimmed and the blank one
    // is dropped, which leaves ["401","5121"] in the file.
    const ReportResult result = generator.Generate(Request({" 401 ", "", " 5121"}), (folder_ / "json").string(), {});
    ASSERT_TRUE(result.Succeeded()) << result.error.value_or("");
    ASSERT_EQ(result.files.size(), 1u);
    const std::string bytes = testing::ReadBytes(result.files[0]);
    // ordered_json keeps the members in file order. The plain json type sorts them by name and
    // would hide a wrong order.
    const auto json = nlohmann::ordered_json::parse(bytes);
    Codes members;
    for (const auto& [name, value] : json.items()) members.push_back(name);
    EXPECT_EQ(members, (Codes{"firm", "period", "accounts", "schedule", "movements"}));
    EXPECT_EQ(json["period"].dump(), R"({"from":"2024-03-01","to":"2024-03-31"})");
    EXPECT_EQ(json["accounts"].dump(), R"(["401","5121"])");
    ASSERT_EQ(json["schedule"].size(), 4u);
    ASSERT_EQ(json["movements"].size(), 10u);
    // Compared as raw bytes, because parsing would lose the indentation, the CRLF line ends and
    // the decimals of 400.00. The closing credit follows from the others: 400 + 619 - 250 = 769.
    EXPECT_NE(bytes.find("    {\r\n"
                         "      \"AccountCode\": \"401.01\",\r\n"
                         "      \"AccountName\": \"Furnizor Unu\",\r\n"
                         "      \"AccountType\": \"P\",\r\n"
                         "      \"OpeningDebit\": 0,\r\n"
                         "      \"OpeningCredit\": 400.00,\r\n"
                         "      \"PeriodDebit\": 250.00,\r\n"
                         "      \"PeriodCredit\": 619.00,\r\n"
                         "      \"ClosingDebit\": 0,\r\n"
                         "      \"ClosingCredit\": 769.00\r\n"
                         "    },"),
              std::string::npos)
        << bytes;
    // The doubled backslash stands for a real one in the file, where letters outside ASCII are
    // written as escapes. The running balance is debit minus credit, so this credit of 119 takes
    // it from -650 to -769, the account's closing balance with its sign reversed.
    EXPECT_NE(bytes.find("    {\r\n"
                         "      \"AccountCode\": \"401.01\",\r\n"
                         "      \"Date\": \"2024-03-15T00:00:00\",\r\n"
                         "      \"DocumentNumber\": \"F3\",\r\n"
                         "      \"Description\": \"Factur\\u0103 compus\\u0103\",\r\n"
                         "      \"CounterpartAccount\": \"%\",\r\n"
                         "      \"Debit\": 0,\r\n"
                         "      \"Credit\": 119.00,\r\n"
                         "      \"RunningBalance\": -769.00\r\n"
                         "    },"),
              std::string::npos);

    // No filter and nothing to show: empty lists, never null.
    const ReportResult empty = generator.Generate(Request({}, 1), (folder_ / "json-empty").string(), {});
    ASSERT_TRUE(empty.Succeeded()) << empty.error.value_or("");
    const auto nothing = nlohmann::ordered_json::parse(testing::ReadBytes(empty.files[0]));
    // The same [] has two meanings here: under "accounts" it says that no filter was set, and
    // under the other two names that nothing was found.
    EXPECT_EQ(nothing["accounts"].dump(), "[]");
    EXPECT_EQ(nothing["schedule"].dump(), "[]");
    EXPECT_EQ(nothing["movements"].dump(), "[]");
}

}  // namespace
}  // namespace tallyvane::reports
