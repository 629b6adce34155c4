/*
 * Maps the leading columns that two listings share, by position, and builds the date parameters
 * their statements bind.
 */
#include "core/repositories/operations/trade_line_columns.h"

#include "core/data/db_reader_extensions.h"
#include "core/data/db_row.h"

namespace tallyvane::repositories {

using data::DbReaderExtensions;

// The values follow the order of the members, and neighbours often share a type, so a swapped
// column would still compile and land in the wrong member.
TradeLineColumns TradeLineColumns::Read(const data::DbRow& row) {
    return {row.GetDateTime(0),
            DbReaderExtensions::GetStringTrimmedOrNull(row, 1),
            DbReaderExtensions::GetStringTrimmedOrNull(row, 2),
            DbReaderExtensions::GetStringTrimmedOrNull(row, 3),
            DbReaderExtensions::GetStringTrimmedOrNull(row, 4),
            DbReaderExtensions::GetStringTrimmedOrNull(row, 5),
            DbReaderExtensions::GetStringTrimmedOrNull(row, 6),
            DbReaderExtensions::GetDecimalLoose(row, 7),
            DbReaderExtensions::GetDecimalLoose(row, 8),
            DbReaderExtensions::GetDecimalLoose(row, 9),
            DbReaderExtensions::GetDecimalLoose(row, 10)};
}

// `la` is the start of the last day: a comparison with <= takes in documents stored at that
// midnight.
data::DbParameters TradeLineColumns::Period(std::chrono::year_month_day from, std::chrono::year_month_day to) {
    return {{"dela", data::Midnight(from)}, {"la", data::Midnight(to)}};
}

}  // namespace tallyvane::repositories
