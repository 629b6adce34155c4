/*
 * Walks the period from its first day, cutting at each quarter's end or at the period's last day,
 * whichever comes first.
 */
#include "core/repositories/tax/quarter_segment.h"

#include <algorithm>

#include "core/common/period_granularity.h"

namespace tallyvane::repositories {

std::vector<QuarterSegment> QuarterSegment::Split(std::chrono::year_month_day first, std::chrono::year_month_day last) {
    using std::chrono::sys_days;
    std::vector<QuarterSegment> segments;
    for (auto start = first; start <= last;) {
        const auto end = std::min(common::EndOfPeriod(common::PeriodGranularity::Quarter, start), last);
        segments.push_back({.year = static_cast<int>(start.year()),
                            .quarter = common::IndexInYear(common::PeriodGranularity::Quarter, start) + 1,
                            .from = start,
                            .to = end});
        // Goes through sys_days because year_month_day has no day arithmetic. Once a segment ends
        // on `last`, this step moves past it and ends the loop.
        start = sys_days(end) + std::chrono::days(1);
    }
    return segments;
}

}  // namespace tallyvane::repositories
