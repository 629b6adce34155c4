#include "core/connection/database_attach.h"

#include <gtest/gtest.h>

#include <chrono>
#include <vector>

#include "core/connection/connection_string.h"
#include "core/connection/fb_exception.h"
#include "core/connection/invalid_operation_exception.h"
#include "core/connection/saga_options.h"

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

TEST(DatabaseAttachTest, RetriesConnectionDropsTwiceWithGrowingWaits) {
    // Two drops then a success; three drops fail with the third; other errors are not retried.
    const struct {
        std::vector<int> failures;  // 1 = drop, 2 = other error, per attempt; past the end: success
        int expected_attempts;
        bool expected_success;
    } cases[] = {
        {{1, 1}, 3, true},
        {{1, 1, 1}, 3, false},
        {{2}, 1, false},
        {{1, 2}, 2, false},
        {{}, 1, true},
    };
    for (const auto& c : cases) {
        int attempts = 0;
        std::vector<int> retried;
        std::vector<int> delays;
        const auto attempt = [&] {
            ++attempts;
            if (attempts > static_cast<int>(c.failures.size())) return attempts;
            if (c.failures[attempts - 1] == 1) throw FbException("Error writing data to the connection.", "08006", {attempts});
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
    EXPECT_EQ(DatabaseAttach::RetryTransientAttach([&] { if (++attempts < 3) throw kDrop; return 7; }, 3), 7);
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
    EXPECT_FALSE(fast.attach.no_db_triggers);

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

}  // namespace
}  // namespace tallyvane::connection
