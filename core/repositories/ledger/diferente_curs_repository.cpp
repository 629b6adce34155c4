/*
 * Builds one register of currency differences from two sources: the revaluations saved in table
 * dc, and the ledger notes on 665 and 765 that none of those revaluations posted. Get probes for
 * the table before anything else, then reads both sources and joins them, revaluations first. Its
 * availability value tells an absent table, an empty period, notes alone and saved revaluations
 * apart. MapRow and MapLedgerRow read columns by position, so a change to either SELECT list must
 * be carried into its mapper.
 */
#include "core/repositories/ledger/diferente_curs_repository.h"

#include "core/connection/firm_connection_lease.h"
#include "core/data/db_reader.h"
#include "core/data/db_reader_extensions.h"

namespace tallyvane::repositories {

using data::DbReaderExtensions;

RevaluationRegister DiferenteCursRepository::Get(const models::FirmInfo& firm, std::chrono::year_month_day from,
                                                 std::chrono::year_month_day to, std::stop_token stop,
                                                 connection::FirmConnectionScope* scope) const {
    const auto lease = connection::FirmConnectionLease::Acquire(provider_, firm, scope, stop);
    connection::FbConnection& connection = lease.Connection();

    const auto tables = data::DbReader::Query(
        connection, TableProbeSql(), [](const data::DbRow& row) { return DbReaderExtensions::GetInt32Loose(row, 0); },
        {}, stop);
    // Both statements below name dc and would fail to prepare without it, so the ledger notes are
    // not read either when the table is absent.
    if (!tables.empty() && tables.front() == 0) return {RevaluationAvailability::NoRevaluationTable, {}};

    // Revaluations are stored by month, so the bounds are whole months: 15 March to 10 April takes
    // in all of March and April, while the notes below keep to the exact days.
    std::vector<DiferenteCursRow> revaluations = data::DbReader::Query(
        connection, RevaluationSql(), &MapRow, {{"dela", MonthOrdinal(from)}, {"la", MonthOrdinal(to)}}, stop);
    std::vector<DiferenteCursRow> notes = data::DbReader::Query(
        connection, LedgerSql(), &MapLedgerRow, {{"dela", data::Midnight(from)}, {"la", data::Midnight(to)}}, stop);

    if (revaluations.empty() && notes.empty()) return {RevaluationAvailability::NoRevaluation, {}};
    // Available means at least one saved revaluation, with or without notes beside it.
    const RevaluationAvailability availability =
        revaluations.empty() ? RevaluationAvailability::LedgerOnly : RevaluationAvailability::Available;
    std::vector<DiferenteCursRow> rows;
    // The rows are moved, not copied, and each set keeps its query's order; the two are not merged
    // by date.
    rows.reserve(revaluations.size() + notes.size());
    for (DiferenteCursRow& row : revaluations) rows.push_back(std::move(row));
    for (DiferenteCursRow& row : notes) rows.push_back(std::move(row));
    return {availability, std::move(rows)};
}

std::int32_t DiferenteCursRepository::MonthOrdinal(std::chrono::year_month_day date) {
    // Gives consecutive numbers across a year's end: December 2023 is 2023 * 12 + 12 = 24288 and
    // January 2024 is 24289. RevaluationSql computes the same expression, so the two must change
    // together.
    return static_cast<int>(date.year()) * 12 + static_cast<std::int32_t>(static_cast<unsigned>(date.month()));
}

const char* DiferenteCursRepository::TableProbeSql() {
    // Firebird pads the names in its system tables with blanks, hence the TRIM, and stores
    // undelimited names in upper case, hence 'DC' for the table queried as dc.
    return "SELECT COUNT(*) FROM rdb$relations r WHERE TRIM(r.rdb$relation_name) = 'DC'";
}

const char* DiferenteCursRepository::RevaluationSql() {
    // Saga created the year column as the delimited lower-case name "an".
    return "SELECT d.\"an\", d.luna, d.cont, d.denumire, d.tip, d.cod_valuta, d.sold, d.sold_val, d.curs_an,\n"
           "       d.sold_rec, d.diferente, d.ok\n"
           "FROM dc d\n"
           "WHERE d.\"an\" * 12 + d.luna BETWEEN @dela AND @la\n"
           "ORDER BY d.\"an\", d.luna, d.cont";
}

// The left joins keep a note whose account is not in the chart, with a null name. NOT EXISTS looks
// at every saved revaluation, not just those of the period, and keeps a note whose id_nota is
// null. The order by r.pk settles notes of the same date.
const char* DiferenteCursRepository::LedgerSql() {
    // Only 665 debited and 765 credited: the month-end closing of both into
    // 121 (665 credited, 765 debited) is never read. Notes a saved
    // revaluation posted are part of that revaluation, not settlements.
    return "SELECT r.data, r.ndp, r.fel_d, r.cont_d, r.cont_c, r.suma, r.cod_valuta, r.explicatie,\n"
           "       cd.denumire, cc.denumire\n"
           "FROM registru r\n"
           "LEFT JOIN conturi cd ON cd.cont = r.cont_d\n"
           "LEFT JOIN conturi cc ON cc.cont = r.cont_c\n"
           "WHERE r.data BETWEEN @dela AND @la\n"
           "  AND (r.cont_d STARTING WITH '665' OR r.cont_c STARTING WITH '765')\n"
           "  AND NOT EXISTS (SELECT 1 FROM dc d WHERE d.id = r.id_nota)\n"
           "ORDER BY r.data, r.pk";
}

DiferenteCursRow DiferenteCursRepository::MapRow(const data::DbRow& row) {
    DiferenteCursRow mapped;
    mapped.year = DbReaderExtensions::GetInt32Loose(row, 0);
    mapped.month = DbReaderExtensions::GetInt32Loose(row, 1);
    mapped.account_code = DbReaderExtensions::GetStringTrimmed(row, 2);
    mapped.account_name = DbReaderExtensions::GetStringTrimmedOrNull(row, 3);
    mapped.account_type = DbReaderExtensions::GetStringTrimmedOrNull(row, 4);
    mapped.currency = DbReaderExtensions::GetStringTrimmed(row, 5);
    mapped.balance_lei = DbReaderExtensions::GetDecimalLoose(row, 6);
    mapped.balance_currency = DbReaderExtensions::GetDecimalLoose(row, 7);
    mapped.rate = DbReaderExtensions::GetDecimalLoose(row, 8);
    mapped.balance_recalculated = DbReaderExtensions::GetDecimalLoose(row, 9);
    mapped.difference = DbReaderExtensions::GetDecimalLoose(row, 10);
    // Only the value 1 counts as validated; any other number does not.
    mapped.is_validated = DbReaderExtensions::GetInt32Loose(row, 11) == 1;
    return mapped;
}

// Makes one row from one note, seen from its 665 or 765 side. The balances, the rate, the account
// type and the validated flag are not set here, as the statement reads none of them.
DiferenteCursRow DiferenteCursRepository::MapLedgerRow(const data::DbRow& row) {
    const data::DbDateTime date = row.GetDateTime(0);
    const std::optional<std::string> debit = DbReaderExtensions::GetStringTrimmedOrNull(row, 3);
    const std::optional<std::string> credit = DbReaderExtensions::GetStringTrimmedOrNull(row, 4);
    const common::Decimal amount = DbReaderExtensions::GetDecimalLoose(row, 5);
    // When this is false the statement's filter ensures that the credit side starts with 765. A
    // note 665 = 765 meets both conditions and gives a single row, on 665 with 765 as its counter
    // account.
    const bool expense = debit && debit->starts_with("665");

    // Flooring to days drops the time of day, which the calendar type cannot hold; mapped.date
    // keeps the full value.
    const std::chrono::year_month_day day(std::chrono::floor<std::chrono::days>(date));
    DiferenteCursRow mapped;
    mapped.year = static_cast<int>(day.year());
    mapped.month = static_cast<std::int32_t>(static_cast<unsigned>(day.month()));
    mapped.account_code = (expense ? debit : credit).value_or("");
    mapped.account_name = DbReaderExtensions::GetStringTrimmedOrNull(row, expense ? 8 : 9);
    mapped.currency = DbReaderExtensions::GetStringTrimmed(row, 6);
    // An expense counts as positive and an income as negative: 50 debited to 665 gives 50, and 30
    // credited to 765 gives -30.
    mapped.difference = expense ? amount : -amount;
    mapped.source = std::string(DiferenteCursRow::kLedgerNote);
    mapped.date = date;
    mapped.document_number = DbReaderExtensions::GetStringTrimmedOrNull(row, 1);
    mapped.journal_kind = DbReaderExtensions::GetStringTrimmedOrNull(row, 2);
    mapped.explanation = DbReaderExtensions::GetStringTrimmedOrNull(row, 7);
    mapped.counter_account = expense ? credit : debit;
    return mapped;
}

}  // namespace tallyvane::repositories
