/*
 * Checks the flags through real files in a temporary folder: what persists, what is ignored on
 * reading and what happens when writing fails.
 */
#include "app/settings/analytics_flags.h"

#include <gtest/gtest.h>

#include <fstream>

#include "testing/files/temp_folder_test.h"

namespace tallyvane::app {
namespace {

class AnalyticsFlagsTest : public testing::TempFolderTest {
protected:
    // Each call makes a new object, so a flag seen by the next call can only have come from the
    // file.
    AnalyticsFlags Flags() const {
        return AnalyticsFlags(dir_ / "machine" / "analytics-flags.json", dir_ / "user.json");
    }
};

TEST_F(AnalyticsFlagsTest, SetOnceKeepsTheFlagAcrossInstancesAndRefusesASecondTime) {
    EXPECT_TRUE(Flags().Load().empty());
    EXPECT_TRUE(Flags().TrySetOnce("first_report"));
    EXPECT_FALSE(Flags().TrySetOnce("first_report"));
    EXPECT_TRUE(Flags().TrySetOnce("conn_autoswitch_dismissed:srv:C:\\SAGA"));
    // The backslash survives the JSON round trip, and the set compares in sorted order, not in
    // order of insertion.
    EXPECT_EQ(Flags().Load(), (std::set<std::string>{"conn_autoswitch_dismissed:srv:C:\\SAGA", "first_report"}));
    EXPECT_TRUE(Flags().IsSet("first_report"));
}

TEST_F(AnalyticsFlagsTest, AnythingButAnArrayOfNamesReadsAsNoFlags) {
    const auto path = dir_ / "user.json";
    struct Case {
        std::string content;
        std::set<std::string> flags;
    };
    const Case cases[] = {
        {"not json", {}},
        {"{\"first_report\": true}", {}},
        {"[\"a\", 3, null, \"\", \"a\", \"b\"]", {"a", "b"}},
    };
    for (const Case& c : cases) {
        // Truncating removes the previous case's content. In the last case the number, the null
        // and the duplicate drop out, leaving a and b.
        std::ofstream(path, std::ios::trunc) << c.content;
        EXPECT_EQ(AnalyticsFlags(std::nullopt, path).Load(), c.flags) << c.content;
    }
}

TEST_F(AnalyticsFlagsTest, AFlagThatCannotBeWrittenIsIgnored) {
    // The per-user path lies under a file: nothing can be written there.
    std::ofstream(dir_ / "a-file") << "x";
    const AnalyticsFlags flags(std::nullopt, dir_ / "a-file" / "flags.json");
    // The answer is true although nothing was kept, so a second call would be true again.
    EXPECT_TRUE(flags.TrySetOnce("first_report"));
    EXPECT_TRUE(flags.Load().empty());
}

}  // namespace
}  // namespace tallyvane::app
