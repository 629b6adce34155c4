#include "core/repositories/ledger/trial_balance_repository.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <latch>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "core/connection/firm_connection_scope.h"
#include "core/connection/invalid_operation_exception.h"
#include "core/data/statement_recorder.h"
#include "core/repositories/ledger/account_selection.h"
#include "core/repositories/ledger/balance_aggregate_cache.h"
#include "core/repositories/ledger/balanta_totals.h"
#include "testing/ledger/contabil_test_books.h"

namespace tallyvane::repositories {
namespace {

using common::Decimal;
using test::Ymd;
using Codes = std::vector<std::string>;

//! One expected line, amounts in lei as text.
struct Expected {
    const char* code;
    std::optional<std::string> name, type;
    const char *turnover_debit, *turnover_credit, *prior_debit, *prior_credit, *year_debit, *year_credit;
    int postings;
};

void ExpectRows(const std::vector<BalantaRow>& rows, const std::vector<Expected>& expected) {
    ASSERT_EQ(rows.size(), expected.size());
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const BalantaRow& row = rows[i];
        const Expected& e = expected[i];
        SCOPED_TRACE(e.code);
        EXPECT_EQ(row.account_code, e.code);
        EXPECT_EQ(row.account_name, e.name);
        EXPECT_EQ(row.account_type, e.type);
        EXPECT_EQ(row.debit_turnover, Decimal::Parse(e.turnover_debit));
        EXPECT_EQ(row.credit_turnover, Decimal::Parse(e.turnover_credit));
        EXPECT_EQ(row.prior_year_debit_total, Decimal::Parse(e.prior_debit));
        EXPECT_EQ(row.prior_year_credit_total, Decimal::Parse(e.prior_credit));
        EXPECT_EQ(row.current_year_debit_total, Decimal::Parse(e.year_debit));
        EXPECT_EQ(row.current_year_credit_total, Decimal::Parse(e.year_credit));
        EXPECT_EQ(row.posting_count, e.postings);
        EXPECT_FALSE(row.is_synthetic_parent);
    }
}

// March 2024 of the hand-made books (ledger_test_books.h), worked out line by line.
const std::vector<Expected> kMarch = {
    {"1012", "Capital subscris vărsat", "P", "0", "0", "0", "1000", "0", "0", 0},
    // 250 on the 1st (posted on "%", read where it resolves), 100 of the compound note, and the
    // credit of the line without an amount, which counts though it adds nothing
    {"371", "Mărfuri", "A", "350", "0", "0", "0", "350", "0", 3},
    {"401", "Furnizori", "P", "0", "0", "100", "100", "0", "0", 0},  // nets to zero; printed for 401.A's postings
    {"401.A", "Furnizor A", "P", "0", "369", "0", "0", "0", "369", 2},
    {"4011", std::nullopt, std::nullopt, "3", "0", "0", "0", "3", "0", 1},
    {"4111.A", "Client A", "A", "0", "150", "300", "200", "120", "150", 2},   // April's 999 is after the period
    {"4282", std::nullopt, std::nullopt, "20", "0", "0", "0", "20", "0", 1},  // no chart entry
    {"4426", "TVA deductibilă", "A", "19", "0", "0", "0", "19", "0", 1},
    {"462", "Alte datorii", "B", "0", "0", "0", "60", "0", "0", 0},  // MIN of name and type, from different rows
    {"462.X", "Creditor X", "P", "0", "0", "60", "0", "0", "0", 0},
    {"5121", "Conturi la bănci în lei", "A", "150", "23", "1300", "200", "150", "73", 4},
    {"5311", "Casa în lei", "A", "50", "50", "0", "0", "100", "50", 3},    // 5311 = 5311 counts on both sides
    {"607", std::nullopt, std::nullopt, "0", "0", "0", "0", "0", "0", 1},  // its one posting has no amount
    // WIN1250 has no ț with a comma below: Saga stores the cedilla form.
    {"628", "Alte cheltuieli cu serviciile executate de ter\u0163i", "A", "0", "0", "100", "0", "0", "0", 0},
    {"707", "Venituri din vânzarea mărfurilor", "P", "0", "0", "0", "300", "0", "120", 1},
};

class TrialBalanceRepositoryTest : public test::HandMadeBooksTest {
protected:
    std::vector<BalantaRow> March(const Codes& accounts = {}, BalanceAggregateCache* cache = nullptr) {
        return repository_.Get(*Firm(), Ymd(2024, 3, 1), Ymd(2024, 3, 31), accounts, {}, cache);
    }

    TrialBalanceRepository repository_{provider_};
};

TEST_F(TrialBalanceRepositoryTest, MarchAsWorkedOutByHand) {
    // Not listed: 461 (no posting this year, its family nets to zero), 8035
    // and 903 (off the balance sheet), "%", ".401", the blank side, and
    // 4111.B, whose only posting is after the period.
    const std::vector<BalantaRow> rows = March();
    ExpectRows(rows, kMarch);
    EXPECT_EQ(provider_.opens, 1) << "one connection for the three statements";
}

//! 462 carries a credit of 60 from earlier years that its analytic 462.X
//! carries as a debit: the family nets to zero, but dropping 462 while
//! 462.X prints would leave the trial balance's totals apart.
TEST_F(TrialBalanceRepositoryTest, TotalsCloseEveryMonth) {
    for (unsigned month = 1; month <= 4; ++month) {
        SCOPED_TRACE(month);
        const auto to =
            std::chrono::year_month_day{std::chrono::year{2024} / std::chrono::month{month} / std::chrono::last};
        const auto rows = repository_.Get(*Firm(), Ymd(2024, month, 1), to, {}, {});
        const BalantaTotals totals = BalantaTotals::For(rows);
        EXPECT_EQ(totals.sold_ini_d, totals.sold_ini_c);
        EXPECT_EQ(totals.ini_d, totals.ini_c);
        EXPECT_EQ(totals.rul_d, totals.rul_c);
        EXPECT_EQ(totals.tot_d, totals.tot_c);
        EXPECT_EQ(totals.fin_d, totals.fin_c);
        EXPECT_EQ(totals.sold_ini_d, 1300) << "5121 1100, 4111.A 100, 628 100; 462.X nets with 462";
    }
}

TEST_F(TrialBalanceRepositoryTest, JanuaryHasNothingBeforeThePeriodAndDropsFamiliesNettingToZero) {
    const auto rows = repository_.Get(*Firm(), Ymd(2024, 1, 1), Ymd(2024, 1, 31), {}, {});
    std::vector<std::string> codes;
    for (const BalantaRow& row : rows) {
        codes.push_back(row.account_code);
        EXPECT_EQ(row.CurrentYearBeforePeriodDebit(), 0) << row.account_code;
        EXPECT_EQ(row.CurrentYearBeforePeriodCredit(), 0) << row.account_code;
    }
    // 401 and 401.A had nothing yet this year and 401 nets to zero from before.
    EXPECT_EQ(codes, (Codes{"1012", "4111.A", "462", "462.X", "5121", "5311", "628", "707"}));
    EXPECT_EQ(rows[4].credit_turnover, 50);
    EXPECT_EQ(rows[4].posting_count, 1);
}

TEST_F(TrialBalanceRepositoryTest, AYearEarlierCutsOffAtTheYearBefore) {
    // December 2023: the prior years are 2022 and before, 2023 is the current year.
    const auto rows = repository_.Get(*Firm(), Ymd(2023, 12, 1), Ymd(2023, 12, 31), Codes{"5121", "4111"}, {});
    ExpectRows(rows, {
                         {"4111.A", "Client A", "A", "0", "200", "0", "0", "300", "200", 2},
                         {"5121", "Conturi la bănci în lei", "A", "200", "0", "1000", "0", "300", "200", 6},
                     });
}

TEST_F(TrialBalanceRepositoryTest, SelectionReadsOnlyThePrefixesPriorYearsIncluded) {
    ExpectRows(March({" 401 "}), {kMarch[2], kMarch[3], kMarch[4]});  // 401, 401.A and 4011
    ExpectRows(March({"5", "1012"}), {kMarch[0], kMarch[10], kMarch[11]});
    EXPECT_TRUE(March({"abc"}).empty());
}

TEST_F(TrialBalanceRepositoryTest, AFirmWithoutAChartPrintsItsAccountsUnnamed) {
    const auto rows = repository_.Get(*Firm(1), Ymd(2024, 3, 1), Ymd(2024, 3, 31), {}, {});
    ExpectRows(rows, {
                         {"1012", std::nullopt, std::nullopt, "0", "200", "0", "0", "0", "200", 1},
                         {"371", std::nullopt, std::nullopt, "50", "0", "0", "0", "50", "0", 1},
                         {"5311", std::nullopt, std::nullopt, "200", "50", "0", "0", "200", "50", 2},
                     });
    // Split by sign as bifunctional accounts: 1012 has a credit balance.
    EXPECT_EQ(rows[0].ClosingBalance(), -200);
}

TEST_F(TrialBalanceRepositoryTest, CacheSharesOneLoadPerFirmYearAndSelection) {
    BalanceAggregateCache cache;
    const auto first = March({"401", "5121"}, &cache);
    const auto second = March({"5121", " 401 ", "401"}, &cache);
    ASSERT_EQ(first.size(), second.size());
    for (std::size_t i = 0; i < first.size(); ++i)
        EXPECT_EQ(first[i].prior_year_debit_total, second[i].prior_year_debit_total);

    const auto no_load = [] {
        ADD_FAILURE() << "loaded again";
        return BalanceAggregateCache::Aggregates{};
    };
    const std::string firm = Firm()->IdentityKey();
    const auto kept = cache.GetOrLoadPriorYears({firm, 2024, "401|5121"}, no_load);
    ASSERT_EQ(kept->size(), 2u);  // 401 and 5121 had postings before 2024

    int loads = 0;
    const auto count = [&] {
        ++loads;
        return BalanceAggregateCache::Aggregates{};
    };
    cache.GetOrLoadPriorYears({firm, 2024, ""}, count);          // the unfiltered balance has its own entry
    cache.GetOrLoadPriorYears({firm, 2023, "401|5121"}, count);  // so has another year
    EXPECT_EQ(loads, 2);
}

TEST_F(TrialBalanceRepositoryTest, APeriodsYearIsReadOncePerFirmYearAndSelection) {
    // Both trial balances of a period sum the months of one read of the year: the second finds it kept.
    BalanceAggregateCache cache;
    ExpectRows(March({}, &cache), kMarch);
    const std::string firm = Firm()->IdentityKey();
    const auto no_load = [] {
        ADD_FAILURE() << "loaded again";
        return CurrentYearMonths(std::chrono::year{2024}, std::chrono::March, {});
    };
    // A cache made outside a run reads the year up to the period's month. Every code posted since
    // 1 January, 8035, ".401" and 607 (one posting without an amount) among them; not the line whose
    // account columns are null.
    const auto kept = cache.GetOrLoadCurrentYear({firm, 2024, 3, ""}, no_load);
    EXPECT_EQ(kept->AccountCount(), 12u);
    ExpectRows(March({}, &cache), kMarch);

    // What the cache holds is what the trial balance prints: a planted
    // year shows, so the year is not read again.
    BalanceAggregateCache planted;
    planted.GetOrLoadCurrentYear({firm, 2024, 3, "371"}, [] {
        const std::vector<CurrentYearMonths::Row> rows = {
            {"371", true, 1, {Decimal(2), 1, 1}},
            {"371", true, 3, {Decimal(7), 1, 1}},
        };
        return CurrentYearMonths(std::chrono::year{2024}, std::chrono::March, rows);
    });
    ExpectRows(March({"371"}, &planted), {{"371", "Mărfuri", "A", "7", "0", "0", "0", "9", "0", 2}});

    // Another year, reach, selection or firm is another read.
    int loads = 0;
    const auto count = [&] {
        ++loads;
        return CurrentYearMonths(std::chrono::year{2024}, std::chrono::March, {});
    };
    for (const BalanceAggregateCache::YearKey& other :
         {BalanceAggregateCache::YearKey{firm, 2023, 3, ""}, BalanceAggregateCache::YearKey{firm, 2024, 4, ""},
          BalanceAggregateCache::YearKey{firm, 2024, 3, "401"},
          BalanceAggregateCache::YearKey{firm + "X", 2024, 3, ""}}) {
        cache.GetOrLoadCurrentYear(other, count);
    }
    EXPECT_EQ(loads, 4);
}

TEST_F(TrialBalanceRepositoryTest, ConcurrentCallersOfOneFirmShareTheCache) {
    BalanceAggregateCache cache;
    const std::vector<Codes> selections = {
        {"401", "5121"}, {"5121", "401"}, {" 5121", "401", "401 "}, {"401", "5121", "5121"}};
    std::vector<std::vector<BalantaRow>> results(8);
    std::latch start(8);
    {
        std::vector<std::jthread> callers;
        for (std::size_t i = 0; i < results.size(); ++i) {
            callers.emplace_back([&, i] {
                test::TestConnectionProvider provider;
                TrialBalanceRepository repository(provider);
                start.arrive_and_wait();
                results[i] = repository.Get(*Firm(), Ymd(2024, 3, 1), Ymd(2024, 3, 31),
                                            selections[i % selections.size()], {}, &cache);
            });
        }
    }
    for (const auto& rows : results) ExpectRows(rows, {kMarch[2], kMarch[3], kMarch[4], kMarch[10]});
    cache.GetOrLoadPriorYears({Firm()->IdentityKey(), 2024, "401|5121"}, [] {
        ADD_FAILURE() << "loaded again";
        return BalanceAggregateCache::Aggregates{};
    });
}

TEST_F(TrialBalanceRepositoryTest, AnInvalidCodeFailsBeforeAnyConnection) {
    try {
        March({"401", "401-A"});
        ADD_FAILURE() << "accepted";
    } catch (const std::invalid_argument& error) {
        EXPECT_STREQ(error.what(),
                     "Cod de cont invalid în selecție: '401-A'. Folosiți doar cifre, litere și punct (ex: 401, 5121, "
                     "401.MEGA).");
    }
    EXPECT_EQ(provider_.opens, 0);
}

TEST_F(TrialBalanceRepositoryTest, AFailedLoadIsNotCachedAndTheNextCallLoadsAgain) {
    BalanceAggregateCache cache;
    // A database without the ledger: the first statement fails.
    provider_.database = saga_->Installation().master;
    try {
        March({}, &cache);
        ADD_FAILURE() << "read a ledger from the master database";
    } catch (const connection::InvalidOperationException& error) {
        EXPECT_TRUE(
            std::string(error.what())
                .starts_with(
                    "Interogarea a eșuat (SELECT s.cont, SUM(s.deb) AS PriorDebit, SUM(s.cre) AS PriorCredit …): "))
            << error.what();
    }
    provider_.database.reset();
    ExpectRows(March({}, &cache), kMarch);
}

TEST_F(TrialBalanceRepositoryTest, AScopeLendsItsConnectionAndKeepsIt) {
    connection::FirmConnectionScope scope(provider_, Firm());
    BalanceAggregateCache cache;
    for (int i = 0; i < 2; ++i) {
        ExpectRows(repository_.Get(*Firm(), Ymd(2024, 3, 1), Ymd(2024, 3, 31), {}, {}, &cache, &scope), kMarch);
    }
    EXPECT_EQ(provider_.opens, 1);
    EXPECT_TRUE(scope.GetConnection({}).IsOpen());
}

//! The periods of a firm's run (their scopes sharing the run's notes) read the chart's names once.
TEST_F(TrialBalanceRepositoryTest, TheAccountNamesAreReadOncePerRun) {
    const auto notes = std::make_shared<connection::FirmRunNotes>();
    const data::StatementRecorder recorder;
    for (int period = 0; period < 3; ++period) {
        connection::FirmConnectionScope scope(provider_, Firm(), notes);
        BalanceAggregateCache cache;
        ExpectRows(repository_.Get(*Firm(), Ymd(2024, 3, 1), Ymd(2024, 3, 31), {}, {}, &cache, &scope), kMarch);
    }
    const std::vector<std::string> sent = recorder.Statements();
    EXPECT_EQ(std::count(sent.begin(), sent.end(), std::string(TrialBalanceRepository::NamesSql())), 1);
    EXPECT_EQ(std::count(sent.begin(), sent.end(), sent.front()), 3) << "each period reads its own sums";
}

TEST_F(TrialBalanceRepositoryTest, ThroughTheServer) {
    test::TestConnectionProvider server(connection::FbRoute::Server);
    if (!connection::TestConnectionOptions(connection::FbRoute::Server, "x"))
        GTEST_SKIP() << "no test server configured";
    ExpectRows(TrialBalanceRepository(server).Get(*Firm(), Ymd(2024, 3, 1), Ymd(2024, 3, 31), {}, {}), kMarch);
}

//! The generator's books, read back: every line of a firm checked against
//! sums made straight from the fixture's data, and the totals closing.
TEST(TrialBalanceRepositoryOnGeneratedBooks, AgreesWithTheLedgerAndBalances) {
    testing::SagaFixtureOptions options;
    options.seed = 77;
    options.firms = 3;
    options.months = 6;
    options.history_years = 2;
    const testing::SagaFixture saga(options);
    test::TestConnectionProvider provider;
    const TrialBalanceRepository repository(provider);
    BalanceAggregateCache cache;
    int checked = 0;
    for (const testing::SagaFirm& firm : saga.Installation().data.firms) {
        const auto info = test::FirmOf(saga.Installation(), firm);
        for (unsigned month : {1u, 4u, 6u}) {
            SCOPED_TRACE(firm.name + " month " + std::to_string(month));
            const auto from = Ymd(2024, month, 1);
            const auto to =
                std::chrono::year_month_day{std::chrono::year{2024} / std::chrono::month{month} / std::chrono::last};
            const auto rows = repository.Get(*info, from, to, {}, {}, &cache);

            struct Sums {
                testing::Bani prior_debit = 0, prior_credit = 0, year_debit = 0, year_credit = 0, debit = 0, credit = 0;
                int postings = 0;
            };
            std::map<std::string, Sums> sums;
            for (const testing::SagaLedgerLine& line : firm.ledger) {
                if (to < line.date) continue;
                const bool prior = line.date.year() < std::chrono::year{2024};
                const bool period = from <= line.date;
                for (const bool debit : {true, false}) {
                    Sums& account = sums[debit ? line.ResolvedDebit() : line.ResolvedCredit()];
                    (prior ? (debit ? account.prior_debit : account.prior_credit)
                           : (debit ? account.year_debit : account.year_credit)) += line.amount;
                    if (!prior && period) (debit ? account.debit : account.credit) += line.amount;
                    account.postings += prior ? 0 : 1;
                }
            }
            const auto lei = [](testing::Bani bani) { return Decimal::FromScaled(bani, 2); };
            for (const BalantaRow& row : rows) {
                SCOPED_TRACE(row.account_code);
                ASSERT_TRUE(sums.contains(row.account_code));
                const Sums& expected = sums[row.account_code];
                EXPECT_EQ(row.prior_year_debit_total, lei(expected.prior_debit));
                EXPECT_EQ(row.prior_year_credit_total, lei(expected.prior_credit));
                EXPECT_EQ(row.current_year_debit_total, lei(expected.year_debit));
                EXPECT_EQ(row.current_year_credit_total, lei(expected.year_credit));
                EXPECT_EQ(row.debit_turnover, lei(expected.debit));
                EXPECT_EQ(row.credit_turnover, lei(expected.credit));
                EXPECT_EQ(row.posting_count, expected.postings);
                EXPECT_FALSE(row.account_code.starts_with("8") || row.account_code == "%" || row.account_code.empty());
                ++checked;
            }
            const BalantaTotals totals = BalantaTotals::For(rows);
            EXPECT_EQ(totals.sold_ini_d, totals.sold_ini_c);
            EXPECT_EQ(totals.rul_d, totals.rul_c);
            EXPECT_EQ(totals.tot_d, totals.tot_c);
            EXPECT_EQ(totals.fin_d, totals.fin_c);
        }
    }
    EXPECT_GT(checked, 50);
}

TEST(TrialBalanceRepositoryStatements, KeepTheSelectionAndTheParameters) {
    const AccountSelection selection = AccountSelection::Normalize(Codes{"401", "5121"});
    const std::string prior = TrialBalanceRepository::PriorYearsSql(selection);
    EXPECT_NE(
        prior.find("WHERE r.data <= @anPrec AND (r.id_cont_d STARTING WITH '401' OR r.id_cont_d STARTING WITH '5121')"),
        std::string::npos);
    EXPECT_NE(
        prior.find("WHERE r.data <= @anPrec AND (r.id_cont_c STARTING WITH '401' OR r.id_cont_c STARTING WITH '5121')"),
        std::string::npos);
    const std::string current = TrialBalanceRepository::CurrentYearSql(AccountSelection{});
    EXPECT_NE(
        current.find("WHERE r.data >= @anCrt AND r.data <= @d2 AND (r.id_cont_c IS NOT NULL AND r.id_cont_c <> '' AND "
                     "r.id_cont_c <> '%')"),
        std::string::npos);
}

}  // namespace
}  // namespace tallyvane::repositories
