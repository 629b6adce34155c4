/*
 * Keeps closed database connections attached and lends them out again to callers with equal
 * settings. A lent connection carries a Home that brings it back on close, through a weak pointer
 * to the pool, and TakeBack then keeps it or lets it detach. One mutex guards the buckets and
 * their counts, while pings and detaches run after it is released. A background thread, started
 * with the first kept connection, drops those past their lifetime. ClearAll reaches every living
 * pool through a process-wide list of weak pointers.
 */
#include "core/connection/connection_pool.h"

#include <algorithm>
#include <tuple>

namespace tallyvane::connection {

namespace {

using Clock = std::chrono::steady_clock;

// How often the sweep looks for kept attachments past their lifetime.
constexpr std::chrono::seconds kSweepInterval{1};

// Returns a tuple of references into `o`, so it must not outlive the options. Two settings that
// differ only in an option not listed here would share a bucket and get each other's attachments.
auto Tie(const FbConnectionOptions& o) {
    return std::tie(o.database, o.data_source, o.port, o.server_type, o.user, o.password, o.charset, o.dialect,
                    o.connect_timeout_seconds, o.no_db_triggers);
}

// The pool limits count as part of the settings because a bucket applies its own copy of them to
// everything it keeps.
bool SameSettings(const ConnectionString& a, const ConnectionString& b) {
    return Tie(a.attach) == Tie(b.attach) && a.max_pool_size == b.max_pool_size &&
           a.connection_lifetime_seconds == b.connection_lifetime_seconds;
}

}  // namespace

struct ConnectionPool::Idle {
    FbConnection connection;
    // When the attachment was made, not when it was last returned, so repeated lending does not
    // extend its life.
    Clock::time_point created;
};

struct ConnectionPool::Bucket {
    ConnectionString settings;
    std::vector<Idle> idle;  //!< most recently returned last
    // Connections out with users, plus a candidate Acquire is still testing. Each increment needs
    // one matching decrement, in TakeBack or after a failed ping, or the bucket would keep too few
    // or too many.
    int lent = 0;

    bool Expired(Clock::time_point created, Clock::time_point now) const {
        const auto& lifetime = settings.connection_lifetime_seconds;
        // No lifetime, or one of zero or less, means the attachment never expires. With a lifetime
        // of 60, an age of exactly 60 seconds already counts as expired.
        return lifetime && *lifetime > 0 && now - created >= std::chrono::seconds(*lifetime);
    }
};

//! Brings a lent connection back to its bucket when its user closes it.
class ConnectionPool::Home final : public FbConnection::Home {
public:
    Home(std::weak_ptr<ConnectionPool> pool, Bucket& bucket, Clock::time_point created)
        : pool_(std::move(pool)), bucket_(bucket), created_(created) {}

    void TakeBack(FbConnection connection) noexcept override {
        // A pool that is gone lets the connection detach with its destruction.
        if (const auto pool = pool_.lock()) pool->TakeBack(std::move(connection), bucket_, created_);
    }

private:
    // Weak, so that a lent connection does not keep the pool alive. While TakeBack runs, the
    // locked pointer holds the pool, and with it the bucket.
    std::weak_ptr<ConnectionPool> pool_;
    Bucket& bucket_;  //!< buckets live as long as their pool
    Clock::time_point created_;
};

namespace {

//! Every pool of the process, for ClearAll.
struct PoolRegistry {
    std::mutex mutex;
    std::vector<std::weak_ptr<ConnectionPool>> pools;
};

PoolRegistry& Registry() {
    static PoolRegistry registry;
    return registry;
}

}  // namespace

std::shared_ptr<ConnectionPool> ConnectionPool::Create() {
    // The constructor is private, which rules out make_shared here. The shared_ptr must own the
    // pool because Lend calls weak_from_this.
    auto pool = std::shared_ptr<ConnectionPool>(new ConnectionPool());
    PoolRegistry& registry = Registry();
    std::lock_guard lock(registry.mutex);
    // Drops the entries of destroyed pools, so the list does not grow with every pool ever made.
    std::erase_if(registry.pools, [](const std::weak_ptr<ConnectionPool>& known) { return known.expired(); });
    registry.pools.push_back(pool);
    return pool;
}

void ConnectionPool::ClearAll() {
    std::vector<std::shared_ptr<ConnectionPool>> alive;
    {
        PoolRegistry& registry = Registry();
        std::lock_guard lock(registry.mutex);
        for (const auto& known : registry.pools) {
            if (auto pool = known.lock()) alive.push_back(std::move(pool));
        }
    }
    // Runs after the registry lock is released, so slow detaches do not block Create. The shared
    // pointers keep each pool alive until it has been cleared.
    for (const auto& pool : alive) pool->Clear();
}

ConnectionPool::ConnectionPool() = default;

ConnectionPool::~ConnectionPool() {
    // The sweep uses the mutex and the buckets, so it must have ended before they are destroyed.
    // Joining happens without mutex_ held, since the sweep needs that mutex to finish.
    if (sweeper_.joinable()) {
        sweeper_.request_stop();
        sweeper_.join();
    }
    Clear();
}

ConnectionPool::Bucket& ConnectionPool::BucketFor(const ConnectionString& settings) {
    for (const auto& bucket : buckets_) {
        if (SameSettings(bucket->settings, settings)) return *bucket;
    }
    // Each bucket sits behind its own pointer and is never removed, so references held by Home
    // objects stay valid when the vector grows.
    buckets_.push_back(std::make_unique<Bucket>());
    buckets_.back()->settings = settings;
    return *buckets_.back();
}

std::optional<FbConnection> ConnectionPool::Acquire(const ConnectionString& settings) {
    for (;;) {
        std::optional<Idle> candidate;
        Bucket* bucket = nullptr;
        std::vector<FbConnection> expired;
        {
            std::lock_guard lock(mutex_);
            bucket = &BucketFor(settings);
            const auto now = Clock::now();
            while (!bucket->idle.empty() && !candidate) {
                // Takes the most recently returned one first. Expired ones met on the way are set
                // aside to detach outside the lock.
                Idle last = std::move(bucket->idle.back());
                bucket->idle.pop_back();
                if (bucket->Expired(last.created, now)) {
                    expired.push_back(std::move(last.connection));
                } else {
                    candidate.emplace(std::move(last));
                }
            }
            if (!candidate) return std::nullopt;  // expired ones detach as they go
            // Counted as lent before the ping, so connections returned in the meantime still see
            // this place as taken.
            ++bucket->lent;
        }
        expired.clear();
        // The round trip runs outside the lock: a dead link may take a while to tell.
        if (candidate->connection.Ping()) return Lend(std::move(candidate->connection), *bucket, candidate->created);
        std::lock_guard lock(mutex_);
        --bucket->lent;
        // The dead attachment detaches when candidate goes; try the next kept one.
    }
}

FbConnection ConnectionPool::Adopt(FbConnection connection, const ConnectionString& settings) {
    Bucket* bucket = nullptr;
    {
        std::lock_guard lock(mutex_);
        bucket = &BucketFor(settings);
        ++bucket->lent;
    }
    return Lend(std::move(connection), *bucket, Clock::now());
}

FbConnection ConnectionPool::Lend(FbConnection connection, Bucket& bucket, Clock::time_point created) {
    connection.ReturnTo(std::make_shared<Home>(weak_from_this(), bucket, created));
    return connection;
}

void ConnectionPool::TakeBack(FbConnection connection, Bucket& bucket, Clock::time_point created) noexcept {
    std::unique_lock lock(mutex_);
    --bucket.lent;
    // The count has already dropped by one, so the sum covers the others only. With a limit of 2
    // and four lent, the first two returns see 3 and 2 and detach; the next two see 1 and are
    // kept.
    const bool keep = connection.IsOpen() && !bucket.Expired(created, Clock::now()) &&
                      static_cast<int>(bucket.idle.size()) + bucket.lent < bucket.settings.max_pool_size;
    if (!keep) {
        lock.unlock();
        return;  // detaches as it goes
    }
    bucket.idle.push_back(Idle{std::move(connection), created});
    // Checked under the lock, so two returns at once cannot start two sweeps.
    if (!sweeper_.joinable()) {
        try {
            sweeper_ = std::jthread([this](std::stop_token stop) { Sweep(std::move(stop)); });
        } catch (...) {
            // Without a sweep, kept attachments still expire when next looked at.
        }
    }
}

void ConnectionPool::TakeExpired(std::vector<FbConnection>& out, Clock::time_point now) {
    for (const auto& bucket : buckets_) {
        auto& idle = bucket->idle;
        // Ages do not follow the order of return, so expired ones can sit anywhere. The stable
        // partition keeps the rest in order of return, which Acquire relies on.
        const auto first_expired = std::stable_partition(
            idle.begin(), idle.end(), [&](const Idle& kept) { return !bucket->Expired(kept.created, now); });
        for (auto it = first_expired; it != idle.end(); ++it) out.push_back(std::move(it->connection));
        idle.erase(first_expired, idle.end());
    }
}

void ConnectionPool::Sweep(std::stop_token stop) {
    std::unique_lock lock(mutex_);
    while (!stop.stop_requested()) {
        // The predicate is always false, so only the interval or a stop request ends the wait. The
        // mutex is free while it waits.
        wake_.wait_for(lock, stop, kSweepInterval, [] { return false; });
        if (stop.stop_requested()) break;
        std::vector<FbConnection> expired;
        TakeExpired(expired, Clock::now());
        if (expired.empty()) continue;
        lock.unlock();
        expired.clear();  // detach without holding the pool
        lock.lock();
    }
}

std::size_t ConnectionPool::IdleCount() const {
    std::lock_guard lock(mutex_);
    std::size_t count = 0;
    for (const auto& bucket : buckets_) count += bucket->idle.size();
    return count;
}

void ConnectionPool::Clear() {
    // Declared outside the locked block, so the connections are destroyed, and thereby detached,
    // after the mutex is released.
    std::vector<FbConnection> kept;
    {
        std::lock_guard lock(mutex_);
        for (const auto& bucket : buckets_) {
            for (auto& idle : bucket->idle) kept.push_back(std::move(idle.connection));
            bucket->idle.clear();
        }
    }
}

}  // namespace tallyvane::connection
