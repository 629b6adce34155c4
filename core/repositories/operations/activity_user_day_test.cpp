/*
 * Pins down how a day derives its first and last write and its worked and counted time from its
 * sessions, and how a label decides that a code is shared across an installation.
 */
#include "core/repositories/operations/activity_user_day.h"

#include <gtest/gtest.h>

#include "core/repositories/operations/activity_user_label.h"

namespace tallyvane::repositories {
namespace {

using namespace std::chrono;

constexpr local_seconds At(int h, int m, int s) {
    return local_days{2025y / 3 / 14} + hours{h} + minutes{m} + seconds{s};
}

TEST(ActivityUserDayTest, CountedRoundsHalfMinutesUp) {
    // Pairs sit on either side of each half minute: 89 s is 1 min 29 s and gives 1, while 90 s
    // gives 2.
    const std::pair<int, int> cases[] = {{0, 0}, {29, 0}, {30, 1}, {89, 1}, {90, 2}, {3599, 60}};
    for (const auto& [worked_seconds, counted_minutes] : cases) {
        const ActivityUserDay day{.sessions = {{At(9, 0, 0), At(9, 0, 0) + seconds{worked_seconds}, 2}}};
        EXPECT_EQ(day.Counted(), minutes{counted_minutes}) << worked_seconds;
    }
}

TEST(ActivityUserDayTest, DerivedTimesSpanTheSessions) {
    const ActivityUserDay day{
        .user_code = "ADMIN",
        .date = 2025y / 3 / 14,
        .sessions = {
            {At(9, 0, 0), At(9, 20, 15), 5}, {At(11, 0, 0), At(11, 0, 0), 1}, {At(14, 0, 0), At(14, 10, 0), 3}}};
    EXPECT_EQ(day.FirstWrite(), At(9, 0, 0));
    EXPECT_EQ(day.LastWrite(), At(14, 10, 0));
    // 20:15 + 0:00 + 10:00 makes 30:15; the gaps between sessions add nothing, and a session of
    // zero length is allowed.
    EXPECT_EQ(day.Worked(), minutes{30} + seconds{15});
    // The 15 s left over fall below half a minute, so they are dropped.
    EXPECT_EQ(day.Counted(), minutes{30});
    EXPECT_THROW((void)ActivityUserDay{}.FirstWrite(), std::out_of_range);
    EXPECT_THROW((void)ActivityUserDay{}.LastWrite(), std::out_of_range);
}

TEST(ActivityUserLabelTest, KeyedByInstall) {
    EXPECT_FALSE((ActivityUserLabel{.code = "X"}.KeyedByInstall()));
    EXPECT_TRUE((ActivityUserLabel{.is_known = true}.KeyedByInstall()));
    EXPECT_TRUE((ActivityUserLabel{.name_unread = true}.KeyedByInstall()));
}

}  // namespace
}  // namespace tallyvane::repositories
