/*
 * Checks that the store folder is refused as soon as anyone but the account, root and the Firebird
 * server can get in. The Evaluate test works on access lists built in memory and compares whole
 * refusal texts. The fixture tests change owners, modes and access lists of real folders, so they
 * need root, and look at the outcome through Verify and through the reads and writes of
 * SnapshotStore. Their order of steps matters: a folder is first made by the store, then spoiled,
 * then checked again.
 */
#include "core/sagaweb/private_store_folder.h"

#include <acl/libacl.h>
#include <gtest/gtest.h>
#include <sys/acl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "core/sagaweb/snapshot_store.h"
#include "core/sagaweb/store_errors.h"
#include "platform/accounts.h"
#include "testing/files/temp_folder_test.h"

namespace tallyvane::sagaweb {
namespace {

using Entry = platform::FolderAccessEntry;
using Kind = platform::FolderAccessEntry::Kind;

// Plain numbers for the in-memory cases; no file is given to these accounts.
constexpr unsigned kOwner = 1000;
constexpr unsigned kServer = 102;
const std::filesystem::path kPath = "/var/lib/tallyvane/SagaWeb/1000";

// Must name the same path as kPath, since the refusal is compared as a whole: Head, then the
// reason, then Tail.
std::string Head() { return "Folderul copiilor Saga Web (/var/lib/tallyvane/SagaWeb/1000) "; }
std::string Tail() {
    return "copiile conțin datele complete ale firmelor, inclusiv salariile, și trebuie să rămână doar ale contului "
           "dumneavoastră. Cereți administratorului calculatorului să șteargă folderul; aplicația îl va crea din "
           "nou, protejat, la următorul import.";
}

// The access list of an acceptable folder: owner and server with all rights (7), owning group and
// everyone with none (0). `extra` goes after these four, so a case differs from an accepted folder
// by exactly the entries it adds.
platform::FolderAccessList Private(std::vector<Entry> extra = {}) {
    platform::FolderAccessList access{
        kOwner,
        {{Kind::Owner, kOwner, 7}, {Kind::User, kServer, 7}, {Kind::OwningGroup, 100, 0}, {Kind::Everyone, 0, 0}}};
    access.entries.insert(access.entries.end(), extra.begin(), extra.end());
    return access;
}

//! Adds a named group or user entry with all rights to the folder's access list.
void Grant(const std::filesystem::path& folder, acl_tag_t tag, unsigned id) {
    // Works on a copy: nothing reaches the folder before acl_set_file. A failed ASSERT leaves this
    // helper but not the calling test, which goes on and fails at its own checks.
    acl_t acl = acl_get_file(folder.c_str(), ACL_TYPE_ACCESS);
    ASSERT_NE(acl, nullptr);
    acl_entry_t entry = nullptr;
    acl_permset_t set = nullptr;
    // Takes the address of `acl` because adding an entry may move the list to new memory; the old
    // pointer would then be stale.
    ASSERT_EQ(acl_create_entry(&acl, &entry), 0);
    acl_set_tag_type(entry, tag);
    acl_set_qualifier(entry, &id);
    acl_get_permset(entry, &set);
    acl_add_perm(set, ACL_READ);
    acl_set_permset(entry, set);
    // A list with named users or groups needs a mask, and the mask caps what they may do.
    // Recomputing it from the entries makes the list valid and the new right effective.
    acl_calc_mask(&acl);
    ASSERT_EQ(acl_set_file(folder.c_str(), ACL_TYPE_ACCESS, acl), 0);
    acl_free(acl);
}

TEST(PrivateStoreFolderEvaluateTest, AcceptsOnlyTheAccountRootAndTheServer) {
    const std::vector<unsigned> server = {kServer};
    EXPECT_FALSE(PrivateStoreFolder::Evaluate(Private(), kOwner, server, kPath));
    // Rules without a right, and root's, are not looked at.
    EXPECT_FALSE(
        PrivateStoreFolder::Evaluate(Private({{Kind::User, 0, 7}, {Kind::Group, 100, 0}}), kOwner, server, kPath));

    platform::FolderAccessList link = Private();
    link.is_link = true;
    // Root as the owner would be a reason to refuse too; expecting the link text proves that the
    // link is tested first.
    link.owner = 0;
    EXPECT_EQ(PrivateStoreFolder::Evaluate(link, kOwner, server, kPath),
              Head() + "este o legătură către alt loc, nu un folder obișnuit, așa că nu este folosit: " + Tail());

    platform::FolderAccessList foreign = Private();
    foreign.owner = 0;
    EXPECT_EQ(PrivateStoreFolder::Evaluate(foreign, kOwner, server, kPath),
              Head() +
                  "aparține altui cont al calculatorului (root), nu contului dumneavoastră, așa că nu este folosit: " +
                  Tail());

    const std::string opened =
        ", nu doar de contul dumneavoastră, de administratori și de serviciul Firebird, așa că "
        "nu este folosit: ";
    // Permission 1, search alone, is enough to refuse, while the group entry with 0 above was
    // accepted. Root is trusted as an account, but the group numbered 0 is not.
    EXPECT_EQ(PrivateStoreFolder::Evaluate(Private({{Kind::Group, 0, 1}}), kOwner, server, kPath),
              Head() + "poate fi accesat și de grupul root" + opened + Tail());
    EXPECT_EQ(PrivateStoreFolder::Evaluate(Private({{Kind::Everyone, 0, 1}}), kOwner, server, kPath),
              Head() + "poate fi accesat și de orice alt cont al calculatorului" + opened + Tail());
    // The server's account is trusted only when it is the server's.
    EXPECT_TRUE(PrivateStoreFolder::Evaluate(Private(), kOwner, {}, kPath));
    EXPECT_EQ(PrivateStoreFolder::DescribeAccount(std::nullopt), "necunoscut");
    // Relies on no account having this number, so that the number itself is the text.
    EXPECT_EQ(PrivateStoreFolder::DescribeAccount(4242424), "4242424");
}

// A store under a temporary machine folder, owned by the account running the test and granted to
// one more account that plays the Firebird server.
class PrivateStoreFolderTest : public testing::TempFolderTest {
protected:
    void SetUp() override {
        TempFolderTest::SetUp();
        // A skip in SetUp keeps the test body from running, so `store_` is not used while still
        // null.
        if (::geteuid() != 0) GTEST_SKIP() << "changing owners and granting other accounts needs root";
        std::filesystem::permissions(dir_, std::filesystem::perms(0755));
        // The server's part needs an account other than root, which owns the store here and would
        // be trusted anyway. 65534 serves where no user is called "nobody".
        server_ = platform::Accounts::FindUser("nobody").value_or(65534);
        store_ = SnapshotStore::ForLocation(std::nullopt, dir_ / "tallyvane", ::geteuid(),
                                            std::vector<unsigned>{server_}, nullptr);
    }

    std::filesystem::path Folder() const { return store_->Root(); }
    std::optional<std::string> Verify() const { return store_->PrivateFolder()->Verify(); }

    unsigned server_ = 0;
    std::shared_ptr<SnapshotStore> store_;
};

TEST_F(PrivateStoreFolderTest, MadePrivateWithTheServerGrantedAndCheckedBeforeEveryUse) {
    EXPECT_EQ(Folder(), dir_ / "tallyvane" / "SagaWeb" / std::to_string(::geteuid()));
    EXPECT_FALSE(Verify());  // not there yet: nothing to refuse
    // The first write makes the whole chain of folders; the checks below read what it left behind.
    store_->Upsert(SnapshotRecord{.code = "0001", .cui = "1"});
    // The missing machine-wide folder is made as the package makes it, and hands its group on.
    EXPECT_EQ(testing::FileMode(Folder().parent_path().parent_path()), 02775u);
    // 03771 is setgid and sticky, with search alone for others: an account can reach its own
    // folder by name, but cannot list its neighbours' folders or remove them.
    EXPECT_EQ(testing::FileMode(Folder().parent_path()), 03771u);
    // The group bits are masked out because, with an access list, they show its mask and not the
    // owning group's rights. The server's entry with 7 makes the mode read 0770, and 0770 & 0707
    // gives 0700.
    EXPECT_EQ(testing::FileMode(Folder()) & 0707u, 0700u);
    const auto access = platform::FolderAccess::Read(Folder());
    ASSERT_TRUE(access);
    const bool server_granted = std::any_of(access->entries.begin(), access->entries.end(), [this](const Entry& e) {
        return e.kind == Kind::User && e.id == server_ && e.permissions == 7;
    });
    EXPECT_TRUE(server_granted);
    EXPECT_FALSE(Verify());
    // What is made inside inherits the grant: the server can write the staging folder.
    std::filesystem::create_directories(store_->StagingFolder());
    const auto staging = platform::FolderAccess::Read(store_->StagingFolder());
    // The standard library asks for 0777 and a default access list takes the place of the umask,
    // so the inherited entry keeps all three rights.
    EXPECT_TRUE(std::any_of(staging->entries.begin(), staging->entries.end(), [this](const Entry& e) {
        return e.kind == Kind::User && e.id == server_ && e.permissions == 7;
    }));
    EXPECT_EQ(store_->Load().size(), 1u);

    // Anyone else let in: every read is empty, every write refused, the folder left alone.
    Grant(Folder(), ACL_GROUP, 100);
    const auto refusal = Verify();
    ASSERT_TRUE(refusal);
    // The search ends before the group's name, which differs between machines.
    EXPECT_NE(refusal->find("poate fi accesat și de grupul "), std::string::npos);
    EXPECT_TRUE(store_->Load().empty());
    EXPECT_FALSE(store_->ReadDownloadFolder());
    EXPECT_THROW(store_->LoadForWrite(), StoreFolderRefusedException);
    EXPECT_THROW(store_->EnsureRoot(), StoreFolderRefusedException);
    EXPECT_THROW(store_->Upsert(SnapshotRecord{.code = "0002"}), StoreFolderRefusedException);
    // The catalog written by the first Upsert is still there, so the empty Load above comes from
    // the refusal and not from lost data.
    EXPECT_TRUE(std::filesystem::exists(store_->CatalogPath()));
}

TEST_F(PrivateStoreFolderTest, AFolderOfAnotherOwnerOrALinkIsRefused) {
    store_->EnsureRoot();
    // The server's account is trusted as an entry in the access list, yet not as the owner. A
    // group of -1 leaves the group unchanged.
    ASSERT_EQ(::chown(Folder().c_str(), server_, static_cast<gid_t>(-1)), 0);
    const auto foreign = Verify();
    ASSERT_TRUE(foreign);
    EXPECT_NE(
        foreign->find("aparține altui cont al calculatorului (" + PrivateStoreFolder::DescribeAccount(server_) + ")"),
        std::string::npos);

    std::filesystem::remove_all(Folder());
    std::filesystem::create_directories(dir_ / "elsewhere");
    // The target belongs to the running account, so the link itself has to be the reason for the
    // refusal.
    std::filesystem::create_directory_symlink(dir_ / "elsewhere", Folder());
    const auto link = Verify();
    ASSERT_TRUE(link);
    EXPECT_NE(link->find("este o legătură către alt loc"), std::string::npos);
    try {
        store_->EnsureRoot();
        FAIL() << "a link was accepted as the store";
    } catch (const StoreFolderRefusedException& refused) {
        // Code that handles access failures in general must recognise the refusal too, and the
        // text thrown must be the one Verify gives.
        EXPECT_TRUE(StoreErrors::IsAccessDenied(refused));
        EXPECT_EQ(*link, refused.what());
    }
}

TEST_F(PrivateStoreFolderTest, WhatTheProgramGrantedStaysTrustedWhenItsServerIsGone) {
    store_->Upsert(SnapshotRecord{.code = "0001", .cui = "1"});
    // The next start finds no server running under that account.
    const auto later = [this] {
        // Every call builds a new store with an empty server list, so trust in `server_` can come
        // from nothing but the record kept in the folder.
        return SnapshotStore::ForLocation(std::nullopt, dir_ / "tallyvane", ::geteuid(), std::vector<unsigned>{},
                                          nullptr);
    };
    EXPECT_EQ(later()->PrivateFolder()->Verify(), std::nullopt);
    EXPECT_EQ(later()->Load().size(), 1u);
    const auto record = Folder() / "granted-accounts.json";
    EXPECT_EQ(testing::FileMode(record), 0600u);

    // An account the program did not grant stays refused.
    const unsigned stranger = 4242;
    // This entry is added behind the store's back, so the record does not name it.
    Grant(Folder(), ACL_USER, stranger);
    const auto refused = later()->PrivateFolder()->Verify();
    ASSERT_TRUE(refused);
    EXPECT_NE(refused->find("poate fi accesat și de " + PrivateStoreFolder::DescribeAccount(stranger)),
              std::string::npos)
        << *refused;
    EXPECT_TRUE(later()->Load().empty());

    // A record someone else wrote, or one another account may change, names nobody trusted.
    std::filesystem::remove_all(Folder());
    // Made again through `store_`, which still knows the server, so that a fresh grant and record
    // exist before the record is tampered with.
    store_->EnsureRoot();
    ASSERT_EQ(later()->PrivateFolder()->Verify(), std::nullopt);
    // Once the record is ignored, the server's own entry in the folder becomes a stranger's, and
    // that gets the folder refused.
    ASSERT_EQ(::chown(record.c_str(), server_, static_cast<gid_t>(-1)), 0);
    EXPECT_TRUE(later()->PrivateFolder()->Verify());
    ASSERT_EQ(::chown(record.c_str(), ::geteuid(), static_cast<gid_t>(-1)), 0);
    // The owner is right again here, so the group's write bit alone must be enough to have the
    // record ignored.
    ASSERT_EQ(::chmod(record.c_str(), 0620), 0);
    EXPECT_TRUE(later()->PrivateFolder()->Verify());
    ASSERT_EQ(::chmod(record.c_str(), 0600), 0);
    // With owner and mode restored the same record counts again; a refusal leaves no trace in the
    // folder.
    EXPECT_EQ(later()->PrivateFolder()->Verify(), std::nullopt);
}

TEST_F(PrivateStoreFolderTest, AMachineFolderThatCannotBeMadeIsRefusedWithItsReason) {
    std::filesystem::create_directories(dir_ / "tallyvane");
    // A regular file takes the name of the shared parent, so the account's folder cannot be made
    // below it. The temporary stream closes at the end of the statement, which puts the file in
    // place before EnsureRoot runs.
    std::ofstream(dir_ / "tallyvane" / "SagaWeb") << "a file where the shared folder belongs";
    try {
        store_->EnsureRoot();
        FAIL() << "the store was made under a file";
    } catch (const StoreFolderRefusedException& refused) {
        // rfind from position 0 tests for a prefix. What follows the colon is the reason of the
        // failure, whose wording is left open.
        EXPECT_EQ(std::string(refused.what())
                      .rfind("Folderul copiilor Saga Web nu a putut fi creat (" + Folder().string() + "): ", 0),
                  0u)
            << refused.what();
    }
}

}  // namespace
}  // namespace tallyvane::sagaweb
