#include "core/repositories/ledger/deferred_accounts_repository.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "core/repositories/ledger/account_selection.h"
#include "core/repositories/ledger/account_sheet_months.h"
#include "core/repositories/ledger/fise_de_cont_repository.h"
#include "testing/ledger/account_sheet_test_rows.h"
#include "testing/ledger/contabil_test_books.h"

namespace tallyvane::repositories {
namespace {

using common::Decimal;
using test::ExpectMovements;
using test::Ymd;

class DeferredAccountsRepositoryTest : public test::HandMadeBooksTest {
protected:
    DeferredAccountsRepository repository_{provider_};
};

//! The schedule lists the accounts by code, 472 among them though the chart
//! lacks it; the movements list 472 first, since it moved first (on the
//! 3rd), then 471 (the 10th), then 4758. The line 471 = 472 gives a debit on
//! 471 and a credit on 472, each naming the other.
TEST_F(DeferredAccountsRepositoryTest, MarchAsWorkedOutByHand) {
    const DeferredResult result = repository_.Get(*Firm(2), Ymd(2024, 3, 1), Ymd(2024, 3, 31), {});
    ASSERT_EQ(result.schedule.size(), 3u);
    const DeferredAccountRow& prepaid = result.schedule[0];
    EXPECT_EQ(prepaid.account_code, "471");
    EXPECT_EQ(prepaid.account_name, "Cheltuieli înregistrate în avans");
    EXPECT_EQ(prepaid.account_type, "A");
    EXPECT_EQ(prepaid.opening_debit, 1100);
    EXPECT_EQ(prepaid.opening_credit, 0);
    EXPECT_EQ(prepaid.period_debit, 20);
    EXPECT_EQ(prepaid.period_credit, 100);
    EXPECT_EQ(prepaid.closing_debit, 1020);
    EXPECT_EQ(prepaid.closing_credit, 0);
    const DeferredAccountRow& income = result.schedule[1];
    EXPECT_EQ(income.account_code, "472");
    EXPECT_EQ(income.account_name, std::nullopt);
    EXPECT_EQ(income.account_type, std::nullopt);
    EXPECT_EQ(income.opening_credit, 600);
    EXPECT_EQ(income.period_debit, 50);
    EXPECT_EQ(income.period_credit, 320);
    EXPECT_EQ(income.closing_credit, 870);
    EXPECT_EQ(result.schedule[2].account_code, "4758");
    EXPECT_EQ(result.schedule[2].ClosingNet(), -990);

    ExpectMovements(result.movements, {
                                          {"472", "OP6", "5121", "0", "300", "-900"},
                                          {"472", "N3", "471", "0", "20", "-920"},
                                          {"472", "N4", "706", "50", "0", "-870"},
                                          {"471", "N2", "628", "0", "100", "1000"},
                                          {"471", "N3", "472", "20", "0", "1020"},
                                          {"4758", "N5", "7584", "10", "0", "-990"},
                                      });
    EXPECT_EQ(provider_.opens, 1);
}

TEST_F(DeferredAccountsRepositoryTest, BalancesWithoutPostingsKeepTheirLinesAndHaveNoMovements) {
    const DeferredResult april = repository_.Get(*Firm(2), Ymd(2024, 4, 1), Ymd(2024, 4, 30), {});
    ASSERT_EQ(april.schedule.size(), 3u);
    EXPECT_EQ(april.schedule[0].opening_debit, 1020);
    EXPECT_EQ(april.schedule[0].closing_debit, 1020);
    EXPECT_EQ(april.schedule[1].closing_credit, 870);
    EXPECT_EQ(april.schedule[2].closing_credit, 990);
    EXPECT_TRUE(april.movements.empty());

    // Before the first deferred posting there is nothing at all.
    const DeferredResult early = repository_.Get(*Firm(2), Ymd(2023, 1, 1), Ymd(2023, 5, 31), {});
    EXPECT_TRUE(early.schedule.empty());
    EXPECT_TRUE(early.movements.empty());
    EXPECT_TRUE(repository_.Get(*Firm(0), Ymd(2024, 3, 1), Ymd(2024, 3, 31), {}).schedule.empty());
}

//! A run's periods slice one read of the history and of the lines, and
//! print what each period's own read prints: in the books worked out by hand
//! (472 outside the chart, postings after the periods), in a firm without a
//! chart (every account without a name) and in one without deferred accounts.
TEST_F(DeferredAccountsRepositoryTest, ARunsPeriodsShareOneReadOfTheHistory) {
    const test::SheetStatements statements{
        .history = AccountSheetMonths::Sql(DeferredAccountsRepository::Selection(), AccountSheetQueries::kPosted,
                                           AccountSheetQueries::Chart::kAny),
        .schedule = DeferredAccountsRepository::BuildScheduleSql(),
        .movements = DeferredAccountsRepository::BuildMovementsSql()};
    for (const std::size_t firm : {0u, 1u, 2u}) {
        SCOPED_TRACE(firm);
        test::ExpectARunReadsTheHistoryOnce(
            [&](auto from, auto to, BalanceAggregateCache* cache) {
                return repository_.Get(*Firm(firm), from, to, {}, nullptr, cache);
            },
            statements);
    }
}

//! The account sheets of the same accounts in the same run keep only the
//! chart's (472 is not there), the deferred accounts every one: the two
//! histories are told apart though they sum the same lines.
TEST_F(DeferredAccountsRepositoryTest, TheAccountSheetsOfTheSameAccountsInTheRunKeepTheirOwnHistory) {
    const FiseDeContRepository sheets(provider_);
    const std::vector<std::string> accounts(std::begin(DeferredAccountsRepository::kPrefixes),
                                            std::end(DeferredAccountsRepository::kPrefixes));
    const auto march = [](int year) { return std::pair{Ymd(year, 3, 1), Ymd(year, 3, 31)}; };
    const auto [from, to] = march(2024);
    BalanceAggregateCache run(BalanceAggregateCache::RunSpan{.from = from, .to = to, .several_periods = true});
    const FiseDeContResult sheet = sheets.Get(*Firm(2), from, to, accounts, {}, nullptr, MovementColumns::Posted, &run);
    const DeferredResult deferred = repository_.Get(*Firm(2), from, to, {}, nullptr, &run);
    EXPECT_EQ(sheet.schedule, sheets.Get(*Firm(2), from, to, accounts, {}).schedule);
    EXPECT_EQ(deferred, repository_.Get(*Firm(2), from, to, {}));
    EXPECT_EQ(sheet.schedule.size() + 1, deferred.schedule.size());
}

TEST(DeferredAccountsRepositoryRules, IsDeferredAccount) {
    struct Case {
        const char* code;
        bool deferred;
    };
    const Case cases[] = {{"4711", true},  {"4728.01", true}, {"4758", true}, {"4758.1", true},
                          {" 471 ", true}, {"471", true},     {"475", false}, {"4751", false},
                          {"47", false},   {"", false},       {"   ", false}, {"5471", false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string("'") + c.code + "'");
        EXPECT_EQ(DeferredAccountsRepository::IsDeferredAccount(c.code), c.deferred);
    }
}

//! Every line of a deferred account moves, a schedule line or not: an
//! account without one starts from zero.
TEST(DeferredAccountsRepositoryRules, AnAccountWithoutAScheduleLineStartsFromZero) {
    const auto line = [](int day, const char* debit, const char* credit, const char* amount) {
        return DeferredAccountsRepository::RawMovement{
            .date = std::chrono::local_days{Ymd(2024, 3, static_cast<unsigned>(day))},
            .document_number = std::to_string(day),
            .debit_account = std::string(debit) + "   ",
            .credit_account = std::string(credit) + "   ",
            .amount = Decimal::Parse(amount)};
    };
    const std::vector<DeferredAccountsRepository::RawMovement> raw = {
        line(1, "628", "4711", "10.00"), line(2, "4728", "4711", "5.00"), line(3, "4711", "%", "1.00")};
    const std::vector<DeferredAccountRow> schedule = {
        {.account_code = "4711", .opening_debit = Decimal::Parse("100.00")}};
    ExpectMovements(DeferredAccountsRepository::BuildMovements(raw, schedule),
                    {
                        {"4711", "1", "628", "0", "10.00", "90.00"},
                        {"4711", "2", "4728", "0", "5.00", "85.00"},
                        {"4711", "3", "%", "1.00", "0", "86.00"},
                        {"4728", "2", "4711", "5.00", "0", "5.00"},
                    });
}

TEST(DeferredAccountsRepositoryRules, StatementsNameTheThreePrefixes) {
    const std::string schedule = DeferredAccountsRepository::BuildScheduleSql();
    EXPECT_NE(schedule.find("(r.cont_d STARTING WITH '471' OR r.cont_d STARTING WITH '472' OR r.cont_d STARTING "
                            "WITH '4758')"),
              std::string::npos);
    EXPECT_NE(schedule.find("LEFT JOIN"), std::string::npos);
    const std::string movements = DeferredAccountsRepository::BuildMovementsSql();
    EXPECT_NE(movements.find("r.cont_c STARTING WITH '4758'"), std::string::npos);
    EXPECT_EQ(movements.find("id_cont"), std::string::npos);
}

}  // namespace
}  // namespace tallyvane::repositories
