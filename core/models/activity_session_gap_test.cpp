/*
 * Checks the accepted session gaps and the Romanian wording of minute counts.
 */
#include "core/models/activity_session_gap.h"

#include <gtest/gtest.h>

namespace tallyvane::models {
namespace {

TEST(ActivitySessionGapTest, Choices) {
    for (int minutes : {15, 30, 60}) EXPECT_TRUE(ActivitySessionGap::IsChoice(minutes)) << minutes;
    // 45 lies between two choices and is a multiple of 15, so a range or step check would wrongly
    // accept it.
    for (int minutes : {0, 14, 45, 90, -30}) EXPECT_FALSE(ActivitySessionGap::IsChoice(minutes)) << minutes;
}

TEST(ActivitySessionGapTest, MinutesPhraseAgreement) {
    // The cases stand on both sides of the 19/20 edge and repeat the pattern past 100.
    const std::pair<int, std::string_view> cases[] = {
        {1, "1 minute"},      {15, "15 minute"},    {19, "19 minute"},      {20, "20 de minute"},
        {30, "30 de minute"}, {60, "60 de minute"}, {100, "100 de minute"}, {0, "0 de minute"},
        {115, "115 minute"},  {101, "101 minute"},  {120, "120 de minute"},
    };
    for (const auto& [minutes, expected] : cases) EXPECT_EQ(ActivitySessionGap::MinutesPhrase(minutes), expected);
}

}  // namespace
}  // namespace tallyvane::models
