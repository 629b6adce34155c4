#pragma once

#include <chrono>
#include <cstdint>
#include <string>
#include <variant>
#include <vector>

#include "core/common/decimal.h"

namespace tallyvane::data {

//! A date and time as Firebird stores it: local wall-clock time, no zone.
using DbDateTime = std::chrono::local_time<std::chrono::microseconds>;
//! A time of day, as the time since midnight.
using DbTimeOfDay = std::chrono::microseconds;
//! The bytes of a binary column.
using DbBytes = std::vector<std::uint8_t>;

//! One value read from or sent to the database; std::monostate is the
//! database null. Integers keep the width of their column, NUMERIC and
//! DECIMAL columns read as Decimal, text is UTF-8.
using DbValue =
    std::variant<std::monostate, bool, std::int16_t, std::int32_t, std::int64_t, float, double, common::Decimal,
                 std::string, std::chrono::year_month_day, DbDateTime, DbTimeOfDay, DbBytes>;

//! A calendar day as statements take their date parameters: that day at midnight.
inline DbDateTime Midnight(std::chrono::year_month_day day) { return DbDateTime{std::chrono::local_days{day}}; }

//! The name of the type a value holds, for error messages ("Int32", "String", "DBNull").
const char* TypeName(const DbValue& value) noexcept;

}  // namespace tallyvane::data
