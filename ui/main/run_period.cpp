/*
 * Turns the years and month indexes of the period pickers into dates and decides whether a run may
 * cover them. Resolve builds the range and a verdict, and RefusalText words that verdict for the
 * user. SnapToGranularity and FromPeriod go the other way and give values for the pickers.
 */
#include "ui/main/run_period.h"

#include <fmt/format.h>

#include "core/common/argument_error.h"
#include "core/run/run_options.h"

namespace tallyvane::ui {

namespace {

using namespace std::chrono;

// The range is checked before the cast to unsigned, which would turn a negative index into a huge
// month. The names tell the caller which picker was wrong.
year_month_day FirstOfMonth(int year_number, int month_index, std::string_view year_name, std::string_view month_name) {
    if (year_number < 1 || year_number > 9999) {
        throw common::ArgumentOutOfRange(year_name, "The year must lie between 1 and 9999.");
    }
    if (month_index < 0 || month_index > 11) {
        throw common::ArgumentOutOfRange(month_name, "The month index must lie between 0 and 11.");
    }
    return year{year_number} / month{static_cast<unsigned>(month_index + 1)} / 1;
}

int MonthNumber(year_month_day date) { return static_cast<int>(static_cast<unsigned>(date.month())); }

}  // namespace

RunPeriod::Resolution RunPeriod::Resolve(int start_year, int start_month_index, int end_year, int end_month_index,
                                         common::PeriodGranularity granularity) {
    Resolution r;
    r.from = FirstOfMonth(start_year, start_month_index, "startYear", "startMonthIndex");
    const year_month_day end_start = FirstOfMonth(end_year, end_month_index, "endYear", "endMonthIndex");
    r.to = common::EndOfPeriod(granularity, end_start);
    // Compares the end month before its extension: May to April by quarter has `to` at 30 June,
    // past the start, and is still refused. Returning here leaves months at 0.
    if (sys_days{end_start} < sys_days{r.from}) {
        r.kind = RunPeriodCheck::EndBeforeStart;
        return r;
    }
    r.months = run::RunOptions::MonthCount(r.from, r.to);
    r.kind = r.months > kMaxMonths ? RunPeriodCheck::TooLong : RunPeriodCheck::Ok;
    return r;
}

std::tuple<int, int, int> RunPeriod::SnapToGranularity(int start_year, int start_month_index, int end_year,
                                                       int end_month_index, common::PeriodGranularity granularity) {
    if (granularity == common::PeriodGranularity::Month) return {start_month_index, end_year, end_month_index};
    const year_month_day start = FirstOfMonth(start_year, start_month_index, "startYear", "startMonthIndex");
    // August by quarter: index 7 becomes 1 August, the quarter starts on 1 July, and the result is
    // index 6.
    const int m = MonthNumber(common::StartOfPeriod(granularity, start)) - 1;
    return {m, start_year, m};
}

std::pair<int, int> RunPeriod::FromPeriod(year_month_day date) {
    return {static_cast<int>(date.year()), MonthNumber(date) - 1};
}

std::string RunPeriod::RefusalText(const Resolution& resolution) {
    switch (resolution.kind) {
        case RunPeriodCheck::EndBeforeStart:
            return "Perioada de sfârșit este înaintea celei de început. Alegeți o perioadă de sfârșit egală sau "
                   "ulterioară celei de început.";
        case RunPeriodCheck::TooLong:
            return fmt::format("Perioada selectată acoperă {} luni, peste limita de {}. Restrângeți intervalul.",
                               resolution.months, kMaxMonths);
        case RunPeriodCheck::Ok: break;
    }
    // Reached for Ok, which has nothing to refuse.
    return {};
}

}  // namespace tallyvane::ui
