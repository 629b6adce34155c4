/*
 * Checks how install roots are turned into FreeTab folders, using real folders and dBASE files in
 * a temporary directory. A test lays out folders, sets the fixture's members, builds a locator
 * through Locator() and compares the answer of Resolve, including its trail of considered places.
 * The drive scan, host check and clock are lambdas that read fixture members at the moment they
 * are called, so a test can move the time or switch a failure on after the locator exists. Host
 * recognition and the folder scan are static functions and are also called directly; the last test
 * runs the process-wide locator instead.
 */
#include "core/data/free_tab_locator.h"

#include <fstream>
#include <set>
#include <stdexcept>

#include <gtest/gtest.h>
#include <spdlog/logger.h>
#include <spdlog/sinks/ringbuffer_sink.h>

#include "testing/dbase/dbase_writer.h"
#include "testing/saga/temp_folder.h"

namespace tallyvane::data {
namespace {

namespace fs = std::filesystem;
using Kind = FreeTabRootKind;

// Relative to the folder an answer names: that folder is the parent of FreeTab, not FreeTab
// itself.
constexpr std::string_view kBic = "FreeTab/bic.dbf";

// Callers pass paths whose FreeTab folder does not exist yet, so this relies on WriteTo creating
// the parent folders.
void WriteTable(const fs::path& path) {
    testing::DbaseWriter({{"BIC", 11}, {"DENUMIRE", 40}}).AddRow({"TREZ701", "Trezorerie Sector 1"}).WriteTo(path);
}

void WriteText(const fs::path& path, std::string_view text) {
    fs::create_directories(path.parent_path());
    // Binary mode keeps "\r\n" and a byte order mark exactly as the test spells them on any
    // platform. The temporary stream closes at the end of the statement, so the file is complete
    // before a locator reads it.
    std::ofstream(path, std::ios::binary) << text;
}

// A locator over temporary folders: the hosts that are "this computer", the
// system's Saga folders and the clock are all in the test's hands, and the
// log lands in a ring buffer.
class FreeTabLocatorTest : public ::testing::Test {
protected:
    // A second call destroys the former locator and its cache, so a reference from an earlier call
    // is dead after it. The log and the scan counter belong to the fixture and carry over.
    FreeTabLocator& Locator(std::optional<std::string> override_folder = std::nullopt,
                            std::vector<std::string> roots = {}) {
        locator_ = std::make_unique<FreeTabLocator>(
            [this] {
                // Counted before the possible throw, so a failing scan counts too.
                ++system_scans_;
                if (system_fails_) throw std::runtime_error("drive list unavailable");
                return system_folders_;
            },
            [this](std::string_view host) {
                if (host_check_fails_) throw std::runtime_error("boom");
                // The set compares case-sensitively, so a test lists the host in the spelling
                // Resolve hands over, without the port: "localhost" for a root that starts with
                // "localhost/3050:".
                return this_computer_.count(std::string(host)) > 0;
            },
            [this] { return now_; }, std::move(override_folder), roots,
            std::make_shared<spdlog::logger>("Tallyvane.Data.FreeTabLocator", log_));
        return *locator_;
    }

    // Builds the path only; a test that needs the folder to exist creates it.
    std::string Folder(std::string_view name) const { return (temp_.Path() / name).string(); }

    // A Saga client folder whose configcs.txt names a server.
    std::string ClientFolder(std::string_view name, std::string_view configcs, bool with_table) {
        const std::string folder = Folder(name);
        WriteText(fs::path(folder) / "configcs.txt", configcs);
        if (with_table) WriteTable(fs::path(folder) / "FreeTab" / "bic.dbf");
        return folder;
    }

    // With nothing logged yet, at(0) throws and the test fails, rather than reading a level that
    // is not there.
    spdlog::level::level_enum LastLevel() const { return log_->last_raw(1).at(0).level; }
    std::string LastMessage() const {
        const auto payload = log_->last_raw(1).at(0).payload;
        return std::string(payload.data(), payload.size());
    }
    // The sink holds 64 entries, so the count would stop there; the tests that count log far
    // fewer.
    std::size_t LogCount() const { return log_->last_raw().size(); }

    testing::TempFolder temp_{"tv-freetab"};
    std::shared_ptr<spdlog::sinks::ringbuffer_sink_mt> log_ = std::make_shared<spdlog::sinks::ringbuffer_sink_mt>(64);
    std::set<std::string> this_computer_;
    std::vector<std::string> system_folders_;
    bool system_fails_ = false;
    bool host_check_fails_ = false;
    // Cached answers and local roots leave this unchanged, so a rise shows that a client-server
    // search really ran.
    int system_scans_ = 0;
    // Taken once when the fixture is built; for the locator, time passes only where a test adds to
    // it.
    std::chrono::system_clock::time_point now_ = std::chrono::system_clock::now();
    // Declared last so that it is destroyed first, while the members its lambdas reach through
    // `this` still exist.
    std::unique_ptr<FreeTabLocator> locator_;
};

TEST_F(FreeTabLocatorTest, ALocalRootIsItsOwnFolderWithoutLookingAtTheDisk) {
    auto& locator = Locator(Folder("override"));
    // Two of these roots have a colon after a drive letter, which must not be taken for the end of
    // a host name. The override folder set above has no say for a local root.
    for (const std::string root : {"/srv/saga-lipsa", "C:\\SAGA C.3.0", "D:/Saga", "relative/folder"}) {
        EXPECT_EQ(locator.Resolve(root, kBic), (FreeTabLocation{root, Kind::Local, root, std::nullopt, {}}));
    }
    EXPECT_EQ(system_scans_, 0);
    EXPECT_EQ(LogCount(), 0u);
}

TEST_F(FreeTabLocatorTest, TheOverrideFolderWinsWhenItHoldsTheTable) {
    const std::string override_folder = Folder("tabele");
    WriteTable(fs::path(override_folder) / "FREETAB" / "BIC.DBF");  // letter case does not matter
    this_computer_ = {"srv"};
    // The server's own folder could serve as well, so the single entry expected in the trail shows
    // that the search ends once the override folder holds the table.
    WriteTable(fs::path(Folder("server")) / "FreeTab" / "bic.dbf");

    // White space goes first and the slash after it, so the answer and the trail show the bare
    // folder path.
    auto& locator = Locator("  " + override_folder + "/ ");
    const auto location = locator.Resolve("srv:" + Folder("server"), kBic);
    EXPECT_EQ(location, (FreeTabLocation{"srv:" + Folder("server"),
                                         Kind::Override,
                                         override_folder,
                                         "srv",
                                         {override_folder + " (Saga:FreeTabFolder, table present)"}}));
    EXPECT_TRUE(location.IsClientServer());
    EXPECT_EQ(LastLevel(), spdlog::level::info);
}

TEST_F(FreeTabLocatorTest, AnOverrideWithoutTheTableIsTheLastResort) {
    const std::string override_folder = Folder("tabele-goale");
    fs::create_directories(override_folder);
    auto& locator = Locator(override_folder);
    // "srv" is not this computer and no client folder exists, so the override is all that is left.
    // It is returned without the table, at warning level, and the server path leaves no entry in
    // the trail.
    const auto location = locator.Resolve("srv:C:\\SAGA C.3.0", kBic);
    EXPECT_EQ(location.kind, Kind::Override);
    EXPECT_EQ(location.folder, override_folder);
    EXPECT_EQ(location.considered, std::vector<std::string>{override_folder + " (Saga:FreeTabFolder, table absent)"});
    EXPECT_EQ(LastLevel(), spdlog::level::warn);
}

TEST_F(FreeTabLocatorTest, TheServersOwnFolderServesWhenThisComputerIsTheServer) {
    const std::string server = Folder("SAGA C.3.0");
    WriteTable(fs::path(server) / "FreeTab" / "bic.dbf");
    this_computer_ = {"localhost"};
    auto& locator = Locator();
    // The outer spaces and the "/3050" are not part of the host: "localhost" is what the host
    // check sees and what the answer reports.
    const auto location = locator.Resolve(" localhost/3050:" + server + " ", kBic);
    EXPECT_EQ(location.kind, Kind::ThisServer);
    EXPECT_EQ(location.folder, server);
    EXPECT_EQ(location.host, "localhost");
    EXPECT_EQ(location.considered,
              std::vector<std::string>{server + " (host localhost is this computer, folder present)"});
    EXPECT_EQ(LastLevel(), spdlog::level::info);
}

TEST_F(FreeTabLocatorTest, TheServersFolderWithoutTheTableIsPreferredToOtherFallbacks) {
    const std::string server = Folder("saga-server");
    fs::create_directories(server);
    const std::string client = ClientFolder("client", "srv:" + server, /*with_table=*/false);
    this_computer_ = {"srv"};
    // Three candidates lack the table: the override, the server's folder and an exactly matching
    // client. With no table to settle it, this computer's server folder ranks first, and the trail
    // lists all three because none ended the search.
    auto& locator = Locator(Folder("override"), {client});
    const auto location = locator.Resolve("srv:" + server, kBic);
    EXPECT_EQ(location.kind, Kind::ThisServer);
    EXPECT_EQ(location.folder, server);
    EXPECT_EQ(location.considered, (std::vector<std::string>{
                                       Folder("override") + " (Saga:FreeTabFolder, table absent)",
                                       server + " (host srv is this computer, folder present)",
                                       client + " (configcs.txt srv:" + server + ": exact match, table absent)",
                                   }));

    // A server folder that does not exist here is only noted.
    const auto elsewhere = locator.Resolve("srv:/nu/exista", kBic);
    // The host check still says yes, but a missing server folder cannot be chosen. The client's
    // configcs.txt names another path, so the answer drops to the override, even though that
    // folder was never created.
    EXPECT_EQ(elsewhere.kind, Kind::Override);
    EXPECT_EQ(elsewhere.considered.at(1), "/nu/exista (host srv is this computer, folder absent)");
}

TEST_F(FreeTabLocatorTest, IsThisMachineHostKnowsTheComputersNamesAndAddresses) {
    // Invented names and addresses keep the expected results independent of the computer that runs
    // the test.
    const FreeTabLocator::HostIdentity identity{"CONTA-PC", "conta-pc.birou.local", [] {
                                                    return std::vector<platform::IpAddress>{
                                                        *platform::IpAddress::Parse("192.168.1.10"),
                                                        *platform::IpAddress::Parse("fe80::1")};
                                                }};
    struct Case {
        const char* host;
        bool expected;
    };
    // The whole 127.x.x.x range is loopback, hence 127.8.9.10. "fe80::1%2" matches once its zone
    // is left out. "conta-pc.birou.local.ro" is not the DNS name, but it is the machine name
    // followed by '.' and more text, which is enough; "conta-pcx" has no '.' after the name and
    // "conta" is shorter than it. Blanks, "[]" and "..." hold no host at all.
    const Case cases[] = {
        {"localhost", true},
        {"LocalHost", true},
        {"[::1]", true},
        {"127.0.0.1", true},
        {"127.8.9.10", true},
        {"192.168.1.10", true},
        {"[fe80::1]", true},
        {"fe80::1%2", true},
        {"192.168.1.11", false},
        {"conta-pc", true},
        {" CONTA-PC. ", true},
        {"conta-pc.birou.local", true},
        {"Conta-PC.birou.local.", true},
        {"conta-pc.alt.domeniu", true},
        {"conta-pc.birou.local.ro", true},
        {"conta-pcx", false},
        {"conta", false},
        {"alt-pc", false},
        {"", false},
        {"  ", false},
        {"[]", false},
        {"...", false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(FreeTabLocator::IsThisMachineHost(c.host, identity), c.expected) << "'" << c.host << "'";
    }

    const FreeTabLocator::HostIdentity failing{
        "", " ", []() -> std::vector<platform::IpAddress> { throw std::runtime_error("no interfaces"); }};
    EXPECT_FALSE(FreeTabLocator::IsThisMachineHost("192.168.1.10", failing));
    EXPECT_FALSE(FreeTabLocator::IsThisMachineHost("conta-pc", failing));
    EXPECT_TRUE(FreeTabLocator::IsThisMachineHost("127.0.0.1", failing));
}

TEST_F(FreeTabLocatorTest, TheCurrentIdentityRecognisesThisComputer) {
    const auto identity = FreeTabLocator::HostIdentity::Current();
    // Stops the test here, because a blank host is never this computer and the next check would
    // fail for a misleading reason.
    ASSERT_FALSE(identity.machine_name.empty());
    EXPECT_TRUE(FreeTabLocator::IsThisMachineHost(identity.machine_name, identity));
    EXPECT_TRUE(FreeTabLocator::IsThisMachineHost(identity.dns_host_name, identity));
    // A name that merely ends in the machine name does not count; the match has to begin at the
    // start.
    EXPECT_FALSE(FreeTabLocator::IsThisMachineHost("nu-" + identity.machine_name, identity));
    // Real addresses go out as text and back through the parser, so both directions must agree.
    for (const auto& address : identity.addresses()) {
        EXPECT_TRUE(FreeTabLocator::IsThisMachineHost(address.ToString(), identity)) << address.ToString();
    }
}

TEST_F(FreeTabLocatorTest, OfTwoExactClientFoldersTheNewestTableWins) {
    const std::string older = ClientFolder("Saga A", "SRV01:C:\\SAGA C.3.0\n", true);
    // Differs from the root in a UTF-8 byte order mark, outer spaces, letter case, slash
    // direction, a trailing slash and the line end, and is still an exact match. The trail shows
    // the line trimmed but otherwise as written.
    const std::string newer = ClientFolder("Saga B", "\xEF\xBB\xBF  srv01:c:/saga c.3.0/ \r\n", true);
    const std::string other = ClientFolder("Saga C", "SRV02:D:\\SAGA", true);
    // Set back an hour so that the result does not hang on the resolution of file times. The older
    // folder is also listed first, so simply taking the first match would fail.
    fs::last_write_time(fs::path(older) / "FreeTab" / "bic.dbf",
                        fs::file_time_type::clock::now() - std::chrono::hours(1));

    auto& locator = Locator(std::nullopt, {older, newer, other});
    const auto location = locator.Resolve("SRV01:C:\\SAGA C.3.0", kBic);
    EXPECT_EQ(location.kind, Kind::ClientFolder);
    EXPECT_EQ(location.folder, newer);
    EXPECT_EQ(location.considered, (std::vector<std::string>{
                                       older + " (configcs.txt SRV01:C:\\SAGA C.3.0: exact match, table present)",
                                       newer + " (configcs.txt srv01:c:/saga c.3.0/: exact match, table present)",
                                       other + " (configcs.txt SRV02:D:\\SAGA: another server)",
                                   }));
    EXPECT_EQ(LastLevel(), spdlog::level::warn);  // two folders could serve: worth a look
}

TEST_F(FreeTabLocatorTest, OnlyAnExactFolderHoldingTheTableIsChosen) {
    const std::string empty = ClientFolder("Saga A", "SRV01:C:\\SAGA", false);
    const std::string full = ClientFolder("Saga B", "SRV01:C:\\SAGA", true);
    // The folder without the table comes first and must be passed over. Only one exact match can
    // serve, so the level stays at info, unlike the case of two usable folders.
    auto& locator = Locator(std::nullopt, {empty, full});
    const auto location = locator.Resolve("SRV01:C:\\SAGA", kBic);
    EXPECT_EQ(location.kind, Kind::ClientFolder);
    EXPECT_EQ(location.folder, full);
    EXPECT_EQ(LastLevel(), spdlog::level::info);
    EXPECT_EQ(LastMessage(),
              "FreeTab for client-server root SRV01:C:\\SAGA (host SRV01), table FreeTab/bic.dbf: ClientFolder, "
              "folder " +
                  full + ", table found; candidates considered: " + empty +
                  " (configcs.txt SRV01:C:\\SAGA: exact match, table absent); " + full +
                  " (configcs.txt SRV01:C:\\SAGA: exact match, table present)");
}

TEST_F(FreeTabLocatorTest, PathOnlyMatchesServeOnlyWhenThereIsOne) {
    // The file names the server by address while the root uses a name. The two may be the same
    // computer, so the equal path is accepted as long as it is the only such match.
    const std::string by_address = ClientFolder("Saga A", "192.168.1.5:C:\\SAGA", true);
    auto& single = Locator(std::nullopt, {by_address});
    const auto location = single.Resolve("server-birou:C:\\SAGA", kBic);
    EXPECT_EQ(location.kind, Kind::ClientFolder);
    EXPECT_EQ(location.folder, by_address);
    EXPECT_EQ(location.considered,
              std::vector<std::string>{by_address +
                                       " (configcs.txt 192.168.1.5:C:\\SAGA: same path, other host, table present)"});
    EXPECT_EQ(LastLevel(), spdlog::level::info);

    // The colons inside the brackets belong to the address; the host ends at the colon after the
    // port.
    const std::string by_ipv6 = ClientFolder("Saga B", "[fe80::5]/3050:C:\\SAGA", true);
    auto& two = Locator(std::nullopt, {by_address, by_ipv6});
    const auto none = two.Resolve("server-birou:C:\\SAGA", kBic);
    // Two folders with the same path could belong to different servers, so neither is guessed at,
    // and the reason is added to the trail after the folders' own entries.
    EXPECT_EQ(none.kind, Kind::NotOnThisComputer);
    EXPECT_EQ(none.folder, std::nullopt);
    EXPECT_EQ(none.considered.back(), "2 path-only matches: none chosen");
    EXPECT_EQ(LastLevel(), spdlog::level::warn);

    // The same tie with an override folder set: the override is the answer, although "gol" does
    // not exist.
    auto& with_override = Locator(Folder("gol"), {by_address, by_ipv6});
    EXPECT_EQ(with_override.Resolve("server-birou:C:\\SAGA", kBic).kind, Kind::Override);
}

TEST_F(FreeTabLocatorTest, EachCandidateFolderIsExaminedOnceAndUnusableOnesSilently) {
    const std::string client = ClientFolder("Saga", "SRV01:C:\\SAGA", true);
    const std::string no_config = Folder("Saga fara config");
    fs::create_directories(no_config);
    const std::string blank_config = ClientFolder("Saga goala", " \r\n\r\n", true);
    // The second line would match exactly and the table is there, so the folder's absence from the
    // trail shows that the local path on the first line decides.
    const std::string local_config = ClientFolder("Saga locala", "C:\\SAGA\nSRV01:C:\\SAGA", true);
    // The client folder arrives here with and without a trailing slash, and once more from the
    // settings with a backslash. All three spellings reduce to one folder and one entry.
    system_folders_ = {client + "/", no_config, blank_config, local_config, client};
    // The blank roots and the one in server form are dropped, leaving a single local root.
    auto& locator = Locator(std::nullopt, {"", "  ", "SRV09:C:\\ALT", client + "\\"});
    const auto location = locator.Resolve("SRV01:C:\\SAGA", kBic);
    EXPECT_EQ(location.folder, client);
    EXPECT_EQ(location.considered,
              std::vector<std::string>{client + " (configcs.txt SRV01:C:\\SAGA: exact match, table present)"});
}

TEST_F(FreeTabLocatorTest, AnswersAreKeptForSixtySecondsPerRootAndTable) {
    const std::string client = ClientFolder("Saga", "SRV01:C:\\SAGA", true);
    auto& locator = Locator(std::nullopt, {client});
    const auto first = locator.Resolve("SRV01:C:\\SAGA", kBic);
    EXPECT_EQ(first.kind, Kind::ClientFolder);
    EXPECT_EQ(system_scans_, 1);

    // With the table gone, a new search would give a different trail, so an equal answer can only
    // come from the cache.
    fs::remove_all(fs::path(client) / "FreeTab");
    now_ += std::chrono::seconds(59);
    const auto again = locator.Resolve("srv01:c:\\saga\\", kBic);
    EXPECT_EQ(again, first);  // the root as first asked, from the cache
    EXPECT_EQ(system_scans_, 1);
    EXPECT_EQ(LogCount(), 1u);

    // The folder still matches exactly and is chosen although it no longer holds any table.
    EXPECT_EQ(locator.Resolve("SRV01:C:\\SAGA", "FreeTab/caen.dbf").kind, Kind::ClientFolder);
    EXPECT_EQ(system_scans_, 2);  // another table is another question

    // 59 + 1 = 60 seconds after the first answer: the entry is already expired at exactly 60, not
    // just after it.
    now_ += std::chrono::seconds(1);
    const auto later = locator.Resolve("SRV01:C:\\SAGA", kBic);
    EXPECT_EQ(system_scans_, 3);
    EXPECT_EQ(later.considered,
              std::vector<std::string>{client + " (configcs.txt SRV01:C:\\SAGA: exact match, table absent)"});

    locator.Apply(std::nullopt, {client});  // new settings forget every answer
    // The answer renewed just above is still fresh by the clock, so the fourth scan is due to
    // Apply alone.
    locator.Resolve("SRV01:C:\\SAGA", kBic);
    EXPECT_EQ(system_scans_, 4);
}

TEST_F(FreeTabLocatorTest, AFailingSearchIsReportedKeptAndLogged) {
    system_fails_ = true;
    const std::string client = ClientFolder("Saga", "SRV01:C:\\SAGA", true);
    auto& locator = Locator(std::nullopt, {client});
    EXPECT_EQ(locator.Resolve("SRV01:C:\\SAGA", kBic).folder, client);  // a failing drive scan only hides its folders

    host_check_fails_ = true;
    // Another host is asked for because the SRV01 answer is cached and would not reach the host
    // check. The exception becomes an answer whose trail holds its type and text.
    const auto failed = locator.Resolve("SRV02:C:\\SAGA", kBic);
    EXPECT_EQ(failed, (FreeTabLocation{"SRV02:C:\\SAGA",
                                       Kind::NotOnThisComputer,
                                       std::nullopt,
                                       "SRV02",
                                       {"resolution failed: std::runtime_error: boom"}}));
    EXPECT_EQ(LastLevel(), spdlog::level::warn);
    EXPECT_EQ(LastMessage(),
              "FreeTab for client-server root SRV02:C:\\SAGA (host SRV02), table FreeTab/bic.dbf: NotOnThisComputer, "
              "folder (none), table not found; candidates considered: resolution failed: std::runtime_error: boom");
    host_check_fails_ = false;
    // The host check works again, but the clock has not moved, so the failure is served from the
    // cache like any other answer; a new search would not carry the "resolution failed" entry.
    EXPECT_EQ(locator.Resolve("SRV02:C:\\SAGA", kBic), failed);
}

TEST_F(FreeTabLocatorTest, SystemCandidatesAreSagaFoldersOfTheDrivesThenOfTheProgramFolders) {
    const fs::path drive = temp_.Path() / "drive";
    const fs::path programs = temp_.Path() / "opt";
    for (const auto* name : {"SAGA C.3.0", "saga", "SagaPS", ".saga", "Documente"})
        fs::create_directories(drive / name);
    // Fits the name pattern but is a file, so it must not be listed.
    WriteText(drive / "SAGA.txt", "not a folder");
    for (const auto* name : {"Saga Contabilitate", "other"}) fs::create_directories(programs / name);

    // The first root does not exist and the last is a file; both add nothing and do not stop the
    // scan of the others.
    const auto folders =
        FreeTabLocator::SystemCandidateFolders({temp_.Path() / "lipsa", drive, drive / "SAGA.txt"}, {programs});
    // Within a drive the order ignores case: "saga" precedes "SAGA C.3.0" as its shorter prefix,
    // and the space sorts before the 'P' of "SagaPS". A plain byte order would put "saga" last.
    EXPECT_EQ(folders,
              (std::vector<std::string>{(drive / "saga").string(), (drive / "SAGA C.3.0").string(),
                                        (drive / "SagaPS").string(), (programs / "Saga Contabilitate").string()}));
}

TEST_F(FreeTabLocatorTest, TheDefaultLocatorKnowsNoOverrideUntilApplied) {
    auto& locator = FreeTabLocator::Default();
    EXPECT_EQ(&locator, &FreeTabLocator::Default());
    // The ".invalid" ending is reserved and names no real host. The scan covers this computer's
    // real drives, so the kind found may vary; the test only rules out an override.
    const auto location = locator.Resolve("saga-server-inexistent.invalid:C:\\SAGA", kBic);
    EXPECT_EQ(location.host, "saga-server-inexistent.invalid");
    EXPECT_NE(location.kind, Kind::Override);
}

}  // namespace
}  // namespace tallyvane::data
