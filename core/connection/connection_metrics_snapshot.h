#pragma once

#include <cstdint>
#include <string>

namespace tallyvane::connection {

//! A copy of the connection counters and open latencies at one moment, with
//! the texts the diagnostic bundle and the log show. Counts and timings only:
//! never a host, path or firm.
struct ConnectionMetricsSnapshot {
    std::int64_t opens_attempted = 0;
    std::int64_t opens_succeeded = 0;
    std::int64_t opens_failed = 0;
    std::int64_t sockets_created = 0;
    std::int64_t cache_hits = 0;
    std::int64_t cache_misses = 0;
    double mean_latency_ms = 0;
    std::int32_t p95_latency_ms = 0;
    bool p95_is_overflow = false;  //!< the 95th percentile lies beyond the last bucket bound
    std::int64_t max_latency_ms = 0;
    std::int32_t peak_concurrent_opens = 0;
    double opens_per_second = 0;
    double active_window_seconds = 0;

    bool operator==(const ConnectionMetricsSnapshot&) const = default;

    //! The text of connection-metrics.txt (CR LF line ends).
    std::string Render() const;
    //! The one-line summary of the periodic log line.
    std::string OneLine() const;
    //! "95.0% hit", or "n/a" before any firm open.
    std::string CacheHitDisplay() const;
    //! "12 ms, p95 <= 25 ms, max 40 ms", or "n/a" before any open.
    std::string LatencyDisplay() const;
    //! "3.2 opens/sec over 62.5 s active", or "n/a" without an active window.
    std::string ThroughputDisplay() const;
    //! "ConnectionMetricsSnapshot { OpensAttempted = 1, ... }".
    std::string ToString() const;
};

}  // namespace tallyvane::connection
