#pragma once

#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <stop_token>

#include "core/connection/connection_string.h"
#include "core/connection/fb_connection.h"

namespace tallyvane::connection {

class ConnectionPool;

//! One attach as the Firebird client makes it. The provider attaches through
//! FbConnection::Open; tests put a scripted one in its place where the real
//! server cannot play the case. It is called on a worker thread and may be
//! abandoned there, so it must own whatever it uses.
using FbAttachFunction = std::function<FbConnection(const FbConnectionOptions&, std::stop_token)>;

//! Opens connections the way every open of the connection layer needs:
//! pooled settings are served from the pool when it holds a live attachment,
//! and each attach runs where it can be abandoned, so that the open time-out
//! and the caller's stop hold even though the client cannot interrupt an
//! attach. Safe from any thread.
class FbConnectionFactory {
public:
    //! An empty function attaches with FbConnection::Open.
    explicit FbConnectionFactory(FbAttachFunction attach = {});
    ~FbConnectionFactory();
    FbConnectionFactory(const FbConnectionFactory&) = delete;
    FbConnectionFactory& operator=(const FbConnectionFactory&) = delete;

    //! An open connection with these settings. Throws common::OperationCanceled
    //! when the deadline passed or the stop token fired first (an attachment
    //! that arrives afterwards is detached, or kept by the pool); throws
    //! platform::TimeoutException, with the client's error nested, when the
    //! client gave up at its own connect time-out; otherwise the client's
    //! failure (FbException) as it came.
    FbConnection Open(const ConnectionString& settings, std::optional<std::chrono::steady_clock::time_point> deadline,
                      std::stop_token stop);

    //! Attachments the pool keeps, not lent out.
    std::size_t PooledIdleCount() const;

private:
    FbAttachFunction attach_;
    std::shared_ptr<ConnectionPool> pool_;
};

}  // namespace tallyvane::connection
