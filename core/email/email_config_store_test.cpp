/*
 * Drives the e-mail settings store against real files and permission bits in a temporary folder. A
 * store object stands for one open window: several are built over the same path and meet through
 * the disk alone, so the order of Load, Save, Update and OpenForSending on one object decides
 * whether it still counts as up to date. The later fixture runs the same store in child processes
 * of two accounts that share a group: one saves, the other confirms the folder and sends through a
 * test SMTP server living in the parent. Those tests are skipped without root.
 */
#include "core/email/email_config_store.h"

#include <grp.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>
#include <map>

#include "core/email/email_trust_store.h"
#include "core/email/mime_writer.h"
#include "core/email/smtp_server_test.h"
#include "platform/machine_seal.h"
#include "testing/files/as_other_account.h"
#include "testing/files/temp_folder_test.h"

namespace tallyvane::email {
namespace {

namespace fs = std::filesystem;

// Compared whole with what Save and Update return, so a change of wording in the store has to be
// repeated here.
constexpr std::string_view kChangedElsewhere =
    "Setările de e-mail au fost schimbate între timp din altă fereastră sau de alt cont, așa că nu au fost salvate "
    "peste acele schimbări. Închideți și redeschideți fereastra ca să vedeți setările de acum, apoi faceți din nou "
    "modificarea.";
// The counterpart for OpenForSending: the text of its problem once the file differs from what the
// window loaded.
constexpr std::string_view kChangedBeforeSend =
    "Setările de e-mail s-au schimbat între timp — redeschideți fereastra „Trimite pe e-mail” ca să vedeți serverul, "
    "expeditorul și adresele de acum. Nu s-a trimis nimic.";

// Gives every test its own path for the settings folder but does not create it; the first
// successful save does that.
class EmailConfigStoreTest : public testing::TempFolderTest {
protected:
    void SetUp() override {
        // Has to come first, since the steps below build on `dir_`.
        TempFolderTest::SetUp();
        ::chmod(dir_.c_str(), 0755);
        // Two levels deep on purpose: neither level exists yet, so the first test can check the
        // mode of both once a save has made them.
        email_ = dir_ / "machine" / "email";
    }

    //! A window's store over the test folder, on a computer of that machine id.
    EmailConfigStore Store(std::string machine_id = "3d1219c7c4c5404aaa1f6d2a48adfda4") const {
        // The options name the same folder and the same trust file on each call, so two stores of
        // one test differ in nothing but what they have loaded and, if one is passed, the machine
        // id.
        ProtectedEmailFolder::Options options;
        options.path = email_;
        options.trust = std::make_shared<EmailTrustStore>(dir_ / "home" / "email-trust.json", nullptr, "VM|3d12");
        // The id is handed over as a function that holds its own copy, because the store can ask
        // for it after `Store` has returned and the parameter is gone.
        return EmailConfigStore(nullptr, std::make_shared<ProtectedEmailFolder>(std::move(options)),
                                [machine_id] { return machine_id; });
    }

    // Sets the host and the sender and leaves the other fields at their defaults, so two results
    // with different hosts differ in the host alone.
    static EmailSettings Configured(std::string host) {
        EmailSettings settings;
        settings.host = std::move(host);
        settings.from_address = "rapoarte@cabinet.ro";
        return settings;
    }

    // Writes behind the back of every store object, as an editor would. The folder must exist
    // already, because a file stream creates no folders.
    void WriteSettingsFile(const std::string& bytes) const {
        // The stream is a temporary, closed at the end of this statement, so the bytes are on disk
        // before the mode is set below.
        std::ofstream(email_ / "email.json", std::ios::binary | std::ios::trunc) << bytes;
        ::chmod((email_ / "email.json").c_str(), 0640);
    }

    fs::path email_;
};

// Loading from a folder that does not exist is no problem and must leave no trace; creation
// belongs to Save.
TEST_F(EmailConfigStoreTest, AMissingFolderLoadsTheDefaultsAndTheFirstSaveMakesIt) {
    auto store = Store();
    EXPECT_EQ(store.Load(), EmailSettings{});
    EXPECT_EQ(store.LoadProblem(), std::nullopt);
    // Checked before the save, since afterwards nothing would show whether the load or the save
    // had made the folder.
    EXPECT_FALSE(fs::exists(email_));

    ASSERT_EQ(store.Save(Configured("smtp.unu.ro")), std::nullopt);
    // The missing machine-wide folder is made as the package makes it, and hands its group on.
    EXPECT_EQ(testing::FileMode(email_.parent_path()), 02775u);
    // 02750: the group may list and enter but not write, and the set-group-id bit makes new files
    // take the folder's group.
    EXPECT_EQ(testing::FileMode(email_), 02750u);
    EXPECT_EQ(testing::FileMode(email_ / "email.json"), 0640u);
    EXPECT_EQ(testing::ReadAll(email_ / "email.json"), Configured("smtp.unu.ro").ToJson());
    // Saving twice from one window: the second compares with the first write.
    ASSERT_EQ(store.Save(Configured("smtp.doi.ro")), std::nullopt);
    // A new store is used so the settings come from the disk and not from the memory of the object
    // that saved them.
    EXPECT_EQ(Store().Load(), Configured("smtp.doi.ro"));
    // Two saves leave the settings file and nothing else, so no helper file stays behind.
    EXPECT_EQ(testing::FolderNames(email_), (std::vector<std::string>{"email.json"}));
}

// Follows one stale window through its three ways on: Save is refused, Update merges, and sending
// stays blocked until the next Load.
TEST_F(EmailConfigStoreTest, AWindowThatLoadedBeforeAnotherSavedIsRefusedMergedAndKeptFromSending) {
    auto a = Store();
    auto b = Store();
    ASSERT_EQ(a.Save(Configured("smtp.vechi.ro")), std::nullopt);
    const EmailSettings loaded = a.Load();
    // Brings `b` up to date with the first save; its own save is therefore accepted, and `a` is
    // the one left behind.
    b.Load();
    ASSERT_EQ(b.Save(Configured("smtp.nou.ro")), std::nullopt);

    // A refused save must also leave the disk alone, hence the look through a new store right
    // after it.
    EXPECT_EQ(a.Save(Configured("smtp.a.ro")), kChangedElsewhere);
    EXPECT_EQ(Store().Load(), Configured("smtp.nou.ro"));

    // Update applies the change to the settings now on disk, not to those the window holds.
    // `loaded` says smtp.vechi.ro and the disk smtp.nou.ro; the result has smtp.nou.ro with the
    // report "balanta" added.
    const auto updated = a.Update(loaded, [](EmailSettings s) {
        s.included_reports = {"balanta"};
        return s;
    });
    EXPECT_EQ(updated.error, std::nullopt);
    EmailSettings merged = Configured("smtp.nou.ro");
    merged.included_reports = {"balanta"};
    EXPECT_EQ(updated.settings, merged);
    EXPECT_EQ(Store().Load(), merged);

    // Merged into settings the window never showed: no send until it reloads.
    EXPECT_EQ(a.OpenForSending(),
              (SendAccess{std::string(kChangedBeforeSend), SmtpSecretState::Missing, std::nullopt}));
    // Loading again is what lifts the block. The password is still Missing then, which
    // OpenForSending reports as a state and not as a problem.
    a.Load();
    EXPECT_EQ(a.OpenForSending(), (SendAccess{std::nullopt, SmtpSecretState::Missing, std::nullopt}));
}

// A file that has vanished counts as a change too. Update has nothing to merge into, so it returns
// the caller's settings with the refusal.
TEST_F(EmailConfigStoreTest, ASettingsFileDeletedAfterLoad) {
    auto store = Store();
    ASSERT_EQ(store.Save(Configured("smtp.unu.ro")), std::nullopt);
    const auto loaded = store.Load();
    fs::remove(email_ / "email.json");

    const auto updated = store.Update(loaded, [](EmailSettings s) { return s; });
    EXPECT_EQ(updated, (UpdateResult{std::string(kChangedElsewhere), loaded}));
    // The refused Update must not bring the deleted file back.
    EXPECT_FALSE(fs::exists(email_ / "email.json"));
    EXPECT_EQ(store.OpenForSending().problem, kChangedBeforeSend);
    // A full Save is accepted here, as no other settings are on disk for it to write over.
    EXPECT_EQ(store.Save(Configured("smtp.doi.ro")), std::nullopt);
    EXPECT_EQ(Store().Load(), Configured("smtp.doi.ro"));
}

// Having found no file is remembered like any other loaded state: sending is allowed at first,
// then a file made by another window turns both Save and OpenForSending down.
TEST_F(EmailConfigStoreTest, NoFileAtLoadThenAnotherWindowMakesOne) {
    auto a = Store();
    a.Load();
    ASSERT_EQ(a.OpenForSending(), (SendAccess{std::nullopt, SmtpSecretState::Missing, std::nullopt}));
    ASSERT_EQ(Store().Save(Configured("smtp.b.ro")), std::nullopt);
    EXPECT_EQ(a.Save(Configured("smtp.a.ro")), kChangedElsewhere);
    EXPECT_EQ(a.OpenForSending().problem, kChangedBeforeSend);
}

// Shows that content which cannot be read as settings gives defaults and a flag, and never blocks
// the save that replaces it.
TEST_F(EmailConfigStoreTest, DocumentsThatAreNoSettingsLoadAsDefaultsAndAreReplacedByTheNextSave) {
    // Makes the folder, which WriteSettingsFile below cannot do.
    ASSERT_EQ(Store().Save(EmailSettings{}), std::nullopt);
    // The UTF-8 byte order mark some editors put in front of the text; the settings behind it must
    // still be read.
    const std::string with_mark = "\xEF\xBB\xBF" + Configured("smtp.bom.ro").ToJson();
    // `unreadable` tells defaults that stand in for a bad document from settings that were really
    // read, which `loads` alone could not.
    const struct {
        std::string bytes;
        bool unreadable;
        std::optional<EmailSettings> loads;
    } cases[] = {
        {"null", true, EmailSettings{}},
        {"{\"security\": \"Ssl\"}", true, EmailSettings{}},
        {"[1, 2", true, EmailSettings{}},
        {with_mark, false, Configured("smtp.bom.ro")},
    };
    for (const auto& c : cases) {
        WriteSettingsFile(c.bytes);
        // One store per case, so that nothing remembered from the previous document plays a part.
        auto store = Store();
        EXPECT_EQ(store.Load(), c.loads) << c.bytes;
        EXPECT_EQ(store.LoadedUnreadable(), c.unreadable) << c.bytes;
        ASSERT_EQ(store.Save(Configured("smtp.nou.ro")), std::nullopt) << c.bytes;
        // Compared byte by byte: the new document replaces the old one entirely, the mark of the
        // last case included.
        EXPECT_EQ(testing::ReadAll(email_ / "email.json"), Configured("smtp.nou.ro").ToJson());
    }
}

// The password opens with three things together: the sealed file, the key file beside it and the
// machine id. The test changes the id and then removes the key.
TEST_F(EmailConfigStoreTest, TheSealedPasswordOpensOnlyOnThisComputer) {
    auto store = Store();
    EXPECT_EQ(store.ReadSecret().state, SmtpSecretState::Missing);
    ASSERT_EQ(store.SaveSecret("parolă-secretă"), std::nullopt);
    // Saving a password makes the folder when needed, but no settings file.
    EXPECT_EQ(testing::FolderNames(email_), (std::vector<std::string>{"smtp.bin", "smtp.key"}));
    EXPECT_EQ(testing::FileMode(email_ / "smtp.bin"), 0640u);
    // Searches for the plain ASCII start of the password, so a file holding it unsealed would be
    // found out.
    EXPECT_EQ(testing::ReadAll(email_ / "smtp.bin").find("parol"), std::string::npos);

    const auto read = store.ReadSecret();
    EXPECT_EQ(read.state, SmtpSecretState::Available);
    EXPECT_EQ(read.password, "parolă-secretă");
    // OpenForSending compares the disk with the last load, so the window loads first, even though
    // no settings file exists.
    store.Load();
    EXPECT_EQ(store.OpenForSending(), (SendAccess{std::nullopt, SmtpSecretState::Available, "parolă-secretă"}));

    // A new password is sealed with the same key.
    const std::string key = testing::ReadAll(email_ / "smtp.key");
    ASSERT_EQ(store.SaveSecret("alta"), std::nullopt);
    EXPECT_EQ(testing::ReadAll(email_ / "smtp.key"), key);
    EXPECT_EQ(store.ReadSecret().password, "alta");

    // The folder copied whole to another computer.
    auto elsewhere = Store("0123456789abcdef0123456789abcdef");
    // The files are the same and just the machine id differs. The state is Unreadable rather than
    // Missing, so the user can be told that a password exists but does not open here.
    EXPECT_EQ(elsewhere.ReadSecret().state, SmtpSecretState::Unreadable);
    EXPECT_EQ(elsewhere.ReadSecret().password, std::nullopt);
    elsewhere.Load();
    EXPECT_EQ(elsewhere.OpenForSending(), (SendAccess{std::nullopt, SmtpSecretState::Unreadable, std::nullopt}));

    // Without its key the password does not open either.
    fs::remove(email_ / "smtp.key");
    // The sealed file is still there, so the state stays Unreadable and does not fall back to
    // Missing.
    EXPECT_EQ(store.ReadSecret().state, SmtpSecretState::Unreadable);
}

// Keeps a password from going to a server it was not typed for, even when the settings file is
// changed without the store.
TEST_F(EmailConfigStoreTest, TheSavedPasswordIsHandedOutOnlyForTheServerAndPortItWasSavedFor) {
    auto store = Store();
    EmailSettings saved = Configured("smtp.unu.ro");
    saved.port = 587;
    // Settings go first: SaveSecret takes no server, and the password is tied to the host and port
    // saved at that moment.
    ASSERT_EQ(store.Save(saved), std::nullopt);
    ASSERT_EQ(store.SaveSecret("parolă"), std::nullopt);
    EXPECT_EQ(store.ReadSecret().password, "parolă");

    struct Case {
        const char* what;
        std::string host;
        int port;
        bool opens;
    };
    // Host names are compared without regard to case or surrounding spaces, so " SMTP.Unu.ro "
    // opens while another host or port does not. The last row writes back the bytes `store` itself
    // saved, which leaves the Save after the loop with the file it knows; keep it last.
    const Case cases[] = {
        {"another server", "smtp.altul.ro", 587, false},
        {"another port", "smtp.unu.ro", 2525, false},
        {"the same server written otherwise", " SMTP.Unu.ro ", 587, true},
        {"the server it was saved for", "smtp.unu.ro", 587, true},
    };
    for (const Case& c : cases) {
        // Names the row in a failure message, as the expectations are the same for all of them.
        SCOPED_TRACE(c.what);
        // The settings file changed by hand, as another account or an editor could.
        EmailSettings edited = saved;
        edited.host = c.host;
        edited.port = c.port;
        WriteSettingsFile(edited.ToJson());
        // `store` is not loaded again, so the answer must come from the server in the file as it
        // is now.
        const SecretRead read = store.ReadSecret();
        EXPECT_EQ(read.state, c.opens ? SmtpSecretState::Available : SmtpSecretState::OtherServer);
        EXPECT_EQ(read.password, c.opens ? std::optional<std::string>("parolă") : std::nullopt);
        // A new window loads the edited file first; otherwise OpenForSending would stop at the
        // changed settings and never reach the password.
        auto window = Store();
        window.Load();
        EXPECT_EQ(window.OpenForSending().password, read.password);
    }

    // Typed again for the new server, it opens for that one alone.
    saved.host = "smtp.altul.ro";
    // Changing the server through the store does not carry the password along: it stays
    // OtherServer until SaveSecret ties a new one to the new host.
    ASSERT_EQ(store.Save(saved), std::nullopt);
    EXPECT_EQ(store.ReadSecret().state, SmtpSecretState::OtherServer);
    ASSERT_EQ(store.SaveSecret("nouă"), std::nullopt);
    EXPECT_EQ(store.ReadSecret().password, "nouă");
}

// Covers a sealed password that names no server: it is treated as one for another server, so it is
// not handed out until saved again.
TEST_F(EmailConfigStoreTest, APasswordSealedWithoutItsServerIsAskedForOnce) {
    auto store = Store();
    ASSERT_EQ(store.Save(Configured("smtp.unu.ro")), std::nullopt);
    ASSERT_EQ(store.SaveSecret("parolă"), std::nullopt);  // makes the machine key
    const std::string key = testing::ReadAll(email_ / "smtp.key");
    // Seals the bare password with the real key, the machine id that `Store` uses by default and
    // the store's own context. It would open, so what is tested is the absent server and not a
    // failed seal. Keep the id equal to that default.
    std::ofstream(email_ / "smtp.bin", std::ios::binary | std::ios::trunc) << platform::MachineSeal::Seal(
        "veche", key, "3d1219c7c4c5404aaa1f6d2a48adfda4", EmailConfigStore::kSealContext);
    EXPECT_EQ(store.ReadSecret().state, SmtpSecretState::OtherServer);
    EXPECT_EQ(store.ReadSecret().password, std::nullopt);
    ASSERT_EQ(store.SaveSecret("veche"), std::nullopt);
    EXPECT_EQ(store.ReadSecret().password, "veche");
}

// The mode set below, 0757, lets every account write to the folder. From then on each call must
// give the same refusal and touch nothing.
TEST_F(EmailConfigStoreTest, ARefusedFolderIsNeitherReadNorWritten) {
    auto store = Store();
    ASSERT_EQ(store.Save(Configured("smtp.unu.ro")), std::nullopt);
    ASSERT_EQ(store.SaveSecret("parola"), std::nullopt);
    ::chmod(email_.c_str(), 0757);

    EXPECT_EQ(store.Load(), EmailSettings{});
    ASSERT_TRUE(store.LoadProblem());
    // Just the start of the message is fixed here; the words after it may change freely.
    EXPECT_TRUE(store.LoadProblem()->starts_with(email_.string() + " poate fi modificat de orice utilizator"));
    // The password was saved above, yet its state is Missing: a refused folder is not searched at
    // all.
    EXPECT_EQ(store.OpenForSending(), (SendAccess{store.LoadProblem(), SmtpSecretState::Missing, std::nullopt}));
    EXPECT_EQ(store.ReadSecret().state, SmtpSecretState::Missing);
    EXPECT_EQ(store.Save(Configured("smtp.doi.ro")), store.LoadProblem());
    EXPECT_EQ(store.SaveSecret("alta"), store.LoadProblem());
    // The caller's own settings come back with the refusal, as there is nothing acceptable to
    // merge them into.
    EXPECT_EQ(store.Update(EmailSettings{}, [](EmailSettings s) { return s; }),
              (UpdateResult{store.LoadProblem(), EmailSettings{}}));
    ::chmod(email_.c_str(), 0750);
    // With the mode narrowed again the first settings are still there, which shows that the
    // refused saves wrote nothing.
    EXPECT_EQ(Store().Load(), Configured("smtp.unu.ro"));
}

//! Two people of one office, each with an account of its own, and the office's group.
class OfficeAccounts : public IAccountLookup {
public:
    // The numbers come back in file owners, in the folders' names and in the lookup below, so they
    // are kept in one place.
    static constexpr unsigned kOffice = 51000;
    static constexpr unsigned kAna = 51001;
    static constexpr unsigned kBogdan = 51002;

    // An id outside the map has no name, and that includes root's 0, the owner of the machine-wide
    // folder.
    std::optional<AccountInfo> User(unsigned user) const override {
        static const std::map<unsigned, AccountInfo> accounts{{kAna, {true, "ana"}}, {kBogdan, {true, "bogdan"}}};
        const auto it = accounts.find(user);
        if (it == accounts.end()) return std::nullopt;
        return it->second;
    }
    // The accounts' own groups, 51001 and 51002, are left without a name.
    std::optional<std::string> Group(unsigned group) const override {
        if (group == kOffice) return "birou";
        return std::nullopt;
    }
};

//! Runs `work` in a child process that has become `account`, with a group of its own and the
//! office's group besides, as a person's login has them; what it returns comes back, or what
//! it threw, or that it could not become the account.
std::string RunAs(unsigned account, const std::function<std::string()>& work) {
    // Any text but an empty one fails the comparison with "" in the tests and shows its reason
    // there.
    return testing::RunAsAccount(account, {OfficeAccounts::kOffice}, work)
        .value_or("cannot become " + std::to_string(account));
}

// Sets up one computer with a machine-wide folder for the office and a private home for each
// account, on top of the SMTP test server.
class EmailConfigStoreAccountsTest : public SmtpServerTest {
protected:
    void SetUp() override {
        SmtpServerTest::SetUp();
        // Skipping returns from SetUp at once, so the changes of owner below, which an ordinary
        // account may not make, are not attempted.
        if (::geteuid() != 0) GTEST_SKIP() << "becoming two other accounts needs root";
        ::chmod(dir_.c_str(), 0755);
        // The machine-wide folder as the package makes it: the office's group, 2775.
        const auto machine = dir_ / "machine";
        fs::create_directory(machine);
        ASSERT_EQ(::chown(machine.c_str(), 0, OfficeAccounts::kOffice), 0);
        // Set explicitly, because create_directory applies the umask. The leading 2 hands the
        // office's group on to what is made inside.
        ASSERT_EQ(::chmod(machine.c_str(), 02775), 0);
        for (const unsigned account : {OfficeAccounts::kAna, OfficeAccounts::kBogdan}) {
            const auto home = Home(account);
            fs::create_directory(home);
            // Root has just made the folder, so it must be given to the account, or its process
            // could not write its trust file there.
            ASSERT_EQ(::chown(home.c_str(), account, account), 0);
            ::chmod(home.c_str(), 0700);
        }
        ::chmod(authority_->CaFile().c_str(), 0644);
    }

    fs::path Home(unsigned account) const { return dir_ / ("home-" + std::to_string(account)); }

    //! The store as the account's own windows build it, over the office's folder.
    EmailConfigStore StoreOf(unsigned account) const {
        ProtectedEmailFolder::Options options;
        options.path = dir_ / "machine" / "email";
        // Trust is kept per account: what Bogdan confirms is written in his home and changes
        // nothing for Ana.
        options.trust = std::make_shared<EmailTrustStore>(Home(account) / "email-trust.json", nullptr, "VM|3d12");
        options.lookup = std::make_shared<OfficeAccounts>();
        // Both accounts give the same machine id, since they share one computer; with different
        // ids Ana's password would not open for Bogdan.
        return EmailConfigStore(nullptr, std::make_shared<ProtectedEmailFolder>(std::move(options)),
                                [] { return std::string("3d1219c7c4c5404aaa1f6d2a48adfda4"); });
    }

    //! Ana saves the settings, and the password unless none is given; empty when saved, else why not.
    std::string AnaSaves(const EmailSettings& settings, const std::string& password) const {
        return RunAs(OfficeAccounts::kAna, [&] {
            auto store = StoreOf(OfficeAccounts::kAna);
            // Loads as a window does, which matters on the second call in the last test, where
            // settings are already on disk.
            store.Load();
            if (const auto refused = store.Save(settings)) return *refused;
            // With an empty password the sealed file is not written by SaveSecret, as when the
            // user leaves the field alone.
            return password.empty() ? std::string() : store.SaveSecret(password).value_or("");
        });
    }

    //! Bogdan confirms Ana's settings and sends one message with them; empty when sent, else why not.
    std::string BogdanSends(const EmailSettings& expected) const {
        // The return type is spelled out because the returns mix strings and a literal, which
        // cannot be deduced to one type.
        return RunAs(OfficeAccounts::kBogdan, [&]() -> std::string {
            auto store = StoreOf(OfficeAccounts::kBogdan);
            store.Load();
            // The folder belongs to another account, so the store asks for confirmation first. A
            // wrong owner name is reported instead of being confirmed.
            if (store.LoadTrust() && store.LoadTrust()->owner_name != "ana")
                return "asked about " + store.LoadTrust()->owner_name;
            if (store.LoadTrust()) {
                // Confirms the folder in Bogdan's own trust store; a failure to record it ends the
                // attempt.
                if (const auto error = store.Folder().Pin(*store.LoadTrust())) return *error;
            }
            // Loaded a second time because the first load came before the confirmation. The
            // question must not come up again.
            const EmailSettings loaded = store.Load();
            if (store.LoadTrust() || store.LoadProblem()) return store.LoadProblem().value_or("asked again");
            if (loaded != expected) return "other settings: " + loaded.ToJson();
            const SendAccess access = store.OpenForSending();
            // A missing password is no problem to the store, so it is checked apart and its state
            // given as a number.
            if (access.problem || !access.password)
                return access.problem.value_or("no password: " + std::to_string(static_cast<int>(access.secret_state)));
            MimeWriter writer;
            writer.SetFrom(loaded.from_name, loaded.from_address);
            writer.AddTo("contabil@client.ro");
            writer.SetSubject("Rapoarte");
            const SmtpEndpoint endpoint = SmtpEndpoint::From(loaded);
            // A failed connection or send throws; RunAs turns that into the returned text.
            Transport()->Connect(endpoint, SmtpCredential::For(endpoint, *access.password), {})->Send(writer.Finish());
            return "";
        });
    }

    //! The folder and each of its files: Ana's, of the office's group, which may read and not change them.
    void ExpectSharedWithTheOffice() const {
        const auto email = dir_ / "machine" / "email";
        // The folder is checked along with its files, since a readable file is of no use in a
        // folder the group cannot enter.
        for (const auto& made : {email, email / "email.json", email / "smtp.bin", email / "smtp.key"}) {
            struct stat status {};
            // A failed assertion leaves this helper but not the test that called it. lstat looks
            // at the entry itself and does not follow a link.
            ASSERT_EQ(::lstat(made.c_str(), &status), 0) << made;
            EXPECT_EQ(status.st_uid, OfficeAccounts::kAna) << made;
            EXPECT_EQ(status.st_gid, OfficeAccounts::kOffice) << made;
            // 070 keeps the group's bits alone: 02750 gives 050, read and enter, and 0640 gives
            // 040, read.
            EXPECT_EQ(status.st_mode & 070, made == email ? 050u : 040u) << made;
        }
    }
};

TEST_F(EmailConfigStoreAccountsTest, OneAccountSavesTheOfficesSettingsAndAnotherOfItsGroupSendsWithThem) {
    const auto server = Server();
    const EmailSettings saved = Settings(server->Port());
    // Compared with "" instead of a flag, so a failure prints the refusal.
    EXPECT_EQ(AnaSaves(saved, password_), "");
    EXPECT_EQ(BogdanSends(saved), "");
    ASSERT_EQ(server->Mails().size(), 1u);
    EXPECT_EQ(server->Mails()[0].to, std::vector<std::string>{"contabil@client.ro"});
    // The server saw the real password, so Bogdan's process did open what Ana's had sealed.
    EXPECT_EQ(server->Logins(), (std::vector<std::pair<std::string, std::string>>{{kUser, password_}}));
    ExpectSharedWithTheOffice();
}

// A save of the settings alone must also repair the group of the password and key files, which it
// has no new content for.
TEST_F(EmailConfigStoreAccountsTest, FilesAnEarlierVersionKeptFromTheGroupAreSharedAtTheNextSave) {
    const auto server = Server();
    EmailSettings saved = Settings(server->Port());
    ASSERT_EQ(AnaSaves(saved, password_), "");
    // As an earlier version left them: the folder without set-group-id, the files in Ana's own group.
    const auto email = dir_ / "machine" / "email";
    // The chmod call sets exactly the bits given, so 0750 drops set-group-id. The folder keeps the
    // office's group; the files lose it below.
    ASSERT_EQ(::chmod(email.c_str(), 0750), 0);
    // The owner argument of -1 leaves Ana as the owner and changes the group alone.
    for (const char* name : {"email.json", "smtp.bin", "smtp.key"})
        ASSERT_EQ(::chown((email / name).c_str(), static_cast<uid_t>(-1), OfficeAccounts::kAna), 0) << name;
    // Bogdan can still enter the folder, but the files are now of Ana's group with mode 0640,
    // which gives him nothing.
    EXPECT_NE(BogdanSends(saved).find("acces refuzat"), std::string::npos);

    // Ana changes a setting, and types no password again.
    saved.from_name = "Cabinet Ionescu";
    ASSERT_EQ(AnaSaves(saved, ""), "");
    ExpectSharedWithTheOffice();
    EXPECT_EQ(BogdanSends(saved), "");
    // One message in all: the attempt refused earlier must not have reached the server.
    EXPECT_EQ(server->Mails().size(), 1u);
}

}  // namespace
}  // namespace tallyvane::email
