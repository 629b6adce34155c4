#include "core/output/files/replaceable_file.h"

#include <unistd.h>

#include <fstream>

#include <gtest/gtest.h>

#include "platform/file_lock_probe.h"
#include "testing/files/temp_folder_test.h"

namespace tallyvane::output {
namespace {

using platform::FileLockProbe;
using testing::ReadAll;
using testing::Writes;

class ReplaceableFileTest : public testing::TempFolderTest {};

TEST_F(ReplaceableFileTest, ReplaceableFileReplacesWholeOrFallsBackOrReportsFailure) {
    const auto target = dir_ / "_Stare-generare.xlsx";
    std::filesystem::path seen;
    auto outcome = ReplaceableFile::Write(target, [&](const std::filesystem::path& p) {
        seen = p;
        Writes("new")(p);
    });
    EXPECT_EQ(seen.parent_path(), dir_);
    EXPECT_TRUE(seen.filename().string().starts_with("_Stare-generare.tmp-"));
    EXPECT_EQ(seen.extension(), ".xlsx");
    EXPECT_EQ(seen.stem().string().size(), std::string("_Stare-generare.tmp-").size() + 8);
    EXPECT_EQ(outcome.written, target);
    EXPECT_EQ(ReadAll(target), "new");

    // A failing write leaves the old file and no temporary behind.
    outcome = ReplaceableFile::Write(target, [&](const std::filesystem::path& p) {
        Writes("half")(p);
        throw std::runtime_error("boom");
    });
    EXPECT_FALSE(outcome.written.has_value());
    EXPECT_TRUE(outcome.target_exists);
    EXPECT_EQ(outcome.error, "boom");
    EXPECT_EQ(ReadAll(target), "new");
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir_), {}), 1);

    // A target held open stays; this run's content goes to the time-stamped name.
    auto viewer = FileLockProbe::TryHold(target);
    outcome = ReplaceableFile::Write(target, Writes("newer"));
    ASSERT_TRUE(outcome.written.has_value());
    const std::filesystem::path fallback(*outcome.written);
    EXPECT_NE(fallback, target);
    EXPECT_TRUE(fallback.filename().string().starts_with("_Stare-generare-"));
    EXPECT_EQ(fallback.stem().string().size(), std::string("_Stare-generare-").size() + 6);
    EXPECT_EQ(ReadAll(fallback), "newer");
    EXPECT_EQ(ReadAll(target), "new");
}

//! The temporary file is made here, empty and new, before the content goes
//! in, each call under a name of its own.
TEST_F(ReplaceableFileTest, TheTemporaryFileIsCreatedNewUnderANameOfItsOwn) {
    const auto target = dir_ / "_Sinteza-inchidere.csv";
    const auto first = ReplaceableFile::CreateTemporary(target);
    const auto second = ReplaceableFile::CreateTemporary(target);
    EXPECT_NE(first, second);
    for (const auto& made : {first, second}) {
        EXPECT_TRUE(std::filesystem::is_regular_file(std::filesystem::symlink_status(made)));
        EXPECT_EQ(std::filesystem::file_size(made), 0u);
    }
    std::uintmax_t seen_size = 1;
    const auto outcome = ReplaceableFile::Write(target, [&](const std::filesystem::path& p) {
        seen_size = std::filesystem::file_size(p);
        Writes("x")(p);
    });
    EXPECT_EQ(seen_size, 0u);
    EXPECT_EQ(outcome.written, target);
}

//! A folder where nothing can be created fails the write before the content
//! is made, and the old file stays.
TEST_F(ReplaceableFileTest, AFolderThatRefusesTheTemporaryFileKeepsTheOldOne) {
    const auto closed = dir_ / "inchis";
    std::filesystem::create_directories(closed);
    Writes("old")(closed / "_Note-contabile.csv");
    std::filesystem::permissions(closed, std::filesystem::perms::owner_read | std::filesystem::perms::owner_exec);
    if (::access(closed.c_str(), W_OK) == 0) {
        std::filesystem::permissions(closed, std::filesystem::perms::owner_all);
        GTEST_SKIP() << "running with rights that ignore folder permissions";
    }
    bool called = false;
    const auto refused = ReplaceableFile::Write(closed / "_Note-contabile.csv", [&](const auto&) { called = true; });
    std::filesystem::permissions(closed, std::filesystem::perms::owner_all);
    EXPECT_FALSE(called);
    EXPECT_FALSE(refused.written.has_value());
    EXPECT_TRUE(refused.target_exists);
    EXPECT_EQ(ReadAll(closed / "_Note-contabile.csv"), "old");
}

}  // namespace
}  // namespace tallyvane::output
