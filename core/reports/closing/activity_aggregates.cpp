/*
 * Folds operator days into one line per operator and month. Keying the map by year, month and code
 * gives the lines their order, so no sort follows.
 */
#include "core/reports/closing/activity_aggregates.h"

#include <map>
#include <set>
#include <tuple>

namespace tallyvane::reports {

std::vector<ActivityAggregates::UserMonth> ActivityAggregates::ByUserMonth(
    std::span<const repositories::ActivityUserDay> days) {
    using Key = std::tuple<std::int32_t, std::int32_t, std::string>;
    struct Group {
        UserMonth line;
        // A date that turns up twice for an operator adds its sessions and minutes both times but
        // counts as one active day.
        std::set<std::chrono::year_month_day> dates;
    };
    std::map<Key, Group> groups;
    for (const repositories::ActivityUserDay& day : days) {
        const auto year = static_cast<std::int32_t>(int{day.date.year()});
        const auto month = static_cast<std::int32_t>(unsigned{day.date.month()});
        Group& group = groups[Key{year, month, day.user_code}];
        // An empty set marks a new group, so this must run before the insert below.
        if (group.dates.empty()) group.line = UserMonth{.user_code = day.user_code, .year = year, .month = month};
        group.dates.insert(day.date);
        group.line.sessions += static_cast<std::int32_t>(day.sessions.size());
        group.line.worked += day.Counted();
        group.line.counts = group.line.counts + day.counts;
    }
    std::vector<UserMonth> lines;
    lines.reserve(groups.size());
    for (auto& [key, group] : groups) {
        group.line.active_days = static_cast<std::int32_t>(group.dates.size());
        lines.push_back(std::move(group.line));
    }
    return lines;
}

}  // namespace tallyvane::reports
