#include "app/settings/machine_first_store.h"

#include <gtest/gtest.h>

#include "app/settings/user_config.h"
#include "app/settings/user_config_test_support.h"

namespace tallyvane::app {
namespace {

namespace fs = std::filesystem;

// The store's behaviour is seen through the settings store built on it.
using MachineFirstStoreTest = UserConfigTest;

TEST_F(MachineFirstStoreTest, AnOlderPerUserFileIsLiftedOnceAndThenShared) {
    Write(UserFile(), R"({"Run": {"FirmConcurrency": 3}})");
    const UserConfig config = Config();
    EXPECT_EQ(config.ReadPath(), MachineFile());
    EXPECT_EQ(Read(MachineFile()), R"({"Run": {"FirmConcurrency": 3}})");
    EXPECT_EQ(Read(UserFile()), R"({"Run": {"FirmConcurrency": 3}})");
    EXPECT_EQ(log_.Count(spdlog::level::info, "lifted"), 1);
}

TEST_F(MachineFirstStoreTest, ALiftNeverOverwritesAMachineCopy) {
    Write(UserFile(), R"({"Run": {"FirmConcurrency": 3}})");
    Write(MachineFile(), R"({"Run": {"FirmConcurrency": 5}})");
    EXPECT_EQ(Config().ReadFirmConcurrency(), 5);
    EXPECT_EQ(Read(UserFile()), R"({"Run": {"FirmConcurrency": 3}})");
}

TEST_F(MachineFirstStoreTest, WritesMirrorOnlyToAnExistingPerUserCopy) {
    Write(MachineFile(), "{}");
    Config().WriteMinimal("/a");
    EXPECT_FALSE(fs::exists(UserFile()));

    Write(UserFile(), "{}");
    Config().WriteMinimal("/b");
    EXPECT_EQ(Read(UserFile()), Read(MachineFile()));
    EXPECT_NE(Read(MachineFile()).find("/b"), std::string::npos);
}

TEST_F(MachineFirstStoreTest, AMachineCopyThatCannotBeWrittenSwitchesTheProcessToThePerUserCopy) {
    Write(MachineFile(), R"({"Run": {"FirmConcurrency": 5}})");
    const UserConfig config = Config();
    EXPECT_EQ(config.ReadFirmConcurrency(), 5);
    // A folder where the temporary file would go: the rename cannot happen, as with a folder the
    // account may not write.
    fs::remove(MachineFile());
    fs::create_directory(MachineFile());
    config.WriteSettings(SettingsUpdate{.saga_folder = "/a", .firm_concurrency = 2});
    EXPECT_EQ(config.ReadPath(), UserFile());
    EXPECT_EQ(config.ReadFirmConcurrency(), 2);
    EXPECT_EQ(log_.Count(spdlog::level::warn, "falling back"), 1);
    // A new process tries the machine-wide copy again.
    fs::remove(MachineFile());
    Write(MachineFile(), "{}");
    EXPECT_EQ(Config().ReadPath(), MachineFile());
}

TEST_F(MachineFirstStoreTest, AMachineFolderThatCannotBeMadeWritesPerUserAndTriesAgainNextTime) {
    // A file where the folder should be.
    Write(MachineFolder(), "not a folder");
    const UserConfig config = Config();
    config.WriteMinimal("/a");
    EXPECT_EQ(config.ReadPath(), UserFile());
    EXPECT_EQ(config.ReadInstalls().front().path, "/a");
    EXPECT_EQ(log_.Count(spdlog::level::warn, "cannot create"), 1);
    fs::remove(MachineFolder());
    config.WriteMinimal("/b");
    EXPECT_EQ(config.ReadPath(), MachineFile());
}

TEST_F(MachineFirstStoreTest, ALinkPlantedInTheSharedFolderIsNeverFollowed) {
    Write(dir_ / "victim.txt", "the victim's own file");
    fs::create_directories(MachineFolder());
    fs::create_symlink(dir_ / "victim.txt", MachineFile());
    Write(UserFile(), R"({"Run": {"FirmConcurrency": 3}})");
    const UserConfig config = Config();
    EXPECT_EQ(config.ReadPath(), UserFile());
    EXPECT_EQ(config.ReadFirmConcurrency(), 3);
    config.WriteSettings(SettingsUpdate{.saga_folder = "/a", .firm_concurrency = 4});
    EXPECT_EQ(Read(dir_ / "victim.txt"), "the victim's own file");
    EXPECT_TRUE(fs::is_symlink(MachineFile()));
    EXPECT_EQ(config.ReadFirmConcurrency(), 4);
    EXPECT_GE(log_.Count(spdlog::level::warn, "symbolic link"), 1);
}

TEST_F(MachineFirstStoreTest, APerUserOnlyStoreNeverTouchesTheMachineFolder) {
    MachineFirstStore store(std::nullopt, UserFile(), nullptr, true);
    EXPECT_EQ(store.ReadPath(), UserFile());
    store.Write("{}");
    EXPECT_EQ(Read(UserFile()), "{}");
    EXPECT_FALSE(fs::exists(MachineFolder()));
}

}  // namespace
}  // namespace tallyvane::app
