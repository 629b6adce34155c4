#include "core/connection/fb_connection_factory.h"

#include <ibase.h>

#include "core/connection/abandonable_call.h"
#include "core/connection/connection_pool.h"
#include "core/connection/exception_chain.h"
#include "core/connection/fb_exception.h"
#include "platform/socket_exception.h"
#include "platform/timeout_exception.h"

namespace tallyvane::connection {

namespace {

using Clock = std::chrono::steady_clock;

constexpr std::int32_t kTimedOut = platform::CodeOf(platform::SocketError::kTimedOut);
// The client's own clock and ours differ by a little; an attach that failed
// this close to the connect time-out failed because of it.
constexpr std::chrono::milliseconds kTimeoutSlack{250};

//! Whether a failed attach is the client giving up at its connect time-out.
//! The client says so only indirectly: a server that accepted the connection
//! and never answered reads as "connection rejected by remote interface", a
//! host that never answered as a failed connect timing out; either way the
//! attach took the whole time-out.
bool IsClientConnectTimeout(const FbException& error, const FbConnectionOptions& options, Clock::duration elapsed) {
    if (!options.connect_timeout_seconds || *options.connect_timeout_seconds <= 0) return false;
    if (elapsed + kTimeoutSlack < std::chrono::seconds(*options.connect_timeout_seconds)) return false;
    if (error.HasErrorCode(isc_connect_reject)) return true;
    const auto* socket = FindInChain<platform::SocketException>(error);
    return socket != nullptr && socket->SocketErrorCode() == kTimedOut;
}

//! One attach, with the client's connect time-out told apart from other failures.
FbConnection Attach(const FbAttachFunction& attach, const FbConnectionOptions& options, std::stop_token stop) {
    const auto started = Clock::now();
    try {
        return attach(options, std::move(stop));
    } catch (const FbException& error) {
        if (!IsClientConnectTimeout(error, options, Clock::now() - started)) throw;
        std::throw_with_nested(platform::TimeoutException("Timeout while connecting to the Firebird server."));
    }
}

}  // namespace

FbConnectionFactory::FbConnectionFactory(FbAttachFunction attach)
    : attach_(attach ? std::move(attach) : FbAttachFunction(&FbConnection::Open)), pool_(ConnectionPool::Create()) {}

FbConnectionFactory::~FbConnectionFactory() = default;

FbConnection FbConnectionFactory::Open(const ConnectionString& settings, std::optional<Clock::time_point> deadline,
                                       std::stop_token stop) {
    // Everything the worker uses is its own: it may outlive this call, and this factory.
    auto work = [attach = attach_, pool = pool_, settings](std::stop_token work_stop) -> FbConnection {
        if (settings.pooling) {
            if (auto kept = pool->Acquire(settings)) return std::move(*kept);
            return pool->Adopt(Attach(attach, settings.attach, std::move(work_stop)), settings);
        }
        return Attach(attach, settings.attach, std::move(work_stop));
    };
    return RunAbandonable<FbConnection>(std::move(work), deadline, stop);
}

std::size_t FbConnectionFactory::PooledIdleCount() const { return pool_->IdleCount(); }

}  // namespace tallyvane::connection
