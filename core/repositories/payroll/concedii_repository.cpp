/*
 * Reads the medical leaves that touch a period of one firm. GetForMonth turns the month into its
 * first and last day and hands over to Get, which holds a connection lease while it runs the one
 * query and maps each record through MapRow.
 */
#include "core/repositories/payroll/concedii_repository.h"

#include "core/connection/firm_connection_lease.h"
#include "core/data/db_reader.h"
#include "core/data/db_reader_extensions.h"
#include "core/data/db_row.h"
#include "core/repositories/payroll/payroll_month.h"

namespace tallyvane::repositories {

using data::DbReaderExtensions;

// Two periods overlap when each starts no later than the other ends. For March, a leave from 28
// February to 3 March is found: 28 February <= 31 March and 3 March >= 1 March.
const char* const ConcediiRepository::kSql =
    "SELECT z.cod_sal, z.denumire, z.cod_con, z.data_i, z.data_s, z.zile, z.suportat\n"
    "FROM concedii z\n"
    "WHERE z.data_i <= @la AND z.data_s >= @dela\n"
    "ORDER BY z.cod_sal, z.data_i";

std::vector<ConcediuRow> ConcediiRepository::GetForMonth(const models::FirmInfo& firm, std::int32_t year,
                                                         std::int32_t month, std::stop_token stop,
                                                         connection::FirmConnectionScope* scope) const {
    // Worked out before Get takes a connection, so a bad month fails without touching the
    // database.
    const PayrollMonth payroll_month = PayrollMonth::Of(year, month);
    return Get(firm, payroll_month.first, payroll_month.last, stop, scope);
}

std::vector<ConcediuRow> ConcediiRepository::Get(const models::FirmInfo& firm, std::chrono::year_month_day from,
                                                 std::chrono::year_month_day to, std::stop_token stop,
                                                 connection::FirmConnectionScope* scope) const {
    const auto lease = connection::FirmConnectionLease::Acquire(provider_, firm, scope, stop);
    return data::DbReader::Query(lease.Connection(), kSql, &MapRow,
                                 {{"dela", data::Midnight(from)}, {"la", data::Midnight(to)}}, stop);
}

// The positions are those of the select list in kSql; a column inserted there shifts the ones
// after it.
ConcediuRow ConcediiRepository::MapRow(const data::DbRow& row) {
    ConcediuRow leave;
    leave.employee_code = DbReaderExtensions::GetStringStrippedOrNull(row, 0);
    leave.name = DbReaderExtensions::GetStringStrippedOrNull(row, 1);
    leave.leave_code = DbReaderExtensions::GetStringStrippedOrNull(row, 2);
    leave.start = row.GetDate(3);
    leave.end = row.GetDate(4);
    leave.days = DbReaderExtensions::GetInt32Loose(row, 5);
    leave.borne_by = DbReaderExtensions::GetStringStrippedOrNull(row, 6);
    return leave;
}

}  // namespace tallyvane::repositories
