/*
 * Reads FreeTab table files from disk through VfpTable and turns the outcome into a file check, a
 * one-line parse summary or raw bytes for a catalogue. All three entry points go through
 * VfpTable::ReadFile and keep no state, so calls may come in any order and each reads the file
 * afresh. The parse summary combines two separate looks at the same bytes: the header and fields,
 * then the catalogue's own parse.
 */
#include "core/data/free_tab_tables.h"

#include <fmt/format.h>

#include "core/data/bic_catalog.h"
#include "core/data/caen_catalog.h"
#include "core/data/free_tab_location.h"
#include "core/data/vfp_table.h"

namespace tallyvane::data {
namespace {

std::string ListOrNone(const std::vector<std::string>& names) {
    return names.empty() ? std::string("(none)") : fmt::format("{}", fmt::join(names, ", "));
}

}  // namespace

FreeTabTables::FileCheck FreeTabTables::Check(const std::filesystem::path& path) {
    VfpFileRead read = VfpTable::ReadFile(path);
    // The size is taken before the error is moved out below; without bytes it stays 0.
    const auto size = read.bytes ? static_cast<std::int64_t>(read.bytes->size()) : 0;
    return {read.status, size, std::move(read.error)};
}

std::optional<std::string> FreeTabTables::DescribeParse(const std::filesystem::path& path, std::string_view table) {
    const VfpFileRead read = VfpTable::ReadFile(path);
    if (read.status != VfpFileStatus::Read) return std::nullopt;
    const std::vector<std::uint8_t>& bytes = *read.bytes;

    const bool is_bic = common::EqualsOrdinalIgnoreCase(table, kBicTable);
    // The two field names given here are the required ones, so a table of the wrong kind shows up
    // in the "missing" list.
    const VfpShape shape = VfpTable::Inspect(
        bytes, is_bic ? std::vector<std::string>{"BIC", "DENUMIRE"} : std::vector<std::string>{"COD", "DESCRIERE"});
    bool good = false;
    std::string summary;
    if (is_bic) {
        const BicCatalog catalog = BicCatalog::Parse(bytes);
        good = catalog.Status() == CatalogStatus::Loaded;
        summary = fmt::format("treasury branches {}, bank codes {}, ambiguous bank codes {}",
                              catalog.TreasuryBranchCount(), catalog.BankCount(), catalog.AmbiguousBankCount());
    } else {
        const CaenTable codes = CaenCatalog::Parse(bytes);
        good = !codes.empty();
        summary = fmt::format("codes {}", codes.size());
    }
    // A structural problem takes precedence over the row message. With every field present but
    // each description blank, the shape reports nothing, the catalogue stays empty and the row
    // message is used.
    const std::string problem = shape.problem ? *shape.problem : good ? "" : "no row carries both required values";

    return fmt::format("parse: {}{}; header {} record(s), {} live; fields found: {}; missing: {}; {}",
                       ToString(good ? CatalogStatus::Loaded : CatalogStatus::Unrecognised),
                       problem.empty() ? "" : " \u2014 " + problem, shape.records, shape.live, ListOrNone(shape.found),
                       ListOrNone(shape.missing), summary);
}

FreeTabTables::TableRead FreeTabTables::Read(const FreeTabLocation& location, std::string_view table) {
    // No folder is settled first, because a table path can't be built without one.
    if (!location.folder) return {CatalogStatus::NotOnThisComputer, std::nullopt, std::nullopt};
    VfpFileRead read = VfpTable::ReadFile(FreeTabLocation::TablePath(*location.folder, table));
    switch (read.status) {
        case VfpFileStatus::Read: return {CatalogStatus::Loaded, std::move(read.bytes), std::nullopt};
        case VfpFileStatus::Missing: return {CatalogStatus::Missing, std::nullopt, std::nullopt};
        case VfpFileStatus::Unreadable: break;
    }
    return {CatalogStatus::Unreadable, std::nullopt, std::move(read.error)};
}

}  // namespace tallyvane::data
