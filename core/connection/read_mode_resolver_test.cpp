/*
 * Checks how the read mode is chosen, mostly through a FirebirdConnectionProvider that the fixture
 * builds from test server options set to Auto. Scripted attach functions record the attaches and
 * can inject an error, while the wrong-password and silent-server tests run without a script.
 * Outcomes are judged by the returned mode, the number of attaches, the opens counted in the
 * metrics and the captured log lines. The fixture's tests are skipped when the environment offers
 * no Firebird server.
 */
#include "core/connection/read_mode_resolver.h"

#include <gtest/gtest.h>

#include <thread>

#include "core/connection/firebird_connection_provider.h"
#include "testing/connection/captured_log.h"
#include "testing/connection/saga_test_server.h"
#include "testing/net/loopback_tcp_listener.h"
#include "testing/saga/temp_folder.h"

namespace tallyvane::connection {
namespace {

using namespace std::chrono_literals;

// Either phrase is enough, anywhere in the message and in any letter case. The last message speaks
// of a rejected connection but holds neither phrase, so it does not count.
TEST(ReadModeResolverTest, NetworkRequestErrors) {
    EXPECT_TRUE(ReadModeResolver::IsNetworkRequestError(
        std::runtime_error("Unable to complete network request to host \"127.0.0.1\".")));
    EXPECT_TRUE(ReadModeResolver::IsNetworkRequestError(std::runtime_error("failed NETWORK REQUEST TO HOST x")));
    EXPECT_FALSE(
        ReadModeResolver::IsNetworkRequestError(std::runtime_error("connection rejected by remote interface")));
}

class ReadModeResolverProbeTest : public ::testing::Test {
protected:
    void SetUp() override {
        auto options = TestServerOptions(SharedSagaInstallation().root.string(), ReadMode::Auto);
        if (!options) GTEST_SKIP() << "no Firebird server in the environment";
        options_ = std::move(*options);
    }
    // Options are handed over at this call, so a test changes options_ before it asks for a
    // provider. With no argument an empty attach function is passed on.
    std::unique_ptr<FirebirdConnectionProvider> Provider(FbAttachFunction attach = {}) {
        return std::make_unique<FirebirdConnectionProvider>(options_, log_.Logger(), nullptr, std::move(attach));
    }
    // An empty optional means "no error", so every attach made through this script succeeds.
    static std::shared_ptr<ScriptedAttach> Passing() {
        return ScriptedAttach::Make([](const FbConnectionOptions&, int) { return std::optional<FbException>(); });
    }

    SagaOptions options_;
    CapturedLog log_;
};

// Resolving and then opening must cost a single open. Under Fast the attach count alone would not
// reveal a probe, because its pooled attachment could serve the master open; the count of opens
// would then be 2 instead of 1.
TEST_F(ReadModeResolverProbeTest, AFixedModeNeverProbes) {
    for (const ReadMode mode : {ReadMode::Safe, ReadMode::Fast}) {
        options_.read_mode = mode;
        auto script = Passing();
        auto provider = Provider(script->Function());
        EXPECT_EQ(provider->ResolveReadMode(), mode);
        provider->OpenMaster({});
        EXPECT_EQ(script->Attaches().size(), 1u);
        EXPECT_EQ(provider->Snapshot().sockets_created, 1);
    }
}

TEST_F(ReadModeResolverProbeTest, AutoProbesOnceAndReadsFastWhenSagaIsClosed) {
    auto script = Passing();
    auto provider = Provider(script->Function());
    provider->OpenMaster({});
    provider->OpenFirm(FirmOf(SharedSagaInstallation(), 0), {});
    // Asked after both opens, this reads the cached answer and adds no attach to the list taken
    // below.
    EXPECT_EQ(provider->ResolveReadMode(), ReadMode::Fast);
    const auto attaches = script->Attaches();
    // The probe, then the master open served by the probe's pooled attachment, then the firm.
    ASSERT_EQ(attaches.size(), 2u);
    // The pooled probe, too, attaches with database triggers off; Fast differs from Safe here by
    // pooling.
    EXPECT_TRUE(attaches[0].no_db_triggers);
    EXPECT_EQ(provider->Snapshot().sockets_created, 3);  // the probe counts as an open issued
    EXPECT_EQ(log_.Count(spdlog::level::info, "ReadMode=Auto probe: Fast (Saga appears to be closed)"), 1)
        << log_.All();
}

TEST_F(ReadModeResolverProbeTest, AutoReadsSafeWhenSagaHoldsTheMasterDatabase) {
    // Only Saga itself makes the server refuse a pooled attach like this; the first attach is the probe's.
    auto script =
        ScriptedAttach::Make([](const FbConnectionOptions& options, int attach) -> std::optional<FbException> {
            // Attaches are numbered from 1. Failing just the first lets the Safe open that follows
            // succeed, which the IsOpen check needs.
            if (attach == 1) return ScriptedAttach::NetworkRequestError(options.data_source);
            return std::nullopt;
        });
    auto provider = Provider(script->Function());
    EXPECT_TRUE(provider->OpenMaster({}).IsOpen());
    EXPECT_EQ(provider->ResolveReadMode(), ReadMode::Safe);
    EXPECT_EQ(script->Attaches().size(), 2u);  // the probe, then one Safe attach
    EXPECT_EQ(log_.Count(spdlog::level::info, "ReadMode=Auto probe: Safe (Saga has the master DB open)"), 1);
}

// The folder exists but holds no config.fdb, so the probe stops at its file check, before it would
// call the attach function.
TEST_F(ReadModeResolverProbeTest, AutoReadsSafeWithoutALocalMasterDatabaseAndWithoutAnyAttach) {
    testing::TempFolder empty("tallyvane-nomaster");
    options_.saga_folder = empty.Path().string();
    auto script = Passing();
    EXPECT_EQ(Provider(script->Function())->ResolveReadMode(), ReadMode::Safe);
    EXPECT_TRUE(script->Attaches().empty());
    EXPECT_EQ(log_.Count(spdlog::level::warn, "ReadMode=Auto probe: master DB not found at " +
                                                  (empty.Path() / "config.fdb").string() + ", falling back to Safe"),
              1);
}

// A refused login is neither a time-out nor a network-request failure, so it reaches the probe's
// last branch: a warning, then Safe.
TEST_F(ReadModeResolverProbeTest, AutoReadsSafeAfterAnUnexpectedFirebirdError) {
    options_.password = "wrong-password";
    EXPECT_EQ(Provider()->ResolveReadMode(), ReadMode::Safe);
    EXPECT_EQ(log_.Count(spdlog::level::warn, "Fast attach failed with an unexpected error; falling back to Safe"), 1);
}

// The alias leads back to this computer, yet the probe must treat it as a remote name: the same
// time-out on a loopback address would give Safe. The listener accepts no conversation, so only a
// time-out can end the attach.
TEST_F(ReadModeResolverProbeTest, AutoReadsFastWhenARemoteServerDoesNotAnswer) {
    const auto alias = LoopbackHostAlias();
    if (!alias) GTEST_SKIP() << "this computer's name does not resolve to loopback only";
    testing::LoopbackTcpListener silent(testing::LoopbackTcpListener::Behaviour::Silent);
    options_.saga_folder = *alias + ":" + SharedSagaInstallation().root.string();
    options_.port = silent.Port();
    options_.open_timeout_seconds = 1;
    auto provider = Provider();
    const auto started = std::chrono::steady_clock::now();
    EXPECT_EQ(provider->ResolveReadMode(), ReadMode::Fast);
    // The open time-out is one second; the bound leaves one more for overhead and fails if the
    // probe waits for some longer limit.
    EXPECT_LT(std::chrono::steady_clock::now() - started, 2s);
    EXPECT_EQ(log_.Count(spdlog::level::warn, "ReadMode=Auto probe: Saga server '" + *alias + "' is unreachable"), 1)
        << log_.All();
}

// Eight threads race for the first answer. One probes under the lock and the rest get its result,
// either after waiting or from the cache, so a single attach is recorded.
TEST_F(ReadModeResolverProbeTest, ConcurrentFirstAttachesShareOneProbe) {
    auto script = Passing();
    auto provider = Provider(script->Function());
    std::vector<std::jthread> threads;
    std::atomic<int> fast{0};
    for (int i = 0; i < 8; ++i) {
        threads.emplace_back([&] {
            if (provider->ResolveReadMode() == ReadMode::Fast) ++fast;
        });
    }
    // Destroying the jthreads joins them, so the counter is final and no thread still uses the
    // captured references when the checks run.
    threads.clear();
    EXPECT_EQ(fast.load(), 8);
    EXPECT_EQ(script->Attaches().size(), 1u);
}

}  // namespace
}  // namespace tallyvane::connection
