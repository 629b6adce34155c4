/*
 * Binds the shared account-sheet reads to one fixed set of accounts and turns their lines into a
 * schedule and movements. Get must read the schedule first, because BuildMovements takes each
 * account's opening net from it. The prefixes act twice, through Selection in the SQL and through
 * IsDeferredAccount on the rows read, so both follow kPrefixes.
 */
#include "core/repositories/ledger/deferred_accounts_repository.h"

#include <string>

#include "core/common/text.h"
#include "core/connection/firm_connection_lease.h"
#include "core/repositories/ledger/account_selection.h"
#include "core/repositories/ledger/account_sheet_reads.h"

namespace tallyvane::repositories {

DeferredResult DeferredAccountsRepository::Get(const models::FirmInfo& firm, std::chrono::year_month_day from,
                                               std::chrono::year_month_day to, std::stop_token stop,
                                               connection::FirmConnectionScope* scope,
                                               BalanceAggregateCache* cache) const {
    const auto lease = connection::FirmConnectionLease::Acquire(provider_, firm, scope, stop);
    // Keep these arguments in step with BuildScheduleSql and BuildMovementsSql, which pass the
    // same ones.
    const AccountSheetReads::Statement statement{
        .selection = Selection(), .columns = AccountSheetQueries::kPosted, .chart = AccountSheetQueries::Chart::kAny};
    DeferredResult result;
    const auto aggs = AccountSheetReads::Schedule(lease.Connection(), firm, statement, from, to, cache, stop);
    for (const ScheduleAgg& agg : aggs) {
        if (!IsDeferredAccount(agg.cont)) continue;
        // An aggregate for which ToScheduleRow gives no row is left out of the schedule; movements
        // on that account then start from zero.
        if (auto row = AccountSheetQueries::ToScheduleRow(agg)) result.schedule.push_back(std::move(*row));
    }
    const auto raw = AccountSheetReads::Movements(lease.Connection(), firm, statement, from, to, cache, stop);
    result.movements = BuildMovements(raw, result.schedule);
    return result;
}

const AccountSelection& DeferredAccountsRepository::Selection() {
    // Built on the first call only; the language makes this initialisation thread-safe, so
    // concurrent Get calls may share the reference.
    static const AccountSelection selection = [] {
        const std::vector<std::string> codes(std::begin(kPrefixes), std::end(kPrefixes));
        return AccountSelection::Normalize(codes);
    }();
    return selection;
}

std::string DeferredAccountsRepository::BuildScheduleSql() {
    return AccountSheetQueries::ScheduleSql(Selection(), AccountSheetQueries::kPosted,
                                            AccountSheetQueries::Chart::kAny);
}

std::string DeferredAccountsRepository::BuildMovementsSql() {
    return AccountSheetQueries::MovementsSql(Selection(), AccountSheetQueries::kPosted);
}

bool DeferredAccountsRepository::IsDeferredAccount(std::string_view code) {
    const std::string trimmed = common::Trim(code);
    if (trimmed.empty()) return false;
    for (const std::string_view prefix : kPrefixes) {
        // "4758.1" matches, while "4751" and "5471" do not.
        if (trimmed.starts_with(prefix)) return true;
    }
    return false;
}

MovementList DeferredAccountsRepository::BuildMovements(const AccountSheetQueries::Lines& raw,
                                                        std::span<const DeferredAccountRow> schedule) {
    AccountSheetQueries::MovementLists lists(schedule);
    // The filter drops the other side of a line: 628 = 4711 for 10 moves only 4711, from an
    // opening net of 100 to 90.
    return std::move(lists).InFirstMovementOrder(raw,
                                                 [](const std::string& account) { return IsDeferredAccount(account); });
}

}  // namespace tallyvane::repositories
