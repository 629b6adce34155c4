// Amounts of more than a billion lei in the registers whose amount columns
// widen to hold them: drawn and read back as a reader would, every figure
// prints whole and at the size of the rest of its table.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <vector>

#include "core/common/decimal.h"
#include "core/models/report_signatures.h"
#include "core/output/pdf/pdf_document.h"
#include "core/reports/framework/report_heading.h"
#include "core/reports/framework/report_request.h"
#include "core/reports/ledger/balanta_pdf_layout.h"
#include "core/reports/ledger/cash_bank_register_generator.h"
#include "core/reports/ledger/deferred_accounts_generator.h"
#include "core/reports/ledger/fise_de_cont_generator.h"
#include "core/reports/ledger/ledger_options.h"
#include "core/reports/ledger/partner_balance_generator.h"
#include "core/reports/ledger/registru_inventar_generator.h"
#include "core/reports/ledger/registru_inventar_row.h"
#include "core/reports/ledger/registru_jurnal_sintetic_generator.h"
#include "core/reports/ledger/registru_jurnal_sintetic_row.h"
#include "core/repositories/ledger/balanta_row.h"
#include "core/repositories/ledger/cash_bank_row.h"
#include "core/repositories/ledger/chart_account.h"
#include "core/repositories/ledger/deferred_accounts_repository.h"
#include "core/repositories/ledger/fise_de_cont_repository.h"
#include "core/repositories/ledger/partner_balance_row.h"
#include "testing/files/pdf_figure_sizes.h"
#include "testing/files/pdf_test_reader.h"
#include "testing/files/rendered_case.h"

namespace tallyvane::reports {
namespace {

using common::Decimal;
using ::testing::ElementsAre;
using ::testing::SizeIs;

Decimal Lei(std::int64_t bani) { return Decimal::FromScaled(bani, 2); }

// Shared by every case below: the period runs from 1 January to 31 March 2025, so the February
// dates that Day and BankLines produce fall inside it.
ReportHeading Heading() {
    return testing::LargeFirmHeading(std::chrono::year{2025} / 1 / 1, std::chrono::year{2025} / 3 / 31);
}

// Midnight at the start of a day of February 2025. The day has to lie between 1 and 28, since
// nothing here checks it and a larger one would land in March. AccountSheets asks for days 3 to
// 18.
std::chrono::local_time<std::chrono::microseconds> Day(unsigned day) {
    return std::chrono::local_days{std::chrono::year{2025} / 2 / day};
}

//! The account sheets of four accounts of a firm whose turnover passes a
//! billion lei: every amount column of the schedule holds such a figure.
repositories::FiseDeContResult AccountSheets() {
    // Two lists grow side by side: one schedule line per account and six movements per account,
    // tied together by the account code.
    repositories::FiseDeContResult result;
    const struct {
        const char* code;
        const char* name;
    } accounts[] = {{"4111", "Clienți interni"},
                    {"401", "Furnizori de mărfuri și servicii"},
                    {"5121", "Conturi la bănci în lei"},
                    {"707", "Venituri din vânzarea mărfurilor"}};
    std::int64_t step = 0;
    for (const auto& account : accounts) {
        // Each account's figures sit 1,111,111.11 lei above those of the account before, so no two
        // accounts share an amount. The first opening debit becomes 1,235,679,001.23 lei.
        step += 111111111;
        result.schedule.push_back({.account_code = account.code,
                                   .account_name = account.name,
                                   .account_type = "B",
                                   .opening_debit = Lei(123456789012 + step),
                                   .opening_credit = Lei(98765432109 + step),
                                   .period_debit = Lei(234567890123 + step),
                                   .period_credit = Lei(187654321098 + step),
                                   .closing_debit = Lei(169358357814 + step),
                                   .closing_credit = Lei(98765432198 + step)});
        // The step cancels out in this subtraction, so the running balance of every account starts
        // at the same 246,913,569.03 lei.
        Decimal balance = Lei(123456789012 + step) - Lei(98765432109 + step);
        for (unsigned i = 1; i <= 6; ++i) {
            // Odd movements are debits and even ones credits, so the balance swings up and down
            // instead of growing steadily.
            const bool debit = i % 2 == 1;
            const Decimal amount = Lei(39094648353 + static_cast<std::int64_t>(i) * 1000 + step);
            // For the first account, movement 1 adds 392,057,604.64 and gives 638,971,173.67;
            // movement 2 takes off 392,057,614.64 and gives 246,913,559.03. Each pair therefore
            // lowers the balance by 10.00 lei. The update has to come before the movement is
            // added, because the line carries the balance after itself.
            balance += debit ? amount : -amount;
            result.movements.Add({.account_code = account.code,
                                  .date = Day(i * 3),
                                  .document_number = "OP" + std::to_string(1000 + i),
                                  .description = debit ? "Încasare factură export" : "Plată furnizor extern",
                                  .counterpart_account = debit ? "5121" : "401",
                                  .debit = debit ? amount : Decimal(),
                                  .credit = debit ? Decimal() : amount,
                                  .running_balance = balance});
        }
    }
    return result;
}

//! A trial balance of a dozen accounts in two classes, each with billions on every side.
std::vector<repositories::BalantaRow> TrialBalance() {
    std::vector<repositories::BalantaRow> rows;
    const char* const codes[] = {"401",  "4111", "4423", "4426", "4427", "5121",
                                 "5311", "601",  "641",  "704",  "707",  "766"};
    std::int64_t step = 0;
    for (const char* code : codes) {
        // Shifts all six amounts of a row by another 9,876,543.21 lei. The first debit turnover is
        // 1,244,444,433.33 lei, and as the smallest base is 1,123,456,789.01 lei, no column falls
        // under a billion.
        step += 987654321;
        rows.push_back({.account_code = code,
                        .account_name = std::string("Cont de rulaje mari ") + code,
                        .account_type = "B",
                        .debit_turnover = Lei(123456789012 + step),
                        .credit_turnover = Lei(112345678901 + step),
                        .prior_year_debit_total = Lei(345678901234 + step),
                        .prior_year_credit_total = Lei(234567890123 + step),
                        .current_year_debit_total = Lei(223456789012 + step),
                        .current_year_credit_total = Lei(212345678901 + step)});
    }
    return rows;
}

//! Forty clients, each charged and paying billions.
std::vector<repositories::PartnerBalanceRow> Partners() {
    std::vector<repositories::PartnerBalanceRow> rows;
    for (int i = 1; i <= 40; ++i) {
        // Rows differ by one ban in each amount, the first opening balance being 1,234,567,890.13
        // lei. The widest figures come from the total row: forty opening balances add up to
        // 49,382,715,613.00 lei, one digit longer than any single one.
        rows.push_back({.partner_code = std::to_string(10000 + i),
                        .partner_name = "Distribuitor Regional Nr. " + std::to_string(i) + " SRL",
                        .cif = "RO" + std::to_string(12345670 + i),
                        .county = "Cluj",
                        .opening_balance = Lei(123456789012 + i),
                        .charges_in_period = Lei(234567890123 + i),
                        .settlements_in_period = Lei(198765432109 + i)});
    }
    return rows;
}

//! A bank account's month of receipts and payments of billions.
std::vector<repositories::CashBankRow> BankLines() {
    std::vector<repositories::CashBankRow> rows;
    // The opening balance of the month, 98,765,432,109.87 lei. The rbanca case passes the same
    // figure to BuildPdf, so the two have to change together.
    Decimal balance = Lei(9876543210987);
    for (int i = 1; i <= 30; ++i) {
        const bool in = i % 2 == 1;
        const Decimal amount = Lei(1234567890123 + i);
        repositories::CashBankRow row{
            .line_number = i,
            .document_number = "OP" + std::to_string(5000 + i),
            .date = data::DbDateTime{std::chrono::local_days{std::chrono::year{2025} / 2 / (1 + i % 28)}},
            .description = in ? "Încasare factură client" : "Plată furnizor",
            .counterpart_account = in ? "4111" : "401",
            .inflow = in ? amount : Decimal(),
            .outflow = in ? Decimal() : amount,
            .opening_balance = balance};
        balance += in ? amount : -amount;
        row.closing_balance = balance;
        rows.push_back(row);
    }
    return rows;
}

// Ten accounts, each with a value of more than twelve billion lei and a running number that starts
// at 1.
std::vector<RegistruInventarRow> Inventory() {
    std::vector<RegistruInventarRow> rows;
    int number = 0;
    for (const char* code : {"212", "2131", "301", "371", "4111", "5121", "5311", "401", "421", "1012"}) {
        // The initializers run in the order written, so the increment inside the value happens
        // before the number is read. The first row gets 12,345,678,901.24 lei and number 1;
        // without that order the number would lag behind the value.
        rows.push_back({.account_code = code,
                        .account_name = std::string("Elemente inventariate în contul ") + code,
                        .value = Lei(1234567890123 + ++number),
                        .number = number});
    }
    return rows;
}

// Eight pairs of accounts, debit first and credit second, with one amount for each pair.
std::vector<RegistruJurnalSinteticRow> SummaryJournal() {
    std::vector<RegistruJurnalSinteticRow> rows;
    const char* const pairs[][2] = {{"4111", "707"}, {"5121", "4111"}, {"401", "5121"},  {"371", "401"},
                                    {"607", "371"},  {"4426", "401"},  {"4111", "4427"}, {"641", "421"}};
    std::int64_t step = 0;
    for (const auto& pair : pairs) {
        // Amounts rise by 11,111,111.11 lei from pair to pair, from 12,356,790,012.34 to
        // 12,434,567,790.11 lei, so they differ while keeping the same number of digits.
        step += 1111111111;
        rows.push_back({.debit_account = pair[0],
                        .credit_account = pair[1],
                        .amount = Lei(1234567890123 + step),
                        .debit_name = std::string("Contul debitor ") + pair[0],
                        .credit_name = std::string("Contul creditor ") + pair[1]});
    }
    return rows;
}

using Case = testing::RenderedCase;

// Each parameter pairs a name with a function that draws one register into a document, so one test
// body covers all the registers.
class FittedAmountsTest : public ::testing::TestWithParam<Case> {};

TEST_P(FittedAmountsTest, EveryFigurePrintsWholeAtItsTablesSize) {
    const testing::ScratchFolder folder;
    // Runs the case's drawing function and yields the path of the PDF, which both checks below
    // read back.
    const auto path = testing::Rendered(GetParam(), folder);
    // ElementsAre() without arguments matches only an empty list, so any problem found is printed
    // with the failure. The checks are EXPECTs, so the size check still runs when this one fails.
    // SizeIs(1) also rejects a document in which no amount was found, as that would give no height
    // at all.
    EXPECT_THAT(testing::FigureProblems(path), ElementsAre());
    // One body size for the figures of the whole document: no table had to print smaller.
    EXPECT_THAT(testing::MoneyHeights(path), SizeIs(1));
}

// Some registers read their rows only after the drawing function has returned. Those cases keep
// their data in function-local statics, which live until the program ends; a plain local would be
// gone by then. The remaining cases pass temporaries or locals, which last only as long as the
// call.
INSTANTIATE_TEST_SUITE_P(
    Registers, FittedAmountsTest,
    ::testing::Values(Case{"fisa",
                           [](output::PdfDocument& document) {
                               // The movements are made from the rows as the pages are drawn.
                               static const repositories::FiseDeContResult sheets = AccountSheets();
                               FiseDeContGenerator::BuildPdf(document, Heading(), sheets);
                           }},
                      Case{"sit471",
                           [](output::PdfDocument& document) {
                               // This static is separate from the one in the fisa case, although
                               // both hold the same figures. It has to come before the deferred
                               // result, which is built from its schedule and movements.
                               static const repositories::FiseDeContResult sheets = AccountSheets();
                               static const repositories::DeferredResult deferred{sheets.schedule, sheets.movements};
                               DeferredAccountsGenerator::BuildPdf(document, Heading(), deferred);
                           }},
                      Case{"balVerS",
                           [](output::PdfDocument& document) {
                               // Five groups of columns, the widest layout.
                               const ReportRequest request{
                                   .from = Heading().from,
                                   .to = Heading().to,
                                   .options = ReportOptions::Of(LedgerOptions{
                                       .balanta_layout = repositories::BalantaLayout::SolduriInitialeSumeTotale})};
                               // This list ends with the lambda, unlike the statics of other
                               // cases, so the case relies on Render having read the rows before
                               // it returns. The same holds for the request above.
                               const std::vector<repositories::BalantaRow> rows = TrialBalance();
                               BalantaPdfLayout::Render(document, "Balanță de verificare", Heading(), request, rows, {},
                                                        std::nullopt);
                           }},
                      Case{"bcl",
                           [](output::PdfDocument& document) {
                               // The rows are read as the pages are drawn.
                               static const std::vector<repositories::PartnerBalanceRow> partners = Partners();
                               PartnerBalanceGenerator::BuildPdf(
                                   document, "Balanța clienți", repositories::PartnerSide::Client, Heading(), partners);
                           }},
                      Case{"rbanca",
                           [](output::PdfDocument& document) {
                               const repositories::ChartAccount account{.code = "5121",
                                                                        .name = "Conturi la bănci în lei"};
                               // The lines are made from the list as the pages are drawn.
                               static const repositories::CashBankRowList lines(BankLines());
                               CashBankRegisterGenerator::BuildPdf(document, "Registru de bancă", account,
                                                                   Lei(9876543210987), "Încasări", "Plăți", Heading(),
                                                                   lines, std::nullopt);
                           }},
                      Case{"reginv",
                           [](output::PdfDocument& document) {
                               // The temporaries last until the end of this statement, so BuildPdf
                               // has to take what it needs from them before returning.
                               RegistruInventarGenerator::BuildPdf(document, Heading(), Inventory());
                           }},
                      Case{"rjs",
                           [](output::PdfDocument& document) {
                               // If this register were changed to make its rows while the pages
                               // are drawn, the journal would need a static here, as in the bcl
                               // case.
                               RegistruJurnalSinteticGenerator::BuildPdf(document, Heading(), SummaryJournal(), {});
                           }}),
    testing::RenderedCaseName);

}  // namespace
}  // namespace tallyvane::reports
