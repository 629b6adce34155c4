/*
 * Turns a checked year and month into a calendar span and into named query parameters. Of checks
 * the ranges first, because the calendar types would accept a month 13 without complaint.
 */
#include "core/repositories/payroll/payroll_month.h"

#include "core/common/argument_error.h"

namespace tallyvane::repositories {

PayrollMonth PayrollMonth::Of(std::int32_t year, std::int32_t month) {
    if (year < 1 || year > 9999) throw common::ArgumentOutOfRange("year", "A payroll year lies between 1 and 9999.");
    if (month < 1 || month > 12) throw common::ArgumentOutOfRange("month", "A month is numbered 1 to 12.");
    const std::chrono::year_month calendar{std::chrono::year{year}, std::chrono::month{static_cast<unsigned>(month)}};
    // The last day comes from the calendar, so February 2024 ends on the 29th and February 2025 on
    // the 28th.
    return {year, month, std::chrono::year_month_day{calendar / 1},
            std::chrono::year_month_day{calendar / std::chrono::last}};
}

data::DbParameters PayrollMonth::YearAndMonth() const { return {{"an", year}, {"luna", month}}; }

data::DbParameters PayrollMonth::YearMonthAndDays() const {
    return {{"an", year}, {"luna", month}, {"d1", data::Midnight(first)}, {"d2", data::Midnight(last)}};
}

}  // namespace tallyvane::repositories
