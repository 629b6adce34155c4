#pragma once

#include <chrono>
#include <cstdint>
#include <optional>
#include <string>

#include "core/common/decimal.h"
#include "core/data/db_row.h"

namespace tallyvane::data {

//! Column readers that tolerate the loose column types of Saga's tables
//! (amounts kept as doubles or texts, counts as decimals).
class DbReaderExtensions {
public:
    //! The text without trailing white space (CHAR padding included); null gives "".
    static std::string GetStringTrimmed(const DbRow& row, int ordinal);
    //! The text without trailing white space, like GetStringTrimmed; null gives none.
    static std::optional<std::string> GetStringTrimmedOrNull(const DbRow& row, int ordinal);
    //! The text without white space at either end; null gives none.
    static std::optional<std::string> GetStringStrippedOrNull(const DbRow& row, int ordinal);
    //! The column as a Decimal; null gives none.
    static std::optional<common::Decimal> GetDecimalOrNull(const DbRow& row, int ordinal);
    //! The column as a date-time; null gives none.
    static std::optional<DbDateTime> GetDateTimeOrNull(const DbRow& row, int ordinal);
    //! The date part of a date or date-time column; null gives none.
    static std::optional<std::chrono::year_month_day> GetDateOrNull(const DbRow& row, int ordinal);
    //! Any number or numeric text as a Decimal: null and blank text give 0;
    //! a double keeps 15 significant digits, a single 7; integers are exact;
    //! text is read with a point as decimal separator (std::invalid_argument
    //! when it is not a number). Overflow throws std::overflow_error.
    static common::Decimal GetDecimalLoose(const DbRow& row, int ordinal);
    //! Any number or numeric text as a 32-bit integer: null and blank text
    //! give 0; a Decimal is truncated toward zero, a double rounded to the
    //! nearest (halves to even); std::overflow_error outside the 32-bit range.
    static std::int32_t GetInt32Loose(const DbRow& row, int ordinal);
    //! The month of a year column at `year_ordinal` and a month column (1 to
    //! 12) right after it, each read as GetInt32Loose reads it: the pair an
    //! EXTRACT(YEAR ...), EXTRACT(MONTH ...) grouping gives.
    static std::chrono::year_month GetYearMonthLoose(const DbRow& row, int year_ordinal);
};

}  // namespace tallyvane::data
