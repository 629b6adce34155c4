#include "app/settings/machine_first_store.h"

#include <gtest/gtest.h>

#include "app/settings/settings_file_writer.h"
#include "app/settings/user_config.h"
#include "app/settings/user_config_test_support.h"

namespace tallyvane::app {
namespace {

namespace fs = std::filesystem;

// The store's behaviour is seen through the settings store built on it, and the lift, which the
// settings store does not do, through a store that does it as the telemetry's stores do.
class MachineFirstStoreTest : public UserConfigTest {
protected:
    //! A store that lifts an older per-user settings file once, sharing what may be shared.
    MachineFirstStore LiftingStore() const {
        return MachineFirstStore(MachineFile(), UserFile(), log_.Logger(), true, nullptr,
                                 SettingsFileWriter::SharedPart, MachineFirstStore::Lift::kOnce);
    }
};

TEST_F(MachineFirstStoreTest, AnOlderPerUserFileIsLiftedOnceAndThenShared) {
    Write(UserFile(), R"({"Run": {"FirmConcurrency": 3}})");
    MachineFirstStore store = LiftingStore();
    EXPECT_EQ(store.ReadPath(), MachineFile());
    EXPECT_EQ(Read(MachineFile()), "{\r\n  \"Run\": {\"FirmConcurrency\": 3}\r\n}");
    EXPECT_EQ(Read(UserFile()), R"({"Run": {"FirmConcurrency": 3}})");
    EXPECT_EQ(log_.Count(spdlog::level::info, "lifted"), 1);
}

TEST_F(MachineFirstStoreTest, OnlyWhatAUserMaySetForEveryoneReachesTheSharedCopy) {
    const std::string own = R"({
  "Saga": {"SagaFolder": "/srv/saga", "Server": "db.office", "Port": 3051, "User": "SYSDBA",
           "Password": "pw-of-the-user", "FallbackPassword": "pw-fallback",
           "Installs": [{"Path": "/srv/saga", "Product": "PartidaSimpla"}]},
  "Signature": {"SignPdfs": true, "CertificateThumbprint": "AB12CD"},
  "Logging": {"FileFolder": "/home/ana/logs"},
  "Analytics": {"PostHogKey": "phc_key"},
  "Reports": {"Selected": ["rj"]}
})";
    // Whatever the mode of the user's own file.
    for (const unsigned mode : {0600u, 0644u}) {
        SCOPED_TRACE(mode);
        fs::remove_all(MachineFolder());
        Write(UserFile(), own);
        fs::permissions(UserFile(), static_cast<fs::perms>(mode));
        EXPECT_EQ(LiftingStore().ReadPath(), MachineFile());  // lifted
        const UserConfig config = Config();
        const auto shared_copy = [&] {
            const std::string shared = Read(MachineFile());
            for (const char* kept : {"pw-of-the-user", "pw-fallback", "db.office", "3051", "SYSDBA", "AB12CD",
                                     "/home/ana/logs", "phc_key", "Logging", "Analytics"}) {
                EXPECT_FALSE(shared.find(kept) != std::string::npos) << kept << " in\n" << shared;
            }
        };
        shared_copy();
        EXPECT_EQ(Read(UserFile()), own);
        EXPECT_EQ(config.ReadInstalls(),
                  (std::vector<connection::SagaInstall>{{"/srv/saga", models::SagaProduct::PartidaSimpla}}));
        EXPECT_TRUE(config.ReadSignatureBool("SignPdfs"));
        EXPECT_EQ(config.ReadSelectedReports(), std::vector<std::string>{"rj"});

        // A run's write and a change of folder keep it so; the user's own copy keeps its secrets
        // and its permissions.
        config.UpdateRunPreferences({"balVerS"}, 2);
        config.UpdateSagaFolder("/srv/other");
        shared_copy();
        const std::string mirrored = Read(UserFile());
        EXPECT_NE(mirrored.find("\"Password\": \"pw-of-the-user\""), std::string::npos) << mirrored;
        EXPECT_NE(mirrored.find("/srv/other"), std::string::npos) << mirrored;
        EXPECT_EQ(testing::FileMode(UserFile()) & 0777, mode);
        EXPECT_EQ(testing::FileMode(MachineFile()) & 0777, 0664u);
    }
}

TEST_F(MachineFirstStoreTest, ASharedCopyHoldingASecretLosesItAtItsNextWrite) {
    // As an earlier version lifted it, the whole user's file.
    Write(MachineFile(),
          R"({"Saga": {"SagaFolder": "/a", "Password": "pw-of-the-user"}, "Logging": {"FileFolder": "/l"}})");
    Config().UpdateRunPreferences({"rj"}, 2);
    const std::string shared = Read(MachineFile());
    EXPECT_EQ(shared.find("pw-of-the-user"), std::string::npos) << shared;
    EXPECT_EQ(shared.find("Logging"), std::string::npos) << shared;
    EXPECT_EQ(Config().ReadSelectedReports(), std::vector<std::string>{"rj"});
}

TEST_F(MachineFirstStoreTest, AUserFileWithNothingToShareIsNotLifted) {
    Write(UserFile(), R"({"Saga": {"Password": "pw-of-the-user"}})");
    EXPECT_EQ(LiftingStore().ReadPath(), UserFile());
    EXPECT_FALSE(fs::exists(MachineFile()));
    EXPECT_EQ(log_.Count(spdlog::level::info, "stays per-user"), 1);
}

TEST_F(MachineFirstStoreTest, ANewUserCopyIsTheUsersAlone) {
    MachineFirstStore store(std::nullopt, UserFile(), nullptr, true);
    store.Write("{}");
    EXPECT_EQ(testing::FileMode(UserFile()) & 0777, 0600u);
}

TEST_F(MachineFirstStoreTest, ALiftNeverOverwritesAMachineCopy) {
    Write(UserFile(), R"({"Run": {"FirmConcurrency": 3}})");
    Write(MachineFile(), R"({"Run": {"FirmConcurrency": 5}})");
    // The user's own value applies to him, above the office's.
    EXPECT_EQ(Config().ReadFirmConcurrency(), 3);
    EXPECT_EQ(Read(MachineFile()), R"({"Run": {"FirmConcurrency": 5}})");
    EXPECT_EQ(Read(UserFile()), R"({"Run": {"FirmConcurrency": 3}})");
}

TEST_F(MachineFirstStoreTest, WritesMirrorOnlyToAnExistingPerUserCopy) {
    Write(MachineFile(), "{}");
    Config().WriteMinimal("/a");
    EXPECT_FALSE(fs::exists(UserFile()));

    // The user's copy beside it is rewritten with what it holds, and gains nothing else.
    Write(UserFile(), R"({"Saga": {"SagaFolder": "/a"}})");
    Config().WriteMinimal("/b");
    EXPECT_NE(Read(MachineFile()).find("/b"), std::string::npos);
    EXPECT_EQ(Read(UserFile()), "{\r\n  \"Saga\": {\r\n    \"SagaFolder\": \"/b\"\r\n  }\r\n}");
}

//! A change that is the user's alone (his output folder) leaves the machine-wide copy as it is: his
//! copy is the whole write, and its failure is told, not only logged as a mirror's would be.
TEST_F(MachineFirstStoreTest, AWriteOfThePerUserCopyAloneReportsItsFailure) {
    Write(MachineFile(), R"({"Run": {"FirmConcurrency": 5}})");
    Write(dir_ / "user", "a file where the user's folder should be");
    EXPECT_THROW(
        Config().WriteSettings(SettingsUpdate{.saga_folder = "", .default_output_folder = "/home/ana/Rapoarte"}),
        fs::filesystem_error);
    EXPECT_EQ(Read(MachineFile()), R"({"Run": {"FirmConcurrency": 5}})");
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
    // What the account's own copy does not hold goes to the office's, which is made now.
    config.WriteSettings(SettingsUpdate{.saga_folder = "/a", .firm_concurrency = 4});
    EXPECT_EQ(config.ReadPath(), MachineFile());
    EXPECT_EQ(config.ReadFirmConcurrency(), 4);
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
