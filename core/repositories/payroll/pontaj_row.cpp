/*
 * Counts the non-zero entries in one pass over the fixed 31-slot array; the result is not stored.
 */
#include "core/repositories/payroll/pontaj_row.h"

#include <algorithm>

namespace tallyvane::repositories {

std::int32_t PontajRow::WorkedDays() const {
    return static_cast<std::int32_t>(
        std::count_if(daily_hours.begin(), daily_hours.end(), [](std::int32_t hours) { return hours != 0; }));
}

}  // namespace tallyvane::repositories
