/*
 * Reads one month of the timesheet table and maps each record to a PontajRow by column position.
 * Get checks the year and month, takes a connection lease and hands MapRow to the query, which
 * runs it on the records. The SELECT list and the ordinals in MapRow have to change together,
 * because nothing else ties a column to its field.
 */
#include "core/repositories/payroll/pontaj_repository.h"

#include "core/connection/firm_connection_lease.h"
#include "core/data/db_reader.h"
#include "core/data/db_reader_extensions.h"
#include "core/data/db_row.h"
#include "core/repositories/payroll/payroll_month.h"

namespace tallyvane::repositories {

using data::DbReaderExtensions;

// MapRow counts on this order: texts at 0 to 6, the days z1 to z31 at 7 to 37, and the totals from
// lucrat to prb at 38 to 54. A column added in the middle shifts all those after it.
const char* const PontajRepository::kSql =
    "SELECT p.cod, p.nume, p.prenume, p.functie, p.locatie, p.ora_inc, p.ora_sf,\n"
    "  p.z1, p.z2, p.z3, p.z4, p.z5, p.z6, p.z7, p.z8, p.z9, p.z10, p.z11, p.z12, p.z13, p.z14, p.z15, p.z16,\n"
    "  p.z17, p.z18, p.z19, p.z20, p.z21, p.z22, p.z23, p.z24, p.z25, p.z26, p.z27, p.z28, p.z29, p.z30, p.z31,\n"
    "  p.lucrat, p.ore_sup_1, p.ore_sup_2, p.ore_noapte, p.sambata, p.duminica, p.nelucrat, p.intrerup, p.co,\n"
    "  p.bo, p.bp, p.am, p.maternit, p.cfp, p.absente, p.prm, p.prb\n"
    "FROM pontaj p\n"
    "WHERE p.luna = @luna AND p.\"an\" = @an\n"
    "ORDER BY p.nume, p.prenume";

std::vector<PontajRow> PontajRepository::Get(const models::FirmInfo& firm, std::int32_t year, std::int32_t month,
                                             std::stop_token stop, connection::FirmConnectionScope* scope) const {
    // Checked before the lease is taken, so a wrong month never reaches for a connection.
    const PayrollMonth checked = PayrollMonth::Of(year, month);
    // Held in a local so that the lease lasts until the query has returned its rows.
    const auto lease = connection::FirmConnectionLease::Acquire(provider_, firm, scope, stop);
    return data::DbReader::Query(lease.Connection(), kSql, &MapRow, {{"luna", checked.month}, {"an", checked.year}},
                                 stop);
}

PontajRow PontajRepository::MapRow(const data::DbRow& row) {
    const auto text = [&row](int ordinal) { return DbReaderExtensions::GetStringStrippedOrNull(row, ordinal); };
    // Keeps blanks, unlike the reader above, and tells a stored null from an empty text.
    const auto as_stored = [&row](int ordinal) -> std::optional<std::string> {
        if (row.IsDBNull(ordinal)) return std::nullopt;
        return row.GetString(ordinal);
    };
    PontajRow pontaj;
    pontaj.cod = text(0);
    pontaj.last_name = text(1);
    pontaj.first_name = text(2);
    pontaj.job_title = text(3);
    pontaj.location = text(4);
    pontaj.start_time = as_stored(5);
    pontaj.end_time = as_stored(6);
    // All 31 columns are read whatever the month's length; day 1 goes to index 0.
    for (int day = 0; day < 31; ++day) pontaj.daily_hours[day] = DbReaderExtensions::GetInt32Loose(row, 7 + day);
    // Listed in the order of the SELECT. The fields share one type, so two swapped entries would
    // compile and silently exchange their hours.
    std::int32_t* totals[] = {&pontaj.worked_hours,
                              &pontaj.overtime1,
                              &pontaj.overtime2,
                              &pontaj.night_hours,
                              &pontaj.saturday_hours,
                              &pontaj.sunday_hours,
                              &pontaj.non_worked_hours,
                              &pontaj.interruption_hours,
                              &pontaj.vacation_hours,
                              &pontaj.sick_leave_hours,
                              &pontaj.occupational_sick_hours,
                              &pontaj.work_accident_hours,
                              &pontaj.maternity_hours,
                              &pontaj.unpaid_leave_hours,
                              &pontaj.absence_hours,
                              &pontaj.prm,
                              &pontaj.prb};
    // The totals start right after z31, at 7 + 31 = 38, and the last, prb, is at 38 + 16 = 54.
    for (int i = 0; i < 17; ++i) *totals[i] = DbReaderExtensions::GetInt32Loose(row, 38 + i);
    return pontaj;
}

}  // namespace tallyvane::repositories
