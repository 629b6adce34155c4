/*
 * Checks the register against hand-made books, generated books and postings built in memory. The
 * fixture tests read March 2024 through Get without a cache and compare lines, balances and
 * currency legs with known figures. The classification and line tests call ClassifyMovement and
 * RegisterLines directly, so they need no database. The generated-books test takes the cached
 * path, where January has to be read first so that February can be measured as a pure replay of
 * loaded records.
 */
#include "core/repositories/ledger/cash_bank_register_repository.h"
#include "core/common/record_spool.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/repositories/ledger/balance_aggregate_cache.h"
#include "testing/ledger/books_test.h"
#include "testing/ledger/busy_month_books.h"
#include "testing/ledger/contabil_test_books.h"
#include "testing/ledger/treasury_test_books.h"
#include "testing/memory/peak_allocation.h"
#include "testing/saga/saga_fixture.h"

namespace tallyvane::repositories {
namespace {

using common::Decimal;
using std::chrono::year;
using Raw = CashBankRegisterRepository::RawRow;

// Amounts are parsed from text, so expected values are exact decimals and never pass through
// floating point.
Decimal Lei(std::string_view text) { return Decimal::Parse(text); }

std::chrono::year_month_day March(unsigned day) { return year{2024} / 3 / day; }

// Holds one repository over a connection provider of its own, so a test can redirect the database
// or count the opened connections without affecting other tests.
class CashBankRegisterRepositoryTest : public testing::BooksTest<&testing::TreasuryBooks> {
protected:
    // Passes neither scope nor cache, so each call opens its own connection and runs the direct
    // queries.
    CashBankRegisterRepository::RegisterResult March2024(std::string_view account) {
        return repository_.Get(*Firm(), account, March(1), March(31), {});
    }

    // Has to be declared before the repository, which keeps a reference to it: members are built
    // in this order and destroyed in reverse.
    test::TestConnectionProvider provider_;
    CashBankRegisterRepository repository_{provider_};
};

TEST_F(CashBankRegisterRepositoryTest, CashRegisterOfTheHandMadeMonth) {
    // The blanks around the code check that Get trims the account before it queries.
    const auto result = March2024(" 5311 ");
    EXPECT_EQ(result.opening_balance, Lei("1200.00")) << "every posting before the period, whatever its year";
    struct Expected {
        int line;
        unsigned day;
        const char* document;
        const char* counterpart;
        const char* inflow;
        const char* outflow;
        const char* closing;
    };
    // The two postings on day 1 are numbered 1 and 2, and day 5 starts again at 1. NC7 has 5311 on
    // both sides, so it shows 20.00 in and 20.00 out and the balance stays at 2450.00.
    const Expected expected[] = {
        {1, 1, "CH001", "4111", "300.00", "0", "1500.00"},
        {2, 1, "BF123", "6022", "0", "50.00", "1450.00"},
        {1, 5, "DP01", "5121", "1000.00", "0", "2450.00"},
        {2, 5, "NC7", "5311", "20.00", "20.00", "2450.00"},
        {1, 12, "STAT2024030001AB", "421", "0", "1200.00", "1250.00"},
    };
    ASSERT_EQ(result.rows.size(), std::size(expected));
    // Follows the chain of balances: the first line has to open at the period's opening balance
    // and each later one at the closing balance before it.
    Decimal before = result.opening_balance;
    for (std::size_t i = 0; i < result.rows.size(); ++i) {
        SCOPED_TRACE(i);
        const CashBankRow row = result.rows.At(i);
        EXPECT_EQ(row.line_number, expected[i].line);
        EXPECT_EQ(row.date, data::Midnight(March(expected[i].day)));
        EXPECT_EQ(row.document_number, expected[i].document);
        EXPECT_EQ(row.counterpart_account, expected[i].counterpart);
        EXPECT_EQ(row.inflow, Lei(expected[i].inflow));
        EXPECT_EQ(row.outflow, Lei(expected[i].outflow));
        EXPECT_EQ(row.opening_balance, before);
        EXPECT_EQ(row.closing_balance, Lei(expected[i].closing));
        EXPECT_FALSE(row.HasCurrencyLeg());
        EXPECT_EQ(row.currency, std::nullopt);
        before = row.closing_balance;
    }
    EXPECT_EQ(result.rows.At(0).description, "Încasare client");
}

TEST_F(CashBankRegisterRepositoryTest, CurrencyLegsCarryAmountRateAndCode) {
    const auto euro = March2024("5124");
    EXPECT_EQ(euro.opening_balance, Lei("4975.00"));
    ASSERT_EQ(euro.rows.size(), 3u);
    EXPECT_EQ(euro.rows.At(0).currency_amount, Lei("100.00"));
    EXPECT_EQ(euro.rows.At(0).exchange_rate, Lei("4.9760"));
    EXPECT_EQ(euro.rows.At(0).currency, "EUR");
    // The outflow is in lei while the currency amount beside it is 200.00, so the running balance
    // never mixes the two.
    EXPECT_EQ(euro.rows.At(1).outflow, Lei("995.00"));
    EXPECT_EQ(euro.rows.At(1).currency_amount, Lei("200.00"));
    EXPECT_EQ(euro.rows.At(2).currency_amount, std::nullopt) << "a fee in lei has no currency leg";
    EXPECT_EQ(euro.rows.At(2).exchange_rate, std::nullopt);
    EXPECT_EQ(euro.rows.At(euro.rows.size() - 1).closing_balance, Lei("4475.60"));

    const auto dollars = March2024("5314");
    ASSERT_EQ(dollars.rows.size(), 2u);
    EXPECT_EQ(dollars.rows.At(0).currency, "USD");
    EXPECT_EQ(dollars.rows.At(1).currency_amount, std::nullopt) << "rate 1 is no currency leg";
    // The code is dropped together with the amount and rate, because the three are filled in only
    // for a currency leg.
    EXPECT_EQ(dollars.rows.At(1).currency, std::nullopt);
}

TEST_F(CashBankRegisterRepositoryTest, AnAccountWithoutPostingsHasNothing) {
    // The register of 5311 has lines in this month, yet this longer code finds none of them:
    // accounts are matched whole, not by prefix.
    const auto empty = March2024("5311.01");
    EXPECT_EQ(empty.opening_balance, Decimal(0));
    EXPECT_TRUE(empty.rows.empty());
    // The last closing balance is the opening balance plus inflows less outflows.
    const auto bank = March2024("5121");
    Decimal in, out;
    for (const CashBankRow& row : bank.rows) {
        in += row.inflow;
        out += row.outflow;
    }
    EXPECT_EQ(bank.rows.At(bank.rows.size() - 1).closing_balance, bank.opening_balance + in - out);
    EXPECT_EQ(bank.rows.At(bank.rows.size() - 1).closing_balance, Lei("6285.00"));
}

TEST_F(CashBankRegisterRepositoryTest, QueryFailuresPropagateAndOwnedConnectionsClose) {
    // The override makes the statements fail after a connection has been obtained.
    provider_.database = Installation().master;  // no registru there
    EXPECT_THROW(March2024("5311"), std::exception);
    provider_.database.reset();
    EXPECT_EQ(March2024("5311").rows.size(), 5u);
    // One connection for the failed call and one for the successful one; without a scope nothing
    // is carried over between calls.
    EXPECT_EQ(provider_.opens, 2);
}

TEST(CashBankRegisterClassify, SplitsAPostingAsTheAccountSeesIt) {
    struct Case {
        std::optional<std::string> debit, credit;
        const char* account;
        std::optional<std::string> counterpart;
        const char* inflow;
        const char* outflow;
    };
    // In order: debit side only, credit side with trailing blanks, both sides with blanks around
    // them, neither side, a null debit side, a longer code that merely starts with the account,
    // and a difference in letter case. The null debit case still yields an outflow of 10.00, only
    // without a counterpart.
    const Case cases[] = {
        {"5311", "4111", "5311", "4111", "10.00", "0"},
        {"401  ", "5311", "5311", "401", "0", "10.00"},
        {" 5311 ", "  5311", "5311 ", "5311", "10.00", "10.00"},
        {"371", "401", "5311", std::nullopt, "0", "0"},
        {std::nullopt, "5311", "5311", std::nullopt, "0", "10.00"},
        {"5311.01", "4111", "5311", std::nullopt, "0", "0"},
        {"abc", "4111", "ABC", std::nullopt, "0", "0"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.debit.value_or("null") + " / " + c.credit.value_or("null"));
        const auto movement = CashBankRegisterRepository::ClassifyMovement(c.debit, c.credit, Lei("10.00"), c.account);
        EXPECT_EQ(movement.counterpart, c.counterpart);
        EXPECT_EQ(movement.inflow, Lei(c.inflow));
        EXPECT_EQ(movement.outflow, Lei(c.outflow));
    }
}

//! A long register of a run's month is made as its postings are read from
//! the run's days: the month's postings are never all held beside its lines.
TEST(CashBankRegisterOnGeneratedBooks, ALongRegisterOfARunsMonthHoldsItsLinesAlone) {
    const testing::SagaFixture saga(testing::BusyMonthBooks());
    const auto firm = test::FirmOf(saga.Installation(), saga.Installation().data.firms.front());
    test::TestConnectionProvider provider;
    const CashBankRegisterRepository repository(provider);
    const auto february = year{2024} / 2 / 1;
    const auto end = year{2024} / 2 / 29;
    // The run spans both months, so January's call can load records that also cover February.
    BalanceAggregateCache cache({.from = year{2024} / 1 / 1, .to = end, .several_periods = true});
    for (const char* account : {"5121", "5311"}) {
        SCOPED_TRACE(account);
        // January reads the run's days into the cache; February is made from them.
        const auto january =
            repository.Get(*firm, account, year{2024} / 1 / 1, year{2024} / 1 / 31, {}, nullptr, &cache);
        // Measurement starts after January's call, so loading the run is not counted, only what
        // February's register allocates.
        const testing::PeakAllocation allocation;
        const auto result = repository.Get(*firm, account, february, end, {}, nullptr, &cache);
        // The register has to be long, or its lines would be too small beside the read window for
        // the memory bound below to prove anything.
        ASSERT_GT(result.rows.size(), 500u);
        // Beside the register, only the window the records are read through from their scratch file.
        EXPECT_LE(allocation.Peak(), allocation.Held() + allocation.Held() / 10 + common::RecordSpool::kReadWindow);
        // The two figures are reached differently: February's opening adds up the database's side
        // flags, while January's closing comes from the lines' classified movements. They have to
        // agree.
        EXPECT_EQ(result.opening_balance, january.rows.At(january.rows.size() - 1).closing_balance);
    }
}

TEST(CashBankRegisterRows, LineNumbersRestartEachDayAndLegsNeedAmountAndRate) {
    const auto at = [](unsigned day) { return data::Midnight(March(day)); };
    // Each posting debits 5124 with 5.00, so the cases differ only in day and currency fields.
    const auto raw = [&](unsigned day, std::optional<Decimal> amount, std::optional<Decimal> rate, std::string code) {
        return Raw{.date = at(day),
                   .debit_account = "5124",
                   .credit_account = "4111",
                   .amount = Lei("5.00"),
                   .currency_amount = amount,
                   .exchange_rate = rate,
                   .currency = code};
    };
    // Only the first and last are currency legs. The others fail in turn on a rate of 1, a missing
    // amount, a zero amount and a zero rate.
    const std::vector<Raw> postings = {
        raw(1, Lei("1.00"), Lei("5.0000"), "EUR"),  raw(1, Lei("1.00"), Lei("1.0000"), "EUR"),
        raw(1, std::nullopt, Lei("5.0000"), "EUR"), raw(2, Lei("0.00"), Lei("5.0000"), "EUR"),
        raw(2, Lei("1.00"), Lei("0"), "EUR"),       raw(3, Lei("1.00"), Lei("4.9000"), "   "),
    };
    CashBankRegisterRepository::RegisterLines lines("5124", Lei("0.01"), postings.size());
    for (const Raw& posting : postings) lines.Add(posting);
    // Take hands over the list only from an rvalue, hence the move; Rows then copies the lines
    // out, so they outlive the temporary list.
    const std::vector<CashBankRow> rows = std::move(lines).Take().Rows();
    std::vector<int> numbers;
    std::vector<bool> legs;
    for (const CashBankRow& row : rows) {
        numbers.push_back(row.line_number);
        legs.push_back(row.HasCurrencyLeg());
    }
    EXPECT_EQ(numbers, (std::vector<int>{1, 2, 3, 1, 2, 1}));
    EXPECT_EQ(legs, (std::vector<bool>{true, false, false, false, false, true}));
    EXPECT_EQ(rows[0].currency, "EUR");
    EXPECT_EQ(rows[1].exchange_rate, std::nullopt) << "nothing of a non-leg is kept";
    EXPECT_EQ(rows[5].currency, std::nullopt) << "a blank code: amount and rate without currency";
    EXPECT_EQ(rows[5].exchange_rate, Lei("4.9"));
    // Six inflows of 5.00 on top of the opening 0.01 make 30.01; lines without a currency leg move
    // the balance too.
    EXPECT_EQ(rows.back().closing_balance, Lei("30.01"));
}

}  // namespace
}  // namespace tallyvane::repositories
