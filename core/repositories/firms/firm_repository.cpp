/*
 * Reads the firm list from the master database of each configured installation and the letterhead
 * from a firm's own database, turning rows into immutable shared firm records. A listing goes
 * through the installations in order, records a failed one and carries on, then appends the firms
 * of the optional snapshot source. ListFirms() builds on that listing and raises the kept failure
 * only when no firm came from anywhere. Enrichment takes a listed firm and returns a new record,
 * leaving the listed one unchanged. A cancellation requested through the stop token ends a listing
 * instead of being recorded as an installation's failure.
 */
#include "core/repositories/firms/firm_repository.h"

#include <spdlog/spdlog.h>

#include <system_error>

#include "core/common/operation_canceled.h"
#include "core/common/text.h"
#include "core/connection/i_connection_provider.h"
#include "core/data/db_reader.h"
#include "core/data/db_reader_extensions.h"
#include "core/models/firm_info.h"
#include "core/sagaweb/i_snapshot_firm_source.h"

namespace tallyvane::repositories {

namespace {

using data::DbReaderExtensions;
using data::DbRow;

// MapFirm() reads these columns by position, so their order is part of the contract. BLOCAT comes
// last so that the query without it keeps the same positions 0 to 5 and can share the mapping.
constexpr const char* kFirmsWithBlocatSql =
    "SELECT cale, nume, cod_fiscal, isfb, cs, reg_com, blocat FROM firme ORDER BY nume";
constexpr const char* kFirmsSql = "SELECT cale, nume, cod_fiscal, isfb, cs, reg_com FROM firme ORDER BY nume";
// Read by position: 0 is the capital, 1 to 7 are the address parts in printed order, and 8 to 12
// go to MapLetterhead(). A column inserted in between shifts all that follow.
constexpr const char* kLetterheadSql =
    "SELECT cap_soc, strada, nr, bl, sc, et, ap, localitate, judet, telefon, numea, prea, is_asoc FROM societ";
// The order by cod decides who signs, since GetAccountantSignatory() takes the first usable name.
constexpr const char* kPeopleSql =
    "SELECT nume, prenume FROM oameni WHERE nume IS NOT NULL AND TRIM(nume) <> '' ORDER BY cod";

// Firebird pads the names in its system tables with blanks, hence the TRIM before comparing.
constexpr const char* kBlocatColumnSql =
    "SELECT COUNT(*) FROM rdb$relation_fields f\n"
    "WHERE TRIM(f.rdb$relation_name) = 'FIRME' AND TRIM(f.rdb$field_name) = 'BLOCAT'";

//! Whether the master's FIRME has the BLOCAT column; true when that cannot be told.
bool HasBlocatColumn(connection::FbConnection& master, std::stop_token stop) {
    try {
        const auto counts = data::DbReader::Query(
            master, kBlocatColumnSql, [](const DbRow& row) { return DbReaderExtensions::GetInt32Loose(row, 0); }, {},
            stop);
        return counts.empty() || counts.front() > 0;
    } catch (const std::exception&) {
        // True makes the caller log the original failure in full instead of claiming that the
        // column is missing.
        return true;
    }
}

const char* ProductName(models::SagaProduct product) {
    return product == models::SagaProduct::PartidaSimpla ? "PartidaSimpla" : "ContabilitateFinanciara";
}

//! The column's text as stored (CHAR padding kept); none for a database null.
std::optional<std::string> StoredText(const DbRow& row, int ordinal) {
    if (row.IsDBNull(ordinal)) return std::nullopt;
    return row.GetString(ordinal);
}

//! The column's text trimmed; none for a database null or a blank text.
std::optional<std::string> Cleaned(const DbRow& row, int ordinal) {
    auto text = StoredText(row, ordinal);
    if (!text) return std::nullopt;
    std::string trimmed = common::Trim(*text);
    if (trimmed.empty()) return std::nullopt;
    return trimmed;
}

// The installation's path and product are stamped on the firm because the row itself does not hold
// them.
models::FirmInfoPtr MapFirm(const DbRow& row, const connection::SagaInstall& install) {
    models::FirmInfo firm;
    firm.install_root = install.path;
    firm.product = install.product;
    firm.code = DbReaderExtensions::GetStringTrimmed(row, 0);
    firm.name = DbReaderExtensions::GetStringTrimmed(row, 1);
    firm.cif = DbReaderExtensions::GetStringTrimmed(row, 2);
    firm.firebird_flag = StoredText(row, 3);
    // The null check keeps two cases apart: a null CS leaves the override unset, while a blank one
    // sets it to an empty text.
    if (!row.IsDBNull(4)) firm.path_override = DbReaderExtensions::GetStringTrimmed(row, 4);
    firm.registry_number = StoredText(row, 5);
    // The field count tells which of the two queries produced the row. It has to be tested first,
    // because column 6 does not exist in the shorter one; those firms count as not blocked.
    firm.is_blocked = row.FieldCount() >= 7 && DbReaderExtensions::GetInt32Loose(row, 6) != 0;
    return std::make_shared<const models::FirmInfo>(std::move(firm));
}

//! Street, then "nr. ", "bl. ", "sc. ", "et. ", "ap. " before their values,
//! then the locality; the present parts joined by ", ".
std::optional<std::string> ComposeAddress(const DbRow& row) {
    static constexpr const char* kPrefixes[] = {"", "nr. ", "bl. ", "sc. ", "et. ", "ap. ", ""};
    std::string address;
    // Ordinal 1 is the street and 7 the locality, so the prefix index is one less. With only a
    // number "12" and the locality "Arad" present, the result is "nr. 12, Arad".
    for (int ordinal = 1; ordinal <= 7; ++ordinal) {
        const auto part = Cleaned(row, ordinal);
        if (!part) continue;
        if (!address.empty()) address += ", ";
        address += kPrefixes[ordinal - 1] + *part;
    }
    if (address.empty()) return std::nullopt;
    return address;
}

models::FirmInfoPtr MapLetterhead(const DbRow& row, const models::FirmInfo& listed) {
    // Starting from a copy keeps the catalogue fields, such as the code and the blocked flag,
    // which the letterhead row does not supply.
    models::FirmInfo firm = listed;
    const auto capital = DbReaderExtensions::GetDecimalOrNull(row, 0);
    // A zero or negative capital is treated as not given.
    firm.capital_social = capital && *capital > common::Decimal() ? capital : std::nullopt;
    firm.address = ComposeAddress(row);
    firm.county = Cleaned(row, 8);
    firm.phone = Cleaned(row, 9);
    firm.administrator_name = FirmRepository::ComposeName(StoredText(row, 10), StoredText(row, 11));
    firm.is_association = !row.IsDBNull(12) && DbReaderExtensions::GetInt32Loose(row, 12) != 0;
    // An already set root is kept; the installation's root is just the default.
    if (!firm.free_tab_root) firm.free_tab_root = firm.install_root;
    firm.letterhead_loaded = true;
    return std::make_shared<const models::FirmInfo>(std::move(firm));
}

//! A cancellation the caller asked for: it propagates instead of counting as a failure.
bool IsRequestedCancellation(const std::exception& failure, const std::stop_token& stop) {
    // Both conditions are needed: a cancellation exception that arrives without a stop request is
    // handled as an ordinary failure.
    return stop.stop_requested() && dynamic_cast<const common::OperationCanceled*>(&failure) != nullptr;
}

}  // namespace

FirmRepository::FirmRepository(connection::IConnectionProvider& provider, connection::SagaOptions options,
                               common::Logger logger, std::shared_ptr<sagaweb::ISnapshotFirmSource> snapshot_firms)
    : provider_(provider),
      options_(std::move(options)),
      logger_(logger ? std::move(logger) : common::GetLogger("Tallyvane.Reports.FirmRepository")),
      snapshot_firms_(std::move(snapshot_firms)) {}

FirmListing FirmRepository::ListFirmsWithInstallStatus(std::stop_token stop) {
    FirmListing listing;
    for (const auto& install : options_.EffectiveInstalls()) {
        // The try block sits inside the loop so that one unreadable installation does not cost the
        // firms of the others.
        try {
            auto firms = ReadInstallFirms(install, stop);
            logger_->info("Loaded {Count} firms from master FIRME at {InstallRoot} ({Product})",
                          fmt::arg("Count", firms.size()), fmt::arg("InstallRoot", install.path),
                          fmt::arg("Product", ProductName(install.product)));
            listing.firms.insert(listing.firms.end(), firms.begin(), firms.end());
        } catch (const std::exception& failure) {
            // The bare throw passes on the original exception; the firms gathered so far are
            // dropped with the listing.
            if (IsRequestedCancellation(failure, stop)) throw;
            // The exception is kept as a pointer, so its concrete type survives until ListFirms()
            // or another caller raises it again.
            listing.failed_installs.push_back({install.path, std::current_exception()});
            logger_->warn(
                "Could not enumerate firms from the Saga install at {InstallRoot} ({Product}); its firms are "
                "missing from this list. {Error}",
                fmt::arg("InstallRoot", install.path), fmt::arg("Product", ProductName(install.product)),
                fmt::arg("Error", common::DescribeException(failure)));
        }
    }
    // Decided before the Saga Web firms are added: they do not make the installations readable.
    if (listing.firms.empty() && !listing.failed_installs.empty()) {
        listing.install_failure = listing.failed_installs.front().failure;
    }

    if (snapshot_firms_ != nullptr) {
        try {
            auto firms = snapshot_firms_->ListFirms();
            if (!firms.empty()) {
                logger_->info("Loaded {Count} Saga Web firms from imported backups", fmt::arg("Count", firms.size()));
            }
            // Appended after the installations' firms, so those keep their place at the front of
            // the list.
            listing.firms.insert(listing.firms.end(), firms.begin(), firms.end());
        } catch (const std::system_error& failure) {
            logger_->warn("Could not list the imported Saga Web firms {Error}",
                          fmt::arg("Error", common::DescribeException(failure)));
        }
    }
    return listing;
}

// Tries the query with BLOCAT first and falls back to the one without it on the same connection. A
// failure of the opening or of the second query leaves this method and is recorded by
// ListFirmsWithInstallStatus().
std::vector<models::FirmInfoPtr> FirmRepository::ReadInstallFirms(const connection::SagaInstall& install,
                                                                  std::stop_token stop) {
    auto master = provider_.OpenMaster(install.path, stop);
    // The query layer takes its row mapping by value.
    const auto map = [&install] { return [&install](const DbRow& row) { return MapFirm(row, install); }; };
    try {
        return data::DbReader::Query(master, kFirmsWithBlocatSql, map(), {}, stop);
    } catch (const std::exception& failure) {
        // Without this check a cancelled read would be logged as a BLOCAT problem and followed by
        // a second query.
        if (IsRequestedCancellation(failure, stop)) throw;
        // An older master simply has no such column: said in one line, with the
        // server's own words in the debug log; any other failure is told whole.
        const bool missing = !HasBlocatColumn(master, stop);
        logger_->warn(
            "Could not read FIRME.BLOCAT from the master at {InstallRoot}; reading the firm list without it, "
            "so none of its firms is treated as blocked. {Error}",
            fmt::arg("InstallRoot", install.path),
            fmt::arg("Error",
                     missing ? std::string("The master has no such column.") : common::DescribeException(failure)));
        if (missing) logger_->debug("FIRME.BLOCAT {Error}", fmt::arg("Error", common::DescribeException(failure)));
    }
    return data::DbReader::Query(master, kFirmsSql, map(), {}, stop);
}

std::vector<models::FirmInfoPtr> FirmRepository::ListFirms(std::stop_token stop) {
    auto listing = ListFirmsWithInstallStatus(stop);
    // Firms from the snapshot source are enough to suppress the failure, even when no installation
    // could be read.
    if (listing.firms.empty() && listing.install_failure) std::rethrow_exception(listing.install_failure);
    // A member of a local is not moved implicitly on return, so the move avoids copying the
    // vector.
    return std::move(listing.firms);
}

// The firm must not be null, as it is dereferenced to open its database. If the query yields
// several rows, the first one counts.
models::FirmInfoPtr FirmRepository::EnrichWithLetterhead(const models::FirmInfoPtr& firm, std::stop_token stop) {
    auto connection = provider_.OpenFirm(*firm, stop);
    auto rows = data::DbReader::Query(
        connection, kLetterheadSql, [&firm](const DbRow& row) { return MapLetterhead(row, *firm); }, {}, stop);
    // Without a row the caller gets the same pointer back, with its letterhead_loaded flag as it
    // was.
    return rows.empty() ? firm : rows.front();
}

std::optional<std::string> FirmRepository::GetAccountantSignatory(std::stop_token stop) {
    auto master = provider_.OpenMaster(stop);
    const auto names = data::DbReader::Query(
        master, kPeopleSql, [](const DbRow& row) { return ComposeName(StoredText(row, 0), StoredText(row, 1)); }, {},
        stop);
    for (const auto& name : names) {
        if (name) return name;
    }
    return std::nullopt;
}

// Family name goes first: "Pop" and "Ion" give "Pop Ion", while "Avram" with a blank given name
// gives "Avram" without a trailing space.
std::optional<std::string> FirmRepository::ComposeName(const std::optional<std::string>& family_name,
                                                       const std::optional<std::string>& given_name) {
    std::string name;
    for (const auto& part : {family_name, given_name}) {
        if (!part) continue;
        std::string trimmed = common::Trim(*part);
        if (trimmed.empty()) continue;
        if (!name.empty()) name += ' ';
        name += trimmed;
    }
    if (name.empty()) return std::nullopt;
    return name;
}

}  // namespace tallyvane::repositories
