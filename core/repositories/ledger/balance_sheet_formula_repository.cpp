/*
 * Reads the balance sheet formulas from fb and the chart of accounts from conturi over one leased
 * connection. The fb table is optional: without it the formula list stays empty and the chart is
 * still read. Rows are turned into plain structs by two mappers that rely on the column order of
 * the SQL above them.
 */
#include "core/repositories/ledger/balance_sheet_formula_repository.h"

#include <algorithm>

#include "core/connection/firm_connection_lease.h"
#include "core/data/db_reader.h"
#include "core/data/db_reader_extensions.h"
#include "core/repositories/operations/optional_tables.h"

namespace tallyvane::repositories {

using data::DbReaderExtensions;
using data::DbRow;

namespace {

// Line numbers 0 and below are Saga's unused rows.
constexpr const char* kFormulasSql =
    "SELECT TRIM(f.lunaan), TRIM(COALESCE(f.nr_sec, '')), f.exp\n"
    "FROM fb f\n"
    "WHERE f.nr > 0";

// A code stored shorter than its fixed-width column is followed by blanks.
constexpr const char* kChartSql =
    "SELECT TRIM(c.cont), TRIM(COALESCE(c.tip, '')),\n"
    "       IIF(c.cont STARTING WITH TRIM(c.cont) || ' ', 1, 0)\n"
    "FROM conturi c";

}  // namespace

BalanceSheetFormulaRepository::Data BalanceSheetFormulaRepository::Get(const models::FirmInfo& firm,
                                                                       std::stop_token stop,
                                                                       connection::FirmConnectionScope* scope) const {
    // Held until the function returns, as every read below uses its connection.
    const auto lease = connection::FirmConnectionLease::Acquire(provider_, firm, scope, stop);
    Data data;
    if (OptionalTables::Read(lease.Connection(), scope, stop).Has(OptionalTable::Fb)) {
        data.fb = data::DbReader::Query(lease.Connection(), kFormulasSql, &MapFormula, {}, stop);
        // The SQL turns a null nr_sec into an empty text, so null and blank ones are both dropped
        // here.
        std::erase_if(data.fb, [](const FbRow& row) { return row.sec.empty(); });
    }
    data.chart = data::DbReader::Query(lease.Connection(), kChartSql, &MapAccount, {}, stop);
    return data;
}

BalanceSheetFormulaRepository::FbRow BalanceSheetFormulaRepository::MapFormula(const DbRow& row) {
    // The expression is kept as stored, blanks included, unlike the two trimmed codes; null
    // becomes an empty text.
    return {DbReaderExtensions::GetStringTrimmed(row, 0), DbReaderExtensions::GetStringTrimmed(row, 1),
            row.IsDBNull(2) ? std::string() : row.GetString(2)};
}

BalanceSheetFormulaRepository::ChartRow BalanceSheetFormulaRepository::MapAccount(const DbRow& row) {
    // The flag is true for a padded code: "401" in a wider column is stored as "401" plus blanks,
    // which starts with "401 " and gives 1. A code that fills its column gives 0.
    return {DbReaderExtensions::GetStringTrimmed(row, 0), DbReaderExtensions::GetStringTrimmed(row, 1),
            DbReaderExtensions::GetInt32Loose(row, 2) == 1};
}

}  // namespace tallyvane::repositories
