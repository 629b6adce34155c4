/*
 * Builds a firm's account sheets by normalising the account selection, leasing a connection,
 * reading the schedule and then fitting the period's lines to it. The schedule has to come first:
 * its rows decide which accounts may have movements, in what order, and from which opening balance
 * they run. Get and GetSchedule share one schedule step, so both give the same balances for the
 * same arguments. Reading and SQL text are left to AccountSheetReads and AccountSheetQueries,
 * while the selection is applied once more here, in memory, to the rows that come back.
 */
#include "core/repositories/ledger/fise_de_cont_repository.h"

#include "core/common/text.h"
#include "core/connection/firm_connection_lease.h"
#include "core/models/firm_info.h"
#include "core/repositories/ledger/account_selection.h"
#include "core/repositories/ledger/account_sheet_reads.h"

namespace tallyvane::repositories {

using std::chrono::year_month_day;

namespace {

// Any value other than Resolved falls back to the posted columns, so a new enumerator needs its
// own case here.
AccountSheetQueries::AccountColumns ColumnsOf(MovementColumns columns) {
    return columns == MovementColumns::Resolved ? AccountSheetQueries::kResolved : AccountSheetQueries::kPosted;
}

//! The sheets keep only the accounts the chart defines.
AccountSheetReads::Statement StatementOf(const AccountSelection& selection, MovementColumns columns) {
    // Schedule and movements both take their columns from here. If the two differed, the last
    // running balance of an account could miss its closing balance.
    return {.selection = selection, .columns = ColumnsOf(columns), .chart = AccountSheetQueries::Chart::kDefinedOnly};
}

}  // namespace

FiseDeContResult FiseDeContRepository::Get(const models::FirmInfo& firm, year_month_day from, year_month_day to,
                                           std::span<const std::string> accounts, std::stop_token stop,
                                           connection::FirmConnectionScope* scope, MovementColumns columns,
                                           BalanceAggregateCache* cache) const {
    // Has to stay ahead of Acquire, so that an invalid code throws while no connection is held.
    const AccountSelection selection = AccountSelection::Normalize(accounts);
    const auto lease = connection::FirmConnectionLease::Acquire(provider_, firm, scope, stop);
    FiseDeContResult result{.accounts = selection.Codes()};
    result.schedule = Schedule(lease.Connection(), firm, selection, from, to, columns, cache, stop);
    // Reads result.schedule, so it cannot be moved above the line that fills it, and it gets the
    // same columns and cache.
    result.movements = Movements(lease.Connection(), firm, selection, result.schedule, from, to, columns, cache, stop);
    return result;
}

std::vector<DeferredAccountRow> FiseDeContRepository::GetSchedule(
    const models::FirmInfo& firm, year_month_day from, year_month_day to, std::span<const std::string> accounts,
    std::stop_token stop, connection::FirmConnectionScope* scope, MovementColumns columns,
    BalanceAggregateCache* cache) const {
    const AccountSelection selection = AccountSelection::Normalize(accounts);
    const auto lease = connection::FirmConnectionLease::Acquire(provider_, firm, scope, stop);
    return Schedule(lease.Connection(), firm, selection, from, to, columns, cache, stop);
}

std::vector<DeferredAccountRow> FiseDeContRepository::Schedule(connection::FbConnection& connection,
                                                               const models::FirmInfo& firm,
                                                               const AccountSelection& selection, year_month_day from,
                                                               year_month_day to, MovementColumns columns,
                                                               BalanceAggregateCache* cache, std::stop_token stop) {
    return ScheduleFrom(
        AccountSheetReads::Schedule(connection, firm, StatementOf(selection, columns), from, to, cache, stop),
        selection);
}

AccountSheetMonths FiseDeContRepository::LoadScheduleMonths(connection::FbConnection& connection,
                                                            const AccountSelection& selection, MovementColumns columns,
                                                            std::stop_token stop) {
    // Uses the same statement settings as Schedule, so that a period sliced from these months
    // agrees with one read directly.
    return AccountSheetReads::LoadMonths(connection, StatementOf(selection, columns), stop);
}

std::vector<DeferredAccountRow> FiseDeContRepository::ScheduleFrom(std::span<const ScheduleAgg> aggs,
                                                                   const AccountSelection& selection) {
    std::vector<DeferredAccountRow> schedule;
    for (const ScheduleAgg& agg : aggs) {
        // The same test that BuildMovements applies, so an account refused here gets no movements
        // either.
        if (!AccountSelected(agg.cont, selection)) continue;
        // An account with nothing to show gives no row and is skipped; the others keep the order
        // of the aggregates.
        if (auto row = AccountSheetQueries::ToScheduleRow(agg)) schedule.push_back(std::move(*row));
    }
    return schedule;
}

MovementList FiseDeContRepository::Movements(connection::FbConnection& connection, const models::FirmInfo& firm,
                                             const AccountSelection& selection,
                                             std::span<const DeferredAccountRow> schedule, year_month_day from,
                                             year_month_day to, MovementColumns columns, BalanceAggregateCache* cache,
                                             std::stop_token stop) {
    const auto raw =
        AccountSheetReads::Movements(connection, firm, StatementOf(selection, columns), from, to, cache, stop);
    return BuildMovements(raw, schedule, selection);
}

std::string FiseDeContRepository::BuildScheduleSql(const AccountSelection& selection) {
    return AccountSheetQueries::ScheduleSql(selection, ColumnsOf(MovementColumns::Posted),
                                            AccountSheetQueries::Chart::kDefinedOnly);
}

std::string FiseDeContRepository::BuildResolvedScheduleSql(const AccountSelection& selection) {
    return AccountSheetQueries::ScheduleSql(selection, ColumnsOf(MovementColumns::Resolved),
                                            AccountSheetQueries::Chart::kDefinedOnly);
}

// Takes no chart argument, unlike the schedule statement. Lines on accounts outside the chart are
// therefore dropped later, in BuildMovements, because they have no schedule row.
std::string FiseDeContRepository::BuildMovementsSql(const AccountSelection& selection) {
    return AccountSheetQueries::MovementsSql(selection, ColumnsOf(MovementColumns::Posted));
}

std::string FiseDeContRepository::BuildResolvedMovementsSql(const AccountSelection& selection) {
    return AccountSheetQueries::MovementsSql(selection, ColumnsOf(MovementColumns::Resolved));
}

// Matches by plain prefix on the trimmed code. With the selection {"401"}, " 401.00002 " and
// "4011" belong to it, while "40" and "5121" do not. A null account is refused even when the
// selection is empty.
bool FiseDeContRepository::AccountSelected(const std::optional<std::string>& account,
                                           const AccountSelection& selection) {
    if (!account) return false;
    const std::string code = common::Trim(*account);
    // Comes before the empty-selection shortcut, which would otherwise admit blank codes and the
    // "%" that stands for the other side of a compound note.
    if (code.empty() || code == "%") return false;
    if (selection.Empty()) return true;
    for (const std::string& selected : selection.Codes()) {
        if (code.starts_with(selected)) return true;
    }
    return false;
}

MovementList FiseDeContRepository::BuildMovements(const AccountSheetQueries::Lines& raw,
                                                  std::span<const DeferredAccountRow> schedule,
                                                  const AccountSelection& selection) {
    AccountSheetQueries::MovementLists lists(schedule);
    // Copied from the schedule so that the movements are grouped in the same account order as the
    // schedule lines.
    std::vector<std::string> order;
    order.reserve(schedule.size());
    for (const DeferredAccountRow& row : schedule) order.push_back(row.account_code);
    // InOrder is called on an rvalue, so lists is spent afterwards. The predicate still asks
    // lists.HasSheet during the call, so InOrder has to keep that lookup intact until the last
    // line is judged.
    return std::move(lists).InOrder(
        raw, [&](const std::string& account) { return AccountSelected(account, selection) && lists.HasSheet(account); },
        order);
}

}  // namespace tallyvane::repositories
