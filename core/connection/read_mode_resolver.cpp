/*
 * Settles whether attaches read Fast or Safe by asking, in order, the forced-Safe flag, the
 * configured setting and the cached answer of an earlier probe, and probes the master database
 * only when none of them decides. The probe tries one pooled open and turns its outcome into a
 * mode. Time-outs and network failures share one helper, which judges them by whether the server
 * is this computer. The cached mode is atomic, so it is read without the lock; the lock is held
 * across the whole probe.
 */
#include "core/connection/read_mode_resolver.h"

#include <spdlog/spdlog.h>

#include <chrono>
#include <filesystem>

#include "core/common/operation_canceled.h"
#include "core/connection/connection_metrics.h"
#include "core/connection/connection_string.h"
#include "core/connection/contains_ignore_case.h"
#include "core/connection/fb_connection_factory.h"
#include "core/connection/fb_exception.h"
#include "core/connection/loopback.h"
#include "core/connection/master_endpoint.h"
#include "core/connection/saga_options.h"
#include "platform/timeout_exception.h"

namespace tallyvane::connection {

ReadModeResolver::ReadModeResolver(const SagaOptions& options, ConnectionMetrics& metrics, FbConnectionFactory& factory,
                                   common::Logger logger)
    : options_(options), metrics_(metrics), factory_(factory), logger_(std::move(logger)) {}

ReadMode ReadModeResolver::ResolveReadMode() {
    // Checked first, so that forcing Safe overrides both a configured Fast and a Fast answer
    // already cached.
    if (IsForcedSafe()) return ReadMode::Safe;
    if (options_.read_mode != ReadMode::Auto) return options_.read_mode;
    // Auto doubles as "not probed yet"; once a concrete mode is stored, later calls return here
    // without touching the mutex.
    if (const ReadMode cached = automatic_.load(); cached != ReadMode::Auto) return cached;
    std::lock_guard lock(probe_mutex_);
    // A thread that waited for the lock finds the winner's answer here; without this second look
    // each waiter would probe again in turn.
    if (const ReadMode cached = automatic_.load(); cached != ReadMode::Auto) return cached;
    const ReadMode probed = Probe();
    automatic_.store(probed);
    return probed;
}

ReadMode ReadModeResolver::Probe() {
    const MasterEndpoint master = ResolveMasterEndpoint(options_.saga_folder, options_.server);
    std::error_code ignored;
    // Only a local path can be looked up on this disk. The error_code overload turns a file system
    // error into "not a file" instead of an exception.
    if (master.is_local && !std::filesystem::is_regular_file(master.master_path, ignored)) {
        logger_->warn("ReadMode=Auto probe: master DB not found at {Path}, falling back to Safe",
                      fmt::arg("Path", master.master_path));
        return ReadMode::Safe;
    }
    // Fast is passed explicitly, since the configured mode is still Auto at this point.
    const ConnectionString settings =
        BuildConnectionString(options_, master.master_path, master.server, options_.port, options_.password,
                              ReadMode::Fast, options_.connect_timeout_seconds);
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(options_.open_timeout_seconds);
    // Counted before the attempt, so a probe that fails is counted too.
    ++metrics_.sockets_created;
    try {
        // Closed at once: the attachment goes back to the pool for the next Fast open.
        factory_.Open(settings, deadline, {});
        logger_->info("ReadMode=Auto probe: Fast (Saga appears to be closed) — pooled reads enabled");
        return ReadMode::Fast;
    } catch (const common::OperationCanceled& timed_out) {
        // The open was given an empty stop token, so a cancellation here means the deadline ran
        // out, not that a caller asked to stop.
        return ResolveAutoModeForNetworkError(master.server, timed_out);
    } catch (const platform::TimeoutException& timed_out) {
        // The client gave up at its connect time-out: to the probe, a server
        // that did not answer in time, as when the open time-out fires.
        return ResolveAutoModeForNetworkError(master.server, timed_out);
    } catch (const FbException& error) {
        // Told apart by message text; a refused login, for example, matches neither phrase and
        // ends in Safe below.
        if (IsNetworkRequestError(error)) return ResolveAutoModeForNetworkError(master.server, error);
        logger_->warn("ReadMode=Auto probe: Fast attach failed with an unexpected error; falling back to Safe\n{Error}",
                      fmt::arg("Error", common::DescribeException(error)));
        return ReadMode::Safe;
    }
}

ReadMode ReadModeResolver::ResolveAutoModeForNetworkError(std::string_view server, const std::exception& error) {
    if (IsLoopback(server)) {
        logger_->info("ReadMode=Auto probe: Safe (Saga has the master DB open) — running with NoDatabaseTriggers");
        return ReadMode::Safe;
    }
    logger_->warn(
        "ReadMode=Auto probe: Saga server '{Server}' is unreachable — the configured address may be wrong or the "
        "server may be down. Continuing in Fast mode; firm attaches will report the connection error (and fall back "
        "to a local database copy if one is present).\n{Error}",
        fmt::arg("Server", server), fmt::arg("Error", common::DescribeException(error)));
    // Probe's caller caches this answer like a successful one, so an unreachable server is not
    // probed again.
    return ReadMode::Fast;
}

bool ReadModeResolver::IsNetworkRequestError(const std::exception& error) {
    const std::string_view message = error.what();
    return ContainsIgnoreCase(message, "Unable to complete network request") ||
           ContainsIgnoreCase(message, "network request to host");
}

}  // namespace tallyvane::connection
