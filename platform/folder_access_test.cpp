/*
 * Creates folders with FolderAccess and compares the rules, modes and groups found afterwards with
 * those expected. FolderAccess::Read serves as the check on what was created, except for the
 * default list, which it does not return and which is therefore fetched from libacl directly. The
 * case about a foreign group needs root and is skipped otherwise. A last test looks up accounts by
 * name and by running program.
 */
#include "platform/folder_access.h"

#include <acl/libacl.h>
#include <gtest/gtest.h>
#include <sys/acl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>

#include "platform/accounts.h"
#include "testing/files/temp_folder_test.h"

namespace tallyvane::platform {
namespace {

using Kind = FolderAccessEntry::Kind;

class FolderAccessTest : public testing::TempFolderTest {};

bool Has(const std::vector<FolderAccessEntry>& entries, Kind kind, unsigned id, unsigned permissions) {
    // The permissions must be equal, not just sufficient, so a rule that grants too much fails as
    // well. The order of the rules plays no part.
    return std::any_of(entries.begin(), entries.end(), [&](const FolderAccessEntry& entry) {
        return entry.kind == kind && entry.id == id && entry.permissions == permissions;
    });
}

TEST_F(FolderAccessTest, APrivateFolderLetsInItsOwnerAndTheAccountsGranted) {
    // Access lists store numbers, so the fallback works even where no account has that number.
    const unsigned granted = Accounts::FindUser("nobody").value_or(65534);
    const auto folder = dir_ / "private";
    FolderAccess::CreatePrivate(folder, {granted});
    const auto access = FolderAccess::Read(folder);
    ASSERT_TRUE(access);
    EXPECT_EQ(access->owner, ::geteuid());
    EXPECT_FALSE(access->is_link);
    EXPECT_TRUE(Has(access->entries, Kind::Owner, ::geteuid(), 7));
    EXPECT_TRUE(Has(access->entries, Kind::User, granted, 7));
    // The rule has to be present with no rights; a missing one would fail too.
    EXPECT_TRUE(Has(access->entries, Kind::OwningGroup, ::getegid(), 0));
    EXPECT_TRUE(Has(access->entries, Kind::Everyone, 0, 0));

    // What is made inside inherits the grant, and the owner keeps the use of what the granted account makes.
    acl_t defaults = acl_get_file(folder.c_str(), ACL_TYPE_DEFAULT);
    ASSERT_NE(defaults, nullptr);
    // Numeric ids keep the text searchable by number: it holds `user:65534:rwx` rather than the
    // account's name.
    char* text = acl_to_any_text(defaults, nullptr, ',', TEXT_NUMERIC_IDS);
    const std::string listed = text;
    acl_free(text);
    acl_free(defaults);
    EXPECT_NE(listed.find("user:" + std::to_string(granted) + ":rwx"), std::string::npos) << listed;
    EXPECT_NE(listed.find("user:" + std::to_string(::geteuid()) + ":rwx"), std::string::npos) << listed;
    EXPECT_NE(listed.find("other::---"), std::string::npos) << listed;
    EXPECT_NE(listed.find("group::---"), std::string::npos) << listed;

    std::filesystem::create_directory(folder / "inside");
    // The folder was made by a plain create_directory, so the grant comes from the default list.
    // Where there is such a list the umask is not applied, and the full 7 remains.
    EXPECT_TRUE(Has(FolderAccess::Read(folder / "inside")->entries, Kind::User, granted, 7));

    // mkdir refuses before anything is changed, so the cleanup that removes a half-made folder is
    // not reached.
    EXPECT_THROW(FolderAccess::CreatePrivate(folder, {}), std::filesystem::filesystem_error);
}

TEST_F(FolderAccessTest, ASharedFolderAndWhatIsNotAFolder) {
    FolderAccess::CreateShared(dir_ / "shared");
    EXPECT_EQ(testing::FileMode(dir_ / "shared"), 01771u);
    EXPECT_FALSE(FolderAccess::Read(dir_ / "missing"));
    std::filesystem::create_directory_symlink(dir_ / "shared", dir_ / "link");
    const auto link = FolderAccess::Read(dir_ / "link");
    ASSERT_TRUE(link);
    EXPECT_TRUE(link->is_link);
}

TEST_F(FolderAccessTest, FoldersMadeInASharedFolderKeepItsGroup) {
    if (::geteuid() != 0) GTEST_SKIP() << "giving a folder to a group of other accounts needs root";
    constexpr unsigned kOffice = 61000;
    const auto machine = dir_ / "machine";
    std::filesystem::create_directory(machine);
    ASSERT_EQ(::chown(machine.c_str(), static_cast<uid_t>(-1), kOffice), 0);
    ASSERT_EQ(::chmod(machine.c_str(), 02775), 0);
    FolderAccess::CreateShared(machine / "SagaWeb");
    FolderAccess::CreatePrivate(machine / "SagaWeb" / "1000", {});
    // 01771 plus the inherited 02000. The bit travels from `machine` to `SagaWeb` and from there
    // to `1000`.
    EXPECT_EQ(testing::FileMode(machine / "SagaWeb"), 03771u);
    // The group digit is masked out because it shows the list's mask, not the group's rights:
    // 02770 & 07707 is 02700.
    EXPECT_EQ(testing::FileMode(machine / "SagaWeb" / "1000") & 07707u, 02700u);
    for (const auto& made : {machine / "SagaWeb", machine / "SagaWeb" / "1000"}) {
        struct stat status {};
        ASSERT_EQ(::lstat(made.c_str(), &status), 0);
        EXPECT_EQ(status.st_gid, kOffice) << made;
    }
    // The group has no right on the private folder all the same.
    EXPECT_TRUE(Has(FolderAccess::Read(machine / "SagaWeb" / "1000")->entries, Kind::OwningGroup, kOffice, 0));
}

TEST(AccountsTest, NamesAndNumbers) {
    EXPECT_EQ(Accounts::FindUser("root"), 0u);
    EXPECT_FALSE(Accounts::FindUser("no-such-account-here"));
    EXPECT_FALSE(Accounts::FindUser(""));
    // This very process runs a program of its own name.
    constexpr std::string_view names[] = {"tallyvane_platform_tests", "tallyvane_platf"};
    // Linux keeps 15 characters of a process name, hence the cut second form. Two names are
    // searched, but one owner is expected.
    const auto owners = Accounts::RunningProgramOwners(names);
    EXPECT_EQ(owners, std::vector<unsigned>{Accounts::CurrentUser()});
}

}  // namespace
}  // namespace tallyvane::platform
