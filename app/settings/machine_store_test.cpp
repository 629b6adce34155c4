/*
 * Runs MachineStore on real folders below a temporary one and checks the resulting mode, group and
 * log lines. The tests of the default folder set its environment variable through a scoped guard,
 * which puts the former value back when it goes out of scope.
 */
#include "app/settings/machine_store.h"

#include <grp.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <optional>
#include <string>

#include "platform/known_folders.h"

#include "testing/connection/captured_log.h"
#include "testing/files/temp_folder_test.h"

namespace tallyvane::app {
namespace {

namespace fs = std::filesystem;
using MachineStoreTest = testing::TempFolderTest;

// None on a system without that group; the group check is then skipped.
std::optional<gid_t> UsersGroup() {
    const group* users = ::getgrnam("users");
    if (users == nullptr) return std::nullopt;
    return users->gr_gid;
}

gid_t GroupOf(const fs::path& path) {
    // lstat describes the entry itself, so a link would not be answered with its target's group.
    struct stat status {};
    EXPECT_EQ(::lstat(path.c_str(), &status), 0) << path;
    return status.st_gid;
}

TEST_F(MachineStoreTest, TheFolderIsMadeForTheWholeGroup) {
    connection::CapturedLog log;
    const fs::path folder = dir_ / "tallyvane";
    EXPECT_TRUE(MachineStore::TryEnsureFolder(folder, log.Logger()));
    // 02775 is the set-group-id bit (02000), full access for owner and group (0770), and reading
    // and entering for others (0005).
    EXPECT_EQ(testing::FileMode(folder), 02775u);
    // As the administrator makes it: made by root, it is not root's group alone.
    if (const auto users = UsersGroup(); users && ::geteuid() == 0) EXPECT_EQ(GroupOf(folder), *users);
    EXPECT_EQ(log.Count(spdlog::level::info, "created"), 1);
    // The second call finds the folder and must not report a creation again: the count stays at 1.
    EXPECT_TRUE(MachineStore::TryEnsureFolder(folder, log.Logger()));
    EXPECT_EQ(log.Count(spdlog::level::info, "created"), 1);
}

TEST_F(MachineStoreTest, AFolderOpenToEveryAccountIsRepaired) {
    connection::CapturedLog log;
    const fs::path folder = dir_ / "tallyvane";
    fs::create_directory(folder);
    // Set with chmod because the mode of a newly created folder is cut by the umask, which chmod
    // ignores.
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
    // A missing parent is not created but makes the call fail, here also with a null logger.
    EXPECT_FALSE(MachineStore::TryEnsureFolder(dir_ / "no-parent" / "tallyvane", nullptr));
}

//! The folder's variable for one test, given back as it was.
class MachineFolderVariable {
public:
    explicit MachineFolderVariable(const char* value) {
        // Copied into a string at once, since a later setenv may invalidate the pointer getenv
        // returned.
        if (const char* now = std::getenv(kName)) saved_ = now;
        if (value != nullptr) {
            ::setenv(kName, value, 1);
        } else {
            ::unsetenv(kName);
        }
    }
    ~MachineFolderVariable() {
        // A variable that was not set before is removed again, not left behind as an empty one.
        if (saved_) {
            ::setenv(kName, saved_->c_str(), 1);
        } else {
            ::unsetenv(kName);
        }
    }

private:
    static constexpr const char* kName = platform::KnownFolders::kMachineDataFolderVariable;
    std::optional<std::string> saved_;
};

TEST(MachineStore, TheFolderIsTheMachineWideDataFolderUnlessTheEnvironmentNamesAnother) {
    {
        // Each guard has its own block, so its value is undone before the next guard saves the
        // current one.
        const MachineFolderVariable unset(nullptr);
        EXPECT_EQ(MachineStore::Folder(), "/var/lib/tallyvane");
    }
    {
        // A relative path is ignored and the default folder stands.
        const MachineFolderVariable relative("scratch/tallyvane");
        EXPECT_EQ(MachineStore::Folder(), "/var/lib/tallyvane");
    }
    const MachineFolderVariable scratch("/tmp/scratch/tallyvane");
    EXPECT_EQ(MachineStore::Folder(), "/tmp/scratch/tallyvane");
}

TEST_F(MachineStoreTest, TheDefaultFolderIsTheOneTheEnvironmentNames) {
    const fs::path folder = dir_ / "machine" / "tallyvane";
    // Only the parent is made here; the last folder is left to TryEnsureFolder.
    fs::create_directories(folder.parent_path());
    const MachineFolderVariable scratch(folder.c_str());
    EXPECT_TRUE(MachineStore::TryEnsureFolder(nullptr));
    EXPECT_TRUE(fs::is_directory(folder));
    EXPECT_EQ(testing::FileMode(folder), 02775u);
}

}  // namespace
}  // namespace tallyvane::app
