/*
 * Checks whole-file reading, replacing and creating, with ordinary files, links, pipes and folders
 * laid out under dir_. Writes are judged from outside SafeFile: the testing helpers read back the
 * content, the mode and the names left in the folder, so a leftover temporary file shows up as an
 * extra name. Several tests run the same path under both link policies, because a link that must
 * be refused in a shared folder has to work in the user's own.
 */
#include "platform/safe_file.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/types.h>

#include <fstream>
#include <thread>

#include "testing/files/temp_folder_test.h"

namespace tallyvane::platform {
namespace {

namespace fs = std::filesystem;
using SafeFileTest = testing::TempFolderTest;

TEST_F(SafeFileTest, ReadsWholeFilesAndTellsMissingOnesApart) {
    // None stands for a missing file and for a missing parent folder alike; neither is an error.
    EXPECT_EQ(SafeFile::Read(dir_ / "none.json", LinkPolicy::Refuse), std::nullopt);
    EXPECT_EQ(SafeFile::Read(dir_ / "no-folder" / "none.json", LinkPolicy::Follow), std::nullopt);
    // Long enough that a reader which stopped after one small chunk would return too little.
    std::string big(100000, 'x');
    std::ofstream(dir_ / "big.txt", std::ios::binary) << big;
    EXPECT_EQ(SafeFile::Read(dir_ / "big.txt", LinkPolicy::Refuse), big);
    // Something does exist at this path, so the answer must be an exception and not none.
    EXPECT_THROW(SafeFile::Read(dir_, LinkPolicy::Follow), fs::filesystem_error);
}

TEST_F(SafeFileTest, RefusesToReadThroughALinkOrAPipe) {
    std::ofstream(dir_ / "secret.txt") << "private";
    fs::create_symlink(dir_ / "secret.txt", dir_ / "planted.json");
    // Caught by hand instead of with EXPECT_THROW because the error code matters: it tells a
    // refused link from any other failure.
    try {
        SafeFile::Read(dir_ / "planted.json", LinkPolicy::Refuse);
        FAIL() << "a planted link was read";
    } catch (const fs::filesystem_error& error) {
        EXPECT_EQ(error.code(), std::errc::too_many_symbolic_link_levels);
    }
    EXPECT_EQ(SafeFile::Read(dir_ / "planted.json", LinkPolicy::Follow), "private");
    // A pipe planted at the path would block an ordinary open for ever.
    ASSERT_EQ(::mkfifo((dir_ / "pipe.json").c_str(), 0666), 0);
    // With no writer on the pipe, a reader that waited would hang the test here rather than fail
    // it.
    EXPECT_THROW(SafeFile::Read(dir_ / "pipe.json", LinkPolicy::Refuse), fs::filesystem_error);
}

TEST_F(SafeFileTest, ReplacesInOneStepLeavingNoTemporaryFile) {
    const fs::path file = dir_ / "sub" / "folder" / "settings.json";
    // The first call has to make both missing folders; the second finds a file to replace.
    SafeFile::Replace(file, "one", LinkPolicy::Refuse);
    SafeFile::Replace(file, "two", LinkPolicy::Refuse);
    EXPECT_EQ(testing::ReadAll(file), "two");
    // A temporary file that was copied instead of renamed, or not removed, would be a second name
    // here.
    EXPECT_EQ(testing::FolderNames(file.parent_path()), std::vector<std::string>{"settings.json"});
}

TEST_F(SafeFileTest, SetsTheModeWhateverTheUmask) {
    // This umask would cut 0664 down to 0600, so finding 0664 proves the mode was set apart from
    // it. Without a mode the umask still rules and the file ends up 0600. The umask belongs to the
    // whole process, so it is put back before the checks.
    const mode_t previous = ::umask(077);
    SafeFile::Replace(dir_ / "shared.json", "{}", LinkPolicy::Refuse, 0664);
    SafeFile::Replace(dir_ / "own.json", "{}", LinkPolicy::Refuse);
    ::umask(previous);
    EXPECT_EQ(testing::FileMode(dir_ / "shared.json"), 0664u);
    EXPECT_EQ(testing::FileMode(dir_ / "own.json"), 0600u);
}

TEST_F(SafeFileTest, NeverWritesThroughALinkInASharedFolder) {
    std::ofstream(dir_ / "victim.txt") << "keep me";
    fs::create_symlink(dir_ / "victim.txt", dir_ / "settings.json");
    EXPECT_THROW(SafeFile::Replace(dir_ / "settings.json", "evil", LinkPolicy::Refuse), fs::filesystem_error);
    EXPECT_EQ(testing::ReadAll(dir_ / "victim.txt"), "keep me");
    // A rename onto the path would have left the victim alone too, but turned the link into a
    // regular file.
    EXPECT_TRUE(fs::is_symlink(dir_ / "settings.json"));
    EXPECT_EQ(testing::FolderNames(dir_), (std::vector<std::string>{"settings.json", "victim.txt"}));

    // In the user's own folder a link is kept and its target replaced.
    SafeFile::Replace(dir_ / "settings.json", "new", LinkPolicy::Follow);
    EXPECT_TRUE(fs::is_symlink(dir_ / "settings.json"));
    EXPECT_EQ(testing::ReadAll(dir_ / "victim.txt"), "new");
}

TEST_F(SafeFileTest, AFailedReplaceKeepsTheOldFile) {
    // A regular file, so the target "settings.json/x" has a parent that can be neither used nor
    // created as a folder.
    std::ofstream(dir_ / "settings.json") << "old";
    // A folder where the temporary file should go makes the write fail before the rename.
    EXPECT_THROW(SafeFile::Replace(dir_ / "settings.json" / "x", "new", LinkPolicy::Follow), fs::filesystem_error);
    // A regular file cannot be renamed over a folder, so this replace fails as well, and the
    // listing below shows that nothing temporary stayed behind.
    fs::create_directory(dir_ / "folder.json");
    EXPECT_THROW(SafeFile::Replace(dir_ / "folder.json", "new", LinkPolicy::Follow), fs::filesystem_error);
    EXPECT_EQ(testing::ReadAll(dir_ / "settings.json"), "old");
    EXPECT_EQ(testing::FolderNames(dir_), (std::vector<std::string>{"folder.json", "settings.json"}));
}

TEST_F(SafeFileTest, CreatesNewFilesOnlyWhereNothingIs) {
    EXPECT_TRUE(SafeFile::CreateNew(dir_ / "a.json", "first", 0664));
    EXPECT_FALSE(SafeFile::CreateNew(dir_ / "a.json", "second"));
    EXPECT_EQ(testing::ReadAll(dir_ / "a.json"), "first");
    // The link's target does not exist, so a check that follows links would call the path free.
    // The link itself must count as something already there.
    fs::create_symlink(dir_ / "nowhere", dir_ / "dangling.json");
    EXPECT_FALSE(SafeFile::CreateNew(dir_ / "dangling.json", "through the link"));
    EXPECT_FALSE(fs::exists(dir_ / "nowhere"));
    EXPECT_EQ(testing::FolderNames(dir_), (std::vector<std::string>{"a.json", "dangling.json"}));
}

TEST_F(SafeFileTest, ConcurrentCreatorsLeaveOneWholeFile) {
    std::vector<std::thread> threads;
    std::atomic<int> created{0};
    // Each thread writes 5000 copies of its own letter, 'a' to 'h', so the content shows which
    // thread won.
    for (int i = 0; i < 8; ++i) {
        threads.emplace_back([&, i] {
            if (SafeFile::CreateNew(dir_ / "race.json", std::string(5000, static_cast<char>('a' + i)))) ++created;
        });
    }
    for (auto& thread : threads) thread.join();
    EXPECT_EQ(created.load(), 1);
    const std::string content = testing::ReadAll(dir_ / "race.json");
    // Comparing with 5000 copies of the first letter catches both a short file and one mixed from
    // two writers.
    EXPECT_EQ(content, std::string(5000, content.front()));
}

TEST_F(SafeFileTest, KindsOfPaths) {
    std::ofstream(dir_ / "file") << "x";
    // The link points at a regular file, so a lookup that followed it would answer Regular.
    fs::create_symlink(dir_ / "file", dir_ / "link");
    EXPECT_EQ(SafeFile::KindOf(dir_ / "file"), PathKind::Regular);
    EXPECT_EQ(SafeFile::KindOf(dir_ / "link"), PathKind::SymbolicLink);
    EXPECT_EQ(SafeFile::KindOf(dir_), PathKind::Directory);
    EXPECT_EQ(SafeFile::KindOf(dir_ / "missing"), PathKind::Missing);
}

}  // namespace
}  // namespace tallyvane::platform
