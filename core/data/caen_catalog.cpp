/*
 * Finds CAEN descriptions through a process-wide cache of tables keyed by install root. Describe
 * and LoadOutcome both go through Table, which returns the kept table or resolves the location,
 * loads it and records the outcome. One mutex guards the shared maps and is held only for lookups
 * and updates, not while files are read, so two threads may load the same root at once.
 */
#include "core/data/caen_catalog.h"

#include <mutex>

#include "core/common/text.h"
#include "core/data/exception_text.h"
#include "core/data/free_tab_locator.h"
#include "core/data/free_tab_tables.h"
#include "core/data/vfp_table.h"

namespace tallyvane::data {
namespace {

template <class Value>
using MapIgnoringCase =
    std::unordered_map<std::string, Value, common::OrdinalIgnoreCaseHash, common::OrdinalIgnoreCaseEqual>;

// Per install root as given (case ignored), for the life of the process: the
// tables that hold codes, and how the latest load went.
struct State {
    std::mutex mutex;
    MapIgnoringCase<std::shared_ptr<const CaenTable>> tables;
    MapIgnoringCase<CaenLoadOutcome> outcomes;
};

State& Shared() {
    static State state;
    return state;
}

// Handed out for every load that gave nothing.
const std::shared_ptr<const CaenTable>& EmptyTable() {
    static const auto empty = std::make_shared<const CaenTable>();
    return empty;
}

// Null when nothing is kept. The returned pointer is a copy taken under the lock, so the table
// stays usable after the lock is released.
std::shared_ptr<const CaenTable> CachedTable(std::string_view install_root) {
    State& state = Shared();
    const std::lock_guard lock(state.mutex);
    const auto found = state.tables.find(install_root);
    return found == state.tables.end() ? nullptr : found->second;
}

}  // namespace

std::optional<std::string> CaenCatalog::Describe(std::string_view install_root, std::string_view code,
                                                 FreeTabLocator& locator) {
    if (common::IsBlank(install_root) || common::IsBlank(code)) return std::nullopt;
    const auto table = Table(install_root, locator);
    const auto found = table->find(common::Trim(code));
    if (found == table->end()) return std::nullopt;
    return found->second;
}

CaenLoadOutcome CaenCatalog::LoadOutcome(std::string_view install_root, FreeTabLocator& locator) {
    if (common::IsBlank(install_root)) return {};
    if (CachedTable(install_root)) return {CatalogStatus::Loaded, std::nullopt, std::nullopt};
    {
        // This lock must end before Table is called: Table takes the same mutex, which is not
        // recursive.
        State& state = Shared();
        const std::lock_guard lock(state.mutex);
        if (const auto found = state.outcomes.find(install_root); found != state.outcomes.end()) return found->second;
    }
    Table(install_root, locator);
    State& state = Shared();
    const std::lock_guard lock(state.mutex);
    // at finds an entry here: a table is kept only under the lock that also stored its outcome,
    // and outcomes are not erased.
    return state.outcomes.at(std::string(install_root));
}

std::shared_ptr<const CaenTable> CaenCatalog::Table(std::string_view install_root, FreeTabLocator& locator) {
    // A blank root names no folder: reading "FreeTab/caen.dbf" relative to
    // wherever the program runs would find the wrong table or none.
    if (common::IsBlank(install_root)) return EmptyTable();
    if (auto cached = CachedTable(install_root)) return cached;

    const FreeTabLocation location = locator.Resolve(install_root, FreeTabTables::kCaenTable);
    CaenLoad load = Load(location);
    State& state = Shared();
    const std::lock_guard lock(state.mutex);
    // Stored before the empty check so that failed loads leave an outcome too; a retry overwrites
    // the previous one.
    state.outcomes.insert_or_assign(std::string(install_root), CaenLoadOutcome{load.status, load.error, location});
    if (load.table->empty()) return load.table;
    // If another thread kept a table for this root meanwhile, try_emplace leaves that one in place
    // and it is returned, so callers share one table.
    return state.tables.try_emplace(std::string(install_root), std::move(load.table)).first->second;
}

CaenLoad CaenCatalog::Load(const FreeTabLocation& location) {
    try {
        FreeTabTables::TableRead read = FreeTabTables::Read(location, FreeTabTables::kCaenTable);
        if (!read.bytes) return {EmptyTable(), read.status, std::move(read.error)};
        auto table = std::make_shared<const CaenTable>(Parse(*read.bytes));
        if (table->empty()) return {EmptyTable(), CatalogStatus::Unrecognised, std::nullopt};
        return {std::move(table), CatalogStatus::Loaded, std::nullopt};
    } catch (...) {
        // Covers a throwing Read as well as Parse, such as std::out_of_range for a field beyond
        // the record; the text must be taken while the exception is being handled.
        return {EmptyTable(), CatalogStatus::Unreadable, CurrentExceptionText()};
    }
}

CaenTable CaenCatalog::Parse(std::span<const std::uint8_t> bytes) {
    CaenTable table;
    for (auto& row : VfpTable::ReadRows(bytes, {"COD", "DESCRIERE"})) {
        if (row[0].empty() || row[1].empty()) continue;
        // A later row replaces the description and keeps the first spelling of the code.
        table[std::move(row[0])] = std::move(row[1]);
    }
    return table;
}

}  // namespace tallyvane::data
