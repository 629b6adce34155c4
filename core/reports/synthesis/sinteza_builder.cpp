#include "core/reports/synthesis/sinteza_builder.h"

#include <fmt/format.h>

#include "core/common/period_granularity.h"
#include "core/common/ro_culture.h"

namespace tallyvane::reports {

namespace {

using namespace std::chrono;

enum class SpanShape { Other, Month, Quarter, HalfYear, Year };

int MonthNumber(year_month_day date) { return static_cast<int>(static_cast<unsigned>(date.month())); }
int YearNumber(year_month_day date) { return static_cast<int>(date.year()); }

SpanShape ShapeOf(year_month_day from, year_month_day to) {
    const year_month_day month_end{to.year() / to.month() / last};
    if (from.day() != day{1} || to != month_end || sys_days{to} < sys_days{from}) return SpanShape::Other;
    const int span = (YearNumber(to) * 12 + MonthNumber(to)) - (YearNumber(from) * 12 + MonthNumber(from)) + 1;
    if (span == 1) return SpanShape::Month;
    if (from.year() != to.year()) return SpanShape::Other;
    const int first = MonthNumber(from) - 1;
    if (span == 3 && first % 3 == 0) return SpanShape::Quarter;
    if (span == 6 && first % 6 == 0) return SpanShape::HalfYear;
    if (span == 12 && first == 0) return SpanShape::Year;
    return SpanShape::Other;
}

std::string MonthYear(year_month_day date) {
    return fmt::format("{} {}", common::RoCulture::MonthName(date.month()), YearNumber(date));
}

}  // namespace

std::string SintezaBuilder::PeriodLabel(year_month_day from, year_month_day to) {
    const int first = MonthNumber(from) - 1;
    switch (ShapeOf(from, to)) {
        case SpanShape::Month: return MonthYear(from);
        case SpanShape::Quarter: return fmt::format("trimestrul {} {}", common::Roman(first / 3 + 1), YearNumber(from));
        case SpanShape::HalfYear: return fmt::format("semestrul {} {}", common::Roman(first / 6 + 1), YearNumber(from));
        case SpanShape::Year: return fmt::format("anul {}", YearNumber(from));
        case SpanShape::Other: break;
    }
    if (from.year() == to.year() && from.month() == to.month()) return MonthYear(from);
    if (from.year() == to.year()) {
        return fmt::format("{} – {} {}", common::RoCulture::MonthName(from.month()),
                           common::RoCulture::MonthName(to.month()), YearNumber(from));
    }
    return fmt::format("{} – {}", MonthYear(from), MonthYear(to));
}

}  // namespace tallyvane::reports
