/*
 * Checks how a period is cut into quarters by comparing whole segment lists, so a gap, an overlap,
 * a wrong order or an extra segment fails the test.
 */
#include "core/repositories/tax/quarter_segment.h"

#include <gtest/gtest.h>

#include <vector>

#include "core/common/ro_culture.h"

namespace tallyvane::repositories {
namespace {

using namespace std::chrono;

// The cases cover partial quarters at both ends, a full year, a single day, a change of year, and
// two adjacent days on either side of a quarter end. A reversed period gives no segments.
TEST(QuarterSegment, SplitsAPeriodAtQuarterEnds) {
    struct Case {
        year_month_day first;
        year_month_day last;
        std::vector<QuarterSegment> segments;
    };
    const Case cases[] = {
        {2025y / February / 15,
         2025y / August / 10,
         {{2025, 1, 2025y / February / 15, 2025y / March / 31},
          {2025, 2, 2025y / April / 1, 2025y / June / 30},
          {2025, 3, 2025y / July / 1, 2025y / August / 10}}},
        {2025y / January / 1,
         2025y / December / 31,
         {{2025, 1, 2025y / January / 1, 2025y / March / 31},
          {2025, 2, 2025y / April / 1, 2025y / June / 30},
          {2025, 3, 2025y / July / 1, 2025y / September / 30},
          {2025, 4, 2025y / October / 1, 2025y / December / 31}}},
        {2025y / March / 10, 2025y / March / 10, {{2025, 1, 2025y / March / 10, 2025y / March / 10}}},
        {2024y / December / 20,
         2025y / January / 5,
         {{2024, 4, 2024y / December / 20, 2024y / December / 31},
          {2025, 1, 2025y / January / 1, 2025y / January / 5}}},
        {2025y / March / 31,
         2025y / April / 1,
         {{2025, 1, 2025y / March / 31, 2025y / March / 31}, {2025, 2, 2025y / April / 1, 2025y / April / 1}}},
        {2025y / April / 2, 2025y / April / 1, {}},
    };
    for (const Case& c : cases) {
        // Names the period in any failure message, since every case runs through the same
        // assertion.
        SCOPED_TRACE(common::RoCulture::ShortDate(c.first) + " - " + common::RoCulture::ShortDate(c.last));
        EXPECT_EQ(QuarterSegment::Split(c.first, c.last), c.segments);
    }
}

}  // namespace
}  // namespace tallyvane::repositories
