/*
 * Finds working days by holiday tests and moves due dates onto them. Effective walks day by day
 * and asks IsWorkingDay, which rejects weekends first and then asks IsHoliday; that one tries the
 * fixed table and computes Easter only when no row matches. No state is kept between calls.
 */
#include "core/reports/synthesis/romanian_calendar.h"

#include <array>
#include <stdexcept>
#include <utility>

namespace tallyvane::reports {

using namespace std::chrono;

namespace {

constexpr std::array<std::pair<unsigned, unsigned>, 12> kFixedHolidays = {
    {{1, 1}, {1, 2}, {1, 6}, {1, 7}, {1, 24}, {5, 1}, {6, 1}, {8, 15}, {11, 30}, {12, 1}, {12, 25}, {12, 26}}};

//! Days from Orthodox Easter Sunday: Good Friday, Easter Sunday and Monday, Pentecost Sunday and Monday.
constexpr std::array<int, 5> kEasterOffsets = {-2, 0, 1, 49, 50};

void CheckYear(int year) {
    if (year < 1 || year > 9999) throw std::out_of_range("year: outside 1 to 9999");
}

// Goes through the serial day count, so month and year ends need no case of their own; a step out
// of the year range throws instead of returning.
year_month_day Step(year_month_day date, int days_forward) {
    const year_month_day next{sys_days{date} + days{days_forward}};
    CheckYear(static_cast<int>(next.year()));
    return next;
}

}  // namespace

year_month_day RomanianCalendar::OrthodoxEaster(int year) {
    CheckYear(year);
    // The Julian computus (Meeus), then the Julian date moved to the Gregorian calendar.
    const int a = year % 4;
    const int b = year % 7;
    const int c = year % 19;
    const int d = (19 * c + 15) % 30;
    // d is at most 29, so the 34 keeps the dividend positive and e within 0 to 6. For 2024, d = 25
    // and e = 6; the sum 145 gives month 4 and day 22, and 13 days on is 5 May.
    const int e = (2 * a + 4 * b - d + 34) % 7;
    const int month = (d + e + 114) / 31;
    const int day = ((d + e + 114) % 31) + 1;
    const year_month_day julian{std::chrono::year{year}, std::chrono::month{static_cast<unsigned>(month)},
                                std::chrono::day{static_cast<unsigned>(day)}};
    return year_month_day{sys_days{julian} + days{13}};
}

bool RomanianCalendar::IsHoliday(year_month_day date) {
    const unsigned month = static_cast<unsigned>(date.month());
    const unsigned day = static_cast<unsigned>(date.day());
    for (const auto& [m, d] : kFixedHolidays) {
        if (m == month && d == day) return true;
    }
    const auto from_easter = (sys_days{date} - sys_days{OrthodoxEaster(static_cast<int>(date.year()))}).count();
    for (const int offset : kEasterOffsets) {
        if (from_easter == offset) return true;
    }
    return false;
}

bool RomanianCalendar::IsWorkingDay(year_month_day date) {
    const weekday day{sys_days{date}};
    return day != Saturday && day != Sunday && !IsHoliday(date);
}

// From Good Friday, 3 May 2024, the forward walk passes Saturday, Easter Sunday and Easter Monday
// and stops on 7 May.
year_month_day RomanianCalendar::Effective(year_month_day date) {
    CheckYear(static_cast<int>(date.year()));
    if (date.month() == December && date.day() == std::chrono::day{25}) {
        year_month_day day = date.year() / December / 21;
        while (!IsWorkingDay(day)) day = Step(day, -1);
        return day;
    }
    while (!IsWorkingDay(date)) date = Step(date, 1);
    return date;
}

}  // namespace tallyvane::reports
