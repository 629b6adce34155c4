#include "core/repositories/ledger/current_year_months.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "core/connection/firm_connection_scope.h"
#include "core/repositories/ledger/account_selection.h"
#include "core/repositories/ledger/balance_aggregate_cache.h"
#include "core/repositories/ledger/trial_balance_repository.h"
#include "testing/ledger/contabil_test_books.h"

namespace tallyvane::repositories {
namespace {

using std::chrono::year_month_day;
using test::Ymd;
using Codes = std::vector<std::string>;

year_month_day MonthEnd(int year, unsigned month) {
    return year_month_day{std::chrono::year{year} / std::chrono::month{month} / std::chrono::last};
}

//! An aggregate as text, the places of every amount included: the files
//! print the amounts as they are read, so "0" and "0.00" differ there.
std::vector<std::string> AsText(std::vector<CurrentAggregate> aggregates) {
    std::sort(aggregates.begin(), aggregates.end(),
              [](const CurrentAggregate& a, const CurrentAggregate& b) { return a.cont < b.cont; });
    std::vector<std::string> lines;
    for (const CurrentAggregate& a : aggregates) {
        lines.push_back(a.cont + " " + a.debit_turnover.ToString() + " " + a.credit_turnover.ToString() + " " +
                        a.current_year_debit.ToString() + " " + a.current_year_credit.ToString() + " " +
                        std::to_string(a.posting_count));
    }
    return lines;
}

//! Trial-balance rows as text, places included.
std::vector<std::string> AsText(const std::vector<BalantaRow>& rows) {
    std::vector<std::string> lines;
    for (const BalantaRow& r : rows) {
        lines.push_back(r.account_code + " " + r.account_name.value_or("-") + " " + r.account_type.value_or("-") + " " +
                        r.debit_turnover.ToString() + " " + r.credit_turnover.ToString() + " " +
                        r.prior_year_debit_total.ToString() + " " + r.prior_year_credit_total.ToString() + " " +
                        r.current_year_debit_total.ToString() + " " + r.current_year_credit_total.ToString() + " " +
                        std::to_string(r.posting_count));
    }
    return lines;
}

//! Every whole-month period of the year the one pass can answer: each
//! month, each quarter and each span from January, up to `last`.
std::vector<std::pair<year_month_day, year_month_day>> PeriodsUpTo(int year, unsigned last) {
    std::vector<std::pair<year_month_day, year_month_day>> periods;
    for (unsigned month = 1; month <= last; ++month) {
        periods.emplace_back(Ymd(year, month, 1), MonthEnd(year, month));
        if (month > 1) periods.emplace_back(Ymd(year, 1, 1), MonthEnd(year, month));
        if (month % 3 == 0) periods.emplace_back(Ymd(year, month - 2, 1), MonthEnd(year, month));
    }
    return periods;
}

//! Compares, period by period, the one pass over `year` with the
//! per-period statement on the same connection; returns the periods checked.
int ExpectOnePassAgrees(connection::FbConnection& connection, const std::string& firm, int year,
                        const AccountSelection& selection, unsigned last_month = 12) {
    const CurrentYearMonths months = TrialBalanceRepository::LoadCurrentYear(
        connection, std::chrono::year{year}, std::chrono::month{last_month}, selection, {});
    int checked = 0;
    for (const auto& [from, to] : PeriodsUpTo(year, last_month)) {
        SCOPED_TRACE(firm + " " + std::to_string(static_cast<unsigned>(from.month())) + "-" +
                     std::to_string(static_cast<unsigned>(to.month())) + "/" + std::to_string(year));
        EXPECT_TRUE(months.Answers(from, to));
        EXPECT_EQ(AsText(months.Period(from, to)),
                  AsText(TrialBalanceRepository::LoadCurrentPeriod(connection, from, to, selection, {})));
        ++checked;
    }
    return checked;
}

//! The books scripts/demo makes (the same seeds, firms and months), both
//! installations: every firm, every month, quarter and span from January.
TEST(CurrentYearMonthsOnTheDemoBooks, EveryPeriodAgreesWithThePerPeriodStatement) {
    constexpr int kYear = 2025;
    testing::SagaFixtureOptions double_entry{.seed = 1001, .firms = 24, .months = 12, .year = kYear};
    testing::SagaFixtureOptions single_entry{.seed = 1002,
                                             .firms = 6,
                                             .months = 12,
                                             .year = kYear,
                                             .product = testing::FixtureProduct::PartidaSimpla,
                                             .blocat_column = false};
    const AccountSelection all;
    const AccountSelection some = AccountSelection::Normalize(Codes{"401", "5121", "4"});
    int checked = 0;
    for (const testing::SagaFixtureOptions& options : {double_entry, single_entry}) {
        const testing::SagaFixture saga(options);
        test::TestConnectionProvider provider;
        for (const testing::SagaFirm& firm : saga.Installation().data.firms) {
            connection::FirmConnectionScope scope(provider, test::FirmOf(saga.Installation(), firm));
            connection::FbConnection& connection = scope.GetConnection({});
            checked += ExpectOnePassAgrees(connection, firm.code, kYear, all);
            checked += ExpectOnePassAgrees(connection, firm.code, kYear - 1, all);  // the history year, if any
            if (&firm == &saga.Installation().data.firms.front()) {
                checked += ExpectOnePassAgrees(connection, firm.code, kYear, some);
                checked += ExpectOnePassAgrees(connection, firm.code, kYear, all, 5);  // read up to May only
            }
        }
    }
    EXPECT_GT(checked, 30 * 2 * 12);
}

class CurrentYearMonthsTest : public test::HandMadeBooksTest {};

//! The hand-made books hold what the amounts' places hang on: a line
//! without an amount (607 has nothing else), an account on both sides of a
//! line, "%", null accounts, postings after the period and in earlier years.
TEST_F(CurrentYearMonthsTest, TheHandMadeBooksAgreeDownToThePlacesOfAZero) {
    test::TestConnectionProvider provider;
    for (std::size_t firm = 0; firm < 3; ++firm) {
        connection::FirmConnectionScope scope(provider, Firm(firm));
        connection::FbConnection& connection = scope.GetConnection({});
        for (const int year : {2023, 2024}) {
            ExpectOnePassAgrees(connection, Firm(firm)->code, year, AccountSelection{});
            ExpectOnePassAgrees(connection, Firm(firm)->code, year, AccountSelection::Normalize(Codes{"607", "371"}));
        }
    }
    // 607's one posting, in March, has no amount: read alone its sums are nulls.
    connection::FirmConnectionScope scope(provider, Firm());
    const auto months = TrialBalanceRepository::LoadCurrentYear(scope.GetConnection({}), std::chrono::year{2024},
                                                                std::chrono::December, AccountSelection{}, {});
    const auto text = AsText(months.Period(Ymd(2024, 4, 1), MonthEnd(2024, 4)));
    EXPECT_NE(std::find(text.begin(), text.end(), "607 0.00 0.00 0 0.00 1"), text.end())
        << "April: a turnover that takes no line of the account but adds zeros for March's";
}

TEST(CurrentYearMonths, AnswersWholeMonthsOfItsYearUpToTheLastMonthRead) {
    const CurrentYearMonths months(std::chrono::year{2024}, std::chrono::June, {});
    struct Case {
        year_month_day from, to;
        bool answers;
    };
    for (const Case& c : {
             Case{Ymd(2024, 1, 1), MonthEnd(2024, 1), true}, Case{Ymd(2024, 4, 1), MonthEnd(2024, 6), true},
             Case{Ymd(2024, 1, 1), MonthEnd(2024, 7), false},   // July was not read
             Case{Ymd(2024, 3, 2), MonthEnd(2024, 3), false},   // not from a 1st
             Case{Ymd(2024, 3, 1), Ymd(2024, 3, 30), false},    // not to a month's end
             Case{Ymd(2024, 2, 1), Ymd(2024, 2, 29), true},     // a leap February
             Case{Ymd(2023, 12, 1), MonthEnd(2024, 1), false},  // two years
             Case{Ymd(2023, 1, 1), MonthEnd(2023, 1), false},   // another year
         }) {
        EXPECT_EQ(months.Answers(c.from, c.to), c.answers)
            << static_cast<unsigned>(c.from.month()) << " " << static_cast<unsigned>(c.to.day());
    }
}

TEST(CurrentYearMonths, TheRunsSpanSetsHowFarAYearIsRead) {
    const BalanceAggregateCache no_run;
    EXPECT_EQ(no_run.LastMonthToRead(std::chrono::year{2024}, MonthEnd(2024, 3)), std::chrono::March);

    const BalanceAggregateCache run(BalanceAggregateCache::RunSpan{Ymd(2023, 11, 1), MonthEnd(2024, 8)});
    EXPECT_EQ(run.LastMonthToRead(std::chrono::year{2023}, MonthEnd(2023, 11)), std::chrono::December);
    EXPECT_EQ(run.LastMonthToRead(std::chrono::year{2024}, MonthEnd(2024, 1)), std::chrono::August);
    EXPECT_EQ(run.LastMonthToRead(std::chrono::year{2024}, MonthEnd(2024, 10)), std::chrono::October)
        << "a period past the run's end reads to its own month";
}

//! A run of twelve months reads the year once: every trial balance of the
//! year, and the inventory register, sum the months of one read.
TEST_F(CurrentYearMonthsTest, ARunsMonthsShareOneReadOfTheYear) {
    test::TestConnectionProvider provider;
    const TrialBalanceRepository repository(provider);
    BalanceAggregateCache run(BalanceAggregateCache::RunSpan{Ymd(2024, 1, 1), MonthEnd(2024, 12)});
    BalanceAggregateCache none;
    for (unsigned month = 1; month <= 12; ++month) {
        SCOPED_TRACE(month);
        for (const Codes& accounts : {Codes{}, Codes{"401"}}) {
            const auto shared = repository.Get(*Firm(), Ymd(2024, month, 1), MonthEnd(2024, month), accounts, {}, &run);
            const auto alone = repository.Get(*Firm(), Ymd(2024, month, 1), MonthEnd(2024, month), accounts, {});
            EXPECT_EQ(AsText(shared), AsText(alone));
        }
    }
    const std::string firm = Firm()->IdentityKey();
    const auto no_load = [] {
        ADD_FAILURE() << "read again";
        return CurrentYearMonths(std::chrono::year{2024}, std::chrono::December, {});
    };
    EXPECT_GT(run.GetOrLoadCurrentYear({firm, 2024, 12, ""}, no_load)->AccountCount(), 10u);
    run.GetOrLoadCurrentYear({firm, 2024, 12, "401"}, no_load);

    // A period not made of whole months is read on its own, once.
    const auto partial = repository.Get(*Firm(), Ymd(2024, 3, 1), Ymd(2024, 3, 15), {}, {}, &run);
    run.GetOrLoadCurrentPeriod({firm, Ymd(2024, 3, 1), Ymd(2024, 3, 15), ""}, [] {
        ADD_FAILURE() << "read again";
        return BalanceAggregateCache::PeriodAggregates{};
    });
    EXPECT_EQ(AsText(partial), AsText(repository.Get(*Firm(), Ymd(2024, 3, 1), Ymd(2024, 3, 15), {}, {})));
}

}  // namespace
}  // namespace tallyvane::repositories
