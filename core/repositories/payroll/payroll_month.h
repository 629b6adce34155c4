#pragma once

#include <chrono>
#include <cstdint>

#include "core/data/db_parameters.h"

namespace tallyvane::repositories {

//! One calendar month of payroll, as the payroll reads take it: its year and
//! number and its first and last day.
struct PayrollMonth {
    std::int32_t year = 0;
    std::int32_t month = 0;
    std::chrono::year_month_day first;
    std::chrono::year_month_day last;

    //! Throws the out-of-range argument error of "year" for a year outside 1
    //! to 9999 and of "month" for a month outside 1 to 12, before any read.
    static PayrollMonth Of(std::int32_t year, std::int32_t month);

    //! "an" and "luna", the month's sheets.
    data::DbParameters YearAndMonth() const;
    //! "an", "luna", and "d1" and "d2": the first and the last day at midnight.
    data::DbParameters YearMonthAndDays() const;
};

}  // namespace tallyvane::repositories
