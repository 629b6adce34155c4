/*
 * Pins where "de" stands between a count and its noun, and when the singular is used.
 */
#include "core/common/romanian_numerals.h"

#include <gtest/gtest.h>

namespace tallyvane::common {
namespace {

TEST(RomanianNumeralsTest, WithNounFollowsTheDeRule) {
    // The cases sit on both sides of each edge: 19 and 20, 100 and 101, 119 and 120. 1005 takes no
    // "de" because its last two digits are 05, and negatives take none.
    const std::pair<std::int64_t, const char*> cases[] = {
        {0, "0 rânduri"},        {1, "1 rânduri"},           {5, "5 rânduri"},
        {19, "19 rânduri"},      {20, "20 de rânduri"},      {25, "25 de rânduri"},
        {100, "100 de rânduri"}, {101, "101 rânduri"},       {119, "119 rânduri"},
        {120, "120 de rânduri"}, {200, "200 de rânduri"},    {1000, "1.000 de rânduri"},
        {1005, "1.005 rânduri"}, {1234, "1.234 de rânduri"}, {1234567, "1.234.567 de rânduri"},
        {-25, "-25 rânduri"},    {-1234, "-1.234 rânduri"},
    };
    for (const auto& [n, text] : cases) EXPECT_EQ(RomanianNumerals::WithNoun(n, "rânduri"), text) << n;
    // The smallest value has no positive counterpart in 64 bits, so formatting must not simply
    // negate it.
    EXPECT_EQ(RomanianNumerals::WithNoun(INT64_MIN, "x"), "-9.223.372.036.854.775.808 x");
}

TEST(RomanianNumeralsTest, OneTakesTheSingular) {
    // Only 1 itself is singular: 0 and 101 take "firme".
    const std::pair<std::int64_t, const char*> cases[] = {
        {0, "0 firme"},      {1, "1 firmă"},      {2, "2 firme"},     {19, "19 firme"},
        {20, "20 de firme"}, {29, "29 de firme"}, {101, "101 firme"}, {121, "121 de firme"},
    };
    for (const auto& [n, text] : cases) EXPECT_EQ(RomanianNumerals::WithNoun(n, "firmă", "firme"), text) << n;
}

}  // namespace
}  // namespace tallyvane::common
