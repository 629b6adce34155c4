#include "core/connection/database_attach.h"

#include <ibase.h>
#include <spdlog/spdlog.h>

#include <chrono>
#include <condition_variable>
#include <mutex>

#include "core/common/operation_canceled.h"
#include "core/connection/connection_metrics.h"
#include "core/connection/connection_string.h"
#include "core/connection/contains_ignore_case.h"
#include "core/connection/database_triggers_refused_exception.h"
#include "core/connection/exception_chain.h"
#include "core/connection/fb_connection_factory.h"
#include "core/connection/fb_exception.h"
#include "core/connection/invalid_operation_exception.h"
#include "core/connection/loopback.h"
#include "core/connection/read_mode_resolver.h"
#include "core/connection/saga_options.h"
#include "core/connection/saga_server_unreachable_exception.h"
#include "core/connection/warn_once_set.h"
#include "core/models/firm_info.h"
#include "platform/socket_error.h"
#include "platform/timeout_exception.h"

namespace tallyvane::connection {

namespace {

using Clock = std::chrono::steady_clock;

constexpr int kMaxAttachAttempts = 3;
constexpr std::chrono::milliseconds kRetryStep{150};
constexpr std::int32_t kTimedOut = platform::CodeOf(platform::SocketError::kTimedOut);
constexpr std::int64_t kMetricsLogEvery = 100;

//! Waits `duration` unless the stop token fires first, which throws OperationCanceled.
void WaitOrStop(Clock::duration duration, const std::stop_token& stop) {
    std::mutex mutex;
    std::condition_variable_any never;
    std::unique_lock lock(mutex);
    never.wait_for(lock, stop, duration, [] { return false; });
    common::ThrowIfStopRequested(stop);
}

}  // namespace

DatabaseAttach::DatabaseAttach(const SagaOptions& options, ConnectionMetrics& metrics, ReadModeResolver& read_modes,
                               FbConnectionFactory& factory, WarnOnceSet& trigger_refusals, common::Logger logger)
    : options_(options),
      metrics_(metrics),
      read_modes_(read_modes),
      factory_(factory),
      trigger_refusals_(trigger_refusals),
      logger_(std::move(logger)) {}

FbConnection DatabaseAttach::OpenWithRetry(const models::FirmInfo& firm, std::string_view database,
                                           std::string_view server, std::stop_token stop) {
    const auto on_retry = [this, database](const std::exception& failure, int attempt) {
        logger_->warn("Transient connection drop attaching '{Db}' (attempt {Attempt}/3); retrying\n{Error}",
                      fmt::arg("Db", database), fmt::arg("Attempt", attempt),
                      fmt::arg("Error", common::DescribeException(failure)));
    };
    const auto delay = [&stop](int attempt) { WaitOrStop(attempt * kRetryStep, stop); };
    return RetryTransientAttach([&] { return OpenWithFallbacks(firm, database, server, stop); }, kMaxAttachAttempts,
                                on_retry, delay);
}

FbConnection DatabaseAttach::OpenWithFallbacks(const models::FirmInfo& firm, std::string_view database,
                                               std::string_view server, std::stop_token stop) {
    if (options_.server_type == FbServerType::Embedded) {
        return OpenAt(database, server, options_.port, options_.password, stop);
    }
    try {
        return OpenAt(database, server, options_.port, options_.password, stop);
    } catch (const FbException& error) {
        if (!IsAuthFailure(error)) throw;
        logger_->debug("Saga 3.x auth failed for {Firm}; trying 2.5 fallback\n{Error}", fmt::arg("Firm", firm.name),
                       fmt::arg("Error", common::DescribeException(error)));
    }
    return OpenAt(database, server, options_.fallback_port, options_.fallback_password, stop);
}

FbConnection DatabaseAttach::OpenAt(std::string_view database, std::string_view server, int port,
                                    std::string_view password, std::stop_token stop) {
    const std::int64_t start = metrics_.BeginOpen();
    bool succeeded = false;
    struct EndOpen {
        DatabaseAttach& attach;
        std::int64_t start;
        const bool& succeeded;
        ~EndOpen() {
            attach.metrics_.EndOpen(start, succeeded);
            attach.MaybeLogConnectionMetrics();
        }
    } end_open{*this, start, succeeded};
    try {
        FbConnection connection = OpenAtInner(database, server, port, password, std::move(stop));
        succeeded = true;
        return connection;
    } catch (const DatabaseTriggersRefusedException& refused) {
        LogTriggersRefused(server, database, refused.User());
        throw;
    }
}

void DatabaseAttach::LogTriggersRefused(std::string_view server, std::string_view database, const std::string& user) {
    std::string key = user;
    key.push_back('\0');
    key.append(server);
    const auto level = trigger_refusals_.Add(std::move(key)) ? spdlog::level::warn : spdlog::level::debug;
    logger_->log(level,
                 "Firebird user '{User}' may not open '{Server}:{Db}' with its database triggers off (only SYSDBA "
                 "and the database's owner may); it is not read, since an ON CONNECT trigger could write into it.",
                 fmt::arg("User", user), fmt::arg("Server", server), fmt::arg("Db", database));
}

void DatabaseAttach::MaybeLogConnectionMetrics() {
    try {
        if (!logger_->should_log(spdlog::level::info)) return;
        const ConnectionMetricsSnapshot snapshot = metrics_.Snapshot();
        if (snapshot.opens_attempted <= 0 || snapshot.opens_attempted % kMetricsLogEvery != 0) return;
        logger_->info("Connection metrics since start: {Summary}", fmt::arg("Summary", snapshot.OneLine()));
    } catch (...) {
        // The figures only inform; a failure to log them must not fail the open.
    }
}

FbConnection DatabaseAttach::OpenAtInner(std::string_view database, std::string_view server, int port,
                                         std::string_view password, std::stop_token stop) {
    const ReadMode mode = read_modes_.ResolveReadMode();
    const auto deadline = Clock::now() + std::chrono::seconds(options_.open_timeout_seconds);
    const auto unreachable = [&](int seconds) {
        return SagaServerUnreachableException(std::string(server), database, seconds, port, kTimedOut);
    };
    const auto open = [&](ReadMode with_mode) {
        const ConnectionString settings = BuildConnectionString(options_, database, server, port, password, with_mode,
                                                                options_.connect_timeout_seconds);
        ++metrics_.sockets_created;
        return factory_.Open(settings, deadline, stop);
    };
    try {
        return open(mode);
    } catch (const common::OperationCanceled&) {
        if (stop.stop_requested()) throw;
        throw unreachable(options_.open_timeout_seconds);
    } catch (const platform::TimeoutException&) {
        if (stop.stop_requested()) throw common::OperationCanceled();
        throw unreachable(options_.connect_timeout_seconds);
    } catch (const FbException& fast_error) {
        if (mode != ReadMode::Fast || !ReadModeResolver::IsNetworkRequestError(fast_error) || !IsLoopback(server)) {
            throw;
        }
        logger_->warn(
            "Fast attach to '{Db}' failed (Saga is holding it open); retrying in Safe read-mode and switching the rest "
            "of this run to Safe.\n{Error}",
            fmt::arg("Db", database), fmt::arg("Error", common::DescribeException(fast_error)));
        read_modes_.ForceSafe();
        // The second try has only what is left of the same open time-out.
        try {
            return open(ReadMode::Safe);
        } catch (const common::OperationCanceled&) {
            if (stop.stop_requested()) throw;
            throw unreachable(options_.open_timeout_seconds);
        } catch (const std::exception&) {
            std::throw_with_nested(InvalidOperationException(
                "Conectarea Firebird la „" + std::string(database) +
                "” a eșuat atât în modul rapid, cât și în cel sigur. Este posibil ca Saga să fie în curs de scriere "
                "sau ca baza de date să fie inaccesibilă (la instalările client-server verificați adresa serverului, "
                "portul și parola). Eroare mod rapid: " +
                fast_error.what()));
        }
    }
}

bool DatabaseAttach::IsTransientAttachError(const std::exception& error) {
    return AnyInChain(error, [](const std::exception& link) {
        // A server on its way down still takes the connection but fails the
        // login on its own side; a moment later it either takes the login or
        // is gone, and says which.
        if (const auto* firebird = dynamic_cast<const FbException*>(&link);
            firebird != nullptr && firebird->HasErrorCode(isc_login_error)) {
            return true;
        }
        const std::string_view message = link.what();
        return ContainsIgnoreCase(message, "Error writing data to the connection") ||
               ContainsIgnoreCase(message, "Error reading data from the connection") ||
               (ContainsIgnoreCase(message, "Missing") && ContainsIgnoreCase(message, "bytes to fill"));
    });
}

bool DatabaseAttach::IsAuthFailure(const std::exception& error) {
    const auto* firebird = dynamic_cast<const FbException*>(&error);
    if (firebird == nullptr) return false;
    // "Error occurred during login" is the server failing, not refusing the
    // password: another port and password would only name a server that is
    // not there.
    if (firebird->HasErrorCode(isc_login_error)) return false;
    const std::string_view message = firebird->what();
    return firebird->SqlState() == "28000" || ContainsIgnoreCase(message, "password") ||
           ContainsIgnoreCase(message, "login");
}

}  // namespace tallyvane::connection
