/*
 * Drives ProtectedEmailFolder against real folders in a temporary directory, then feeds hand-made
 * access snapshots straight to its static Evaluate. The fixture lays out a machine folder and the
 * path of an e-mail folder in it, and its helpers build the object under test for a chosen
 * account, with a fixed account table in place of the computer's own. Trust lives in one file per
 * account, so a pin stored through one object is seen by the next one built for that account.
 * Tests that give files to other accounts skip themselves unless the process is root. Refusal
 * texts are compared word for word, so a changed message breaks them.
 */
#include "core/email/protected_email_folder.h"

#include <acl/libacl.h>
#include <gtest/gtest.h>
#include <sys/acl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <fstream>
#include <map>

#include "core/email/email_trust_store.h"
#include "testing/files/temp_folder_test.h"

namespace tallyvane::email {
namespace {

namespace fs = std::filesystem;
using platform::AccessRule;

constexpr unsigned kRoot = 0;
constexpr unsigned kAna = 1001;     // a person's account: the one the folder serves in most cases
constexpr unsigned kBogdan = 1002;  // another person's account
// Lies in the 1 to 999 range of reserved accounts, and the table below also says it is no person,
// so a folder it owns must be refused.
constexpr unsigned kDaemon = 2;     // an account the system keeps for a service
constexpr unsigned kStaff = 50;     // a group of some accounts

//! The accounts of a made-up computer, so that the checks read the same on
//! every build machine whatever accounts it has.
class TableLookup : public IAccountLookup {
public:
    // An account outside the table gives none, which is a different answer from an account known
    // to be no person. The cases with owner 4242 depend on that difference.
    std::optional<AccountInfo> User(unsigned user) const override {
        // The flag in each entry says whether the account is a person's. Root and daemon have a
        // name but no flag, so a message can name them while the check still does not treat them
        // as users.
        static const std::map<unsigned, AccountInfo> accounts{
            {kRoot, {false, "root"}}, {kAna, {true, "ana"}}, {kBogdan, {true, "bogdan"}}, {kDaemon, {false, "daemon"}}};
        const auto it = accounts.find(user);
        if (it == accounts.end()) return std::nullopt;
        return it->second;
    }
    std::optional<std::string> Group(unsigned group) const override {
        // Groups other than the two here give none, and the message then falls back to the number,
        // as in "grupul 77".
        if (group == kStaff) return "staff";
        if (group == 100) return "users";
        return std::nullopt;
    }
};

// The stream is a temporary, so it is flushed and closed at the end of the statement and the bytes
// are in the file before the next line of a test runs. An existing file is truncated; its owner
// and mode stay as they were.
void WriteFile(const fs::path& path, const std::string& text) { std::ofstream(path, std::ios::binary) << text; }

// Changes the owner only: -1 keeps the group. lchown acts on a link itself and not on what it
// points to. A failed assertion leaves this helper but does not stop the calling test.
void Own(const fs::path& path, unsigned owner) { ASSERT_EQ(::lchown(path.c_str(), owner, -1), 0) << path; }

//! Grants `account` read and write through a named access-list entry.
void GrantWrite(const fs::path& path, unsigned account) {
    // Starts from the list the path already has, so the owner, group and other entries stay and
    // the named entry is added to them.
    acl_t acl = acl_get_file(path.c_str(), ACL_TYPE_ACCESS);
    ASSERT_NE(acl, nullptr);
    acl_entry_t entry = nullptr;
    acl_permset_t set = nullptr;
    const uid_t id = account;
    // Takes the address of the list because adding an entry may move it to new memory; the pointer
    // to use afterwards is the updated one.
    ASSERT_EQ(acl_create_entry(&acl, &entry), 0);
    ASSERT_EQ(acl_set_tag_type(entry, ACL_USER), 0);
    ASSERT_EQ(acl_set_qualifier(entry, &id), 0);
    ASSERT_EQ(acl_get_permset(entry, &set), 0);
    acl_add_perm(set, ACL_READ);
    acl_add_perm(set, ACL_WRITE);
    // A list with a named entry is valid only with a mask, and the mask limits what that entry
    // really grants. Recalculating it as the union of the group-class entries makes the list
    // acceptable to acl_set_file and keeps the new write right effective.
    ASSERT_EQ(acl_calc_mask(&acl), 0);
    ASSERT_EQ(acl_set_file(path.c_str(), ACL_TYPE_ACCESS, acl), 0);
    acl_free(acl);
}

class ProtectedEmailFolderTest : public testing::TempFolderTest {
protected:
    void SetUp() override {
        // Has to come first: the paths below are built from dir_, which the base fixture provides.
        TempFolderTest::SetUp();
        ::chmod(dir_.c_str(), 0755);
        machine_ = dir_ / "machine";
        // Creates the parent only. The e-mail folder stays missing, so a test can begin with the
        // missing-folder case and let EnsureForWriting create it.
        fs::create_directories(machine_);
        email_ = machine_ / "email";
    }

    // Builds a new store object on each call, but the path depends only on the account, so
    // separate calls for one account share the same pin file and two accounts never share one.
    std::shared_ptr<EmailTrustStore> TrustOf(unsigned user) const {
        return std::make_shared<EmailTrustStore>(dir_ / ("home-" + std::to_string(user)) / "email-trust.json", nullptr,
                                                 "VM|3d1219c7");
    }

    // An empty path stands for the fixture's e-mail folder. The account served is the one passed
    // in, not the one the process runs as, so a root process can examine the folder as ana or
    // bogdan would.
    ProtectedEmailFolder FolderFor(unsigned user, fs::path path = {}) const {
        ProtectedEmailFolder::Options options;
        options.path = path.empty() ? email_ : path;
        options.user = user;
        options.trust = TrustOf(user);
        options.lookup = std::make_shared<TableLookup>();
        // Follows the simulated account, so a root test process does not make ana or bogdan look
        // elevated.
        options.elevated = [user] { return user == kRoot; };
        // The class cannot be copied; this works because the returned temporary is constructed
        // directly in the caller's object.
        return ProtectedEmailFolder(std::move(options));
    }

    //! A configuration that `owner` saved: its folder and files are the owner's.
    void ConfigureAs(unsigned owner) {
        // The folder is created through the real code with the process as its owner, and handed
        // over only afterwards. Calling this for another account therefore needs root, which is
        // why the tests using it check RunsAsRoot first.
        ASSERT_EQ(FolderFor(kRoot).EnsureForWriting(), std::nullopt);
        // The file is written while the process still owns the folder, and the mode is then set
        // explicitly so that the umask of the build machine has no influence on the result.
        WriteFile(email_ / "email.json", "{}");
        ::chmod((email_ / "email.json").c_str(), 0640);
        Own(email_, owner);
        // The file must follow the folder to the new owner: a file owned by a different person
        // than its folder is refused, and the tests would then see that refusal instead of the
        // state they want.
        Own(email_ / "email.json", owner);
    }

    std::string Email() const { return email_.string(); }

    fs::path machine_;
    fs::path email_;
};

// Asks for the effective account because that is the one the kernel checks when a file is given
// away.
bool RunsAsRoot() { return ::geteuid() == 0; }

TEST_F(ProtectedEmailFolderTest, AMissingFolderIsAnEmptyUsableReadAndIsCreatedPrivateForWriting) {
    // Serves the account that really runs the tests, since the folder created below belongs to it.
    // The account need not be in the table: an owner equal to the served account passes without
    // being a known person.
    const auto folder = FolderFor(::geteuid());
    // Compares with a default CheckedRead: no problem, no trust request and no file entries, not
    // even an empty entry for the requested name.
    EXPECT_EQ(folder.Open(Purpose::Use, true, {"email.json"}), CheckedRead{});
    EXPECT_EQ(folder.Verify(Purpose::Use), std::nullopt);

    // A default entry of the parent would hand write rights on to the new folder.
    GrantWrite(machine_, kBogdan);
    // Copies the access list, with bogdan's read and write entry, into the default list, which the
    // kernel applies to whatever is created inside the machine folder from now on.
    acl_t inherited = acl_get_file(machine_.c_str(), ACL_TYPE_ACCESS);
    ASSERT_EQ(acl_set_file(machine_.c_str(), ACL_TYPE_DEFAULT, inherited), 0);
    acl_free(inherited);
    ASSERT_EQ(folder.EnsureForWriting(), std::nullopt);
    EXPECT_EQ(testing::FileMode(email_), 0750u);
    WriteFile(email_ / "email.json", "{\"host\":\"smtp.exemplu.ro\"}");
    ::chmod((email_ / "email.json").c_str(), 0640);

    const auto read = folder.Open(Purpose::Use, true, {"email.json", "smtp.bin"});
    ASSERT_TRUE(read.IsUsable()) << read.problem.value_or("");
    EXPECT_EQ(read.File("email.json"), "{\"host\":\"smtp.exemplu.ro\"}");
    EXPECT_EQ(read.File("smtp.bin"), std::nullopt);
    // Both requested names have an entry, the missing one with no bytes. This is how a usable read
    // differs from a refused one, whose map is empty.
    EXPECT_EQ(read.files.size(), 2u);
}

TEST_F(ProtectedEmailFolderTest, WithoutTheMachineWideFolderTheRefusalSaysHowToMakeIt) {
    // An ordinary account may not make a folder in /var/lib: the administrator makes the shared one.
    const fs::path machine = dir_ / "lipsa";
    // Filled in by hand because FolderFor has no way to pass a make_parent.
    ProtectedEmailFolder::Options options;
    options.path = machine / "email";
    options.user = ::geteuid();
    options.trust = TrustOf(::geteuid());
    options.lookup = std::make_shared<TableLookup>();
    // Throws what an ordinary account would meet, so the test gives the same result when run as
    // root, who could create the folder.
    options.make_parent = [](const fs::path& parent) {
        throw fs::filesystem_error("cannot create directories", parent,
                                   std::make_error_code(std::errc::permission_denied));
    };
    const ProtectedEmailFolder folder(std::move(options));
    // The exception must not escape: it comes back as refusal text holding the e-mail folder, the
    // translated system error with the path it carries, and the command for making the parent
    // folder.
    EXPECT_EQ(folder.EnsureForWriting(),
              "Folderul pentru setările de e-mail nu a putut fi creat (" + (machine / "email").string() +
                  "): acces refuzat: " + machine.string() + ". Folderul comun al calculatorului (" + machine.string() +
                  ") lipsește; administratorul îl face o dată cu „sudo install -d -m 2775 -g users " +
                  machine.string() + "”.");
}

TEST_F(ProtectedEmailFolderTest, ItsOwnConfigurationIsPinnedSoThatARecreatedFolderIsNoticed) {
    if (!RunsAsRoot()) GTEST_SKIP() << "giving a folder to another account needs root";
    ConfigureAs(kAna);
    const auto ana = FolderFor(kAna);
    // Nobody calls Pin here; the usable read of the account's own configuration is what stores the
    // pin checked next.
    ASSERT_TRUE(ana.Open(Purpose::Use, true, {"email.json"}).IsUsable());
    // Reads through a new store object, which shows that the pin reached the file and is not just
    // held in memory by the folder object.
    const auto pin = TrustOf(kAna)->Read();
    ASSERT_TRUE(pin);
    EXPECT_EQ(pin->owner, kAna);

    // Bogdan deletes the folder and makes it again: it is his now, and Ana's
    // pin names another owner and another folder.
    fs::remove_all(email_);
    ConfigureAs(kBogdan);
    const auto read = ana.Open(Purpose::Use, true, {"email.json"});
    ASSERT_TRUE(read.trust);
    EXPECT_TRUE(read.trust->pin_mismatch);
    EXPECT_EQ(read.trust->owner_name, "bogdan");
    // A read that ends in a trust request hands out no contents, although the file exists and the
    // contents were asked for.
    EXPECT_TRUE(read.files.empty());
    EXPECT_EQ(read.trust->Problem(),
              "Setările de e-mail s-au schimbat de când le-ați configurat sau acceptat: acum sunt ale contului bogdan "
              "sau folderul lor a fost creat din nou. Nu se trimite nimic până nu le confirmați din nou, în Setări › "
              "E-mail.");
}

TEST_F(ProtectedEmailFolderTest, AFolderItsOwnerMadeAgainIsAskedAboutAgain) {
    if (!RunsAsRoot()) GTEST_SKIP() << "giving a folder to another account needs root";
    ConfigureAs(kAna);
    const auto bogdan = FolderFor(kBogdan);
    const auto asked = bogdan.Open(Purpose::Use, true, {"email.json"});
    ASSERT_TRUE(asked.trust);
    // The request is passed back unchanged, so the pin holds the owner and the folder instance
    // that the question was about.
    ASSERT_EQ(bogdan.Pin(*asked.trust), std::nullopt);
    ASSERT_TRUE(bogdan.Open(Purpose::Use, true, {"email.json"}).IsUsable());

    // Ana deletes the folder and saves a configuration again: the same owner, and on ext4 the
    // same inode number too, which the file system hands to the next folder made.
    fs::remove_all(email_);
    ConfigureAs(kAna);
    const auto read = bogdan.Open(Purpose::Use, true, {"email.json"});
    // Adds both identities to a failure message. If the second read was wrongly usable there is no
    // request to print, hence the condition.
    SCOPED_TRACE("before " + asked.trust->folder.ToString() +
                 (read.trust ? ", now " + read.trust->folder.ToString() : ""));
    // Owner and path are the same as when pinned, and the inode may be too, so the question can
    // return only if the identity compares something beyond device and inode.
    ASSERT_TRUE(read.trust);
    EXPECT_TRUE(read.trust->pin_mismatch);
    EXPECT_EQ(read.trust->owner_name, "ana");
    EXPECT_TRUE(read.files.empty());
}

TEST_F(ProtectedEmailFolderTest, APinOfAnEarlierVersionIsAskedAboutOnceAsAFirstQuestion) {
    if (!RunsAsRoot()) GTEST_SKIP() << "giving a folder to another account needs root";
    ConfigureAs(kAna);
    const auto bogdan = FolderFor(kBogdan);
    const auto asked = bogdan.Open(Purpose::Use, true, {"email.json"});
    ASSERT_TRUE(asked.trust);
    // Without either value the full identity would hold no more than the device and inode, the
    // reduced pin below would match it, and there would be no second question to test.
    if (!asked.trust->folder.generation && !asked.trust->folder.birth) {
        GTEST_SKIP() << "this file system keeps neither the generation nor the birth of a folder";
    }
    // What an earlier version pinned: the owner, the device and the inode.
    const EmailFolderIdentity earlier{asked.trust->folder.device, asked.trust->folder.inode};
    // Goes directly to the store, because Pin would record the full identity from the request and
    // not the shorter one needed here.
    ASSERT_EQ(TrustOf(kBogdan)->Write(EmailTrustPin{.owner = kAna, .folder = earlier}), std::nullopt);

    const auto again = bogdan.Open(Purpose::Use, true, {"email.json"});
    ASSERT_TRUE(again.trust);
    // A pin that agrees in owner, device and inode but lacks the other values is asked about as if
    // for the first time, so the user is not told that the settings changed.
    EXPECT_FALSE(again.trust->pin_mismatch);
    ASSERT_EQ(bogdan.Pin(*again.trust), std::nullopt);
    // The pin just stored replaces the short one with the full identity, so the question is not
    // repeated.
    EXPECT_TRUE(bogdan.Open(Purpose::Use, true, {"email.json"}).IsUsable());
}

TEST_F(ProtectedEmailFolderTest, AnotherPersonsConfigurationIsUsedOnceConfirmedAndNeverWritten) {
    if (!RunsAsRoot()) GTEST_SKIP() << "giving a folder to another account needs root";
    ConfigureAs(kAna);
    const auto bogdan = FolderFor(kBogdan);

    // No file asked for exists: nothing to confirm yet.
    EXPECT_TRUE(bogdan.Open(Purpose::Use, true, {"smtp.bin"}).IsUsable());

    const auto asked = bogdan.Open(Purpose::Use, true, {"email.json"});
    ASSERT_TRUE(asked.trust);
    EXPECT_FALSE(asked.trust->pin_mismatch);
    EXPECT_EQ(asked.trust->Question(), "Trimiterea a fost configurată de contul ana. Folosiți aceste setări?");
    // Verify returns one text for either kind of obstacle; with no refusal present, it is the text
    // of the trust request.
    EXPECT_EQ(bogdan.Verify(Purpose::Use), asked.trust->Problem());
    // Not confirmed, the folder is a stranger's.
    EXPECT_EQ(
        bogdan.Verify(Purpose::Write),
        Email() +
            " aparține altui cont (ana), nu contului dumneavoastră sau administratorilor, așa că setările de "
            "e-mail nu sunt salvate acolo. Cereți administratorului calculatorului să șteargă folderul; aplicația "
            "îl va crea protejat la următoarea salvare.");

    ASSERT_EQ(bogdan.Pin(*asked.trust), std::nullopt);
    const auto read = bogdan.Open(Purpose::Use, true, {"email.json"});
    ASSERT_TRUE(read.IsUsable());
    EXPECT_EQ(read.File("email.json"), "{}");

    // Confirmed, it is the office's, still ana's alone to change, and nothing asks for it to go.
    const std::string only_ana =
        "Doar contul ana, care a configurat trimiterea pe e-mail a biroului, poate adăuga sau schimba adresele "
        "clienților și setările de e-mail. Contul dumneavoastră le folosește așa cum sunt, așa că schimbarea nu a "
        "fost salvată: cereți-i celui care lucrează în contul ana să o facă.";
    // Confirming changes which refusal a writer gets, not the outcome: bogdan may now read ana's
    // settings but still cannot save over them.
    EXPECT_EQ(bogdan.Verify(Purpose::Write), only_ana);
    EXPECT_EQ(bogdan.EnsureForWriting(), only_ana);

    // A folder of root's is every account's, without a question.
    Own(email_, kRoot);
    Own(email_ / "email.json", kRoot);
    // Bogdan's stored pin still names ana at this point, and it does not matter: a folder owned by
    // root is accepted without consulting what was confirmed earlier.
    EXPECT_TRUE(FolderFor(kBogdan).Open(Purpose::Use, true, {"email.json"}).IsUsable());
}

TEST_F(ProtectedEmailFolderTest, OwnersAndWritersThatAreRefused) {
    if (!RunsAsRoot()) GTEST_SKIP() << "giving files to other accounts needs root";
    // One object serves all the cases although the folder is deleted and rebuilt between them, so
    // each Verify has to look the path up afresh.
    const auto ana = FolderFor(kAna);
    const std::string tail =
        ", așa că setările de e-mail nu sunt folosite de acolo și nu se trimite nimic. Cereți administratorului "
        "calculatorului să șteargă folderul; aplicația îl va crea protejat la următoarea salvare.";

    ConfigureAs(kAna);
    Own(email_ / "email.json", kBogdan);
    EXPECT_EQ(ana.Verify(Purpose::Use),
              Email() +
                  "/email.json are alt proprietar (bogdan) decât folderul în care se află (ana), așa că setările "
                  "de e-mail nu sunt folosite și nu se trimite nimic. Cereți administratorului calculatorului să "
                  "șteargă folderul; aplicația îl va crea protejat la următoarea salvare.");

    // Starts again from a sound folder, so each expected text comes from the single fault
    // introduced after it and not from the one before.
    fs::remove_all(email_);
    ConfigureAs(kDaemon);
    EXPECT_EQ(ana.Verify(Purpose::Use),
              Email() +
                  " aparține lui daemon, care nu este un cont de utilizator (ci un cont al sistemului sau un cont "
                  "necunoscut), așa că setările de e-mail nu sunt folosite și nu se trimite nimic. Cereți "
                  "administratorului calculatorului să șteargă folderul; aplicația îl va crea protejat la "
                  "următoarea salvare.");

    fs::remove_all(email_);
    ConfigureAs(kAna);
    // The owner is right this time; the extra named entry alone causes the refusal, and the
    // message names the account it gives write access to.
    GrantWrite(email_ / "email.json", kBogdan);
    EXPECT_EQ(ana.Verify(Purpose::Use), Email() + "/email.json poate fi modificat și de alt cont (bogdan)" + tail);

    fs::remove_all(email_);
    ConfigureAs(kAna);
    // Gives the folder to staff, and mode 0770 then lets that group write. As staff is not the
    // group of every person, the refusal names it instead of speaking of any user.
    ASSERT_EQ(::chown(email_.c_str(), -1, kStaff), 0);
    ::chmod(email_.c_str(), 0770);
    EXPECT_EQ(ana.Verify(Purpose::Use), Email() + " poate fi modificat și de alt cont (grupul staff)" + tail);
}

TEST_F(ProtectedEmailFolderTest, AFolderAnyoneMayChangeIsRefused) {
    const auto folder = FolderFor(::geteuid());
    ASSERT_EQ(folder.EnsureForWriting(), std::nullopt);
    ::chmod(email_.c_str(), 0757);  // chmod o+w
    const std::string anyone =
        " poate fi modificat de orice utilizator al acestui calculator, așa că setările de e-mail (serverul și "
        "adresele clienților) nu sunt folosite de acolo și nu se trimite nimic. Ștergeți folderul (sau cereți "
        "administratorului să o facă) și salvați din nou setările: aplicația îl va crea protejat.";
    const auto read = folder.Open(Purpose::Use, true, {"email.json"});
    EXPECT_EQ(read.problem, Email() + anyone);
    EXPECT_FALSE(read.trust);
    EXPECT_TRUE(read.files.empty());
    // Saving is refused as well, even though the account owns the folder and could correct the
    // mode itself: the rights are reported and left alone.
    EXPECT_EQ(folder.EnsureForWriting(), Email() + anyone);

    ::chmod(email_.c_str(), 0750);
    WriteFile(email_ / "smtp.bin", "x");
    ::chmod((email_ / "smtp.bin").c_str(), 0660);
    ASSERT_EQ(::chown((email_ / "smtp.bin").c_str(), -1, 100), 0);  // the group of every person
    // The folder is back at 0750, so the fault is in the file. Mode 0660 with group 100 gives the
    // text for any user, while staff in the test above is named as a group.
    EXPECT_EQ(folder.Verify(Purpose::Use), Email() + "/smtp.bin" + anyone);
}

TEST_F(ProtectedEmailFolderTest, LinksAreRefusedAtTheFileTheFolderAndOnTheWay) {
    const auto folder = FolderFor(::geteuid());
    ASSERT_EQ(folder.EnsureForWriting(), std::nullopt);
    const std::string link_tail =
        " este o legătură către alt loc (legătură simbolică) sau duce în alt loc decât cel așteptat, așa că setările "
        "de "
        "e-mail nu sunt folosite de acolo și nu se trimite nimic. Cereți administratorului să șteargă legătura; "
        "aplicația va crea folderul protejat la următoarea salvare.";

    WriteFile(dir_ / "elsewhere.json", "{}");
    // The target is an ordinary file with harmless contents, so the link itself is the only reason
    // to refuse.
    fs::create_symlink(dir_ / "elsewhere.json", email_ / "email.json");
    EXPECT_EQ(folder.Open(Purpose::Use, true, {"email.json"}).problem, Email() + "/email.json" + link_tail);
    EXPECT_EQ(folder.EnsureForWriting(), Email() + "/email.json" + link_tail);
    fs::remove(email_ / "email.json");

    // The folder itself a link to a folder that would pass.
    fs::rename(email_, dir_ / "real-email");
    fs::create_directory_symlink(dir_ / "real-email", email_);
    EXPECT_EQ(folder.Verify(Purpose::Use), Email() + link_tail);

    // A link on the way: the machine folder moved elsewhere.
    fs::remove(email_);
    // Puts the real folder back under its own name first, so that the link made next, one level
    // higher, is the only one on the path.
    fs::rename(dir_ / "real-email", email_);
    fs::rename(machine_, dir_ / "moved");
    fs::create_directory_symlink(dir_ / "moved", machine_);
    // The text names the machine folder, where the link is, and tells the user not to delete it,
    // unlike the text for a link at the folder or a file.
    EXPECT_EQ(folder.Verify(Purpose::Use),
              machine_.string() +
                  " este o legătură către alt loc (legătură simbolică; de exemplu un folder mutat pe alt disc), iar "
                  "setările de e-mail nu sunt folosite dintr-un folder la care se ajunge printr-o legătură, așa că nu "
                  "se trimite nimic. Nu ștergeți legătura: spuneți administratorului calculatorului sau suportului "
                  "Tallyvane că trimiterea pe e-mail are nevoie de un folder fără legături pe drum.");
}

TEST_F(ProtectedEmailFolderTest, AFileThatIsNoRegularFileCannotBeVerified) {
    const auto folder = FolderFor(::geteuid());
    ASSERT_EQ(folder.EnsureForWriting(), std::nullopt);
    // Mode 0600 leaves nothing to object to in the rights, so the type decides. Opening a FIFO for
    // reading normally waits for a writer, and there is none here, so the check must also finish
    // without such a wait.
    ASSERT_EQ(::mkfifo((email_ / "smtp.bin").c_str(), 0600), 0);
    EXPECT_EQ(folder.Verify(Purpose::Use),
              "Drepturile folderului " + Email() + " nu au putut fi verificate: " + Email() +
                  "/smtp.bin nu este un fișier obișnuit. Până nu pot fi verificate, setările de e-mail nu sunt "
                  "folosite și nu se trimite nimic.");
}

//! The decision table over snapshots as an access list can hold them.
TEST(ProtectedEmailFolderEvaluate, DecisionTable) {
    const TableLookup lookup;
    // The id counts only for the User and Group kinds; the cases pass 0 for Owner and Everyone.
    // Permissions are the usual bits: 5 & 2 is 0, so 5 grants no writing, while 2, 6 and 7 do.
    const auto rule = [](AccessRule::Kind kind, unsigned id, unsigned permissions) {
        return AccessRule{kind, id, permissions};
    };
    using K = AccessRule::Kind;
    struct Case {
        const char* what;
        AclSnapshot snapshot;
        Purpose purpose;
        // Set when the snapshot stands for a file, to the owner of its folder; none when it stands
        // for the folder itself.
        std::optional<unsigned> parent;
        std::optional<std::string> starts;  // none: accepted
    };
    // Amounts to mode 0755 with group staff: only the owner can write, so cases using it are
    // decided by owner, link flag, purpose and parent, never by a foreign writer.
    const std::vector<AccessRule> plain{rule(K::Owner, 0, 7), rule(K::OwningGroup, kStaff, 5), rule(K::Everyone, 0, 5)};
    // Rows work in pairs that differ in one value. Ana's own file passes in root's folder but not
    // in bogdan's, where the owners differ and the file's owner is not root. Bogdan's folder
    // passes for Use but not for Write. A grant to bogdan passes with 5 and fails with 2.
    const std::vector<Case> cases{
        {"own folder", {"f", kAna, kStaff, plain}, Purpose::Use, std::nullopt, std::nullopt},
        {"root's folder", {"f", kRoot, kStaff, plain}, Purpose::Write, std::nullopt, std::nullopt},
        {"a link", {"f", kAna, kStaff, plain, true}, Purpose::Use, std::nullopt, "f este o legătură"},
        {"another's folder for writing",
         {"f", kBogdan, kStaff, plain},
         Purpose::Write,
         std::nullopt,
         "f aparține altui cont (bogdan)"},
        {"another's folder for use", {"f", kBogdan, kStaff, plain}, Purpose::Use, std::nullopt, std::nullopt},
        {"a service's folder", {"f", kDaemon, kStaff, plain}, Purpose::Use, std::nullopt, "f aparține lui daemon"},
        {"an unknown account", {"f", 4242, kStaff, plain}, Purpose::Use, std::nullopt, "f aparține lui 4242"},
        {"own file in root's folder", {"f", kAna, kStaff, plain}, Purpose::Use, kRoot, std::nullopt},
        {"root's file in another's folder", {"f", kRoot, kStaff, plain}, Purpose::Use, kBogdan, std::nullopt},
        {"own file in another's folder",
         {"f", kAna, kStaff, plain},
         Purpose::Use,
         kBogdan,
         "f are alt proprietar (ana)"},
        {"writers: owner, user, root, root's group",
         {"f",
          kAna,
          0,
          {rule(K::Owner, 0, 7), rule(K::User, kAna, 7), rule(K::User, kRoot, 7), rule(K::OwningGroup, 0, 7),
           rule(K::Everyone, 0, 5)}},
         Purpose::Use,
         std::nullopt,
         std::nullopt},
        {"the parent's owner may write a file",
         {"f", kRoot, kStaff, {rule(K::User, kBogdan, 6)}},
         Purpose::Use,
         kBogdan,
         std::nullopt},
        {"read-only grants are fine",
         {"f", kAna, kStaff, {rule(K::User, kBogdan, 5), rule(K::Group, 100, 5)}},
         Purpose::Use,
         std::nullopt,
         std::nullopt},
        {"a named writer",
         {"f", kAna, kStaff, {rule(K::User, kBogdan, 2)}},
         Purpose::Use,
         std::nullopt,
         "f poate fi modificat și de alt cont (bogdan)"},
        {"an unnamed group",
         {"f", kAna, 77, {rule(K::OwningGroup, 77, 7)}},
         Purpose::Use,
         std::nullopt,
         "f poate fi modificat și de alt cont (grupul 77)"},
        {"every person",
         {"f", kAna, kStaff, {rule(K::Group, 100, 2)}},
         Purpose::Use,
         std::nullopt,
         "f poate fi modificat de orice utilizator"},
        {"everyone",
         {"f", kAna, kStaff, {rule(K::Everyone, 0, 7)}},
         Purpose::Use,
         std::nullopt,
         "f poate fi modificat de orice utilizator"},
    };
    for (const auto& c : cases) {
        // Ana is the served account throughout. With no accept_owner, a foreign owner is judged
        // only by being a person's account, so bogdan's folder passes for use here without any
        // pin; asking for trust is not Evaluate's part.
        const auto text = ProtectedEmailFolder::Evaluate(c.snapshot, kAna, c.purpose, "f", c.parent, nullptr, lookup);
        if (!c.starts) {
            EXPECT_EQ(text, std::nullopt) << c.what;
        } else {
            // Ends the test when there is no text, because the next line dereferences it.
            ASSERT_TRUE(text) << c.what;
            // Compares only the beginning, enough to tell which rule refused; the full wording is
            // checked by the folder tests.
            EXPECT_TRUE(text->starts_with(*c.starts)) << c.what << ": " << *text;
        }
    }
}

TEST(ProtectedEmailFolderEvaluate, AnUnknownOwnerIsAcceptedOnlyAsPinned) {
    const TableLookup lookup;
    const AclSnapshot snapshot{"f", 4242, 4242, {{AccessRule::Kind::Owner, 0, 7}}};
    // The three answers differ: none for an account the lookup does not know, no for daemon, and
    // no for 65534, which is missing from the table too but is ruled out by its number.
    EXPECT_EQ(ProtectedEmailFolder::IsUserAccount(4242, lookup), std::nullopt);
    EXPECT_EQ(ProtectedEmailFolder::IsUserAccount(kDaemon, lookup), false);
    EXPECT_EQ(ProtectedEmailFolder::IsUserAccount(65534, lookup), false);
    // The same owner is refused in the table above, where no callback is given. Here the callback
    // accepts 4242, so a caller can let an owner through even when the lookup cannot say that it
    // is a person.
    EXPECT_EQ(
        ProtectedEmailFolder::Evaluate(
            snapshot, kAna, Purpose::Use, "f", std::nullopt, [](unsigned owner) { return owner == 4242; }, lookup),
        std::nullopt);
}

}  // namespace
}  // namespace tallyvane::email
