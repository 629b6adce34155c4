/*
 * Counts a month's weekdays to get its workable hours.
 */
#include "core/reports/payroll/payroll_calendar.h"

namespace tallyvane::reports {

std::int32_t PayrollCalendar::WorkableHoursInMonth(std::chrono::year_month_day date) {
    using namespace std::chrono;
    const year_month month{date.year(), date.month()};
    std::int32_t weekdays = 0;
    // Includes the last day: March 2025 has 21 weekdays, giving 168.
    for (sys_days day{month / 1}; day <= sys_days{month / last}; day += days{1}) {
        const weekday name{day};
        if (name != Saturday && name != Sunday) ++weekdays;
    }
    return 8 * weekdays;
}

}  // namespace tallyvane::reports
