#pragma once

#include <chrono>

namespace tallyvane::reports {

//! Romania's legal holidays and working days, and the day a payment to the
//! state budget is really due. Pure functions.
class RomanianCalendar {
public:
    //! Orthodox Easter Sunday of the year, as a Gregorian date (years 1 to 9999).
    static std::chrono::year_month_day OrthodoxEaster(int year);
    //! A legal holiday: one of the twelve fixed days, or Good Friday, Easter
    //! Sunday and Monday, Pentecost Sunday and Monday.
    static bool IsHoliday(std::chrono::year_month_day date);
    //! Monday to Friday and not a legal holiday.
    static bool IsWorkingDay(std::chrono::year_month_day date);
    //! The day a payment due on `date` is really due: the next working day
    //! from the date on; for 25 December, the last working day from 21
    //! December back.
    static std::chrono::year_month_day Effective(std::chrono::year_month_day date);
};

}  // namespace tallyvane::reports
