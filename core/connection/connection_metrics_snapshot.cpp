/*
 * Turns one set of copied counters into text in three forms: a multi-line report, a one-line
 * summary and a dump of the fields. The report and the summary share the same display helpers, so
 * their percentages, latencies and rates agree. Each helper gives "n/a" where its figure has no
 * data behind it. Nothing here touches live counters or changes the snapshot.
 */
#include "core/connection/connection_metrics_snapshot.h"

#include <fmt/format.h>

#include "core/common/number_format.h"

namespace tallyvane::connection {

std::string ConnectionMetricsSnapshot::Render() const {
    return fmt::format(
        "# Tallyvane — connection metrics\r\n"
        "# Cumulative since application start. Counts and timings only — no host, path or firm.\r\n"
        "\r\n"
        "Opens attempted : {}\r\n"
        "Opens succeeded : {}\r\n"
        "Opens failed    : {}\r\n"
        "Sockets created : {}\r\n"
        "Endpoint cache  : {} hit / {} miss ({})\r\n"
        "Open latency    : mean {}\r\n"
        "Peak concurrent : {}\r\n"
        "Throughput      : {}\r\n",
        opens_attempted, opens_succeeded, opens_failed, sockets_created, cache_hits, cache_misses, CacheHitDisplay(),
        LatencyDisplay(), peak_concurrent_opens, ThroughputDisplay());
}

std::string ConnectionMetricsSnapshot::OneLine() const {
    return fmt::format("opens {} (ok {} / fail {}), sockets {}, cache {}, latency mean {}, peak {}, {}",
                       opens_attempted, opens_succeeded, opens_failed, sockets_created, CacheHitDisplay(),
                       LatencyDisplay(), peak_concurrent_opens, ThroughputDisplay());
}

std::string ConnectionMetricsSnapshot::CacheHitDisplay() const {
    const std::int64_t lookups = cache_hits + cache_misses;
    // Keeps the division below away from zero. 1 hit and 7 misses make 8 lookups, and 1 * 100 / 8
    // gives "12.5% hit".
    if (lookups < 1) return "n/a";
    return common::FormatFixed(static_cast<double>(cache_hits) * 100.0 / static_cast<double>(lookups), 1) + "% hit";
}

std::string ConnectionMetricsSnapshot::LatencyDisplay() const {
    // Tests attempts, not finished opens, so a first open still in flight already gets past this
    // line and shows its figures as they stand.
    if (opens_attempted == 0) return "n/a";
    // With the overflow flag set, the p95 figure is a lower limit, so the sign turns to ">", as in
    // "p95 > 20000 ms".
    return fmt::format("{} ms, p95 {} {} ms, max {} ms", common::FormatFixed(mean_latency_ms, 0),
                       p95_is_overflow ? ">" : "<=", p95_latency_ms, max_latency_ms);
}

std::string ConnectionMetricsSnapshot::ThroughputDisplay() const {
    // The negated comparison sends a NaN window to "n/a" as well as a zero or negative one.
    if (!(active_window_seconds > 0)) return "n/a";
    return fmt::format("{} opens/sec over {} s active", common::FormatFixed(opens_per_second, 1),
                       common::FormatFixed(active_window_seconds, 1));
}

std::string ConnectionMetricsSnapshot::ToString() const {
    // Doubled braces print as single ones. The doubles go out unrounded here, unlike in the
    // display helpers.
    return fmt::format(
        "ConnectionMetricsSnapshot {{ OpensAttempted = {}, OpensSucceeded = {}, OpensFailed = {}, "
        "SocketsCreated = {}, CacheHits = {}, CacheMisses = {}, MeanLatencyMs = {}, P95LatencyMs = {}, "
        "P95IsOverflow = {}, MaxLatencyMs = {}, PeakConcurrentOpens = {}, OpensPerSecond = {}, "
        "ActiveWindowSeconds = {} }}",
        opens_attempted, opens_succeeded, opens_failed, sockets_created, cache_hits, cache_misses, mean_latency_ms,
        p95_latency_ms, p95_is_overflow ? "True" : "False", max_latency_ms, peak_concurrent_opens, opens_per_second,
        active_window_seconds);
}

}  // namespace tallyvane::connection
