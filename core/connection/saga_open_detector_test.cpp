#include "core/connection/saga_open_detector.h"

#include <gtest/gtest.h>

#include "core/connection/firebird_connection_provider.h"
#include "testing/connection/saga_test_server.h"
#include "testing/net/loopback_tcp_listener.h"
#include "testing/saga/temp_folder.h"

namespace tallyvane::connection {
namespace {

class SagaOpenDetectorTest : public ::testing::Test {
protected:
    void SetUp() override {
        auto options = TestServerOptions(SharedSagaInstallation().root.string(), ReadMode::Auto);
        if (!options) GTEST_SKIP() << "no Firebird server in the environment";
        options_ = std::move(*options);
    }
    std::optional<bool> IsOpen(FbAttachFunction attach = {}) const {
        return FirebirdConnectionProvider(options_, nullptr, nullptr, std::move(attach)).IsSagaCurrentlyOpen();
    }

    SagaOptions options_;
};

TEST_F(SagaOpenDetectorTest, AnAttachThatSucceedsMeansSagaIsClosed) { EXPECT_EQ(IsOpen(), false); }

TEST_F(SagaOpenDetectorTest, ANetworkRequestRefusalMeansSagaHoldsTheMasterDatabase) {
    // Only Saga itself makes the server refuse a pooled attach like this.
    auto script = ScriptedAttach::Make([](const FbConnectionOptions& options, int) -> std::optional<FbException> {
        return ScriptedAttach::NetworkRequestError(options.data_source);
    });
    EXPECT_EQ(IsOpen(script->Function()), true);
    EXPECT_EQ(script->Attaches().at(0).connect_timeout_seconds, 3);
    EXPECT_TRUE(script->Attaches().at(0).no_db_triggers);
}

TEST_F(SagaOpenDetectorTest, WhatCannotBeToldIsNone) {
    // Another Firebird error.
    options_.password = "wrong-password";
    EXPECT_EQ(IsOpen(), std::nullopt);
    // No master database in the folder.
    testing::TempFolder empty("tallyvane-nomaster");
    options_.saga_folder = empty.Path().string();
    EXPECT_EQ(IsOpen(), std::nullopt);
    // A server that cannot be reached (asked by name, so that the TCP test runs).
    const auto alias = LoopbackHostAlias();
    if (!alias) GTEST_SKIP() << "this computer's name does not resolve to loopback only";
    options_.saga_folder = *alias + ":" + SharedSagaInstallation().root.string();
    options_.port = testing::LoopbackTcpListener::RefusingPort();
    EXPECT_EQ(IsOpen(), std::nullopt);
}

TEST_F(SagaOpenDetectorTest, Reachability) {
    FbConnectionFactory factory;
    SagaOpenDetector detector(options_, factory);
    std::optional<std::int32_t> error = 1;
    const int refusing = testing::LoopbackTcpListener::RefusingPort();
    EXPECT_TRUE(detector.IsRemoteReachable("127.0.0.1", refusing, &error));  // this computer: no test
    EXPECT_EQ(error, std::nullopt);
    const auto alias = LoopbackHostAlias();
    if (!alias) GTEST_SKIP() << "this computer's name does not resolve to loopback only";
    EXPECT_FALSE(detector.IsRemoteReachable(*alias, refusing, &error));
    EXPECT_EQ(error, 10061);
    EXPECT_TRUE(detector.IsRemoteReachable(*alias, options_.port, &error));
    EXPECT_EQ(error, std::nullopt);
}

}  // namespace
}  // namespace tallyvane::connection
