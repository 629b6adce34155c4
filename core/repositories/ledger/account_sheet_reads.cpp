/*
 * Serves the rows of the account-sheet statements for one period, either by running SQL for just
 * that period or by slicing a wider read held in the BalanceAggregateCache. Schedule slices a
 * per-month history that LoadMonths reads; Movements slices the ledger lines of the run's days.
 * Both fall back to a direct query when there is no cache or it declines the period. Nothing is
 * kept here between calls, so sharing rests on the cache keys: whatever shapes the rows, except
 * the period, has to be in the key, or two different statements would share one result.
 */
#include "core/repositories/ledger/account_sheet_reads.h"

#include <string>

#include "core/data/db_reader.h"
#include "core/models/firm_info.h"
#include "core/repositories/ledger/account_selection.h"
#include "core/repositories/ledger/balance_aggregate_cache.h"
#include "core/repositories/ledger/span_lines_query.h"

namespace tallyvane::repositories {

using std::chrono::year_month_day;

namespace {

// Only the debit column is compared, so this one field decides which cache entry a column set gets
// in both Schedule and Movements.
bool Resolved(AccountSheetQueries::AccountColumns columns) {
    return columns.debit == AccountSheetQueries::kResolved.debit;
}

}  // namespace

std::vector<AccountSheetQueries::ScheduleAgg> AccountSheetReads::Schedule(
    connection::FbConnection& connection, const models::FirmInfo& firm, const Statement& statement, year_month_day from,
    year_month_day to, BalanceAggregateCache* cache, std::stop_token stop) {
    // The null test must come first, as the other two tests are only reached with a cache. A
    // period that is not made of whole months, such as 5 to 20 March, takes the direct query below
    // even in a run of several periods.
    if (cache != nullptr && cache->SlicesAccountSheets() && AccountSheetMonths::Answers(from, to)) {
        // The key carries no dates because the history spans all months; January and February of
        // one statement find the same entry.
        const BalanceAggregateCache::SheetKey key{.firm = firm.IdentityKey(),
                                                  .account_filter = AccountSelection::CacheToken(statement.selection),
                                                  .resolved = Resolved(statement.columns),
                                                  .chart = statement.chart};
        // The loader runs at most once per call and before it returns, so capturing locals by
        // reference is fine. The token is passed twice: inside the lambda it stops this caller's
        // own read, outside it ends a wait for another caller's load.
        const auto history = cache->GetOrLoadAccountSheetMonths(
            key, [&] { return LoadMonths(connection, statement, stop); }, stop);
        return history->Period(from, to);
    }
    return data::DbReader::Query(
        connection, AccountSheetQueries::ScheduleSql(statement.selection, statement.columns, statement.chart),
        &AccountSheetQueries::MapAgg, AccountSheetQueries::PeriodParameters(from, to), stop);
}

AccountSheetQueries::Lines AccountSheetReads::Movements(connection::FbConnection& connection,
                                                        const models::FirmInfo& firm, const Statement& statement,
                                                        year_month_day from, year_month_day to,
                                                        BalanceAggregateCache* cache, std::stop_token stop) {
    // Both branches use the same text; only the days bound to it differ.
    const std::string sql = AccountSheetQueries::MovementsSql(statement.selection, statement.columns);
    if (cache == nullptr || !cache->SlicesLines(from, to)) {
        return AccountSheetQueries::Lines(data::DbReader::Query(connection, sql, &AccountSheetQueries::MapRaw,
                                                                AccountSheetQueries::PeriodParameters(from, to), stop));
    }
    // The lines do not depend on the chart: every report on the same
    // selection and columns shares them.
    const BalanceAggregateCache::LinesKey key{
        .firm = firm.IdentityKey(),
        .statement = Resolved(statement.columns) ? "fise resolved" : "fise posted",
        .account_filter = AccountSelection::CacheToken(statement.selection)};
    const auto lines = cache->GetOrLoadSpanLines(
        key,
        [&] {
            // Binds the run's days rather than this call's: in a run from January to December, a
            // request for March loads the whole year and April then reuses it. Span() holds a
            // value here because SlicesLines is false without one.
            return ReadSpanRecords<AccountSheetQueries::RawMovement>(
                connection, sql, &AccountSheetQueries::MapRaw,
                AccountSheetQueries::PeriodParameters(cache->Span()->from, cache->Span()->to), stop);
        },
        stop);
    return AccountSheetQueries::Lines(lines, std::chrono::sys_days(from), std::chrono::sys_days(to), stop);
}

AccountSheetMonths AccountSheetReads::LoadMonths(connection::FbConnection& connection, const Statement& statement,
                                                 std::stop_token stop) {
    // No parameters are bound, since the result must be able to answer more than one period.
    const auto rows = data::DbReader::Query(
        connection, AccountSheetMonths::Sql(statement.selection, statement.columns, statement.chart),
        &AccountSheetMonths::Map, {}, stop);
    return AccountSheetMonths(rows);
}

}  // namespace tallyvane::repositories
