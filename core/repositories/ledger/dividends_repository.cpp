/*
 * Runs one fixed statement on a leased connection and maps each row to a Leg by column position,
 * leaving filter and order to the SQL.
 */
#include "core/repositories/ledger/dividends_repository.h"

#include "core/connection/firm_connection_lease.h"
#include "core/data/db_reader.h"
#include "core/data/db_reader_extensions.h"

namespace tallyvane::repositories {

using data::DbReaderExtensions;

std::vector<DividendsRepository::Leg> DividendsRepository::GetLegs(const models::FirmInfo& firm,
                                                                   std::chrono::year_month_day to, std::stop_token stop,
                                                                   connection::FirmConnectionScope* scope) const {
    // Held in a local so that the connection stays leased until Query has returned.
    const auto lease = connection::FirmConnectionLease::Acquire(provider_, firm, scope, stop);
    return data::DbReader::Query(lease.Connection(), kSql, &MapLeg, {{"la_pana", data::Midnight(to)}}, stop);
}

DividendsRepository::Leg DividendsRepository::MapLeg(const data::DbRow& row) {
    // The indexes follow the SELECT list of kSql (data, pk, id_cont_d, id_cont_c, suma);
    // reordering one means reordering the other.
    return {row.GetDate(0), DbReaderExtensions::GetInt32Loose(row, 1), DbReaderExtensions::GetStringTrimmed(row, 2),
            DbReaderExtensions::GetStringTrimmed(row, 3), DbReaderExtensions::GetDecimalLoose(row, 4)};
}

}  // namespace tallyvane::repositories
