#include "core/connection/database_attach.h"

#include <gtest/gtest.h>
#include <ibase.h>

#include <chrono>
#include <thread>
#include <vector>

#include "core/common/operation_canceled.h"
#include "core/connection/connection_failure_classifier.h"
#include "core/connection/connection_string.h"
#include "core/connection/exception_chain.h"
#include "core/connection/fb_exception.h"
#include "core/connection/firebird_connection_provider.h"
#include "core/connection/invalid_operation_exception.h"
#include "core/connection/saga_options.h"
#include "core/connection/saga_server_unreachable_exception.h"
#include "testing/connection/captured_log.h"
#include "testing/connection/saga_test_server.h"
#include "testing/net/loopback_tcp_listener.h"

namespace tallyvane::connection {
namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

FbException Firebird(const std::string& message, std::string sql_state = "08006") {
    return FbException(message, std::move(sql_state), {335544721});
}

const FbException kDrop = Firebird("Error reading data from the connection.");

TEST(DatabaseAttachTest, TransientAttachErrors) {
    const auto nested = [](const FbException& inner) {
        try {
            try {
                throw inner;
            } catch (...) {
                std::throw_with_nested(std::runtime_error("outer"));
            }
        } catch (const std::runtime_error& outer) {
            return DatabaseAttach::IsTransientAttachError(outer);
        }
        return false;
    };
    EXPECT_TRUE(DatabaseAttach::IsTransientAttachError(kDrop));
    EXPECT_TRUE(DatabaseAttach::IsTransientAttachError(Firebird("ERROR WRITING DATA TO THE CONNECTION")));
    EXPECT_TRUE(DatabaseAttach::IsTransientAttachError(std::runtime_error("Missing 12 bytes to fill the buffer")));
    EXPECT_FALSE(DatabaseAttach::IsTransientAttachError(std::runtime_error("Missing file")));
    EXPECT_TRUE(nested(Firebird("Error reading data from the connection.")));
    EXPECT_FALSE(nested(Firebird("I/O error during \"open\" operation")));
}

TEST(DatabaseAttachTest, AuthFailures) {
    EXPECT_TRUE(DatabaseAttach::IsAuthFailure(Firebird("nothing telling", "28000")));
    EXPECT_TRUE(DatabaseAttach::IsAuthFailure(
        Firebird("Your user name and password are not defined. Ask your database administrator to set up a "
                 "Firebird login.")));
    EXPECT_TRUE(DatabaseAttach::IsAuthFailure(Firebird("LOGIN refused")));
    EXPECT_FALSE(DatabaseAttach::IsAuthFailure(Firebird("Unable to complete network request to host \"x\".")));
    // Only the Firebird client's errors count.
    EXPECT_FALSE(DatabaseAttach::IsAuthFailure(std::runtime_error("password")));
}

//! A server on its way down fails logins on its own side for a moment: that is
//! retried on the same server, never taken for a refused password, which would
//! send the attach to the other port and name a server that is not there.
TEST(DatabaseAttachTest, ALoginTheServerFailsOnItsOwnSideIsRetriedWhereItWent) {
    const FbException stopping("Error occurred during login, please check server firebird.log for details", "08006",
                               {isc_login_error});
    EXPECT_FALSE(DatabaseAttach::IsAuthFailure(stopping));
    EXPECT_TRUE(DatabaseAttach::IsTransientAttachError(stopping));
    const FbException refused(
        "Your user name and password are not defined. Ask your database administrator to set up a Firebird login.",
        "28000", {isc_login});
    EXPECT_TRUE(DatabaseAttach::IsAuthFailure(refused));
    EXPECT_FALSE(DatabaseAttach::IsTransientAttachError(refused));
}

TEST(DatabaseAttachTest, RetriesConnectionDropsTwiceWithGrowingWaits) {
    // Two drops then a success; three drops fail with the third; other errors are not retried.
    const struct {
        std::vector<int> failures;  // 1 = drop, 2 = other error, per attempt; past the end: success
        int expected_attempts;
        bool expected_success;
    } cases[] = {
        {{1, 1}, 3, true}, {{1, 1, 1}, 3, false}, {{2}, 1, false}, {{1, 2}, 2, false}, {{}, 1, true},
    };
    for (const auto& c : cases) {
        int attempts = 0;
        std::vector<int> retried;
        std::vector<int> delays;
        const auto attempt = [&] {
            ++attempts;
            if (attempts > static_cast<int>(c.failures.size())) return attempts;
            if (c.failures[attempts - 1] == 1)
                throw FbException("Error writing data to the connection.", "08006", {attempts});
            throw std::runtime_error("other");
        };
        try {
            const int result = DatabaseAttach::RetryTransientAttach(
                attempt, 3, [&](const std::exception&, int n) { retried.push_back(n); },
                [&](int n) { delays.push_back(n); });
            EXPECT_TRUE(c.expected_success);
            EXPECT_EQ(result, c.expected_attempts);
        } catch (const FbException& last) {
            EXPECT_FALSE(c.expected_success);
            EXPECT_EQ(last.ErrorCode(), attempts);  // the last error, unchanged
        } catch (const std::runtime_error&) {
            EXPECT_FALSE(c.expected_success);
        }
        EXPECT_EQ(attempts, c.expected_attempts);
        std::vector<int> expected_retries;
        for (int n = 1; n < attempts; ++n) expected_retries.push_back(n);
        EXPECT_EQ(retried, expected_retries);
        EXPECT_EQ(delays, expected_retries);
    }
    // Without hooks it just retries.
    int attempts = 0;
    EXPECT_EQ(DatabaseAttach::RetryTransientAttach(
                  [&] {
                      if (++attempts < 3) throw kDrop;
                      return 7;
                  },
                  3),
              7);
}

TEST(DatabaseAttachTest, ConnectionStringOfEachMode) {
    SagaOptions options;
    options.user = "SYSDBA";
    options.charset = "UTF8";
    options.max_pool_size = 15;
    options.read_mode = ReadMode::Auto;
    const ConnectionString fast =
        BuildConnectionString(options, "/srv/saga/config.fdb", "10.0.0.5", 3060, "pw", ReadMode::Fast, 5);
    EXPECT_EQ(fast.attach.database, "/srv/saga/config.fdb");
    EXPECT_EQ(fast.attach.data_source, "10.0.0.5");
    EXPECT_EQ(fast.attach.port, 3060);
    EXPECT_EQ(fast.attach.password, "pw");
    EXPECT_EQ(fast.attach.user, "SYSDBA");
    EXPECT_EQ(fast.attach.connect_timeout_seconds, 5);
    EXPECT_TRUE(fast.pooling);
    EXPECT_EQ(fast.max_pool_size, 15);
    EXPECT_EQ(fast.connection_lifetime_seconds, 60);
    EXPECT_TRUE(fast.attach.no_db_triggers);

    const ConnectionString safe = BuildConnectionString(options, "x.fdb", "h", 1, "pw", ReadMode::Safe);
    EXPECT_FALSE(safe.pooling);
    EXPECT_TRUE(safe.attach.no_db_triggers);
    EXPECT_EQ(safe.attach.connect_timeout_seconds, std::nullopt);
    EXPECT_EQ(safe.connection_lifetime_seconds, std::nullopt);

    options.connection_lifetime_seconds = 0;
    EXPECT_EQ(BuildConnectionString(options, "x", "h", 1, "pw", ReadMode::Fast).connection_lifetime_seconds,
              std::nullopt);

    // The settings' mode applies when none is passed; Auto is refused.
    options.read_mode = ReadMode::Safe;
    EXPECT_TRUE(BuildConnectionString(options, "x", "h", 1, "pw").attach.no_db_triggers);
    options.read_mode = ReadMode::Auto;
    try {
        BuildConnectionString(options, "x", "h", 1, "pw");
        FAIL() << "Auto was accepted";
    } catch (const InvalidOperationException& refusal) {
        EXPECT_STREQ(refusal.what(),
                     "BuildConnectionString requires a concrete ReadMode (Safe or Fast); Auto must be resolved "
                     "upstream by ResolveReadMode().");
    }
}

// Over the wire: the attach as the provider runs it, against the test server,
// loopback listeners that refuse or never answer, and (where no real server
// can play the case) a scripted client.

class DatabaseAttachOverTheWireTest : public ::testing::Test {
protected:
    void SetUp() override {
        auto options = TestServerOptions(SharedSagaInstallation().root.string());
        if (!options) GTEST_SKIP() << "no Firebird server in the environment";
        options_ = std::move(*options);
    }
    std::unique_ptr<FirebirdConnectionProvider> Provider(const SagaOptions& options, FbAttachFunction attach = {}) {
        return std::make_unique<FirebirdConnectionProvider>(options, log_.Logger(), nullptr, std::move(attach));
    }
    std::string MasterPath() const { return (SharedSagaInstallation().root / "config.fdb").string(); }
    std::string ServerForm() const { return "127.0.0.1:" + SharedSagaInstallation().root.string(); }

    SagaOptions options_;
    CapturedLog log_;
};

TEST_F(DatabaseAttachOverTheWireTest, AServerThatNeverAnswersIsUnreachableAfterTheConnectTimeout) {
    testing::LoopbackTcpListener silent(testing::LoopbackTcpListener::Behaviour::Silent);
    options_.port = silent.Port();  // the defaults: 5 s to connect, 15 s for the whole open
    auto provider = Provider(options_);
    const auto started = Clock::now();
    try {
        provider->OpenMaster(ServerForm(), {});
        FAIL() << "a silent server answered";
    } catch (const SagaServerUnreachableException& unreachable) {
        const auto waited = Clock::now() - started;
        EXPECT_GE(waited, 4500ms);
        EXPECT_LT(waited, 8s);
        EXPECT_EQ(std::string(unreachable.what()),
                  "Serverul Saga „127.0.0.1” este inaccesibil (nu a răspuns în 5 s). Verificați adresa serverului și "
                  "portul și dacă serverul Firebird rulează. Dacă baza de date se află de fapt pe acest calculator, "
                  "treceți firma pe modul local. (Bază de date: „" +
                      MasterPath() + "”.)");
        EXPECT_EQ(unreachable.Server(), "127.0.0.1");
        EXPECT_EQ(unreachable.Port(), silent.Port());
        EXPECT_EQ(unreachable.SocketError(), 10060);
        EXPECT_EQ(ConnectionFailureClassifier::Classify(unreachable), models::FailureReason::HostUnreachable);
    }
    EXPECT_EQ(provider->Snapshot().opens_failed, 1);
}

TEST_F(DatabaseAttachOverTheWireTest, TheOpenTimeoutAndTheCallersStopBothHoldWhileTheClientWaits) {
    testing::LoopbackTcpListener silent(testing::LoopbackTcpListener::Behaviour::Silent);
    options_.port = silent.Port();
    options_.connect_timeout_seconds = 10;  // the client would wait longer than either
    options_.open_timeout_seconds = 1;
    auto provider = Provider(options_);

    auto started = Clock::now();
    try {
        provider->OpenMaster(ServerForm(), {});
        FAIL() << "a silent server answered";
    } catch (const SagaServerUnreachableException& unreachable) {
        const auto waited = Clock::now() - started;
        EXPECT_GE(waited, 950ms);
        EXPECT_LT(waited, 2s);
        EXPECT_NE(std::string(unreachable.what()).find("(nu a răspuns în 1 s)"), std::string::npos);
    }

    // The caller's stop wins over both time-outs and is never reported as an unreachable server.
    std::stop_source stop;
    std::jthread canceller([&] {
        std::this_thread::sleep_for(200ms);
        stop.request_stop();
    });
    started = Clock::now();
    EXPECT_THROW(provider->OpenFirm(FirmOf(SharedSagaInstallation(), 0, ServerForm()), stop.get_token()),
                 common::OperationCanceled);
    const auto waited = Clock::now() - started;
    EXPECT_GE(waited, 190ms);
    EXPECT_LT(waited, 700ms);
    EXPECT_EQ(provider->Snapshot().opens_failed, 2);
    EXPECT_EQ(log_.Count(spdlog::level::warn, "attach failed"), 0);
}

TEST_F(DatabaseAttachOverTheWireTest, ARefusedPortFailsAtOnceAsARefusedConnection) {
    options_.port = testing::LoopbackTcpListener::RefusingPort();
    const auto started = Clock::now();
    try {
        Provider(options_)->OpenMaster(ServerForm(), {});
        FAIL() << "connected to a closed port";
    } catch (const FbException& refused) {
        EXPECT_TRUE(ReadModeResolver::IsNetworkRequestError(refused)) << refused.what();
        EXPECT_EQ(ConnectionFailureClassifier::Classify(refused), models::FailureReason::ConnectionRefused);
    }
    EXPECT_LT(Clock::now() - started, 2s);
}

TEST_F(DatabaseAttachOverTheWireTest, AFastAttachRefusedBecauseSagaHoldsTheDatabaseSwitchesTheProviderToSafe) {
    // Saga holding a local database makes the server refuse pooled attaches
    // with a network-request error; the test server cannot be made to do that.
    // The first attach is the Fast one.
    auto script =
        ScriptedAttach::Make([](const FbConnectionOptions& options, int attach) -> std::optional<FbException> {
            if (attach == 1) return ScriptedAttach::NetworkRequestError(options.data_source);
            return std::nullopt;
        });
    options_.read_mode = ReadMode::Fast;
    auto provider = Provider(options_, script->Function());
    EXPECT_TRUE(provider->OpenMaster({}).IsOpen());
    EXPECT_EQ(log_.Count(spdlog::level::warn, "Fast attach to '" + MasterPath() +
                                                  "' failed (Saga is holding it open); retrying in Safe read-mode"),
              1)
        << log_.All();
    EXPECT_EQ(provider->ResolveReadMode(), ReadMode::Safe);
    provider->OpenFirm(FirmOf(SharedSagaInstallation(), 0), {});
    const auto attaches = script->Attaches();
    ASSERT_EQ(attaches.size(), 3u);  // Fast, Safe, then Safe straight away
    for (const FbConnectionOptions& attach : attaches) EXPECT_TRUE(attach.no_db_triggers);
    EXPECT_EQ(provider->Snapshot().sockets_created, 3);
}

TEST_F(DatabaseAttachOverTheWireTest, TheSafeRetryHasOnlyWhatIsLeftOfTheOpenTimeout) {
    auto script =
        ScriptedAttach::Make([](const FbConnectionOptions& options, int attach) -> std::optional<FbException> {
            std::this_thread::sleep_for(900ms);
            if (attach == 1) return ScriptedAttach::NetworkRequestError(options.data_source);
            return std::nullopt;
        });
    options_.read_mode = ReadMode::Fast;
    options_.open_timeout_seconds = 1;
    const auto started = Clock::now();
    EXPECT_THROW(Provider(options_, script->Function())->OpenMaster({}), SagaServerUnreachableException);
    const auto waited = Clock::now() - started;
    EXPECT_GE(waited, 950ms);
    EXPECT_LT(waited, 1500ms);  // not 1.8 s: both tries share one second
}

TEST_F(DatabaseAttachOverTheWireTest, FastAndSafeBothFailingGiveTheRomanianBothModesError) {
    auto script =
        ScriptedAttach::Make([](const FbConnectionOptions& options, int attach) -> std::optional<FbException> {
            if (attach == 1) return ScriptedAttach::NetworkRequestError(options.data_source);
            return FbException("Your user name and password are not defined.", "28000", {335544472});
        });
    options_.read_mode = ReadMode::Fast;
    try {
        Provider(options_, script->Function())->OpenMaster({});
        FAIL() << "opened although both modes failed";
    } catch (const InvalidOperationException& both) {
        EXPECT_EQ(std::string(both.what()),
                  "Conectarea Firebird la „" + MasterPath() +
                      "” a eșuat atât în modul rapid, cât și în cel sigur. Este posibil ca Saga să fie în curs de "
                      "scriere sau ca baza de date să fie inaccesibilă (la instalările client-server verificați "
                      "adresa serverului, portul și parola). Eroare mod rapid: Unable to complete network request "
                      "to host \"127.0.0.1\".\n-Failed to establish a connection.");
        // The Safe failure is kept inside it.
        const auto* safe_failure = FindInChain<FbException>(both);
        ASSERT_NE(safe_failure, nullptr);
        EXPECT_EQ(safe_failure->SqlState(), "28000");
    }
}

TEST_F(DatabaseAttachOverTheWireTest, AFastNetworkErrorOfARemoteServerIsReportedAsItIs) {
    auto script = ScriptedAttach::Make([](const FbConnectionOptions& options, int) -> std::optional<FbException> {
        return ScriptedAttach::NetworkRequestError(options.data_source);
    });
    options_.read_mode = ReadMode::Fast;
    auto provider = Provider(options_, script->Function());
    EXPECT_THROW(provider->OpenMaster("saga-server:C:\\SAGA", {}), FbException);
    EXPECT_EQ(script->Attaches().size(), 1u);
    EXPECT_EQ(provider->ResolveReadMode(), ReadMode::Fast);
}

}  // namespace
}  // namespace tallyvane::connection
