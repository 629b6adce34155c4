/*
 * Cuts a log of writes into operator days and sessions, and measures merged intervals. Build sorts
 * by operator and moment, then walks the runs that share operator and date, passing each run to
 * Sessions and Count; both see views into the sorted vector, so nothing may reorder it while the
 * walk goes on. UnionDuration stands apart and works on its own copy of the intervals.
 */
#include "core/reports/closing/activity_sessionizer.h"

#include <algorithm>

namespace tallyvane::reports {

using repositories::ActivityOperation;
using repositories::ActivityOperationCounts;
using repositories::ActivitySession;
using repositories::ActivityUserDay;

namespace {

std::chrono::local_days DayOf(const ActivityOperation& write) {
    return std::chrono::floor<std::chrono::days>(write.at);
}

}  // namespace

std::vector<ActivityUserDay> ActivitySessionizer::Build(std::vector<ActivityOperation> operations,
                                                        std::int32_t gap_minutes) {
    // The moment orders the days of an operator as well as the writes of a day.
    std::stable_sort(operations.begin(), operations.end(), [](const ActivityOperation& a, const ActivityOperation& b) {
        if (const int user = a.user.compare(b.user); user != 0) return user < 0;
        return a.at < b.at;
    });
    const std::chrono::microseconds gap = std::chrono::minutes{gap_minutes};
    std::vector<ActivityUserDay> days;
    const std::span<const ActivityOperation> all(operations);
    for (std::size_t first = 0; first < all.size();) {
        // One past the run's end. It starts at first + 1, so each run has a write and the walk
        // always advances.
        std::size_t last = first + 1;
        while (last < all.size() && all[last].user == all[first].user && DayOf(all[last]) == DayOf(all[first])) ++last;
        const auto writes = all.subspan(first, last - first);
        days.push_back(ActivityUserDay{.user_code = all[first].user,
                                       .date = std::chrono::year_month_day{DayOf(all[first])},
                                       .sessions = Sessions(writes, gap),
                                       .counts = Count(writes)});
        first = last;
    }
    return days;
}

std::vector<ActivitySession> ActivitySessionizer::Sessions(std::span<const ActivityOperation> writes,
                                                           std::chrono::microseconds gap) {
    std::vector<ActivitySession> sessions;
    if (writes.empty()) return sessions;
    ActivitySession current{.start = writes.front().at, .end = writes.front().at, .writes = 1};
    for (const ActivityOperation& write : writes.subspan(1)) {
        // The pause is measured from the previous write, not from the session's start: with a gap
        // of 60 minutes, writes at 9:00, 9:40 and 10:30 stay in one session of 90 minutes.
        if (write.at - current.end > gap) {
            sessions.push_back(current);
            // Starts at zero writes because the increment below counts this one.
            current = ActivitySession{.start = write.at, .end = write.at, .writes = 0};
        }
        ++current.writes;
        current.end = write.at;
    }
    sessions.push_back(current);
    return sessions;
}

ActivityOperationCounts ActivitySessionizer::Count(std::span<const ActivityOperation> writes) {
    ActivityOperationCounts counts;
    for (const ActivityOperation& write : writes)
        counts = counts.With(ActivityOperationCounts::Classify(write.operation));
    return counts;
}

std::chrono::microseconds ActivitySessionizer::UnionDuration(std::vector<Interval> intervals) {
    // Must come before the merge: a reversed interval could take time off the total.
    std::erase_if(intervals, [](const Interval& interval) { return !(interval.first < interval.second); });
    std::sort(intervals.begin(), intervals.end());
    std::chrono::microseconds total{0};
    if (intervals.empty()) return total;
    Interval block = intervals.front();
    for (const Interval& interval : std::span<const Interval>(intervals).subspan(1)) {
        // With the intervals sorted by start, each can only extend the open block, begin a new one
        // or lie inside and change nothing; one that starts exactly at the block's end extends it.
        if (interval.first > block.second) {
            total += block.second - block.first;
            block = interval;
        } else if (interval.second > block.second) {
            block.second = interval.second;
        }
    }
    return total + (block.second - block.first);
}

}  // namespace tallyvane::reports
