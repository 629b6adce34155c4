#include "core/connection/firebird_connection_provider.h"

#include <gtest/gtest.h>
#include <ibase.h>

#include <filesystem>
#include <fstream>

#include "core/common/operation_canceled.h"
#include "core/connection/connection_failure_classifier.h"
#include "core/connection/file_not_found_exception.h"
#include "core/connection/invalid_operation_exception.h"
#include "core/connection/routing_connection_provider.h"
#include "core/connection/saga_cloud_firm_exception.h"
#include "core/sagaweb/i_snapshot_firm_source.h"
#include "testing/connection/captured_log.h"
#include "testing/connection/saga_test_server.h"
#include "testing/net/loopback_tcp_listener.h"
#include "testing/saga/firebird_database.h"
#include "testing/saga/firebird_server_access.h"
#include "testing/saga/temp_folder.h"

namespace tallyvane::connection {
namespace {

namespace fs = std::filesystem;

class FirebirdConnectionProviderTest : public ::testing::Test {
protected:
    void SetUp() override {
        auto options = TestServerOptions(Installation().root.string());
        if (!options) GTEST_SKIP() << "no Firebird server in the environment";
        options_ = std::move(*options);
    }

    static const testing::SagaInstallation& Installation() { return SharedSagaInstallation(); }
    std::unique_ptr<FirebirdConnectionProvider> Provider(const SagaOptions& options, FbAttachFunction attach = {},
                                                         std::shared_ptr<sagaweb::ISnapshotFirmSource> snapshots = {}) {
        return std::make_unique<FirebirdConnectionProvider>(options, log_.Logger(), std::move(snapshots),
                                                            std::move(attach));
    }
    //! A folder the server can read, for a test's own layout.
    fs::path OwnFolder() {
        folder_ = std::make_unique<testing::TempFolder>("tallyvane-provider");
        return folder_->Path();
    }
    //! Copies a firm database of the shared installation to `to` (made readable by the server).
    static void CopyFirmDatabase(const fs::path& to) {
        fs::create_directories(to.parent_path());
        fs::copy_file(Installation().FirmDatabase(Installation().data.firms[0]), to);
    }

    SagaOptions options_;
    CapturedLog log_;
    std::unique_ptr<testing::TempFolder> folder_;
};

TEST_F(FirebirdConnectionProviderTest, OpensTheMasterDatabaseLocallyAndInServerForm) {
    auto provider = Provider(options_);
    const auto firms = [](FbConnection& master) {
        return fb::QueryInt64(master.Attachment(), "SELECT COUNT(*) FROM FIRME");
    };
    FbConnection configured = provider->OpenMaster({});
    EXPECT_EQ(firms(configured), 3);
    FbConnection server_form = provider->OpenMaster("127.0.0.1:" + Installation().root.string(), {});
    EXPECT_EQ(firms(server_form), 3);
    EXPECT_EQ(server_form.Database(), (Installation().root / "config.fdb").string());
    EXPECT_EQ(provider->Snapshot().opens_succeeded, 2);
}

TEST_F(FirebirdConnectionProviderTest, AMissingLocalMasterFailsWithoutAnyAttach) {
    const fs::path empty = OwnFolder();
    auto provider = Provider(options_);
    try {
        provider->OpenMaster(empty.string(), {});
        FAIL() << "opened a master database that is not there";
    } catch (const FileNotFoundException& missing) {
        const std::string master = (empty / "config.fdb").string();
        EXPECT_EQ(missing.what(), "Saga Firebird master database not found at '" + master + "'.");
        EXPECT_EQ(missing.FileName(), master);
    }
    EXPECT_EQ(provider->Snapshot().opens_attempted, 0);
}

TEST_F(FirebirdConnectionProviderTest, ASecondOpenOfAFirmGoesToItsRememberedEndpoint) {
    auto provider = Provider(options_);
    RoutingConnectionProvider routing(*provider);
    const models::FirmInfo firm = FirmOf(Installation(), 1);
    routing.OpenFirm(firm, {});
    ConnectionMetricsSnapshot metrics = routing.Snapshot();
    EXPECT_EQ(metrics.cache_misses, 1);
    EXPECT_EQ(metrics.cache_hits, 0);
    FbConnection second = routing.OpenFirm(firm, {});
    metrics = routing.Snapshot();
    EXPECT_EQ(metrics.cache_misses, 1);
    EXPECT_EQ(metrics.cache_hits, 1);
    EXPECT_EQ(metrics.opens_succeeded, 2);
    EXPECT_EQ(second.Database(), Installation().FirmDatabase(Installation().data.firms[1]).string());
    EXPECT_FALSE(routing.WasServedFromLocalRescue(firm));
}

TEST_F(FirebirdConnectionProviderTest, FastReusesTheAttachmentSafeAttachesAnew) {
    const models::FirmInfo firm = FirmOf(Installation(), 0);
    for (const ReadMode mode : {ReadMode::Fast, ReadMode::Safe}) {
        SCOPED_TRACE(ToString(mode));
        SagaOptions options = options_;
        options.read_mode = mode;
        auto provider = Provider(options);
        std::int64_t first = 0;
        {
            FbConnection connection = provider->OpenFirm(firm, {});
            first = CurrentConnection(connection);
        }
        FbConnection connection = provider->OpenFirm(firm, {});
        EXPECT_EQ(CurrentConnection(connection) == first, mode == ReadMode::Fast);
        EXPECT_EQ(provider->Snapshot().sockets_created, 2);  // a pooled open is an open all the same
    }
}

TEST_F(FirebirdConnectionProviderTest, NeitherReadModeFiresTheDatabaseTriggers) {
    // A firm database whose connect trigger refuses every attachment that fires it.
    const fs::path root = OwnFolder() / "saga";
    const fs::path database = root / "0001" / "cont_baza.fdb";
    fs::create_directories(database.parent_path());
    {
        auto db = testing::FirebirdDatabase::Create(database);
        db.ExecuteScript(
            "CREATE EXCEPTION SAGA_BUSY 'connect trigger fired';\n"
            "SET TERM ^ ;\n"
            "CREATE TRIGGER REFUSE ON CONNECT AS BEGIN EXCEPTION SAGA_BUSY; END^\n"
            "SET TERM ; ^\n");
        db.Close();
    }
    testing::ShareWithFirebirdServer(root);
    models::FirmInfo firm = FirmOf(Installation(), 0, root.string());
    firm.code = "0001";
    SagaOptions options = options_;
    options.saga_folder = root.string();
    for (const ReadMode mode : {ReadMode::Fast, ReadMode::Safe}) {
        SCOPED_TRACE(ToString(mode));
        options.read_mode = mode;
        EXPECT_TRUE(Provider(options)->OpenFirm(firm, {}).IsOpen());
    }
}

TEST_F(FirebirdConnectionProviderTest, AFirmWhoseCodeIsNoFolderOfItsInstallationOpensNothing) {
    // The installation's master database lies at its root and another firm's books beside it: a blank
    // code or one that climbs out would open either as the firm's own.
    const fs::path root = OwnFolder();
    const fs::path saga = root / "saga";
    fs::create_directories(saga);
    fs::copy_file(Installation().master, saga / "config.fdb");
    CopyFirmDatabase(root / "0007" / "cont_baza.fdb");
    testing::ShareWithFirebirdServer(root);
    auto provider = Provider(options_);
    for (const std::string code : {"", "  ", "../0007"}) {
        SCOPED_TRACE("code '" + code + "'");
        models::FirmInfo firm = FirmOf(Installation(), 0, saga.string());
        firm.code = code;
        try {
            provider->OpenFirm(firm, {});
            ADD_FAILURE() << "opened a firm whose code is no folder of its installation";
        } catch (const InvalidOperationException& refused) {
            EXPECT_EQ(refused.what(), FirmConnectionPlanner::FolderCodeRefusal(firm).value_or(""));
        }
    }
    EXPECT_EQ(provider->Snapshot().opens_attempted, 0);
}

TEST_F(FirebirdConnectionProviderTest, RejectedCredentialsFallBackToTheFallbackPortAndPassword) {
    SagaOptions options = options_;
    options.fallback_password = options.password;
    options.fallback_port = options.port;
    options.password = "wrong-password";
    auto provider = Provider(options);
    EXPECT_TRUE(provider->OpenFirm(FirmOf(Installation(), 0), {}).IsOpen());
    EXPECT_EQ(provider->Snapshot().opens_attempted, 2);
    EXPECT_EQ(log_.Count(spdlog::level::debug,
                         "Saga 3.x auth failed for " + Installation().data.firms[0].name + "; trying 2.5 fallback"),
              1);

    // The fallback goes to the same host on the fallback port: nothing listens there.
    options.fallback_port = testing::LoopbackTcpListener::RefusingPort();
    try {
        Provider(options)->OpenFirm(FirmOf(Installation(), 0), {});
        FAIL() << "opened with a wrong password";
    } catch (const FbException& failure) {
        EXPECT_EQ(ConnectionFailureClassifier::Classify(failure), models::FailureReason::ConnectionRefused)
            << failure.what();
    }
}

TEST_F(FirebirdConnectionProviderTest, EmbeddedServerTypeOpensThroughTheEmbeddedEngineWithoutFallback) {
    SagaOptions options = options_;
    options.server_type = FbServerType::Embedded;
    options.password = "whatever";  // the embedded engine asks for none
    auto provider = Provider(options);
    EXPECT_TRUE(provider->OpenMaster({}).IsOpen());
    EXPECT_TRUE(provider->OpenFirm(FirmOf(Installation(), 2), {}).IsOpen());

    // A rejected password is final there: no second attach on the fallback port.
    auto script = ScriptedAttach::Make([](const FbConnectionOptions&, int) {
        return FbException("Your user name and password are not defined.", "28000", {335544472});
    });
    EXPECT_THROW(Provider(options, script->Function())->OpenFirm(FirmOf(Installation(), 2), {}), FbException);
    EXPECT_EQ(script->Attaches().size(), 1u);
    options.server_type = FbServerType::Default;
    EXPECT_THROW(Provider(options, script->Function())->OpenFirm(FirmOf(Installation(), 2), {}), FbException);
    ASSERT_EQ(script->Attaches().size(), 3u);
    EXPECT_EQ(script->Attaches()[2].port, options.fallback_port);
    EXPECT_EQ(script->Attaches()[2].password, options.fallback_password);
    EXPECT_EQ(script->Attaches()[2].data_source, options.server);
}

//! A server shutting down fails the login on its own side for a moment. The attach tries the same
//! server again rather than the other port and password, where no server listens to say what happened.
TEST_F(FirebirdConnectionProviderTest, ALoginTheServerFailsItselfIsTriedAgainOnTheSameServer) {
    SagaOptions options = options_;
    options.fallback_port = testing::LoopbackTcpListener::RefusingPort();
    auto script = ScriptedAttach::Make([](const FbConnectionOptions&, int number) -> std::optional<FbException> {
        if (number > 1) return std::nullopt;
        return FbException("Error occurred during login, please check server firebird.log for details", "08006",
                           {isc_login_error});
    });
    EXPECT_TRUE(Provider(options, script->Function())->OpenFirm(FirmOf(Installation(), 0), {}).IsOpen());
    const std::vector<FbConnectionOptions> attaches = script->Attaches();
    ASSERT_EQ(attaches.size(), 2u);
    for (const FbConnectionOptions& attach : attaches) {
        EXPECT_EQ(attach.port, options.port);
        EXPECT_EQ(attach.password, options.password);
    }
}

TEST_F(FirebirdConnectionProviderTest, AStaleOverrideGivesWayToTheConventionalFolder) {
    models::FirmInfo firm = FirmOf(Installation(), 1);
    firm.path_override = (Installation().root / "moved-away" / firm.code).string();
    auto provider = Provider(options_);
    FbConnection connection = provider->OpenFirm(firm, {});
    EXPECT_EQ(connection.Database(), Installation().FirmDatabase(Installation().data.firms[1]).string());
    EXPECT_EQ(log_.Count(spdlog::level::warn, "did not yield a firm database"), 1) << log_.All();
}

TEST_F(FirebirdConnectionProviderTest, FailingPrimaryCandidatesFallBackToTheConventionalFolder) {
    // The override names a folder on the server that holds no database: both
    // files fail with I/O errors, then the local conventional folder opens.
    models::FirmInfo firm = FirmOf(Installation(), 2);
    const std::string missing = (Installation().root / "elsewhere" / firm.code).string();
    firm.path_override = "127.0.0.1:" + missing;
    auto provider = Provider(options_);
    FbConnection connection = provider->OpenFirm(firm, {});
    EXPECT_EQ(connection.Database(), Installation().FirmDatabase(Installation().data.firms[2]).string());
    EXPECT_EQ(log_.Count(spdlog::level::debug, "(I/O error); trying next candidate"), 2) << log_.All();
    EXPECT_EQ(
        log_.Count(spdlog::level::warn, "attach failed at '127.0.0.1:" + missing + "/config.fdb' — classified as"), 1)
        << log_.All();
    EXPECT_EQ(log_.Count(spdlog::level::warn, "did not yield a firm database"), 1);
    // Remembered where it opened: the next open goes straight there.
    provider->OpenFirm(firm, {});
    EXPECT_EQ(provider->Snapshot().cache_hits, 1);
}

TEST_F(FirebirdConnectionProviderTest, AnIoErrorOnTheFirstCandidateTriesTheNext) {
    // A remote plan tries cont_baza.fdb first; this firm folder only has config.fdb.
    const fs::path root = OwnFolder() / "saga";
    CopyFirmDatabase(root / "0001" / "config.fdb");
    testing::ShareWithFirebirdServer(root);
    models::FirmInfo firm = FirmOf(Installation(), 0, "127.0.0.1:" + root.string());
    firm.code = "0001";
    FbConnection connection = Provider(options_)->OpenFirm(firm, {});
    EXPECT_EQ(connection.Database(), (root / "0001" / "config.fdb").string());
    EXPECT_EQ(log_.Count(spdlog::level::debug, "/0001/cont_baza.fdb' (I/O error); trying next candidate"), 1)
        << log_.All();
    EXPECT_EQ(log_.Count(spdlog::level::warn, "attach failed"), 0);
}

TEST_F(FirebirdConnectionProviderTest, AVanishedRememberedFileIsForgottenAndTheFirmRediscovered) {
    const fs::path root = OwnFolder() / "saga";
    CopyFirmDatabase(root / "0001" / "config.fdb");
    CopyFirmDatabase(root / "0001" / "cont_baza.fdb");
    testing::ShareWithFirebirdServer(root);
    models::FirmInfo firm = FirmOf(Installation(), 0, root.string());
    firm.code = "0001";
    auto provider = Provider(options_);  // Safe: nothing kept open by a pool
    EXPECT_EQ(provider->OpenFirm(firm, {}).Database(), (root / "0001" / "config.fdb").string());
    fs::remove(root / "0001" / "config.fdb");
    EXPECT_EQ(provider->OpenFirm(firm, {}).Database(), (root / "0001" / "cont_baza.fdb").string());
    EXPECT_EQ(log_.Count(spdlog::level::debug, "looks stale (file I/O); re-discovering candidates"), 1) << log_.All();
    provider->OpenFirm(firm, {});
    const ConnectionMetricsSnapshot metrics = provider->Snapshot();
    EXPECT_EQ(metrics.cache_misses, 2);
    EXPECT_EQ(metrics.cache_hits, 1);
}

TEST_F(FirebirdConnectionProviderTest, ARememberedEndpointThatFailsOtherwiseIsKept) {
    // The server goes away for one open: the endpoint stays remembered.
    auto down = std::make_shared<std::atomic<bool>>(false);
    auto script = ScriptedAttach::Make([down](const FbConnectionOptions& options, int) -> std::optional<FbException> {
        if (*down) return ScriptedAttach::NetworkRequestError(options.data_source);
        return std::nullopt;
    });
    auto provider = Provider(options_, script->Function());
    const models::FirmInfo firm = FirmOf(Installation(), 0);
    provider->OpenFirm(firm, {});
    *down = true;
    EXPECT_THROW(provider->OpenFirm(firm, {}), FbException);
    EXPECT_EQ(log_.Count(spdlog::level::debug, "failed transiently; keeping it cached"), 1) << log_.All();
    *down = false;
    provider->OpenFirm(firm, {});
    const ConnectionMetricsSnapshot metrics = provider->Snapshot();
    EXPECT_EQ(metrics.cache_hits, 1);
    EXPECT_EQ(metrics.cache_misses, 2);
}

TEST_F(FirebirdConnectionProviderTest, AnAttachFailureIsWarnedOncePerFirmServerAndDatabase) {
    // A firm on the server whose folder holds no database: every open fails the same way.
    const std::string root = (Installation().root / "gone").string();
    const models::FirmInfo firm = FirmOf(Installation(), 0, "127.0.0.1:" + root);
    auto provider = Provider(options_);
    for (int i = 0; i < 3; ++i) {
        try {
            provider->OpenFirm(firm, {});
            FAIL() << "opened a firm that is not there";
        } catch (const FbException& failure) {
            EXPECT_TRUE(FirebirdConnectionProvider::IsFileIoError(failure)) << failure.what();
        }
    }
    const std::string line = "Firm '" + firm.name + "' (" + firm.code + "): attach failed at '127.0.0.1:" + root + "/" +
                             firm.code + "/config.fdb' — classified as query_error.";
    EXPECT_EQ(log_.Count(spdlog::level::warn, line), 1) << log_.All();
    EXPECT_EQ(log_.Count(spdlog::level::debug, line), 2);
}

TEST_F(FirebirdConnectionProviderTest, AFirmWithoutDatabaseIsRefusedWithTheFoldersTried) {
    models::FirmInfo firm = FirmOf(Installation(), 0);
    firm.code = "9999";
    try {
        Provider(options_)->OpenFirm(firm, {});
        FAIL() << "opened a firm without a database";
    } catch (const FileNotFoundException& missing) {
        EXPECT_EQ(std::string(missing.what()),
                  "Neither config.fdb nor cont_baza.fdb found for firm '" + firm.name + "' (9999). Tried: '" +
                      (Installation().root / "9999").string() +
                      "' — does not exist on this machine. Ensure the firm has been switched to Saga Client-Server "
                      "mode.");
    }
}

//! The restored Saga Web copies, holding one copy of a firm.
class OneCopySource : public sagaweb::ISnapshotFirmSource {
public:
    explicit OneCopySource(models::FirmInfoPtr copy) : copy_(std::move(copy)) {}
    std::vector<models::FirmInfoPtr> ListFirms() override { return {copy_}; }
    models::FirmInfoPtr FindByCui(std::string_view cif) override { return cif == copy_->cif ? copy_ : nullptr; }

private:
    models::FirmInfoPtr copy_;
};

TEST_F(FirebirdConnectionProviderTest, SagaCloudFirmsAreRefusedNamingAnImportedCopy) {
    const fs::path root = OwnFolder() / "saga";
    fs::create_directories(root / "0001");
    std::ofstream(root / "0001" / "cont_baza.fdb") << "stale copy";
    std::ofstream(root / "cloud_ip.dat") << "10.0.0.1";
    models::FirmInfo firm = FirmOf(Installation(), 0, root.string());
    firm.code = "0001";
    firm.name = "Beta Cloud SRL   ";
    firm.cif = "RO777";
    firm.path_override = "C:\\SAGA\\cloud\\beta.rsa";
    try {
        Provider(options_)->OpenFirm(firm, {});
        FAIL() << "opened a Saga Cloud firm";
    } catch (const SagaCloudFirmException& refused) {
        EXPECT_EQ(refused.FirmCode(), "0001");
        EXPECT_EQ(refused.what(),
                  SagaCloudFirmException::BuildMessage("Beta Cloud SRL", firm.path_override.value(), std::nullopt));
    }
    auto copy = std::make_shared<models::FirmInfo>();
    copy->name = "Beta Cloud SRL (copie)";
    copy->cif = "RO777";
    copy->snapshot_taken_at = std::chrono::local_days(std::chrono::year(2025) / 3 / 14);
    try {
        Provider(options_, {}, std::make_shared<OneCopySource>(copy))->OpenFirm(firm, {});
        FAIL() << "opened a Saga Cloud firm";
    } catch (const SagaCloudFirmException& refused) {
        EXPECT_NE(std::string(refused.what())
                      .find("copia Saga Web importată: „Beta Cloud SRL (copie) (Saga Web, "
                            "14.03.2025)”"),
                  std::string::npos)
            << refused.what();
        EXPECT_EQ(ConnectionFailureClassifier::Classify(refused), models::FailureReason::CloudFirmUnsupported);
    }
}

TEST_F(FirebirdConnectionProviderTest, ASagaWebCopyOpensAsARemoteFirmOnLoopback) {
    // The copy store keeps a restored backup as <store>/<code>/cont_baza.fdb under a "127.0.0.1:<store>" root.
    models::FirmInfo copy = FirmOf(Installation(), 2, "127.0.0.1:" + Installation().root.string());
    copy.snapshot_taken_at = std::chrono::local_days(std::chrono::year(2025) / 1 / 31);
    auto provider = Provider(options_);
    const FirmConnectionPlan plan = provider->PlanFirmConnection(copy, &FirmConnectionPlanner::FileExistsOnDisk);
    EXPECT_FALSE(plan.is_local);
    EXPECT_TRUE(plan.local_fallback_candidates.empty());
    EXPECT_EQ(provider->OpenFirm(copy, {}).Database(),
              Installation().FirmDatabase(Installation().data.firms[2]).string());
}

TEST_F(FirebirdConnectionProviderTest, AnUnreachableServerIsRescuedByTheLocalCopyOfTheFirm) {
    // The firm's stored address names a server that no longer answers; its
    // files sit at the same path on this computer. No test may reach a real
    // remote host, so the client's answer for that server is scripted.
    auto script = ScriptedAttach::Make([](const FbConnectionOptions& options, int) -> std::optional<FbException> {
        if (options.data_source == "saga-server") return ScriptedAttach::NetworkRequestError("saga-server");
        return std::nullopt;
    });
    auto provider = Provider(options_, script->Function());
    RoutingConnectionProvider routing(*provider);
    const models::FirmInfo firm = FirmOf(Installation(), 1, "saga-server:" + Installation().root.string());
    FbConnection rescued = routing.OpenFirm(firm, {});
    EXPECT_EQ(rescued.Database(), Installation().FirmDatabase(Installation().data.firms[1]).string());
    EXPECT_TRUE(routing.WasServedFromLocalRescue(firm));
    EXPECT_EQ(log_.Count(spdlog::level::warn,
                         "configured Saga server 'saga-server' is unreachable, but its database "
                         "is present locally"),
              1)
        << log_.All();
    // Remembered on this computer: the next open goes there directly.
    routing.OpenFirm(firm, {});
    EXPECT_EQ(routing.Snapshot().cache_hits, 1);
    EXPECT_EQ(script->Attaches().back().data_source, options_.server);
}

TEST_F(FirebirdConnectionProviderTest, TransientDropsAreRetriedAfter150And300Milliseconds) {
    auto script = ScriptedAttach::Make([](const FbConnectionOptions&, int number) -> std::optional<FbException> {
        if (number <= 2) return ScriptedAttach::ConnectionDrop();
        return std::nullopt;
    });
    auto provider = Provider(options_, script->Function());
    const auto started = std::chrono::steady_clock::now();
    EXPECT_TRUE(provider->OpenFirm(FirmOf(Installation(), 0), {}).IsOpen());
    EXPECT_GE(std::chrono::steady_clock::now() - started, std::chrono::milliseconds(450));
    EXPECT_EQ(script->Attaches().size(), 3u);
    EXPECT_EQ(log_.Count(spdlog::level::warn, "(attempt 1/3); retrying"), 1) << log_.All();
    EXPECT_EQ(log_.Count(spdlog::level::warn, "(attempt 2/3); retrying"), 1);
    EXPECT_EQ(provider->Snapshot().opens_failed, 2);
}

TEST_F(FirebirdConnectionProviderTest, ACancellationDuringTheRetryWaitEndsTheOpen) {
    auto script = ScriptedAttach::Make(
        [](const FbConnectionOptions&, int) -> std::optional<FbException> { return ScriptedAttach::ConnectionDrop(); });
    auto provider = Provider(options_, script->Function());
    std::stop_source stop;
    std::jthread canceller([&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(60));
        stop.request_stop();
    });
    const auto started = std::chrono::steady_clock::now();
    EXPECT_THROW(provider->OpenFirm(FirmOf(Installation(), 0), stop.get_token()), common::OperationCanceled);
    EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::milliseconds(140));
    EXPECT_EQ(script->Attaches().size(), 1u);
    EXPECT_EQ(log_.Count(spdlog::level::warn, "attach failed"), 0);  // a cancellation is not a failure to report
}

TEST_F(FirebirdConnectionProviderTest, EveryHundredthOpenLogsTheMetrics) {
    SagaOptions options = options_;
    options.read_mode = ReadMode::Fast;  // pooled: a hundred opens take little
    auto provider = Provider(options);
    for (int i = 0; i < 99; ++i) provider->OpenMaster({});
    EXPECT_EQ(log_.Count(spdlog::level::info, "Connection metrics since start: opens 100"), 0);
    provider->OpenMaster({});
    EXPECT_EQ(log_.Count(spdlog::level::info, "Connection metrics since start: opens 100 (ok 100 / fail 0)"), 1)
        << log_.All();
}

}  // namespace
}  // namespace tallyvane::connection
