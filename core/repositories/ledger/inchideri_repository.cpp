/*
 * Finds a firm's last closed fixed-asset month with one query and turns it into that month's last
 * day. The statement picks the month on the server, so at most one row reaches MapMonth, and no
 * row gives an empty result. The statement bounds the month but not the year, so a year outside
 * the calendar is caught by MapMonth.
 */
#include "core/repositories/ledger/inchideri_repository.h"

#include <stdexcept>
#include <string>

#include "core/connection/firm_connection_lease.h"
#include "core/data/db_reader.h"
#include "core/data/db_reader_extensions.h"

namespace tallyvane::repositories {

// Year sorts before month, so of flagged closings 2023-12 and 2024-3 the row kept is 2024-3.
const char* const InchideriRepository::kSql =
    "SELECT FIRST 1 i.an_i, i.luna_i FROM inchideri i\n"
    "WHERE i.inch_mf IS NOT NULL AND i.inch_mf <> 0 AND i.an_i IS NOT NULL AND i.luna_i BETWEEN 1 AND 12\n"
    "ORDER BY i.an_i DESC, i.luna_i DESC";

std::optional<std::chrono::year_month_day> InchideriRepository::GetFixedAssetsClose(
    const models::FirmInfo& firm, std::stop_token stop, connection::FirmConnectionScope* scope) const {
    const auto lease = connection::FirmConnectionLease::Acquire(provider_, firm, scope, stop);
    const auto months = data::DbReader::Query(lease.Connection(), kSql, &MapMonth, {}, stop);
    if (months.empty()) return std::nullopt;
    return months.front();
}

std::chrono::year_month_day InchideriRepository::MapMonth(const data::DbRow& row) {
    const std::int32_t year = data::DbReaderExtensions::GetInt32Loose(row, 0);
    const std::int32_t month = data::DbReaderExtensions::GetInt32Loose(row, 1);
    if (year < 1 || year > 9999)
        throw std::out_of_range("An INCHIDERI closing of year " + std::to_string(year) + " has no calendar month.");
    // The query already limits months to 1 to 12, so this guards direct callers of MapMonth, ahead
    // of the unsigned cast.
    if (month < 1 || month > 12)
        throw std::out_of_range("An INCHIDERI closing of month " + std::to_string(month) + " has no calendar month.");
    return std::chrono::year{year} / std::chrono::month{static_cast<unsigned>(month)} / std::chrono::last;
}

}  // namespace tallyvane::repositories
