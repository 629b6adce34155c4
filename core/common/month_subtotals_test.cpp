/*
 * Checks the month split with rows whose months return after a gap and with bare dates. Both tests
 * compare whole slices through their defaulted equality, so a wrong year, month, row or row order
 * fails alike. The last check feeds an empty list, which must give no slice at all.
 */
#include "core/common/month_subtotals.h"

#include <string>

#include <gtest/gtest.h>

namespace tallyvane::common {
namespace {

using namespace std::chrono;

struct Row {
    local_seconds at;
    std::string document;

    bool operator==(const Row&) const = default;
};

// Ten in the morning rather than midnight, so the split has to floor a time point to its day
// before it can read the month.
Row At(year_month_day date, std::string document) { return {local_days(date) + 10h, std::move(document)}; }

TEST(MonthSubtotalsTest, SlicesInOrderOfFirstOccurrence) {
    const std::vector<Row> rows = {At(2025y / 3 / 2, "a"), At(2025y / 3 / 31, "b"), At(2025y / 4 / 1, "c"),
                                   At(2025y / 3 / 15, "d"), At(2024y / 4 / 1, "e")};
    const auto slices = MonthSubtotals::Split(rows, &Row::at);
    using Slice = MonthSlice<Row>;
    const std::vector<Slice> expected = {
        {2025, 3, {rows[0], rows[1], rows[3]}},
        {2025, 4, {rows[2]}},
        {2024, 4, {rows[4]}},  // same month of another year is another slice
    };
    EXPECT_EQ(slices, expected);
}

TEST(MonthSubtotalsTest, DatesAndEmptyInput) {
    // The second December date follows a January one and must still join the first slice.
    const std::vector<year_month_day> dates = {2025y / 12 / 31, 2026y / 1 / 1, 2025y / 12 / 1};
    const auto slices = MonthSubtotals::Split(dates, [](const year_month_day& d) { return d; });
    ASSERT_EQ(slices.size(), 2u);
    EXPECT_EQ(slices[0], (MonthSlice<year_month_day>{2025, 12, {2025y / 12 / 31, 2025y / 12 / 1}}));
    EXPECT_EQ(slices[1], (MonthSlice<year_month_day>{2026, 1, {2026y / 1 / 1}}));

    EXPECT_TRUE(MonthSubtotals::Split(std::vector<Row>{}, &Row::at).empty());
}

}  // namespace
}  // namespace tallyvane::common
