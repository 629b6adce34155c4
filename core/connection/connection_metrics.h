#pragma once

#include <array>
#include <atomic>
#include <cstdint>
#include <utility>

#include "core/connection/connection_metrics_snapshot.h"

namespace tallyvane::connection {

//! Counts and times the database opens of one connection provider. Every
//! update is one atomic operation, so opens on many threads never wait on
//! each other; a snapshot reads the counters one by one without a lock.
class ConnectionMetrics {
public:
    //! Upper bounds (ms) of the latency buckets; one more bucket holds the rest.
    static constexpr std::array<std::int64_t, 14> kBucketBounds = {1,   2,   5,    10,   25,   50,    100,
                                                                   250, 500, 1000, 2500, 5000, 10000, 20000};
    static constexpr std::size_t kBucketCount = kBucketBounds.size() + 1;

    ConnectionMetrics();
    ConnectionMetrics(const ConnectionMetrics&) = delete;
    ConnectionMetrics& operator=(const ConnectionMetrics&) = delete;

    //! Counts an attempt; returns the clock reading EndOpen needs.
    std::int64_t BeginOpen();
    //! Records the end of the open begun at start, whether it succeeded or not.
    void EndOpen(std::int64_t start, bool succeeded);
    ConnectionMetricsSnapshot Snapshot() const;

    //! Counters the provider raises directly.
    std::atomic<std::int64_t> sockets_created{0};
    std::atomic<std::int64_t> cache_hits{0};
    std::atomic<std::int64_t> cache_misses{0};

    //! The bucket of a duration: the first bound at or above it, else the overflow bucket.
    static std::size_t BucketIndex(std::int64_t ms);
    //! The bound under which 95% of the opens fall, and whether it lies beyond the last bound.
    static std::pair<std::int32_t, bool> ComputeP95(const std::array<std::int64_t, kBucketCount>& buckets);

private:
    std::int64_t NowMs() const;
    //! The high-resolution clock in its own ticks; durations come from differences.
    static std::int64_t ClockTicks();
    template <typename T>
    static void UpdateMax(std::atomic<T>& target, T value);

    std::array<std::atomic<std::int64_t>, kBucketCount> buckets_{};
    std::atomic<std::int64_t> opens_attempted_{0};
    std::atomic<std::int64_t> opens_succeeded_{0};
    std::atomic<std::int64_t> opens_failed_{0};
    std::atomic<std::int64_t> total_latency_ms_{0};
    std::atomic<std::int64_t> latency_samples_{0};
    std::atomic<std::int64_t> max_latency_ms_{0};
    std::atomic<std::int64_t> first_open_start_ms_{-1};
    std::atomic<std::int64_t> last_open_end_ms_{-1};
    std::int64_t origin_;
    std::atomic<std::int32_t> in_flight_{0};
    std::atomic<std::int32_t> peak_in_flight_{0};
};

}  // namespace tallyvane::connection
