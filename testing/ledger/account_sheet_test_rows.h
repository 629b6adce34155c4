#pragma once

// Test support only: the movements of account sheets checked against lines
// written out by hand.

#include <algorithm>
#include <chrono>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/common/decimal.h"
#include "core/data/statement_recorder.h"
#include "core/repositories/ledger/balance_aggregate_cache.h"
#include "core/repositories/ledger/deferred_movement_row.h"
#include "core/repositories/ledger/movement_list.h"
#include "testing/ledger/ledger_test_files.h"

namespace tallyvane::repositories::test {

//! One expected movement: account, document, counterpart, debit, credit, balance after it (lei as text).
struct Move {
    const char* account;
    const char* document;
    std::optional<std::string> counterpart;
    const char *debit, *credit, *balance;
};

inline void ExpectMovements(const std::vector<DeferredMovementRow>& rows, const std::vector<Move>& expected) {
    ASSERT_EQ(rows.size(), expected.size());
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const DeferredMovementRow& row = rows[i];
        const Move& e = expected[i];
        SCOPED_TRACE(std::to_string(i) + ": " + e.account + " " + e.document);
        EXPECT_EQ(row.account_code, e.account);
        EXPECT_EQ(row.document_number, e.document);
        EXPECT_EQ(row.counterpart_account, e.counterpart);
        EXPECT_EQ(row.debit, common::Decimal::Parse(e.debit));
        EXPECT_EQ(row.credit, common::Decimal::Parse(e.credit));
        EXPECT_EQ(row.running_balance, common::Decimal::Parse(e.balance));
    }
}

inline void ExpectMovements(const repositories::MovementList& movements, const std::vector<Move>& expected) {
    ExpectMovements(movements.Rows(), expected);
}

//! The statements a report on the account-sheet statements sends.
struct SheetStatements {
    std::string history;    //!< the one-pass history per month
    std::string schedule;   //!< a period's own schedule
    std::string movements;  //!< the lines of a period, or of the run's days
};

//! The periods of one run of several periods over December 2023 to April
//! 2024 read with the firm's cache give what each period's own read gives:
//! a month before the run's year, a quarter, a month inside it, the run's
//! last month, a part of a month and a month after the run. `get(from, to,
//! cache)` reads one period (no cache: its own statements). The history is
//! read once per run, a period's own schedule only for the part of a month,
//! and the lines once over the run's days and once for the month after it.
template <class Get>
void ExpectARunReadsTheHistoryOnce(Get get, const SheetStatements& statements) {
    using std::chrono::year_month_day;
    const auto ymd = [](int y, unsigned m, unsigned d) {
        return year_month_day{std::chrono::year{y}, std::chrono::month{m}, std::chrono::day{d}};
    };
    const auto month_end = [](int y, unsigned m) {
        return year_month_day{std::chrono::year{y} / std::chrono::month{m} / std::chrono::last};
    };
    const std::vector<std::pair<year_month_day, year_month_day>> periods = {
        {ymd(2023, 12, 1), month_end(2023, 12)}, {ymd(2024, 1, 1), month_end(2024, 3)},
        {ymd(2024, 3, 1), month_end(2024, 3)},   {ymd(2024, 4, 1), month_end(2024, 4)},
        {ymd(2024, 3, 1), ymd(2024, 3, 15)},     {ymd(2024, 5, 1), month_end(2024, 5)}};
    using Result = decltype(get(periods[0].first, periods[0].second, nullptr));
    std::vector<Result> own;
    for (const auto& [from, to] : periods) own.push_back(get(from, to, nullptr));

    BalanceAggregateCache run(
        BalanceAggregateCache::RunSpan{.from = ymd(2023, 12, 1), .to = month_end(2024, 4), .several_periods = true});
    const data::StatementRecorder recorder;
    for (std::size_t i = 0; i < periods.size(); ++i) {
        SCOPED_TRACE("period " + std::to_string(i));
        EXPECT_EQ(get(periods[i].first, periods[i].second, &run), own[i]);
    }
    const std::vector<std::string> sent = recorder.Statements();
    const auto count = [&](const std::string& sql) { return std::count(sent.begin(), sent.end(), sql); };
    EXPECT_EQ(count(statements.history), 1);
    EXPECT_EQ(count(statements.schedule), 1);
    EXPECT_EQ(count(statements.movements), 2);
}

}  // namespace tallyvane::repositories::test
