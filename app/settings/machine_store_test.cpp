#include "app/settings/machine_store.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include "testing/connection/captured_log.h"
#include "testing/files/temp_folder_test.h"

namespace tallyvane::app {
namespace {

namespace fs = std::filesystem;
using MachineStoreTest = testing::TempFolderTest;

TEST_F(MachineStoreTest, TheFolderIsMadeForTheWholeGroup) {
    connection::CapturedLog log;
    const fs::path folder = dir_ / "tallyvane";
    EXPECT_TRUE(MachineStore::TryEnsureFolder(folder, log.Logger()));
    EXPECT_EQ(testing::FileMode(folder), 02775u);
    EXPECT_EQ(log.Count(spdlog::level::info, "created"), 1);
    EXPECT_TRUE(MachineStore::TryEnsureFolder(folder, log.Logger()));
    EXPECT_EQ(log.Count(spdlog::level::info, "created"), 1);
}

TEST_F(MachineStoreTest, AFolderOpenToEveryAccountIsRepaired) {
    connection::CapturedLog log;
    const fs::path folder = dir_ / "tallyvane";
    fs::create_directory(folder);
    ASSERT_EQ(::chmod(folder.c_str(), 0777), 0);
    EXPECT_TRUE(MachineStore::TryEnsureFolder(folder, log.Logger()));
    EXPECT_EQ(testing::FileMode(folder), 02775u);
    EXPECT_EQ(log.Count(spdlog::level::info, "writable by its group only"), 1);
}

TEST_F(MachineStoreTest, ALinkInPlaceOfTheFolderIsRefused) {
    connection::CapturedLog log;
    fs::create_directory(dir_ / "attacker");
    fs::create_directory_symlink(dir_ / "attacker", dir_ / "tallyvane");
    EXPECT_FALSE(MachineStore::TryEnsureFolder(dir_ / "tallyvane", log.Logger()));
    EXPECT_EQ(log.Count(spdlog::level::warn, "falling back to per-user storage"), 1);
    EXPECT_FALSE(MachineStore::TryEnsureFolder(dir_ / "no-parent" / "tallyvane", nullptr));
}

TEST(MachineStore, TheFolderIsTheMachineWideDataFolder) { EXPECT_EQ(MachineStore::Folder(), "/var/lib/tallyvane"); }

}  // namespace
}  // namespace tallyvane::app
