#include "core/discovery/saga_install_scanner.h"

#include <gtest/gtest.h>
#include <spdlog/spdlog.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <set>

#include "core/common/operation_canceled.h"
#include "core/connection/fb_connection.h"
#include "core/data/db_reader.h"
#include "core/discovery/firebird_firm_counter.h"
#include "core/discovery/real_install_filesystem.h"
#include "testing/connection/captured_log.h"
#include "testing/connection/saga_test_server.h"
#include "testing/files/temp_folder_test.h"
#include "testing/saga/saga_fixture.h"

namespace tallyvane::discovery {

void PrintTo(const SagaInstallCandidate& candidate, std::ostream* out) { *out << candidate.DisplayText(); }

namespace {

namespace fs = std::filesystem;
using Level = spdlog::level::level_enum;
using models::SagaProduct;

//! A registry and a file system written out in the test, and masters that answer from a table.
struct World {
    std::vector<std::string> registry;
    std::vector<std::string> fixed_roots;
    std::vector<std::string> program_roots;
    std::map<std::string, std::vector<std::string>> folders;  //!< root -> the folders it lists
    std::set<std::string> files;                              //!< files that exist
    std::map<std::string, std::string> first_lines;           //!< configcs.txt path -> its first line
    std::map<std::string, MasterProbe> masters;               //!< "host|folder" -> what it answers
    std::map<std::string, PlaceTrust> trust;                  //!< path -> who may write it; Own when not listed
    std::set<std::string> denied_roots;
    std::set<std::string> broken_roots;
    std::vector<std::string> probes;  //!< "host|folder" in the order they were asked
    std::function<void()> on_probe;
};

class WorldRegistry : public IRegistryCandidateSource {
public:
    explicit WorldRegistry(World& world) : world_(world) {}
    std::vector<std::string> Enumerate(std::stop_token) override { return world_.registry; }

private:
    World& world_;
};

class WorldFilesystem : public ISagaInstallFilesystem {
public:
    explicit WorldFilesystem(World& world) : world_(world) {}
    bool HasFile(const std::string& path) override { return world_.files.contains(path); }
    bool HasDirectory(const std::string& path) override { return world_.folders.contains(path); }
    std::vector<std::string> GetFixedDriveRoots() override { return world_.fixed_roots; }
    std::vector<std::string> GetProgramFilesRoots() override { return world_.program_roots; }
    std::vector<std::string> EnumerateDirectories(const std::string& root, std::string_view pattern) override {
        if (world_.denied_roots.contains(root)) {
            throw fs::filesystem_error("denied", root, std::make_error_code(std::errc::permission_denied));
        }
        if (world_.broken_roots.contains(root)) {
            throw fs::filesystem_error("bad disk", root, std::make_error_code(std::errc::io_error));
        }
        std::vector<std::string> listed;
        for (const auto& folder : world_.folders.at(root)) {
            if (RealInstallFilesystem::Matches(fs::path(folder).filename().string(), pattern)) listed.push_back(folder);
        }
        return listed;
    }
    std::optional<std::string> ReadFirstLine(const std::string& path) override {
        const auto found = world_.first_lines.find(path);
        return found == world_.first_lines.end() ? std::nullopt : std::optional(found->second);
    }
    PlaceTrust TrustOf(const std::string& path) override {
        const auto found = world_.trust.find(path);
        return found == world_.trust.end() ? PlaceTrust::Own : found->second;
    }

private:
    World& world_;
};

class WorldCounter : public IFirmCounter {
public:
    explicit WorldCounter(World& world) : world_(world) {}
    MasterProbe ProbeMaster(const std::string& folder, const std::optional<std::string>& host) override {
        const std::string key = host.value_or("") + "|" + folder;
        world_.probes.push_back(key);
        if (world_.on_probe) world_.on_probe();
        const auto found = world_.masters.find(key);
        return found == world_.masters.end() ? MasterProbe{} : found->second;
    }

private:
    World& world_;
};

SagaInstallScanner ScannerOf(World& world, common::Logger logger = nullptr, std::vector<std::string> configured = {}) {
    return SagaInstallScanner(
        SagaInstallScanner::Sources{std::make_unique<WorldRegistry>(world), std::make_unique<WorldFilesystem>(world),
                                    std::make_unique<WorldCounter>(world)},
        std::move(logger), std::move(configured));
}

SagaInstallCandidate Local(std::string path, std::optional<int> firms,
                           SagaProduct product = SagaProduct::ContabilitateFinanciara) {
    return {std::move(path), firms, SagaCandidateKind::Local, std::nullopt, product};
}

SagaInstallCandidate Server(std::string host, std::string folder, std::optional<int> firms) {
    return {host + ":" + folder, firms, SagaCandidateKind::Server, host, SagaProduct::ContabilitateFinanciara};
}

TEST(SagaInstallScannerTest, RegistryFirstThenDisksThenProgramFoldersEachFolderOnce) {
    World world;
    // A drive path names a folder of a Windows computer, not of this one.
    world.registry = {"/srv/SAGA C.3.0/", "  ", "SERVER:C:\\SAGA", "\\\\SERVER\\saga", "SAGA", "C:\\SAGA",
                      "/srv/Saga Client"};
    world.fixed_roots = {"/", "/srv"};
    world.program_roots = {"/opt"};
    world.folders = {{"/", {"/saga ps.3.0", "/Other"}},
                     {"/srv", {"/srv/saga c.3.0", "/srv/Saga Client", "/srv/SAGA old"}},
                     {"/opt", {"/opt/SagaWork"}}};
    world.files = {"/srv/SAGA C.3.0/config.fdb", "/saga ps.3.0/config.fdb", "/opt/SagaWork/config.fdb"};
    world.first_lines = {{"/srv/Saga Client/configcs.txt", "SERVER:D:\\SAGA C.3.0\\"},
                         {"/srv/SAGA C.3.0/configcs.txt", "server:c:\\saga"},
                         {"/srv/SAGA old/configcs.txt", "C:\\SAGA"}};
    world.masters = {{"|/srv/SAGA C.3.0", {12, SagaProduct::ContabilitateFinanciara}},
                     {"SERVER|D:\\SAGA C.3.0", {30, SagaProduct::ContabilitateFinanciara}},
                     {"|/saga ps.3.0", {1, SagaProduct::PartidaSimpla}}};
    connection::CapturedLog log;
    const auto found = ScannerOf(world, log.Logger()).Scan({});
    EXPECT_EQ(found, (std::vector<SagaInstallCandidate>{
                         Local("/srv/SAGA C.3.0", 12),
                         // configcs.txt named it first, so its spelling stands.
                         Server("server", "c:\\saga", std::nullopt),
                         Server("SERVER", "D:\\SAGA C.3.0", 30),
                         Local("/saga ps.3.0", 1, SagaProduct::PartidaSimpla),
                         Local("/opt/SagaWork", std::nullopt),
                     }));
    // The registry's server form and the one configcs.txt names again are one endpoint.
    EXPECT_EQ(world.probes, (std::vector<std::string>{"|/srv/SAGA C.3.0", "server|c:\\saga", "SERVER|D:\\SAGA C.3.0",
                                                      "|/saga ps.3.0", "|/opt/SagaWork"}));
    EXPECT_EQ(log.Count(Level::debug, "Skipping unrecognized candidate from registry: \\\\SERVER\\saga"), 1);
    EXPECT_EQ(log.Count(Level::debug, "Skipping unrecognized candidate from registry: SAGA"), 1);
    EXPECT_EQ(log.Count(Level::debug, "Skipping unrecognized candidate from registry: C:\\SAGA"), 1);
    EXPECT_EQ(log.Count(Level::debug, "Skipping /srv/SAGA old from filesystem: config.fdb not present"), 1);
    EXPECT_EQ(log.Count(Level::debug, "Found local Saga install via registry: /srv/SAGA C.3.0 (firms: 12"), 1);
    EXPECT_EQ(
        log.Count(Level::debug, "Found server Saga install via registry+configcs: SERVER:D:\\SAGA C.3.0 (firms: 30"),
        1);
    EXPECT_EQ(log.Count(Level::debug, "is configured client-server (configcs.txt \u2192 server:c:\\saga)"), 1);
}

TEST(SagaInstallScannerTest, UnreadableRootsAndMalformedServersAreSkipped) {
    World world;
    world.registry = {"host:C:\\", ":C:\\SAGA"};
    world.fixed_roots = {"/denied", "/broken", "/missing"};
    world.folders = {{"/denied", {}}, {"/broken", {}}};
    world.denied_roots = {"/denied"};
    world.broken_roots = {"/broken"};
    connection::CapturedLog log;
    const auto found = ScannerOf(world, log.Logger()).Scan({});
    ASSERT_EQ(found.size(), 1u);
    EXPECT_EQ(found[0].path, "host:C:");  // the trailing separator goes
    EXPECT_EQ(log.Count(Level::debug, "IO error enumerating /broken for SAGA*"), 1);
    EXPECT_EQ(log.Count(Level::debug, "/denied"), 0);
    EXPECT_EQ(log.Count(Level::debug, "Skipping unrecognized candidate from registry: :C:\\SAGA"), 1);
}

TEST(SagaInstallScannerTest, AStopRequestEndsTheScanBeforeTheNextCandidate) {
    World world;
    world.registry = {"/a", "/b"};
    world.files = {"/a/config.fdb", "/b/config.fdb"};
    std::stop_source stop;
    world.on_probe = [&] { stop.request_stop(); };
    EXPECT_THROW(ScannerOf(world).Scan(stop.get_token()), common::OperationCanceled);
    EXPECT_EQ(world.probes, std::vector<std::string>{"|/a"});

    std::stop_source stopped;
    stopped.request_stop();
    EXPECT_THROW(ScannerOf(world).Scan(stopped.get_token()), common::OperationCanceled);
}

TEST(SagaInstallScannerTest, ThePasswordGoesOnlyToServersNamedByTheUsersOwnFiles) {
    // Each client folder names a server in its configcs.txt; who may have written the file decides
    // whether the server is asked (and so sent the password) or listed untested.
    struct Case {
        const char* name;
        PlaceTrust folder;
        PlaceTrust file;
        std::vector<std::string> configured;
        std::string endpoint;
        bool probed;
    };
    const std::vector<Case> cases = {
        {"own folder and file", PlaceTrust::Own, PlaceTrust::Own, {}, "SRV:D:\\SAGA", true},
        {"another account's folder", PlaceTrust::Foreign, PlaceTrust::Own, {}, "SRV:D:\\SAGA", false},
        {"another account's file", PlaceTrust::Own, PlaceTrust::Foreign, {}, "SRV:D:\\SAGA", false},
        {"a file anyone may write", PlaceTrust::Own, PlaceTrust::OpenToAll, {}, "SRV:D:\\SAGA", false},
        {"a configured server, spelt otherwise",
         PlaceTrust::Foreign,
         PlaceTrust::Foreign,
         {"srv:d:\\saga\\"},
         "SRV:D:\\SAGA",
         true},
        {"this computer", PlaceTrust::Foreign, PlaceTrust::Foreign, {}, "127.0.0.1:D:\\SAGA", true},
    };
    for (const auto& test : cases) {
        SCOPED_TRACE(test.name);
        World world;
        world.fixed_roots = {"/srv"};
        world.folders = {{"/srv", {"/srv/Saga Client"}}};
        world.first_lines = {{"/srv/Saga Client/configcs.txt", test.endpoint}};
        world.trust = {{"/srv/Saga Client", test.folder}, {"/srv/Saga Client/configcs.txt", test.file}};
        const std::string host = test.endpoint.substr(0, test.endpoint.find(':'));
        world.masters = {{host + "|D:\\SAGA", {7, SagaProduct::ContabilitateFinanciara}}};
        connection::CapturedLog log;
        const auto found = ScannerOf(world, log.Logger(), test.configured).Scan({});
        // Untested or not, the server is offered: the user may still pick it.
        EXPECT_EQ(found, (std::vector<SagaInstallCandidate>{
                             Server(host, "D:\\SAGA", test.probed ? std::optional(7) : std::nullopt)}));
        EXPECT_EQ(world.probes.size(), test.probed ? 1U : 0U);
        EXPECT_EQ(log.Count(Level::debug, "untested"), test.probed ? 0 : 1);
    }
}

TEST(SagaInstallScannerTest, PlacesAnyoneMayWriteAreNotLookedAt) {
    World world;
    world.registry = {"/tmp/SAGA C.3.0", "/srv/SAGA C.3.0"};
    world.fixed_roots = {"/tmp", "/srv"};
    world.folders = {{"/tmp", {"/tmp/SAGA planted"}}, {"/srv", {"/srv/SAGA open", "/srv/SAGA C.3.0"}}};
    world.files = {"/tmp/SAGA C.3.0/config.fdb", "/tmp/SAGA planted/config.fdb", "/srv/SAGA open/config.fdb",
                   "/srv/SAGA C.3.0/config.fdb"};
    world.trust = {{"/tmp", PlaceTrust::OpenToAll},
                   {"/tmp/SAGA C.3.0", PlaceTrust::OpenToAll},
                   {"/srv/SAGA open", PlaceTrust::OpenToAll}};
    world.masters = {{"|/srv/SAGA C.3.0", {3, SagaProduct::ContabilitateFinanciara}}};
    connection::CapturedLog log;
    EXPECT_EQ(ScannerOf(world, log.Logger()).Scan({}), std::vector<SagaInstallCandidate>{Local("/srv/SAGA C.3.0", 3)});
    EXPECT_EQ(world.probes, std::vector<std::string>{"|/srv/SAGA C.3.0"});
    EXPECT_EQ(log.Count(Level::debug, "Not scanning /tmp: anyone may write there"), 1);
    EXPECT_EQ(log.Count(Level::debug, "Skipping /srv/SAGA open from filesystem: anyone may write there"), 1);
    EXPECT_EQ(log.Count(Level::debug, "Skipping /tmp/SAGA C.3.0 from registry: anyone may write there"), 1);
}

TEST(SagaInstallCandidateTest, DisplayText) {
    struct Case {
        SagaInstallCandidate candidate;
        std::string text;
    };
    const std::vector<Case> cases = {
        {Local("C:\\SAGA C.3.0", 12), "C:\\SAGA C.3.0 \u2014 12 firme"},
        {Local("/srv/saga", 0), "/srv/saga \u2014 fără firme"},
        {Local("/srv/saga", 1), "/srv/saga \u2014 1 firmă"},
        {Local("/srv/saga", 2), "/srv/saga \u2014 2 firme"},
        {Local("/srv/saga", 25), "/srv/saga \u2014 25 firme"},
        {Local("C:\\SAGA PS.3.0", std::nullopt), "C:\\SAGA PS.3.0"},
        {{"SERVER:D:\\SAGA C.3.0", 1, SagaCandidateKind::Server, "SERVER", SagaProduct::PartidaSimpla},
         "[client-server: SERVER] SERVER:D:\\SAGA C.3.0 \u2014 1 firmă \u00B7 partidă simplă"},
    };
    for (const auto& test : cases) EXPECT_EQ(test.candidate.DisplayText(), test.text);
}

class RealInstallFilesystemTest : public testing::TempFolderTest {};

TEST_F(RealInstallFilesystemTest, ListsVisibleMatchingFoldersIgnoringLetterCase) {
    for (const char* name : {"SAGA C.3.0", "saga", ".saga-hidden", "Sagamore", "xsaga", "Other"}) {
        fs::create_directory(dir_ / name);
    }
    std::ofstream(dir_ / "SAGA.txt") << "a file";
    RealInstallFilesystem filesystem;
    auto listed = filesystem.EnumerateDirectories(dir_.string(), "SAGA*");
    std::sort(listed.begin(), listed.end());
    EXPECT_EQ(listed, (std::vector<std::string>{(dir_ / "SAGA C.3.0").string(), (dir_ / "Sagamore").string(),
                                                (dir_ / "saga").string()}));
    EXPECT_TRUE(RealInstallFilesystem::Matches("Saga PS", "s?ga*"));
    EXPECT_FALSE(RealInstallFilesystem::Matches("Saga", "Saga?"));
    EXPECT_TRUE(RealInstallFilesystem::Matches("a.b.c", "*.*"));

    std::ofstream(dir_ / "saga" / "configcs.txt", std::ios::binary) << "\xEF\xBB\xBF\r\n  SRV:C:\\SAGA  \r\nx";
    // Who may have written a place: the user's or root's own, another account's, or anyone's.
    const fs::path config = dir_ / "saga" / "configcs.txt";
    EXPECT_EQ(filesystem.TrustOf(config.string()), PlaceTrust::Own);
    EXPECT_EQ(filesystem.TrustOf("/"), PlaceTrust::Own);
    fs::permissions(dir_ / "Other", fs::perms::all);
    EXPECT_EQ(filesystem.TrustOf((dir_ / "Other").string()), PlaceTrust::OpenToAll);
    fs::create_directory_symlink(dir_ / "Other", dir_ / "link");
    EXPECT_EQ(filesystem.TrustOf((dir_ / "link").string()), PlaceTrust::OpenToAll);  // judged by its target
    EXPECT_EQ(filesystem.TrustOf((dir_ / "nothing").string()), PlaceTrust::Foreign);
    if (::geteuid() == 0) {
        ASSERT_EQ(::chown(config.c_str(), 65534, 65534), 0);
        EXPECT_EQ(filesystem.TrustOf(config.string()), PlaceTrust::Foreign);
    }
    EXPECT_EQ(filesystem.ReadFirstLine((dir_ / "saga" / "configcs.txt").string()), "SRV:C:\\SAGA");
    EXPECT_EQ(filesystem.ReadFirstLine((dir_ / "nothing.txt").string()), std::nullopt);
}

//! The master probe against the test server on Saga's port.
std::optional<std::string> SagaPortPassword() {
    const auto options = connection::TestServerOptions("");
    if (!options || options->port != FirebirdFirmCounter::kSagaPort) return std::nullopt;
    return options->password;
}

TEST(FirebirdFirmCounterTest, CountsTheFirmsAndTellsTheProduct) {
    const auto password = SagaPortPassword();
    if (!password) GTEST_SKIP() << "no test Firebird server on port 3060";
    const testing::SagaFixture double_entry({.seed = 3, .firms = 3, .months = 1});
    const testing::SagaFixture single_entry(
        {.seed = 4, .firms = 2, .months = 1, .product = testing::FixtureProduct::PartidaSimpla});
    FirebirdFirmCounter counter(*password, common::NullLogger());
    EXPECT_EQ(counter.ProbeMaster(double_entry.Installation().root.string(), std::nullopt),
              (MasterProbe{3, SagaProduct::ContabilitateFinanciara}));
    EXPECT_EQ(counter.ProbeMaster(single_entry.Installation().root.string(), "127.0.0.1"),
              (MasterProbe{2, SagaProduct::PartidaSimpla}));
    // No master there: nothing is opened, nothing logged.
    connection::CapturedLog log;
    FirebirdFirmCounter logged("wrong-password", log.Logger());
    EXPECT_EQ(logged.ProbeMaster(double_entry.Folder().string(), std::nullopt), MasterProbe{});
    EXPECT_EQ(log.Count(Level::debug, "Could not probe"), 0);
    // A refused login keeps the candidate, with no count.
    EXPECT_EQ(logged.ProbeMaster(double_entry.Installation().root.string(), std::nullopt), MasterProbe{});
    EXPECT_EQ(
        log.Count(Level::debug, "Could not probe master at " +
                                    (double_entry.Installation().root / "config.fdb").string() + " (host: <local>)"),
        1);
    EXPECT_EQ(log.All().find("wrong-password"), std::string::npos);
}

TEST(FirebirdFirmCounterTest, TheStrictLoginForAnotherComputerIsSrpOverAnEncryptedWire) {
    // Tests reach no other computer, so the login another computer would get is tried on this one.
    const auto password = SagaPortPassword();
    if (!password) GTEST_SKIP() << "no test Firebird server on port 3060";
    const testing::SagaFixture saga({.seed = 3, .firms = 1, .months = 1});
    connection::FbConnectionOptions options;
    options.database = (saga.Installation().root / "config.fdb").string();
    options.data_source = "127.0.0.1";
    options.port = FirebirdFirmCounter::kSagaPort;
    options.user = "SYSDBA";
    options.password = *password;
    options.strict_remote_auth = true;
    connection::FbConnection connection = connection::FbConnection::Open(options);
    EXPECT_EQ(data::DbReader::QueryScalar<std::string>(connection,
                                                       "SELECT TRIM(MON$AUTH_METHOD) FROM MON$ATTACHMENTS "
                                                       "WHERE MON$ATTACHMENT_ID = CURRENT_CONNECTION")
                  .substr(0, 3),
              "Srp");
    EXPECT_EQ(data::DbReader::QueryScalar<std::string>(
                  connection, "SELECT RDB$GET_CONTEXT('SYSTEM', 'WIRE_ENCRYPTED') FROM RDB$DATABASE"),
              "TRUE");
}

TEST(SagaInstallScannerTest, FindsAFixtureInstallationOnARealDisk) {
    const auto password = SagaPortPassword();
    if (!password) GTEST_SKIP() << "no test Firebird server on port 3060";
    const testing::SagaFixture saga({.seed = 5, .firms = 2, .months = 1});

    //! This computer's file system with the fixture's folder as its only disk.
    class OneDisk : public ISagaInstallFilesystem {
    public:
        explicit OneDisk(std::string root) : root_(std::move(root)) {}
        bool HasFile(const std::string& path) override { return real_.HasFile(path); }
        bool HasDirectory(const std::string& path) override { return real_.HasDirectory(path); }
        std::vector<std::string> GetFixedDriveRoots() override { return {root_}; }
        std::vector<std::string> GetProgramFilesRoots() override { return {}; }
        std::vector<std::string> EnumerateDirectories(const std::string& root, std::string_view pattern) override {
            return real_.EnumerateDirectories(root, pattern);
        }
        std::optional<std::string> ReadFirstLine(const std::string& path) override { return real_.ReadFirstLine(path); }
        PlaceTrust TrustOf(const std::string& path) override { return real_.TrustOf(path); }

    private:
        std::string root_;
        RealInstallFilesystem real_;
    };
    class NoRegistry : public IRegistryCandidateSource {
        std::vector<std::string> Enumerate(std::stop_token) override { return {}; }
    };
    SagaInstallScanner scanner(
        SagaInstallScanner::Sources{std::make_unique<NoRegistry>(), std::make_unique<OneDisk>(saga.Folder().string()),
                                    std::make_unique<FirebirdFirmCounter>(*password, common::NullLogger())});
    EXPECT_EQ(scanner.Scan({}), (std::vector<SagaInstallCandidate>{Local(saga.Installation().root.string(), 2)}));
}

}  // namespace
}  // namespace tallyvane::discovery
