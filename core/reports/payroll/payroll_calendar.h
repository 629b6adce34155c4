#pragma once

#include <chrono>
#include <cstdint>

namespace tallyvane::reports {

//! Calendar facts the payroll reports print when Saga gives none.
class PayrollCalendar {
public:
    //! 8 hours for each Monday to Friday of the date's month; public
    //! holidays are not taken into account.
    static std::int32_t WorkableHoursInMonth(std::chrono::year_month_day date);
};

}  // namespace tallyvane::reports
