#pragma once

#include <chrono>
#include <string>

namespace tallyvane::common {

//! How a run cuts its months into periods; the value is the number of months
//! in one period. Periods are aligned to the calendar year.
enum class PeriodGranularity : int {
    Month = 1,
    Quarter = 3,
    Semester = 6,
    Year = 12,
};

//! 0-based index in its year of the period that holds the date: (month - 1)
//! divided by the number of months per period. Q2 of any year is 1.
int IndexInYear(PeriodGranularity g, std::chrono::year_month_day date);

//! First day of the period that holds the date.
std::chrono::year_month_day StartOfPeriod(PeriodGranularity g, std::chrono::year_month_day date);

//! Last day of the period that holds the date.
std::chrono::year_month_day EndOfPeriod(PeriodGranularity g, std::chrono::year_month_day date);

//! Name of the period's folder under its year folder: "01".."12", "T1".."T4",
//! "S1", "S2" or "AN".
std::string FolderToken(PeriodGranularity g, std::chrono::year_month_day date);

//! The period's Romanian label for titles: "Mai 2025", "Trimestrul II 2025",
//! "Semestrul I 2025", "Anul 2025".
std::string Label(PeriodGranularity g, std::chrono::year_month_day date);

//! "I", "II", "III", "IV" for 1 to 4; any other number in decimal digits.
std::string Roman(int number);

}  // namespace tallyvane::common
