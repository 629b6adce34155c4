#include "core/reports/framework/replaceable_file.h"

#include <fstream>

#include <gtest/gtest.h>

#include "core/reports/framework/temp_folder_test.h"
#include "platform/file_lock_probe.h"

namespace tallyvane::reports {
namespace {

using platform::FileLockProbe;
using testing::ReadAll;
using testing::Writes;

class ReplaceableFileTest : public testing::TempFolderTest {};

TEST_F(ReplaceableFileTest, ReplaceableFileReplacesWholeOrFallsBackOrReportsFailure) {
    const auto target = dir_ / "_Stare-generare.xlsx";
    std::filesystem::path seen;
    auto notice = ReplaceableFile::Write(RunArtifactKind::StatusMatrix, target, [&](const std::filesystem::path& p) {
        seen = p;
        Writes("new")(p);
    });
    EXPECT_EQ(seen.parent_path(), dir_);
    EXPECT_TRUE(seen.filename().string().starts_with("_Stare-generare.tmp-"));
    EXPECT_EQ(seen.extension(), ".xlsx");
    EXPECT_EQ(seen.stem().string().size(), std::string("_Stare-generare.tmp-").size() + 8);
    EXPECT_FALSE(notice.IsProblem());
    EXPECT_EQ(ReadAll(target), "new");

    // A failing write leaves the old file and no temporary behind.
    notice = ReplaceableFile::Write(RunArtifactKind::StatusMatrix, target, [&](const std::filesystem::path& p) {
        Writes("half")(p);
        throw std::runtime_error("boom");
    });
    EXPECT_FALSE(notice.written_path.has_value());
    EXPECT_TRUE(notice.stale_file_remains);
    EXPECT_EQ(notice.error, "boom");
    EXPECT_EQ(ReadAll(target), "new");
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir_), {}), 1);

    // A target held open stays; this run's content goes to the time-stamped name.
    auto viewer = FileLockProbe::TryHold(target);
    notice = ReplaceableFile::Write(RunArtifactKind::StatusMatrix, target, Writes("newer"));
    ASSERT_TRUE(notice.written_path.has_value());
    EXPECT_TRUE(notice.IsProblem());
    EXPECT_TRUE(notice.stale_file_remains);
    const std::filesystem::path fallback(*notice.written_path);
    EXPECT_TRUE(fallback.filename().string().starts_with("_Stare-generare-"));
    EXPECT_EQ(fallback.stem().string().size(), std::string("_Stare-generare-").size() + 6);
    EXPECT_EQ(ReadAll(fallback), "newer");
    EXPECT_EQ(ReadAll(target), "new");
}

}  // namespace
}  // namespace tallyvane::reports
