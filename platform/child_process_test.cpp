#include "platform/child_process.h"

#include <gtest/gtest.h>

#include <system_error>

namespace tallyvane::platform {
namespace {

TEST(ChildProcessTest, ErrorOutputKeepsItsLastBytesOnWholeCharacters) {
    // 3000 two-byte letters, then the end line: the cap of 101 bytes cannot start inside a letter.
    ChildProcess process("/bin/bash",
                         {"-c", "for i in $(seq 1 3000); do printf 'ș'; done >&2; printf '\\nend %s\\n' \"$MARK\" >&2"},
                         101, {{"MARK", "ok"}});
    ASSERT_TRUE(process.WaitForExit(std::chrono::seconds(10)));
    const std::string text = process.ErrorText(std::chrono::seconds(2));
    EXPECT_EQ(text.size(), 100u);
    EXPECT_EQ(text.substr(text.size() - 8), "\nend ok\n");
    EXPECT_EQ(text.substr(0, 2), "ș");
}

TEST(ChildProcessTest, AProgramThatCannotStartThrows) {
    EXPECT_THROW(ChildProcess("/nonexistent/browser", {}), std::system_error);
}

TEST(ChildProcessTest, WaitGivesUpAndKillTreeEndsTheGroup) {
    ChildProcess process("/bin/bash", {"-c", "sleep 100 & sleep 100"});
    EXPECT_FALSE(process.WaitForExit(std::chrono::milliseconds(200)));
    EXPECT_FALSE(process.EndedWithFailure());  // still running
    process.KillTree();
    EXPECT_TRUE(process.WaitForExit(std::chrono::milliseconds(0)));
    EXPECT_TRUE(process.EndedWithFailure());
    // The background sleep kept the error stream open; it ended with the group.
    EXPECT_EQ(process.ErrorText(std::chrono::seconds(2)), "");
}

TEST(ChildProcessTest, TheEndTellsAFailureFromACleanExit) {
    const struct {
        const char* script;
        bool failed;
    } cases[] = {
        {"exit 0", false},
        {"exit 1", true},
        {"exit 134", true},
        {"kill -SEGV $$", true},
        {"sleep 0.2 & exit 0", false},  // a helper still running does not make the exit a failure
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.script);
        ChildProcess process("/bin/bash", {"-c", c.script});
        ASSERT_TRUE(process.WaitForExit(std::chrono::seconds(10)));
        EXPECT_EQ(process.EndedWithFailure(), c.failed);
    }
}

}  // namespace
}  // namespace tallyvane::platform
