/*
 * Reads a firm's fixed assets at a date with one query and maps each record to a row. Get takes a
 * connection through a lease, binds the date to both conditions and lets the database filter and
 * sort; MapRow then reads the columns by position.
 */
#include "core/repositories/ledger/pvr_repository.h"

#include <optional>
#include <string>

#include "core/connection/firm_connection_lease.h"
#include "core/data/db_reader.h"
#include "core/data/db_reader_extensions.h"

namespace tallyvane::repositories {

using data::DbReaderExtensions;
using data::DbRow;

namespace {

// An asset without an entry date fails the first test and is never listed.
constexpr const char* kSql =
    "SELECT p.nrinv, p.denumire, p.cont, p.cont_am, p.data, p.val_zi, p.amortpl, p.valram, p.dur_ram, p.tip_am\n"
    "FROM pvr p\n"
    "WHERE p.data <= @acquired AND (p.data_v IS NULL OR p.data_v > @disposed)\n"
    "ORDER BY p.cont, p.data, p.nrinv";

}  // namespace

// For 31 March, an asset entered that day is listed; one with data_v on 31 March is not, while one
// with 1 April or no data_v still is.
std::vector<ImobilizareRow> PvrRepository::Get(const models::FirmInfo& firm, std::chrono::year_month_day as_of,
                                               std::stop_token stop, connection::FirmConnectionScope* scope) const {
    // Kept in a named local so that the lease lasts until the query has returned its rows.
    const auto lease = connection::FirmConnectionLease::Acquire(provider_, firm, scope, stop);
    return data::DbReader::Query(lease.Connection(), kSql, &MapRow,
                                 {{"acquired", data::Midnight(as_of)}, {"disposed", data::Midnight(as_of)}}, stop);
}

// The indexes follow the order of the SELECT list in kSql, so a column added or moved there must
// be matched here. Only the inventory number and the account among the texts use the reader
// without a null result.
ImobilizareRow PvrRepository::MapRow(const DbRow& row) {
    ImobilizareRow asset;
    asset.numar_inventar = DbReaderExtensions::GetStringTrimmed(row, 0);
    asset.denumire = DbReaderExtensions::GetStringTrimmedOrNull(row, 1);
    asset.cont = DbReaderExtensions::GetStringTrimmed(row, 2);
    asset.cont_amortizare = DbReaderExtensions::GetStringTrimmedOrNull(row, 3);
    asset.data_intrare = DbReaderExtensions::GetDateOrNull(row, 4);
    asset.valoare = DbReaderExtensions::GetDecimalLoose(row, 5);
    asset.amortizare = DbReaderExtensions::GetDecimalLoose(row, 6);
    asset.valoare_ramasa = DbReaderExtensions::GetDecimalLoose(row, 7);
    asset.durata_ramasa = DbReaderExtensions::GetInt32Loose(row, 8);
    asset.tip_amortizare = DbReaderExtensions::GetStringTrimmedOrNull(row, 9);
    return asset;
}

}  // namespace tallyvane::repositories
