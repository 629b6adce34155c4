/*
 * Runs the repository's reads against the small ledgers of the test books, picked by Firm(n), and
 * compares the results with amounts worked out by hand. Those amounts rest on the postings of the
 * shared fixture, so a posting changed there moves the expected figures here. Most tests let a
 * call open its own connection. One test repeats such reads through scopes that share a run's
 * notes, then counts the recorded SQL to prove that the sharing saves statements without changing
 * a result. YearsClosedFrom is checked on plain lists, with no ledger behind it.
 */
#include "core/repositories/ledger/monthly_pnl_repository.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <memory>
#include <string>
#include <tuple>
#include <vector>

#include "core/connection/firm_connection_scope.h"
#include "core/data/statement_recorder.h"
#include "testing/ledger/profit_loss_test_books.h"

namespace tallyvane::repositories {
namespace {

using common::Decimal;
using std::chrono::year;
using std::chrono::year_month;
using test::Ymd;

std::ostream& operator<<(std::ostream& out, const AccountMonth& row) {
    return out << row.year << "-" << row.month << " " << row.account << " D" << row.debit.ToString() << " C"
               << row.credit.ToString();
}

// Amounts are whole units wrapped in Decimal, so an expected row reads as year, month, account,
// debit, credit.
AccountMonth Row(int y, int m, std::string account, long long debit, long long credit) {
    return {.year = y, .month = m, .account = std::move(account), .debit = Decimal(debit), .credit = Decimal(credit)};
}

//! The rows in a fixed order: the statements promise none.
std::vector<AccountMonth> Sorted(std::vector<AccountMonth> rows) {
    // The key leaves the amounts out because a result holds one row per account and month; two
    // rows with the same key would have no fixed order. Accounts compare as text, so 6022 comes
    // before 607.
    std::sort(rows.begin(), rows.end(), [](const AccountMonth& a, const AccountMonth& b) {
        return std::tie(a.year, a.month, a.account) < std::tie(b.year, b.month, b.account);
    });
    return rows;
}

year_month Ym(int y, unsigned m) { return year{y} / std::chrono::month{m}; }

// The repository keeps a reference to the base fixture's provider_. As a member of the derived
// class it is built after the provider and destroyed before it, as its constructor demands.
class MonthlyPnlRepositoryTest : public test::ProfitLossBooksTest {
protected:
    MonthlyPnlRepository repository_{provider_};
};

// The January and March figures hold only if both ends are widened: the take-over legs of 1
// January lie before the 15 January asked for, and the March closings are counted although the
// span stops on the 10th.
TEST_F(MonthlyPnlRepositoryTest, ReadsWholeMonthsOfTurnoverReversalsStockVariationAndTakeOverLegs) {
    // 15 January to 10 March reads 1 January to 31 March.
    const MonthlyPnl pnl = repository_.Get(*Firm(1), Ymd(2024, 1, 15), Ymd(2024, 3, 10), {});
    // The turnover is the widest of the lists. January's 628 credit of 5 shows up here and again
    // among the take-over legs, so adding the two lists together would count it twice.
    EXPECT_EQ(Sorted(pnl.accounts), (std::vector<AccountMonth>{
                                        Row(2024, 1, "6022", 70, 0),
                                        Row(2024, 1, "607", 12, 0),
                                        Row(2024, 1, "628", 0, 5),
                                        Row(2024, 1, "707", 0, 60),
                                        Row(2024, 1, "711", 0, 25),
                                        Row(2024, 2, "628", 10, 0),
                                        Row(2024, 2, "711", 0, 500),
                                        // Closings into 121 stay in: 607 credited, 707 debited.
                                        Row(2024, 3, "607", 300, 300),
                                        Row(2024, 3, "628", 0, 43),
                                        Row(2024, 3, "707", 1000, 1000),
                                        Row(2024, 3, "711", 500, 0),
                                    }));
    // 628 is active (twice in the chart, counted once); the closings and the
    // take-over credit of 628 are no reversals.
    EXPECT_EQ(pnl.storno, (std::vector<AccountMonth>{Row(2024, 3, "628", 0, 43)}));
    // 711 against 891 (January) and against 121 (March) is no variation.
    EXPECT_EQ(pnl.variatie_stocuri,
              (std::map<year_month, Decimal>{{Ym(2024, 2), Decimal(500)}, {Ym(2024, 3), Decimal(-200)}}));
    // The variation above is credit less debit: February's credit of 500 gives 500. March's 711
    // debit of 500 gives only -200, since the other 300 went against 121, and January has no key
    // at all because its credit of 25 went against 891.
    EXPECT_EQ(Sorted(pnl.take_over_legs),
              (std::vector<AccountMonth>{Row(2024, 1, "6022", 70, 0), Row(2024, 1, "607", 12, 0),
                                         Row(2024, 1, "628", 0, 5), Row(2024, 1, "711", 0, 25)}));
    // All the statements of one Get share a single connection when no scope is passed.
    EXPECT_EQ(provider_.opens, 1);
}

// A span of one day still reads its whole month, here 1 to 29 February. A month with neither
// reversals nor take-over legs gives empty lists, not rows of zeros.
TEST_F(MonthlyPnlRepositoryTest, AMonthOfALeapYearEndsOnTheTwentyNinth) {
    const MonthlyPnl pnl = repository_.Get(*Firm(1), Ymd(2024, 2, 10), Ymd(2024, 2, 10), {});
    EXPECT_EQ(Sorted(pnl.accounts),
              (std::vector<AccountMonth>{Row(2024, 2, "628", 10, 0), Row(2024, 2, "711", 0, 500)}));
    EXPECT_TRUE(pnl.storno.empty());
    EXPECT_TRUE(pnl.take_over_legs.empty());
}

// The span is May 2024 alone, yet the dates expected below run from November 2020 to June 2024.
// Only the per-month lists follow the span.
TEST_F(MonthlyPnlRepositoryTest, LandmarksClosedYearsGoodsCostMonthsAndTakenOverInvoicesCoverTheWholeLedger) {
    const MonthlyPnl pnl = repository_.Get(*Firm(1), Ymd(2024, 5, 1), Ymd(2024, 5, 31), {});
    EXPECT_EQ(pnl.first_posting, Ymd(2021, 4, 1));
    EXPECT_EQ(pnl.take_over, Ymd(2024, 1, 1));
    EXPECT_EQ(pnl.first_any_posting, Ymd(2020, 11, 30));
    EXPECT_EQ(pnl.last_posting, Ymd(2024, 6, 1)) << "the off-balance line of 15 June has one side blank";
    EXPECT_EQ(pnl.first_stock_cost, Ymd(2024, 1, 1)) << "the 607 posting of 2023 is zero";
    // The earliest ordinary posting comes one day after the earliest take-over leg, so
    // first_any_posting above equals the take-over date, the earlier of the two.
    EXPECT_EQ(pnl.first_any_ordinary, Ymd(2020, 12, 1));
    EXPECT_EQ(pnl.first_any_take_over_leg, Ymd(2020, 11, 30));
    // 2021 closed on 31 December with 623 still open; 2022 closed on 30 December.
    EXPECT_EQ(pnl.years_closed, (std::set<std::int32_t>{2023}));
    // January is absent although 607 was debited 12 then: that debit is a take-over leg, which
    // does not make a goods-cost month.
    EXPECT_EQ(pnl.goods_cost_months, (std::set<year_month>{Ym(2024, 3)}));
    // Invoice 2's client has an ordinary posting that day; 3 is not validated.
    EXPECT_EQ(pnl.taken_over_sales_invoices, (std::set<std::int32_t>{1}));
    EXPECT_EQ(pnl.taken_over_purchase_invoices, (std::set<std::int32_t>{1}));
    EXPECT_EQ(Sorted(pnl.accounts), (std::vector<AccountMonth>{Row(2024, 5, "628", 15, 0)}));
}

//! The periods of a firm's run (their scopes sharing the run's notes) read
//! the whole ledger's facts, the recurring entries and the per-month sums
//! once, and every period gets what a read of its own gives: whole months
//! are sliced from the run's one read, any other span is read on its own.
TEST_F(MonthlyPnlRepositoryTest, APeriodOfARunGetsWhatItsOwnReadGives) {
    using Span = std::pair<std::chrono::year_month_day, std::chrono::year_month_day>;
    // The first six spans are whole months and can be cut from a shared read. The last one starts
    // and ends inside a month, so its exact reversals and legs need statements of their own, which
    // the counts below expect.
    const std::vector<Span> spans = {
        {Ymd(2024, 3, 1), Ymd(2024, 3, 31)},   {Ymd(2024, 4, 1), Ymd(2024, 4, 30)},
        {Ymd(2024, 5, 1), Ymd(2024, 5, 31)},   {Ymd(2024, 1, 1), Ymd(2024, 3, 31)},  // a quarter
        {Ymd(2023, 12, 1), Ymd(2023, 12, 31)},                                       // the year before
        {Ymd(2024, 7, 1), Ymd(2024, 7, 31)},                                         // after the last posting
        {Ymd(2024, 3, 15), Ymd(2024, 5, 10)},  // not whole months: the exact reversals and legs read on their own
    };
    // Month ends are summed from the months; 1 January and 15 May are read on their own.
    const std::vector<std::chrono::year_month_day> result_dates = {
        Ymd(2024, 4, 30), Ymd(2024, 5, 31), Ymd(2024, 1, 1), Ymd(2023, 12, 31), Ymd(2024, 6, 30), Ymd(2024, 5, 15)};
    // The lists are compared as they come, without Sorted, so a shared read must also return its
    // rows in the same order as a separate read.
    struct Reads {
        MonthlyPnl pnl;
        std::vector<AccountMonth> storno, take_over;
        bool operator==(const Reads&) const = default;
    };
    for (const int firm : {1, 2, 3, 5}) {
        SCOPED_TRACE(firm);
        const auto read = [&](const Span& span, connection::FirmConnectionScope* scope) {
            return Reads{repository_.Get(*Firm(firm), span.first, span.second, {}, scope),
                         repository_.GetStorno(*Firm(firm), span.first, span.second, {}, scope),
                         repository_.GetTakeOver(*Firm(firm), span.first, span.second, {}, scope)};
        };
        // The reference results are read before the recorder exists; otherwise their statements
        // would be counted too and break the limits below.
        std::vector<Reads> own;
        for (const Span& span : spans) own.push_back(read(span, nullptr));
        std::vector<ResultOn121> own_results;
        for (const auto date : result_dates) own_results.push_back(repository_.GetResultOn121(*Firm(firm), date, {}));
        const RecurringEntries own_entries = repository_.GetRecurringEntries(*Firm(firm), Ymd(2024, 6, 12), 5, {});

        // Notes belong to one firm's run, so each firm of the loop starts with fresh ones. Reusing
        // them for the next firm would mix the ledgers.
        const auto notes = std::make_shared<connection::FirmRunNotes>();
        const data::StatementRecorder recorder;
        for (std::size_t i = 0; i < spans.size(); ++i) {
            // Each period gets a new scope, so the notes are the only thing handed from one period
            // to the next.
            connection::FirmConnectionScope scope(provider_, Firm(firm), notes);
            EXPECT_EQ(read(spans[i], &scope), own[i]) << i;
            EXPECT_EQ(repository_.GetRecurringEntries(*Firm(firm), Ymd(2024, 6, 12), 5, {}, &scope), own_entries);
        }
        for (std::size_t i = 0; i < result_dates.size(); ++i) {
            connection::FirmConnectionScope scope(provider_, Firm(firm), notes);
            EXPECT_EQ(repository_.GetResultOn121(*Firm(firm), result_dates[i], {}, &scope), own_results[i]) << i;
        }

        const auto runs = [&](std::string_view part) {
            int count = 0;
            // A statement counts once however often it contains the text.
            for (const std::string& sql : recorder.Statements()) count += sql.find(part) != std::string::npos;
            return count;
        };
        // The turnover, reversals and take-over legs once each over the whole
        // ledger, and the exact span's reversals and legs on their own.
        EXPECT_EQ(runs("GROUP BY t.cont, t.an, t.luna"), 3 + 2);
        EXPECT_EQ(runs("GROUP BY v.an, v.luna"), 1) << "the stock variation";
        // This text does not match the per-account statements, whose GROUP BY names t.cont first.
        // The four month-end dates are therefore served by one read by month.
        EXPECT_EQ(runs("GROUP BY t.an, t.luna"), 1) << "121 and classes 6 and 7 by month";
        EXPECT_EQ(runs("r.data <= @la_tot_c"), 2) << "1 January and 15 May";
        std::map<std::string, int> each;
        // Statements are keyed by their full text. The same text run for two dates counts as two,
        // which is why the statements carrying per-date parameters are skipped below.
        for (const std::string& sql : recorder.Statements()) ++each[sql];
        for (const auto& [sql, count] : each) {
            // What ResultOn121 reads of the year to the date is its own per date.
            if (sql.find("@tr_dela_c") != std::string::npos || sql.find("@to117_dela") != std::string::npos) continue;
            if (sql.find("@la_tot_c") != std::string::npos || sql.find("@d1b") != std::string::npos) continue;
            EXPECT_EQ(count, 1) << sql;
        }
    }
}

// A firm without postings is a normal case: each read returns its empty or default value and does
// not throw.
TEST_F(MonthlyPnlRepositoryTest, AnEmptyRegisterGivesNothing) {
    EXPECT_EQ(repository_.Get(*Firm(4), Ymd(2024, 1, 1), Ymd(2024, 12, 31), {}), MonthlyPnl{});
    EXPECT_TRUE(repository_.GetStorno(*Firm(4), Ymd(2024, 1, 1), Ymd(2024, 12, 31), {}).empty());
    EXPECT_TRUE(repository_.GetTakeOver(*Firm(4), Ymd(2024, 1, 1), Ymd(2024, 12, 31), {}).empty());
    EXPECT_EQ(repository_.GetLastPosting(*Firm(4), Ymd(2024, 1, 1), Ymd(2024, 12, 31), {}), std::nullopt);
    EXPECT_EQ(repository_.GetResultOn121(*Firm(4), Ymd(2024, 6, 30), {}), ResultOn121{});
    EXPECT_EQ(repository_.GetRecurringEntries(*Firm(4), Ymd(2024, 6, 30), 5, {}), RecurringEntries{});
    EXPECT_EQ(repository_.GetVatLegs(*Firm(4), Ymd(2024, 1, 1), Ymd(2024, 12, 31), {}), VatLegs{});
}

// The same span gives 40 for 628 when read exactly and 43 through Get, which starts at 1 March and
// so takes in the 3 reversed on 10 March.
TEST_F(MonthlyPnlRepositoryTest, ReversalsAndTakeOverLegsOfAnExactSpan) {
    // No widening: the reversal of 10 March stays out.
    EXPECT_EQ(Sorted(repository_.GetStorno(*Firm(1), Ymd(2024, 3, 15), Ymd(2024, 5, 10), {})),
              (std::vector<AccountMonth>{Row(2024, 3, "628", 0, 40), Row(2024, 4, "707", 25, 0)}));
    EXPECT_EQ(Sorted(repository_.Get(*Firm(1), Ymd(2024, 3, 15), Ymd(2024, 5, 10), {}).storno),
              (std::vector<AccountMonth>{Row(2024, 3, "628", 0, 43), Row(2024, 4, "707", 25, 0)}));
    EXPECT_EQ(Sorted(repository_.GetTakeOver(*Firm(1), Ymd(2024, 1, 1), Ymd(2024, 1, 1), {})),
              (std::vector<AccountMonth>{Row(2024, 1, "6022", 70, 0), Row(2024, 1, "607", 12, 0),
                                         Row(2024, 1, "628", 0, 5), Row(2024, 1, "711", 0, 25)}));
    // Starting one day later finds nothing, so the legs all stand on 1 January and the single-day
    // read above proves that both ends are inclusive.
    EXPECT_TRUE(repository_.GetTakeOver(*Firm(1), Ymd(2024, 1, 2), Ymd(2024, 12, 31), {}).empty());
}

TEST_F(MonthlyPnlRepositoryTest, LastPostingIgnoresLinesWithABlankSide) {
    EXPECT_EQ(repository_.GetLastPosting(*Firm(1), Ymd(2024, 1, 1), Ymd(2024, 12, 31), {}), Ymd(2024, 6, 1));
    // A posting on the last day of the span is found.
    EXPECT_EQ(repository_.GetLastPosting(*Firm(1), Ymd(2024, 3, 1), Ymd(2024, 3, 20), {}), Ymd(2024, 3, 20));
    // The only line left after 1 June is the one of 15 June with a blank side, so the answer is no
    // date.
    EXPECT_EQ(repository_.GetLastPosting(*Firm(1), Ymd(2024, 6, 2), Ymd(2024, 12, 31), {}), std::nullopt);
}

// at_date includes prior_year: for firm 2 on 30 April, 1300 less 1000 leaves 300 for the current
// year. The same 1000 counts as the year's own on 31 December and as a previous year's one day
// later.
TEST_F(MonthlyPnlRepositoryTest, ResultOn121SeparatesThePreviousYearsResult) {
    struct Case {
        std::size_t firm;
        std::chrono::year_month_day date;
        long long at_date, prior_year;
    };
    const Case cases[] = {
        {2, Ymd(2024, 4, 30), 1300, 1000},  // last year's 1 000 still on 121, this year's 300 not closed
        {2, Ymd(2024, 5, 31), 300, 0},      // after 121 = 117 1 000 on 15 May
        {2, Ymd(2024, 1, 1), 1000, 1000},   // 1 January: the history up to 31 December
        {2, Ymd(2023, 12, 31), 1000, 0},    // 2023's own result is not a previous year's
        {3, Ymd(2024, 6, 30), 900, 0},      // taken over with the retained result this year
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message()
                     << "firm " << c.firm << " " << static_cast<int>(c.date.year()) << "-"
                     << static_cast<unsigned>(c.date.month()) << "-" << static_cast<unsigned>(c.date.day()));
        EXPECT_EQ(repository_.GetResultOn121(*Firm(c.firm), c.date, {}), (ResultOn121{c.at_date, c.prior_year}));
    }
}

TEST_F(MonthlyPnlRepositoryTest, RecurringEntriesProfileTheLastMonthsUpToTheLedgerEnd) {
    // The window is counted back from the last posting, 10 June, not from the 12 June passed in;
    // five months then reach February.
    const RecurringEntries entries = repository_.GetRecurringEntries(*Firm(5), Ymd(2024, 6, 12), 5, {});
    EXPECT_EQ(entries.ledger_end, Ymd(2024, 6, 10));
    // February to June; January lies before, April has nothing; 709 is no
    // sale; 5121 = 121 counts nowhere; June's month runs to its end.
    EXPECT_EQ(entries.months,
              (std::map<year_month, RecurringMonth>{
                  {Ym(2024, 2), {.postings = 2, .sales = 1000}},
                  {Ym(2024, 3), {.postings = 4, .salaries = 3000, .depreciation = 200, .bank = 1000, .purchases = 600}},
                  {Ym(2024, 5), {.postings = 1}},
                  {Ym(2024, 6), {.postings = 2, .bank = 1299}},
              }));
    // Zero and negative month counts are raised to one, which leaves the month of the last
    // posting.
    for (const int months : {0, -3}) {
        const RecurringEntries one = repository_.GetRecurringEntries(*Firm(5), Ymd(2024, 6, 12), months, {});
        EXPECT_EQ(one.months, (std::map<year_month, RecurringMonth>{{Ym(2024, 6), {.postings = 2, .bank = 1299}}}));
    }
    // With no posting on or before the given day there is no ledger end to count from, so the
    // default comes back.
    EXPECT_EQ(repository_.GetRecurringEntries(*Firm(5), Ymd(2023, 12, 31), 5, {}), RecurringEntries{});
}

// Luna is collected less deductible and may be negative: 500 less 800 gives -300.
// collected_activity holds only what was collected after the last closing. In May the closing
// settled 1000 and 100 followed, hence 1100 collected with 100 still open; adding the closed
// turnover again would double it.
TEST_F(MonthlyPnlRepositoryTest, VatLegsCountWhatTheLastClosingSettledOnce) {
    struct Case {
        const char* name;
        std::chrono::year_month_day from, to;
        long long colectata, deductibila, luna;
        bool closed;
        long long collected_activity;
    };
    const Case cases[] = {
        {"closed on the span's last day", Ymd(2024, 3, 1), Ymd(2024, 3, 31), 1000, 800, 200, true, 0},
        {"no closing in the span", Ymd(2024, 3, 1), Ymd(2024, 3, 30), 1000, 800, 200, false, 1000},
        {"more deductible than collected", Ymd(2024, 4, 1), Ymd(2024, 4, 30), 500, 800, -300, true, 0},
        {"collected after a closing on the 25th", Ymd(2024, 5, 1), Ymd(2024, 5, 31), 1100, 800, 300, true, 100},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const VatLegs legs = repository_.GetVatLegs(*Firm(6), c.from, c.to, {});
        EXPECT_EQ(legs.Colectata(), c.colectata);
        EXPECT_EQ(legs.Deductibila(), c.deductibila);
        EXPECT_EQ(legs.Luna(), c.luna);
        EXPECT_EQ(legs.Closed(), c.closed);
        EXPECT_EQ(legs.collected_activity, c.collected_activity);
    }
}

// 2021 drops out for its open balance and 2022 for closing a day early. The June date of 2023
// neither adds nor removes that year, and 2025, which has a balance but no closing, has no effect.
TEST(MonthlyPnlYearsClosed, OnlyThirtyFirstOfDecemberWithoutABalance) {
    const std::vector<std::chrono::year_month_day> dates = {Ymd(2021, 12, 31), Ymd(2022, 12, 30), Ymd(2023, 12, 31),
                                                            Ymd(2023, 6, 30), Ymd(2024, 12, 31)};
    const std::vector<std::int32_t> with_balance = {2021, 2025};
    EXPECT_EQ(MonthlyPnlRepository::YearsClosedFrom(dates, with_balance), (std::set<std::int32_t>{2023, 2024}));
    EXPECT_TRUE(MonthlyPnlRepository::YearsClosedFrom({}, with_balance).empty());
}

// The provider is pointed at a database without the ledger table, so the statements fail. After
// the reset the same repository reads normally, which shows that a failed call leaves nothing
// behind in it.
TEST_F(MonthlyPnlRepositoryTest, AFailedReadPropagates) {
    provider_.database = Installation().master;  // no registru there
    EXPECT_THROW(repository_.Get(*Firm(1), Ymd(2024, 1, 1), Ymd(2024, 1, 31), {}), std::exception);
    EXPECT_THROW(repository_.GetResultOn121(*Firm(1), Ymd(2024, 1, 31), {}), std::exception);
    provider_.database.reset();
    EXPECT_EQ(repository_.GetLastPosting(*Firm(1), Ymd(2024, 1, 1), Ymd(2024, 12, 31), {}), Ymd(2024, 6, 1));
}

}  // namespace
}  // namespace tallyvane::repositories
