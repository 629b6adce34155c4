#pragma once

#include <atomic>
#include <exception>
#include <mutex>
#include <string_view>

#include "core/common/log.h"
#include "core/connection/read_mode.h"

namespace tallyvane::connection {

class ConnectionMetrics;
class FbConnectionFactory;
struct SagaOptions;

//! Decides how the provider's attaches read: Fast (pooled) or Safe (unpooled,
//! database triggers off). The setting fixes the mode, or Auto leaves it to one
//! probe of the configured master database: an attach that succeeds means Saga
//! is closed (Fast); one refused because Saga holds the database means Safe.
//! Once a Fast attach to this computer's server fails because Saga holds the
//! database, everything reads Safe for the rest of the provider's life.
//!
//! Safe from any thread: the probe runs once, under a lock, the others waiting
//! for its answer; the forced-Safe flag is read without it.
class ReadModeResolver {
public:
    //! Everything is borrowed and must outlive the resolver.
    ReadModeResolver(const SagaOptions& options, ConnectionMetrics& metrics, FbConnectionFactory& factory,
                     common::Logger logger);

    //! The concrete mode (Safe or Fast) of the next attach; probes the master
    //! database on the first call under Auto. A probe that fails with anything
    //! but the client's answers propagates and leaves the mode undecided, so
    //! the next attach probes again.
    ReadMode ResolveReadMode();
    //! The automatic mode after a probe that could not reach the master
    //! database: Safe on this computer (Saga holds it), Fast elsewhere (the
    //! attaches will report the server).
    ReadMode ResolveAutoModeForNetworkError(std::string_view server, const std::exception& error);

    //! Every later attach reads Safe; never undone.
    void ForceSafe() noexcept { forced_safe_.store(true, std::memory_order_relaxed); }
    bool IsForcedSafe() const noexcept { return forced_safe_.load(std::memory_order_relaxed); }

    //! Whether a Firebird error is a network-request failure ("Unable to
    //! complete network request", "network request to host"), which the
    //! client also reports when Saga holds a local database open.
    static bool IsNetworkRequestError(const std::exception& error);

private:
    ReadMode Probe();

    const SagaOptions& options_;
    ConnectionMetrics& metrics_;
    FbConnectionFactory& factory_;
    common::Logger logger_;
    std::mutex probe_mutex_;
    std::atomic<bool> forced_safe_{false};
    //! The probed mode; Auto while none was probed.
    std::atomic<ReadMode> automatic_{ReadMode::Auto};
};

}  // namespace tallyvane::connection
