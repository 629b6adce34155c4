#pragma once

#include <chrono>

namespace tallyvane::common {

//! Whether `day` is the last day of its month.
inline bool IsMonthEnd(std::chrono::year_month_day day) noexcept {
    return day.ok() && day == std::chrono::year_month_day{day.year() / day.month() / std::chrono::last};
}

//! Whether [from, to] is made of whole calendar months: from the 1st of a
//! month to the last day of the same or a later month. Sums kept per month
//! answer such a span exactly, since the ledger's dates carry no time of day.
inline bool IsWholeMonths(std::chrono::year_month_day from, std::chrono::year_month_day to) noexcept {
    return from.ok() && from.day() == std::chrono::day{1} && IsMonthEnd(to) && from <= to;
}

}  // namespace tallyvane::common
