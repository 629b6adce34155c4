#pragma once

#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <memory>
#include <mutex>
#include <optional>
#include <thread>
#include <vector>

#include "core/connection/connection_string.h"
#include "core/connection/fb_connection.h"

namespace tallyvane::connection {

//! The attachments of the pooled (Fast) read mode, kept for reuse. The Firebird
//! client has no pool of its own, so the many short opens of a run would each
//! attach anew; here a connection its user closes stays attached and the next
//! open with the same settings gets it back.
//!
//! Attachments are kept per settings (every attach option, password included,
//! and the pool limits). One is lent again only when it still answers the
//! server and is younger than the lifetime; at most `max_pool_size`
//! attachments per settings are kept (lent ones counted), so that a burst of
//! parallel opens never leaves more behind. Opens beyond that still succeed:
//! their attachments are detached when closed. Kept attachments that outlive
//! the lifetime are detached by a background sweep, so that an idle program
//! does not hold Saga's databases open for long.
//!
//! Safe from any thread. Connections lent out may outlive the pool: closed
//! after it, they simply detach.
class ConnectionPool : public std::enable_shared_from_this<ConnectionPool> {
public:
    static std::shared_ptr<ConnectionPool> Create();
    ~ConnectionPool();
    ConnectionPool(const ConnectionPool&) = delete;
    ConnectionPool& operator=(const ConnectionPool&) = delete;

    //! A kept attachment for these settings that answers and is young enough,
    //! lent out; none when there is none (dead and old ones are detached).
    std::optional<FbConnection> Acquire(const ConnectionString& settings);
    //! Lends out a connection just attached with these settings: closing it
    //! brings it back here.
    FbConnection Adopt(FbConnection connection, const ConnectionString& settings);

    //! How many attachments are kept, not lent, over all settings.
    std::size_t IdleCount() const;
    //! Detaches every kept attachment.
    void Clear();
    //! Clear() of every pool of the process: a database file that is about to
    //! be replaced (an imported Saga Web copy) keeps no attachment of a pool.
    static void ClearAll();

private:
    struct Idle;
    struct Bucket;
    class Home;

    ConnectionPool();
    Bucket& BucketFor(const ConnectionString& settings);  // under mutex_
    FbConnection Lend(FbConnection connection, Bucket& bucket, std::chrono::steady_clock::time_point created);
    void TakeBack(FbConnection connection, Bucket& bucket, std::chrono::steady_clock::time_point created) noexcept;
    //! Moves the expired kept attachments of every bucket into `out`; under mutex_.
    void TakeExpired(std::vector<FbConnection>& out, std::chrono::steady_clock::time_point now);
    void Sweep(std::stop_token stop);

    mutable std::mutex mutex_;
    std::condition_variable_any wake_;
    std::vector<std::unique_ptr<Bucket>> buckets_;  //!< few settings per process: a list does
    std::jthread sweeper_;                          //!< started with the first kept attachment
};

}  // namespace tallyvane::connection
