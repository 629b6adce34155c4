/*
 * Builds the stock report from three reads on one connection: warehouses, totals per goods
 * account, then postings. The warehouses become a map by account that ToRow uses to name each
 * line, and the openings of the resulting lines seed the running values in BuildMovements, so the
 * totals must be turned into lines before the movements are built. One statement drives both
 * ledger reads, which keeps them on the same accounts.
 */
#include "core/repositories/ledger/gestiune_repository.h"

#include <set>

#include "core/common/text.h"
#include "core/connection/firm_connection_lease.h"
#include "core/data/db_reader.h"
#include "core/data/db_reader_extensions.h"
#include "core/repositories/ledger/account_selection.h"
#include "core/repositories/ledger/account_sheet_reads.h"

namespace tallyvane::repositories {

using data::DbReaderExtensions;

namespace {

//! The goods accounts: every account whose code starts with 371.
const AccountSelection& GoodsAccounts() {
    // Built once on first use and alive until the program ends, so the reference stays valid;
    // initialisation of a local static is thread-safe, which concurrent reports need.
    static const AccountSelection selection = AccountSelection::Normalize(std::vector<std::string>{"371"});
    return selection;
}

std::optional<std::string> Trimmed(const std::optional<std::string>& text) {
    if (!text) return std::nullopt;
    return common::Trim(*text);
}

}  // namespace

// The global-value warehouses come first: where both kinds name an account,
// the global-value one keeps it.
const char* const GestiuneRepository::kWarehousesSql =
    "SELECT g.cod, g.denumire, g.glob_371 FROM gestiuni_gv g WHERE g.glob_371 IS NOT NULL AND g.glob_371 <> ''\n"
    "UNION ALL\n"
    "SELECT g.cod, g.denumire, g.glob_371 FROM gestiuni g WHERE g.glob_371 IS NOT NULL AND g.glob_371 <> ''";

RaportGestiuneResult GestiuneRepository::Get(const models::FirmInfo& firm, std::chrono::year_month_day from,
                                             std::chrono::year_month_day to, std::stop_token stop,
                                             connection::FirmConnectionScope* scope,
                                             BalanceAggregateCache* cache) const {
    const auto lease = connection::FirmConnectionLease::Acquire(provider_, firm, scope, stop);
    WarehouseMap warehouses;
    for (GestiuneInfo& warehouse : data::DbReader::Query(lease.Connection(), kWarehousesSql, &MapGestiune, {}, stop)) {
        // The key is taken before the warehouse is moved from. emplace leaves an existing key
        // alone, so the read order decides: an account named in both tables keeps its gestiuni_gv
        // row.
        std::string key = common::Trim(warehouse.cont);
        warehouses.emplace(std::move(key), std::move(warehouse));
    }
    const AccountSheetReads::Statement statement{.selection = GoodsAccounts(),
                                                 .columns = AccountSheetQueries::kPosted,
                                                 .chart = AccountSheetQueries::Chart::kAny};
    const auto totals = AccountSheetReads::Schedule(lease.Connection(), firm, statement, from, to, cache, stop);
    RaportGestiuneResult result;
    for (const AccountSheetQueries::ScheduleAgg& agg : totals) {
        if (std::optional<GestiuneRow> row = ToRow(agg, warehouses)) result.gestiuni.push_back(std::move(*row));
    }
    const auto postings = AccountSheetReads::Movements(lease.Connection(), firm, statement, from, to, cache, stop);
    result.movements = BuildMovements(postings, result.gestiuni);
    return result;
}

// The column numbers follow the select list of kWarehousesSql: code, name, account. Both halves of
// the union must keep that order.
GestiuneRepository::GestiuneInfo GestiuneRepository::MapGestiune(const data::DbRow& row) {
    return {DbReaderExtensions::GetStringTrimmedOrNull(row, 0), DbReaderExtensions::GetStringTrimmedOrNull(row, 1),
            DbReaderExtensions::GetStringTrimmed(row, 2)};
}

std::optional<GestiuneRow> GestiuneRepository::ToRow(const AccountSheetQueries::ScheduleAgg& agg,
                                                     const WarehouseMap& warehouses) {
    std::string account = common::Trim(agg.cont);
    const auto warehouse = warehouses.find(account);
    const bool named = warehouse != warehouses.end();
    // The opening is a net, so an account whose earlier debits and credits cancel out counts as
    // having nothing on it.
    if (!named && agg.opening_net.IsZero() && agg.rulaj_d.IsZero() && agg.rulaj_c.IsZero()) return std::nullopt;
    GestiuneRow row;
    row.cod = named ? Trimmed(warehouse->second.cod).value_or("") : "";
    row.denumire = named ? Trimmed(warehouse->second.denumire) : std::nullopt;
    // Covers both an account without a warehouse and a warehouse whose name is null.
    if (!row.denumire) row.denumire = Trimmed(agg.name);
    row.cont = std::move(account);
    row.sold_initial = agg.opening_net;
    row.intrari = agg.rulaj_d;
    row.iesiri = agg.rulaj_c;
    // For example, 1000 opening + 550 received − 400 issued = 1150.
    row.sold_final = row.sold_initial + row.intrari - row.iesiri;
    return row;
}

std::vector<DeferredMovementRow> GestiuneRepository::BuildMovements(const AccountSheetQueries::Lines& postings,
                                                                    std::span<const GestiuneRow> lines) {
    std::map<std::string, common::Decimal, std::less<>> opening;
    // Running values start from these openings: from 1000, a receipt of 500 and then an issue of
    // 300 give 1500 and 1200.
    for (const GestiuneRow& line : lines) opening.emplace(line.cont, line.sold_initial);
    AccountSheetQueries::MovementLists lists(std::move(opening));
    return std::move(lists)
        .InFirstMovementOrder(postings, [&lists](const std::string& account) { return lists.HasSheet(account); })
        .Rows();
}

}  // namespace tallyvane::repositories
