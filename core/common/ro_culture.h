#pragma once

#include <chrono>
#include <string>
#include <string_view>

namespace tallyvane::common {

//! The "ro-RO" culture the program prints in, built in so that output never
//! depends on the locales installed on the computer. Date-times are local wall
//! times (`std::chrono::local_seconds`): Saga stores them without a time zone.
class RoCulture {
public:
    //! The culture's name, "ro-RO".
    static constexpr std::string_view Name() { return "ro-RO"; }

    //! Full month name in lower case, "ianuarie" to "decembrie" (pattern "MMMM").
    static std::string_view MonthName(std::chrono::month month);
    //! Abbreviated month name, "ian." to "dec." (pattern "MMM").
    static std::string_view AbbreviatedMonthName(std::chrono::month month);

    //! Formats with a custom date pattern in the Windows style: d, dd, M, MM,
    //! MMM, MMMM, y, yy, yyyy, H, HH, m, mm, s, ss, text in single or double
    //! quotes and "\" before a literal character; every other character is
    //! copied. Other pattern letters (day names, fractions, 12-hour clock, time
    //! zones) are refused with std::invalid_argument.
    static std::string Format(std::chrono::local_seconds time, std::string_view pattern);
    //! The same for a date; its time of day is midnight.
    static std::string Format(std::chrono::year_month_day date, std::string_view pattern);

    //! "dd.MM.yyyy", e.g. 05.03.2025.
    static std::string ShortDate(std::chrono::year_month_day date);
    //! "dd.MM.yyyy, HH:mm", e.g. 05.03.2025, 14:07.
    static std::string ShortDateTime(std::chrono::local_seconds time);
    //! "yyyy-MM", e.g. 2025-03.
    static std::string YearMonth(std::chrono::year_month month);

    //! The text with its first character upper-cased by the culture's rules;
    //! an empty text is returned unchanged. "mai" gives "Mai".
    static std::string Capitalize(std::string_view text);
};

}  // namespace tallyvane::common
