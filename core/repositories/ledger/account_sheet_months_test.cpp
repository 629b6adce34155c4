#include "core/repositories/ledger/account_sheet_months.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/connection/firm_connection_scope.h"
#include "core/data/db_reader.h"
#include "core/repositories/ledger/account_selection.h"
#include "core/repositories/ledger/balance_aggregate_cache.h"
#include "core/repositories/ledger/fise_de_cont_repository.h"
#include "testing/ledger/contabil_test_books.h"

namespace tallyvane::repositories {
namespace {

using common::Decimal;
using std::chrono::year_month_day;
using test::Ymd;
using Codes = std::vector<std::string>;

year_month_day MonthEnd(int year, unsigned month) {
    return year_month_day{std::chrono::year{year} / std::chrono::month{month} / std::chrono::last};
}

std::string Text(const std::optional<std::string>& text) { return text ? "'" + *text + "'" : "null"; }

//! Schedule lines as text, the places of every amount included: the files
//! print the amounts as they are read, so "0" and "0.00" differ there.
std::vector<std::string> AsText(const std::vector<DeferredAccountRow>& rows) {
    std::vector<std::string> lines;
    for (const DeferredAccountRow& r : rows) {
        lines.push_back(r.account_code + " " + Text(r.account_name) + " " + Text(r.account_type) + " " +
                        r.opening_debit.ToString() + " " + r.opening_credit.ToString() + " " +
                        r.period_debit.ToString() + " " + r.period_credit.ToString() + " " +
                        r.closing_debit.ToString() + " " + r.closing_credit.ToString());
    }
    return lines;
}

//! The statement's own rows as text, nulls (a zero without places) included.
std::vector<std::string> AsText(const std::vector<AccountSheetQueries::ScheduleAgg>& aggs) {
    std::vector<std::string> lines;
    for (const AccountSheetQueries::ScheduleAgg& a : aggs) {
        lines.push_back(a.cont + " " + Text(a.name) + " " + Text(a.tip) + " " + a.opening_net.ToString() + " " +
                        a.rulaj_d.ToString() + " " + a.rulaj_c.ToString() + " " + std::to_string(a.in_period_count));
    }
    return lines;
}

//! Every month from January of `first_year` to December of `last_year`,
//! each quarter, each span from January, and spans across a new year.
std::vector<std::pair<year_month_day, year_month_day>> Periods(int first_year, int last_year) {
    std::vector<std::pair<year_month_day, year_month_day>> periods;
    for (int year = first_year; year <= last_year; ++year) {
        for (unsigned month = 1; month <= 12; ++month) {
            periods.emplace_back(Ymd(year, month, 1), MonthEnd(year, month));
            if (month > 1) periods.emplace_back(Ymd(year, 1, 1), MonthEnd(year, month));
            if (month % 3 == 0) periods.emplace_back(Ymd(year, month - 2, 1), MonthEnd(year, month));
        }
        periods.emplace_back(Ymd(year, 11, 1), MonthEnd(year + 1, 2));
    }
    return periods;
}

//! Compares, period by period, the schedule sliced from one pass over the
//! history with the schedule statement of the period on the same
//! connection, as read and as the sheets keep it; returns the periods checked.
int ExpectSlicesAgree(connection::FbConnection& connection, const std::string& firm, int first_year, int last_year,
                      const AccountSelection& selection, MovementColumns columns) {
    const AccountSheetMonths history = FiseDeContRepository::LoadScheduleMonths(connection, selection, columns, {});
    const std::string sql = columns == MovementColumns::Resolved
                                ? FiseDeContRepository::BuildResolvedScheduleSql(selection)
                                : FiseDeContRepository::BuildScheduleSql(selection);
    int checked = 0;
    for (const auto& [from, to] : Periods(first_year, last_year)) {
        SCOPED_TRACE(firm + " " + std::to_string(static_cast<unsigned>(from.month())) + "/" +
                     std::to_string(static_cast<int>(from.year())) + "-" +
                     std::to_string(static_cast<unsigned>(to.month())) + "/" +
                     std::to_string(static_cast<int>(to.year())) + (columns == MovementColumns::Resolved ? " id" : ""));
        EXPECT_TRUE(AccountSheetMonths::Answers(from, to));
        const auto own = data::DbReader::Query(connection, sql, &AccountSheetQueries::MapAgg,
                                               AccountSheetQueries::PeriodParameters(from, to), {});
        const auto sliced = history.Period(from, to);
        EXPECT_EQ(AsText(sliced), AsText(own));
        EXPECT_EQ(AsText(FiseDeContRepository::ScheduleFrom(sliced, selection)),
                  AsText(FiseDeContRepository::ScheduleFrom(own, selection)));
        ++checked;
    }
    return checked;
}

//! The books scripts/demo makes (the same seeds, firms and months), both
//! installations: every firm, every month, quarter and span from January,
//! of the year and the history year before it.
TEST(AccountSheetMonthsOnTheDemoBooks, EveryPeriodAgreesWithTheScheduleStatement) {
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
            checked += ExpectSlicesAgree(connection, firm.code, kYear - 1, kYear, all, MovementColumns::Posted);
            if (&firm == &saga.Installation().data.firms.front()) {
                checked += ExpectSlicesAgree(connection, firm.code, kYear, kYear, some, MovementColumns::Posted);
                checked += ExpectSlicesAgree(connection, firm.code, kYear, kYear, all, MovementColumns::Resolved);
            }
        }
    }
    EXPECT_GT(checked, 30 * 2 * 12);
}

class AccountSheetMonthsTest : public test::HandMadeBooksTest {};

//! The hand-made books hold what the figures' places and nulls hang on: a
//! line without an amount (607 has nothing else), an account on both sides
//! of a line, "%", null accounts, accounts outside the chart, postings after
//! the period and in earlier years.
TEST_F(AccountSheetMonthsTest, TheHandMadeBooksAgreeDownToTheNullsAndPlaces) {
    test::TestConnectionProvider provider;
    for (std::size_t firm = 0; firm < 3; ++firm) {
        connection::FirmConnectionScope scope(provider, Firm(firm));
        connection::FbConnection& connection = scope.GetConnection({});
        for (const MovementColumns columns : {MovementColumns::Posted, MovementColumns::Resolved}) {
            ExpectSlicesAgree(connection, Firm(firm)->code, 2023, 2024, AccountSelection{}, columns);
            ExpectSlicesAgree(connection, Firm(firm)->code, 2023, 2024,
                              AccountSelection::Normalize(Codes{"607", "371", "401"}), columns);
        }
    }
}

//! The statement's sums over lines without an amount, as Firebird gives
//! them: a sum whose every term is null reads as a zero without places;
//! a line that the sum's CASE sends to ELSE 0 adds a zero with places.
TEST(AccountSheetMonths, SumsOverLinesWithoutAnAmountAreNullsAsTheStatementReadsThem) {
    const auto unvalued = [](bool debit, std::int32_t month) {
        return AccountSheetMonths::Row{"607", "Cheltuieli", "A", debit, 2024 * 12 + month - 1, {Decimal(), 1, 0}};
    };
    const AccountSheetMonths one_debit(std::vector{unvalued(true, 3)});
    struct Case {
        unsigned first, last;
        std::string expected;
    };
    for (const Case& c : {Case{3, 3, "607 'Cheltuieli' 'A' 0.00 0 0.00 1"},     // its debit side sums one null
                          Case{4, 4, "607 'Cheltuieli' 'A' 0 0.00 0.00 0"},     // its opening sums one null
                          Case{1, 2, "607 'Cheltuieli' 'A' 0.00 0.00 0.00 0"},  // after the period: zeros
                          Case{1, 12, "607 'Cheltuieli' 'A' 0.00 0 0.00 1"}}) {
        EXPECT_EQ(AsText(one_debit.Period(Ymd(2024, c.first, 1), MonthEnd(2024, c.last))),
                  std::vector<std::string>{c.expected})
            << c.first << "-" << c.last;
    }
    // A valued line beside it makes every sum it reaches a number; an
    // undated line counts before every period.
    const AccountSheetMonths mixed(std::vector{
        unvalued(false, 3),
        AccountSheetMonths::Row{"607", "Cheltuieli", "A", true, 2024 * 12 + 2, {Decimal::FromScaled(500, 2), 2, 1}},
        AccountSheetMonths::Row{"607", "Cheltuieli", "A", false, std::nullopt, {Decimal::FromScaled(125, 2), 1, 1}}});
    EXPECT_EQ(AsText(mixed.Period(Ymd(2024, 3, 1), MonthEnd(2024, 3))),
              std::vector<std::string>{"607 'Cheltuieli' 'A' -1.25 5.00 0.00 3"});
    EXPECT_EQ(AsText(mixed.Period(Ymd(2024, 4, 1), MonthEnd(2024, 4))),
              std::vector<std::string>{"607 'Cheltuieli' 'A' 3.75 0.00 0.00 0"});
}

TEST(AccountSheetMonths, AnswersWholeMonthsOfAnyYears) {
    struct Case {
        year_month_day from, to;
        bool answers;
    };
    for (const Case& c : {
             Case{Ymd(2024, 1, 1), MonthEnd(2024, 1), true},
             Case{Ymd(2023, 12, 1), MonthEnd(2024, 2), true},  // across a new year
             Case{Ymd(2024, 2, 1), Ymd(2024, 2, 29), true},    // a leap February
             Case{Ymd(2024, 3, 2), MonthEnd(2024, 3), false},  // not from a 1st
             Case{Ymd(2024, 3, 1), Ymd(2024, 3, 30), false},   // not to a month's end
             Case{Ymd(2024, 4, 1), MonthEnd(2024, 3), false},  // backwards
         }) {
        EXPECT_EQ(AccountSheetMonths::Answers(c.from, c.to), c.answers)
            << static_cast<unsigned>(c.from.month()) << " " << static_cast<unsigned>(c.to.day());
    }
}

std::vector<std::string> AsText(const FiseDeContResult& result) {
    std::vector<std::string> lines = AsText(result.schedule);
    for (const DeferredMovementRow& m : result.movements) {
        lines.push_back(m.account_code + " " + Text(m.counterpart_account) + " " + m.debit.ToString() + " " +
                        m.credit.ToString() + " " + m.running_balance.ToString());
    }
    return lines;
}

//! The account sheets of a run of several periods read the history once,
//! whatever the number of periods, and print what each period's own read
//! prints; a period of other days, or a run of one period, reads its own.
TEST_F(AccountSheetMonthsTest, ARunsPeriodsShareOneReadOfTheHistory) {
    const FiseDeContRepository repository(provider_);
    BalanceAggregateCache run(
        BalanceAggregateCache::RunSpan{.from = Ymd(2023, 12, 1), .to = MonthEnd(2024, 4), .several_periods = true});
    for (const std::size_t firm : {0u, 2u}) {
        for (const auto& [from, to] :
             {std::pair{Ymd(2023, 12, 1), MonthEnd(2023, 12)}, std::pair{Ymd(2024, 1, 1), MonthEnd(2024, 3)},
              std::pair{Ymd(2024, 3, 1), MonthEnd(2024, 3)}, std::pair{Ymd(2024, 4, 1), MonthEnd(2024, 4)}}) {
            for (const Codes& accounts : {Codes{}, Codes{"401"}}) {
                for (const MovementColumns columns : {MovementColumns::Posted, MovementColumns::Resolved}) {
                    SCOPED_TRACE(std::to_string(firm) + " " + std::to_string(static_cast<unsigned>(from.month())));
                    EXPECT_EQ(AsText(repository.Get(*Firm(firm), from, to, accounts, {}, nullptr, columns, &run)),
                              AsText(repository.Get(*Firm(firm), from, to, accounts, {}, nullptr, columns)));
                }
            }
        }
    }
    const auto no_load = [] {
        ADD_FAILURE() << "read again";
        return AccountSheetMonths({});
    };
    const std::string firm = Firm(2)->IdentityKey();
    EXPECT_GT(run.GetOrLoadAccountSheetMonths({firm, "", false}, no_load)->AccountCount(), 5u);
    run.GetOrLoadAccountSheetMonths({firm, "", true}, no_load);
    run.GetOrLoadAccountSheetMonths({firm, "401", false}, no_load);

    // What the cache holds is what the sheets print: a planted history shows.
    // A period of other days, and a run of one period, read the statement.
    const std::vector<AccountSheetMonths::Row> planted_rows = {
        {"5121", "Conturi la bănci în lei", "A", true, 2024 * 12 + 2, {Decimal::FromScaled(700, 2), 1, 1}},
    };
    BalanceAggregateCache planted(
        BalanceAggregateCache::RunSpan{.from = Ymd(2024, 1, 1), .to = MonthEnd(2024, 12), .several_periods = true});
    planted.GetOrLoadAccountSheetMonths({firm, "5121", false}, [&] { return AccountSheetMonths(planted_rows); });
    const auto sliced = repository.Get(*Firm(2), Ymd(2024, 3, 1), MonthEnd(2024, 3), Codes{"5121"}, {}, nullptr,
                                       MovementColumns::Posted, &planted);
    EXPECT_EQ(AsText(sliced.schedule),
              std::vector<std::string>{"5121 'Conturi la bănci în lei' 'A' 0 0 7.00 0.00 7.00 0"});
    const auto partial = repository.Get(*Firm(2), Ymd(2024, 3, 1), Ymd(2024, 3, 15), Codes{"5121"}, {}, nullptr,
                                        MovementColumns::Posted, &planted);
    EXPECT_EQ(AsText(partial), AsText(repository.Get(*Firm(2), Ymd(2024, 3, 1), Ymd(2024, 3, 15), Codes{"5121"}, {})));
    BalanceAggregateCache single(BalanceAggregateCache::RunSpan{.from = Ymd(2024, 3, 1), .to = MonthEnd(2024, 3)});
    single.GetOrLoadAccountSheetMonths({firm, "5121", false}, [&] { return AccountSheetMonths(planted_rows); });
    EXPECT_EQ(AsText(repository.Get(*Firm(2), Ymd(2024, 3, 1), MonthEnd(2024, 3), Codes{"5121"}, {}, nullptr,
                                    MovementColumns::Posted, &single)),
              AsText(repository.Get(*Firm(2), Ymd(2024, 3, 1), MonthEnd(2024, 3), Codes{"5121"}, {})));
}

}  // namespace
}  // namespace tallyvane::repositories
