#pragma once

#include <exception>
#include <functional>
#include <stop_token>
#include <string_view>
#include <type_traits>

#include "core/common/log.h"
#include "core/connection/fb_connection.h"

namespace tallyvane::models {
struct FirmInfo;
}

namespace tallyvane::connection {

class ConnectionMetrics;
class FbConnectionFactory;
class ReadModeResolver;
class WarnOnceSet;
struct SagaOptions;

//! One attach of one database on one server, as the connection provider makes
//! it for master databases and for every candidate file of a firm. Around the
//! client's attach, from the outside in: retries of connection drops, a second
//! try with the Firebird factory credentials when Saga's are rejected, the
//! metrics, the read mode with its switch from Fast to Safe, and the two
//! time-outs that turn an unanswered server into a
//! SagaServerUnreachableException. Keeps nothing between calls; safe from any
//! thread.
class DatabaseAttach {
public:
    //! Everything is borrowed and must outlive the attach.
    DatabaseAttach(const SagaOptions& options, ConnectionMetrics& metrics, ReadModeResolver& read_modes,
                   FbConnectionFactory& factory, WarnOnceSet& trigger_refusals, common::Logger logger);

    //! A firm attach: OpenWithFallbacks, tried up to three times while it fails
    //! with a connection drop, 150 ms and 300 ms apart.
    FbConnection OpenWithRetry(const models::FirmInfo& firm, std::string_view database, std::string_view server,
                               std::stop_token stop);
    //! The metered attach on Saga's port with Saga's password; when the
    //! credentials are rejected (server type not Embedded), once more on the
    //! fallback port with the fallback password.
    FbConnection OpenWithFallbacks(const models::FirmInfo& firm, std::string_view database, std::string_view server,
                                   std::stop_token stop);
    //! The metered attach: counted and timed in the metrics whatever its
    //! outcome. A Firebird user whom the server will not let open a database
    //! with its triggers off is named in the log once per server, then at
    //! debug level.
    FbConnection OpenAt(std::string_view database, std::string_view server, int port, std::string_view password,
                        std::stop_token stop);

    //! Runs `attempt` until it succeeds, fails with something other than a
    //! connection drop, or has failed `max_attempts` times; before try n + 1,
    //! on_retry(failure, n) and delay(n). Absent hooks do nothing. The last
    //! failure propagates unchanged.
    template <typename Attempt>
    static std::invoke_result_t<Attempt&> RetryTransientAttach(
        Attempt&& attempt, int max_attempts, const std::function<void(const std::exception&, int)>& on_retry = {},
        const std::function<void(int)>& delay = {}) {
        for (int n = 1;; ++n) {
            try {
                return attempt();
            } catch (const std::exception& failure) {
                if (n >= max_attempts || !IsTransientAttachError(failure)) throw;
                if (on_retry) on_retry(failure, n);
            }
            if (delay) delay(n);
        }
    }

    //! A connection drop while attaching: "Error writing data to the
    //! connection", "Error reading data from the connection", or "Missing" with
    //! "bytes to fill", or the server's own failure during the login (which it
    //! gives while it shuts down), in the error or any error nested in it.
    static bool IsTransientAttachError(const std::exception& error);
    //! Credentials rejected: a Firebird error with SQLSTATE 28000, or whose
    //! message speaks of the password or the login; not the server's own
    //! failure during the login ("Error occurred during login").
    static bool IsAuthFailure(const std::exception& error);

private:
    FbConnection OpenAtInner(std::string_view database, std::string_view server, int port, std::string_view password,
                             std::stop_token stop);
    void MaybeLogConnectionMetrics();
    void LogTriggersRefused(std::string_view server, std::string_view database, const std::string& user);

    const SagaOptions& options_;
    ConnectionMetrics& metrics_;
    ReadModeResolver& read_modes_;
    FbConnectionFactory& factory_;
    WarnOnceSet& trigger_refusals_;  //!< Firebird user and server pairs already named in the log
    common::Logger logger_;
};

}  // namespace tallyvane::connection
