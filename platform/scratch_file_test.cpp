/*
 * Runs a scratch file inside dir_ and checks its content, its size and that the folder stays empty
 * throughout. Reads go back through ReadAt, since there is no name by which to open the file
 * otherwise.
 */
#include "platform/scratch_file.h"

#include <gtest/gtest.h>

#include <string>

#include "testing/files/temp_folder_test.h"

namespace tallyvane::platform {
namespace {

namespace fs = std::filesystem;
using ScratchFileTest = testing::TempFolderTest;

TEST_F(ScratchFileTest, KeepsWhatIsAppendedWithoutANameInTheFolder) {
    std::string expected;
    {
        // The inner scope closes the file before the last check, which covers what the destructor
        // leaves behind.
        ScratchFile scratch(dir_);
        for (int i = 0; i < 1000; ++i) {
            const std::string piece = "line " + std::to_string(i) + "\n";
            scratch.Append(piece);
            expected += piece;
        }
        EXPECT_EQ(scratch.Size(), expected.size());
        EXPECT_TRUE(fs::is_empty(dir_)) << "nobody else can open the file by a name";

        std::string back(expected.size(), '\0');
        EXPECT_EQ(scratch.ReadAt(0, back.data(), back.size()), expected.size());
        EXPECT_EQ(back, expected);
        char tail[32];
        // Starts 4 bytes before the end and asks for 32, so only 4 can come back.
        EXPECT_EQ(scratch.ReadAt(expected.size() - 4, tail, sizeof tail), 4u) << "fewer bytes at the end";
        EXPECT_EQ(std::string(tail, 4), expected.substr(expected.size() - 4));
    }
    EXPECT_TRUE(fs::is_empty(dir_));
}

TEST_F(ScratchFileTest, WritesOverWhatIsThereAndPastTheEnd) {
    ScratchFile scratch(dir_);
    scratch.Append("abcdef");
    // Overwriting gives "abXYef", still 6 bytes. The next write covers offsets 10 to 12, which
    // makes the size 13 and leaves offsets 6 to 9 as the gap.
    scratch.WriteAt(2, "XY");
    scratch.WriteAt(10, "end");
    EXPECT_EQ(scratch.Size(), 13u);
    std::string back(13, '?');
    ASSERT_EQ(scratch.ReadAt(0, back.data(), back.size()), 13u);
    // The length is given because the literal holds zero bytes, and a plain C string would stop at
    // the first.
    EXPECT_EQ(back, std::string("abXYef\0\0\0\0end", 13)) << "the gap reads as zeros";
    scratch.Append("+");
    EXPECT_EQ(scratch.Size(), 14u) << "appending goes on after the furthest write";
}

TEST_F(ScratchFileTest, AFolderThatIsNotThereFails) {
    EXPECT_THROW(ScratchFile(dir_ / "missing"), fs::filesystem_error);
}

}  // namespace
}  // namespace tallyvane::platform
