/*
 * Runs the deferred-accounts generator on the hand-made test books and reads the produced CSV,
 * workbook, PDF and JSON files back to compare them with known figures. The fixture wires a real
 * repository, file writer and generator together over the books' provider, and its helpers build a
 * one-month request and run it into a named scratch folder. The cases cover a month with
 * movements, a month with balances alone, a firm without such accounts, and the JSON file, which
 * uses a writer of its own.
 */
#include "core/reports/ledger/deferred_accounts_generator.h"

#include <gtest/gtest.h>
#include <spdlog/sinks/ostream_sink.h>
#include <spdlog/spdlog.h>
#include <nlohmann/json.hpp>

#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "core/reports/framework/pdf_report_writer.h"
#include "core/reports/framework/report_file_writer.h"
#include "core/repositories/ledger/deferred_account_row.h"
#include "core/repositories/ledger/deferred_accounts_repository.h"
#include "testing/files/pdf_test_reader.h"
#include "testing/files/xlsx_test_reader.h"
#include "testing/ledger/contabil_test_books.h"
#include "testing/ledger/ledger_test_files.h"

namespace tallyvane::reports {
namespace {

using namespace std::chrono;
using common::Decimal;
using testing::PrintedAmounts;
using Codes = std::vector<std::string>;
using Printed = std::vector<std::vector<Decimal>>;

// Parses the amounts from text, so the expected figures are exact decimals and not rounded
// floating-point values.
std::vector<Decimal> Lei(std::initializer_list<const char*> values) {
    std::vector<Decimal> amounts;
    for (const char* value : values) amounts.push_back(Decimal::Parse(value));
    return amounts;
}

// The fixture shared by the cases here. Its members are built in declaration order, and the
// generator keeps references to the repository and the writer, so those two must stay declared
// before it.
class DeferredAccountsGeneratorTest : public repositories::test::HandMadeBooksTest {
protected:
    //! A month of 2024 of firm 0003 (contabil_test_books.h) unless told otherwise.
    ReportRequest Request(unsigned month = 3, std::size_t firm = 2) const {
        // The literal `last` resolves to the month's real last day, so month 3 ends on the 31st
        // and month 4 on the 30th.
        return ReportRequest{.firm = Firm(firm),
                             .from = year{2024} / month / 1,
                             .to = year_month_day{year{2024} / month / last},
                             .report_key = "sit471"};
    }
    ReportResult Run(const ReportRequest& request, const std::string& folder) {
        // Each case passes its own folder name, which keeps the files of one run apart from those
        // of another.
        return generator_.Generate(request, (folder_ / folder).string(), {});
    }

    repositories::DeferredAccountsRepository deferred_{provider_};
    // The result lists its files in the order of these formats: index 0 is the CSV file, 1 the
    // workbook and 2 the PDF. The cases below rely on those positions.
    ReportFileWriter writer_{Codes{"Csv", "Xlsx", "Pdf"}, std::make_shared<PdfReportWriter>()};
    DeferredAccountsGenerator generator_{deferred_, writer_};
    testing::ScratchFolder folder_;
};

TEST_F(DeferredAccountsGeneratorTest, IdentityAndLogLine) {
    EXPECT_EQ(generator_.Key(), "sit471");
    EXPECT_EQ(generator_.Label(), "Situație 471 / 472 / 4758");
    EXPECT_EQ(generator_.Descriptor().applies_to, models::FirmKinds::ContabilitateFinanciara);
    // The generator's descriptor sets none of these three flags, so the checks pin the defaults it
    // inherits from ReportDescriptor.
    EXPECT_FALSE(generator_.Descriptor().uses_account_filter);
    EXPECT_TRUE(generator_.Descriptor().covers_period);
    EXPECT_FALSE(generator_.Descriptor().is_document);

    // A logger that writes into a string stream is passed in place of the default one, so the log
    // line can be read back. The expected text stops after "in ", and what follows is left open.
    std::ostringstream log;
    auto logger = std::make_shared<spdlog::logger>("sit471", std::make_shared<spdlog::sinks::ostream_sink_mt>(log));
    DeferredAccountsGenerator logged(deferred_, writer_, logger);
    ASSERT_TRUE(logged.Generate(Request(), (folder_ / "log").string(), {}).Succeeded());
    EXPECT_NE(log.str().find("sit471 for Fi\u015fe Test SRL 2024-03: 3 accounts, 6 movements in "), std::string::npos)
        << log.str();
}

//! The schedule by account code, totalled as plain sums (4758's credit
//! stays on the credit side whatever its type); the movements by the order
//! the accounts first moved: 472 on the 3rd, 471 on the 10th, 4758 on the
//! 31st, each closed by its subtotal ending on the closing net.
TEST_F(DeferredAccountsGeneratorTest, MarchInEveryFormat) {
    const ReportResult result = Run(Request(), "martie");
    ASSERT_TRUE(result.Succeeded()) << result.error.value_or("");
    // Counts the schedule's accounts, not the six movements.
    EXPECT_EQ(result.row_count, 3);
    ASSERT_EQ(result.files.size(), 3u);
    // Record 0 is the header and record 1 is account 471, so 472 is record 2. Its name and type
    // are missing and come out as empty fields; 600 + 320 - 50 gives the closing credit of 870.
    EXPECT_EQ(testing::CsvFields(testing::ReadBytes(result.files[0]))[2],
              (Codes{"472", "", "", "0", "600.00", "50.00", "320.00", "0", "870.00"}));

    const std::string text = testing::PdfText(result.files[2]);
    EXPECT_NE(text.find(DeferredAccountsGenerator::kPdfTitle), std::string::npos);
    EXPECT_EQ(PrintedAmounts(text, "TOTAL"), (Printed{Lei({"1100", "1600", "80", "420", "1020", "1860"})}));
    // A subtotal prints debit, credit and the last balance as debit minus credit, so a credit
    // balance is negative: -600 + 50 - 320 = -870.
    EXPECT_EQ(PrintedAmounts(text, "Total rulaj cont 472"), (Printed{Lei({"50", "320", "-870"})}));
    EXPECT_EQ(PrintedAmounts(text, "Total rulaj cont 471"), (Printed{Lei({"20", "100", "1020"})}));
    // Two amounts instead of three, because 4758 has no credit turnover in March and that cell
    // prints no figure.
    EXPECT_EQ(PrintedAmounts(text, "Total rulaj cont 4758"), (Printed{Lei({"10", "-990"})}));
    const auto block_472 = text.find("Cont 472");
    const auto block_471 = text.find("Cont 471 Cheltuieli înregistrate în avans");
    const auto block_4758 = text.find("Cont 4758 Subven\u0163ii pentru investi\u0163ii");
    ASSERT_NE(block_472, std::string::npos);
    EXPECT_LT(block_472, block_471);
    EXPECT_LT(block_471, block_4758);
    EXPECT_EQ(text.find("Sold inițial "), std::string::npos) << "no opening rows here";

    testing::XlsxPackage book(result.files[1]);
    ASSERT_EQ(book.SheetNames(), (Codes{"Situatie", "Miscari"}));
    EXPECT_EQ(book.Text("Situatie", "A1"), "Situație 471 / 472 / 4758");
    // The schedule's data starts in row 5 with 471, so 472 is in row 6, 4758 in row 7 and the
    // total in row 8.
    EXPECT_EQ(book.Text("Situatie", "A6"), "472");
    EXPECT_EQ(book.Text("Situatie", "B6"), "");
    EXPECT_EQ(book.Text("Situatie", "A8"), "TOTAL");
    EXPECT_EQ(book.Text("Situatie", "E8"), "1600");
    EXPECT_EQ(book.Text("Situatie", "I8"), "1860");
    EXPECT_EQ(book.Text("Miscari", "A1"), "Situație 471 / 472 / 4758 — detaliu mișcări");
    // 472: three movements and the subtotal, then 471.
    EXPECT_EQ(book.Text("Miscari", "A5"), "472");
    EXPECT_EQ(book.Text("Miscari", "E5"), "5121");
    EXPECT_EQ(book.Text("Miscari", "G5"), "300");
    // The running balance after the first movement: the opening -600 less the credit of 300.
    EXPECT_EQ(book.Text("Miscari", "H5"), "-900");
    EXPECT_EQ(book.Text("Miscari", "D8"), "Total rulaj cont 472");
    EXPECT_EQ(book.Text("Miscari", "F8"), "50");
    EXPECT_EQ(book.Text("Miscari", "G8"), "320");
    EXPECT_EQ(book.Text("Miscari", "H8"), "-870");
    EXPECT_TRUE(book.CellStyle("Miscari", "A8").bold);
    EXPECT_EQ(book.Text("Miscari", "A9"), "471");
    // The two movements of 471 fill rows 9 and 10 and its subtotal row 11; the one movement of
    // 4758 is in row 12, which puts its subtotal in row 13.
    EXPECT_EQ(book.Text("Miscari", "D13"), "Total rulaj cont 4758");
}

TEST_F(DeferredAccountsGeneratorTest, BalancesWithoutMovementsPrintTheScheduleAlone) {
    const ReportResult result = Run(Request(4), "aprilie");
    ASSERT_TRUE(result.Succeeded()) << result.error.value_or("");
    EXPECT_EQ(result.row_count, 3);
    const std::string text = testing::PdfText(result.files[2]);
    // April opens with March's closing sums, 1020 and 1860, and closes on them unchanged. The zero
    // turnover is still printed in the total row.
    EXPECT_EQ(PrintedAmounts(text, "TOTAL"), (Printed{Lei({"1020", "1860", "0", "0", "1020", "1860"})}));
    EXPECT_EQ(text.find("Detaliu mișcări"), std::string::npos);
    EXPECT_EQ(testing::XlsxPackage(result.files[1]).SheetNames(), (Codes{"Situatie"}));
}

TEST_F(DeferredAccountsGeneratorTest, AFirmWithoutDeferredAccountsGetsTheNotice) {
    const ReportResult result = Run(Request(3, 0), "fara");
    // Having nothing to show counts as success, with files written and a row count of zero.
    ASSERT_TRUE(result.Succeeded()) << result.error.value_or("");
    EXPECT_EQ(result.row_count, 0);
    const std::string text = testing::PdfText(result.files[2]);
    EXPECT_NE(text.find(DeferredAccountsGenerator::kEmptySchedule), std::string::npos);
    testing::XlsxPackage book(result.files[1]);
    EXPECT_EQ(book.SheetNames(), (Codes{"Situatie"}));
    // Without accounts the total moves up to the first data row.
    EXPECT_EQ(book.Text("Situatie", "A5"), "TOTAL");
}

//! The JSON file: no selection; the movements in the order the accounts first moved.
TEST_F(DeferredAccountsGeneratorTest, TheJsonFileHoldsTheScheduleAndTheMovements) {
    // Writes JSON alone, so the file is at index 0 and no PDF writer has to be supplied.
    const ReportFileWriter writer(Codes{"Json"});
    DeferredAccountsGenerator generator(deferred_, writer);
    const ReportResult result = generator.Generate(Request(), (folder_ / "json").string(), {});
    ASSERT_TRUE(result.Succeeded()) << result.error.value_or("");
    // The ordered variant keeps members as they stand in the file. Plain nlohmann::json sorts them
    // by name, which would hide a change in the writing order checked below.
    const auto json = nlohmann::ordered_json::parse(testing::ReadBytes(result.files.at(0)));
    Codes members;
    for (const auto& [name, value] : json.items()) members.push_back(name);
    EXPECT_EQ(members, (Codes{"firm", "period", "schedule", "movements"}));
    // A missing name or type is written as null, not as an empty string, and the amounts are
    // numbers, not quoted text.
    EXPECT_EQ(json["schedule"][1].dump(),
              R"({"AccountCode":"472","AccountName":null,"AccountType":null,"OpeningDebit":0,"OpeningCredit":600.0,)"
              R"("PeriodDebit":50.0,"PeriodCredit":320.0,"ClosingDebit":0,"ClosingCredit":870.0})");
    Codes order;
    for (const auto& movement : json["movements"]) order.push_back(movement["AccountCode"]);
    EXPECT_EQ(order, (Codes{"472", "472", "472", "471", "471", "4758"}));
    // Index 4 is the second movement of 471, after the three of 472. Its counterpart is itself a
    // deferred account, and its date is written with a midnight time.
    EXPECT_EQ(json["movements"][4]["CounterpartAccount"], "472");
    EXPECT_EQ(json["movements"][4]["Date"], "2024-03-15T00:00:00");
}

}  // namespace
}  // namespace tallyvane::reports
