/*
 * Derives calendar periods from the number of months in one period. The index in the year comes
 * first, the start follows from the index and the end from the start; folder names and labels use
 * the same index. An unknown granularity throws, either in the month count or after a switch that
 * matched nothing.
 */
#include "core/common/period_granularity.h"

#include <fmt/format.h>

#include "core/common/argument_error.h"
#include "core/common/ro_culture.h"

namespace tallyvane::common {
namespace {

using namespace std::chrono;

[[noreturn]] void ThrowUnknown() { throw ArgumentOutOfRange("g", "Unknown period granularity"); }

// This guards only the arithmetic, so 2 or 5 pass here; FolderToken and Label refuse them.
int MonthsIn(PeriodGranularity g) {
    const int months = static_cast<int>(g);
    // A value that is no granularity would divide by zero or walk backwards.
    if (months < 1) ThrowUnknown();
    return months;
}

}  // namespace

int IndexInYear(PeriodGranularity g, year_month_day date) {
    return (static_cast<int>(static_cast<unsigned>(date.month())) - 1) / MonthsIn(g);
}

year_month_day StartOfPeriod(PeriodGranularity g, year_month_day date) {
    // For 20 August and quarters the index is (8 - 1) / 3 = 2, and 2 * 3 + 1 = 7 gives July.
    const int first_month = IndexInYear(g, date) * MonthsIn(g) + 1;
    return date.year() / month(static_cast<unsigned>(first_month)) / day(1);
}

year_month_day EndOfPeriod(PeriodGranularity g, year_month_day date) {
    // The start is the first of a month, so adding months gives a real date and rolls the year
    // over: the fourth quarter of 2025 leads to 1 January 2026, and one day less is 31 December.
    // Leap years need no case of their own.
    const year_month_day next_start = StartOfPeriod(g, date) + months(MonthsIn(g));
    return year_month_day(sys_days(next_start) - days(1));
}

std::string FolderToken(PeriodGranularity g, year_month_day date) {
    switch (g) {
        case PeriodGranularity::Month: return fmt::format("{:02}", static_cast<unsigned>(date.month()));
        case PeriodGranularity::Quarter: return fmt::format("T{}", IndexInYear(g, date) + 1);
        case PeriodGranularity::Semester: return fmt::format("S{}", IndexInYear(g, date) + 1);
        case PeriodGranularity::Year: return "AN";
    }
    // An enum can hold a number that none of its names has; such a value matches no case and ends
    // here.
    ThrowUnknown();
}

std::string Label(PeriodGranularity g, year_month_day date) {
    const int year = static_cast<int>(date.year());
    switch (g) {
        case PeriodGranularity::Month:
            return fmt::format("{} {}", RoCulture::Capitalize(RoCulture::MonthName(date.month())), year);
        case PeriodGranularity::Quarter: return fmt::format("Trimestrul {} {}", Roman(IndexInYear(g, date) + 1), year);
        case PeriodGranularity::Semester: return fmt::format("Semestrul {} {}", Roman(IndexInYear(g, date) + 1), year);
        case PeriodGranularity::Year: return fmt::format("Anul {}", year);
    }
    ThrowUnknown();
}

std::string Roman(int number) {
    static constexpr const char* kNumerals[] = {"I", "II", "III", "IV"};
    if (number >= 1 && number <= 4) return kNumerals[number - 1];
    return std::to_string(number);
}

}  // namespace tallyvane::common
