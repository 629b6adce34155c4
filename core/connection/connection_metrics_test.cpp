/*
 * Checks the counters, the latency buckets and the texts made from a snapshot, without a database
 * or any waiting. Opens of a chosen length are faked by handing EndOpen an earlier start than
 * BeginOpen returned. Rounding is tested on a snapshot filled in by hand and the percentile on
 * buckets filled in by hand, so those figures are exact. Only the tests that go through BeginOpen
 * depend on the clock.
 */
#include "core/connection/connection_metrics.h"

#include <gtest/gtest.h>

#include <chrono>

namespace tallyvane::connection {
namespace {

//! Records one open that took `ms` milliseconds (a start moved back in time).
void RecordOpen(ConnectionMetrics& metrics, std::int64_t ms, bool succeeded = true) {
    const std::int64_t start = metrics.BeginOpen();
    // The cast turns milliseconds into steady_clock ticks, the unit the start reading is taken to
    // be in. On a nanosecond clock, 4 ms becomes 4,000,000 ticks.
    const auto ticks = std::chrono::duration_cast<std::chrono::steady_clock::duration>(std::chrono::milliseconds(ms));
    metrics.EndOpen(start - ticks.count(), succeeded);
}

TEST(ConnectionMetrics, FreshObjectShowsNothingYet) {
    const ConnectionMetrics metrics;
    const ConnectionMetricsSnapshot snapshot = metrics.Snapshot();
    // Comparing with a default snapshot covers every field at once, so a start value such as the
    // -1 of the open times must not leak into a figure.
    EXPECT_EQ(snapshot, ConnectionMetricsSnapshot{});
    EXPECT_EQ(snapshot.Render(),
              "# Tallyvane — connection metrics\r\n"
              "# Cumulative since application start. Counts and timings only — no host, path or firm.\r\n"
              "\r\n"
              "Opens attempted : 0\r\n"
              "Opens succeeded : 0\r\n"
              "Opens failed    : 0\r\n"
              "Sockets created : 0\r\n"
              "Endpoint cache  : 0 hit / 0 miss (n/a)\r\n"
              "Open latency    : mean n/a\r\n"
              "Peak concurrent : 0\r\n"
              "Throughput      : n/a\r\n");
}

TEST(ConnectionMetrics, AnOpenInFlightHasNoWindowYet) {
    ConnectionMetrics metrics;
    metrics.BeginOpen();
    const auto snapshot = metrics.Snapshot();
    EXPECT_EQ(snapshot.opens_attempted, 1);
    EXPECT_EQ(snapshot.peak_concurrent_opens, 1);
    // The window needs an open that has ended, while the latency text below depends only on the
    // attempt count and so shows zeros instead of "n/a".
    EXPECT_EQ(snapshot.ThroughputDisplay(), "n/a");
    EXPECT_EQ(snapshot.LatencyDisplay(), "0 ms, p95 <= 0 ms, max 0 ms");
}

TEST(ConnectionMetrics, DisplayedFiguresRoundHalvesAwayFromZero) {
    // Two opens of 12 and 13 ms: a mean of 12.5 ms; one hit in eight lookups: 12.5 %.
    ConnectionMetricsSnapshot snapshot{.opens_attempted = 2,
                                       .cache_hits = 1,
                                       .cache_misses = 7,
                                       .mean_latency_ms = 12.5,
                                       .p95_latency_ms = 25,
                                       .max_latency_ms = 13,
                                       .opens_per_second = 0.25,
                                       .active_window_seconds = 62.25};
    // The inputs 12.5, 0.25 and 62.25 are exact in binary, so these are true halves. Rounding
    // halves to even would give 12, 0.2 and 62.2 instead.
    EXPECT_EQ(snapshot.LatencyDisplay(), "13 ms, p95 <= 25 ms, max 13 ms");
    EXPECT_EQ(snapshot.CacheHitDisplay(), "12.5% hit");
    EXPECT_EQ(snapshot.ThroughputDisplay(), "0.3 opens/sec over 62.3 s active");
    snapshot.cache_hits = 1;
    snapshot.cache_misses = 15;  // 6.25 %
    EXPECT_EQ(snapshot.CacheHitDisplay(), "6.3% hit");
}

TEST(ConnectionMetrics, BucketBounds) {
    EXPECT_EQ(ConnectionMetrics::BucketIndex(0), 0u);
    // A bound belongs to its own bucket: 25 is the fifth bound, hence index 4, and 26 moves on to
    // the bucket that ends at 50.
    EXPECT_EQ(ConnectionMetrics::BucketIndex(25), 4u);
    EXPECT_EQ(ConnectionMetrics::BucketIndex(26), 5u);
    EXPECT_EQ(ConnectionMetrics::BucketIndex(20000), 13u);
    // One past the last bound lands in the extra bucket, index 14, which is kBucketCount - 1.
    EXPECT_EQ(ConnectionMetrics::BucketIndex(20001), 14u);
}

TEST(ConnectionMetrics, NinetyFifthPercentile) {
    struct Case {
        std::vector<std::int64_t> durations;
        std::int32_t bound;
        bool overflow;
    };
    // With 20 opens the 95% mark is the 19th. Nineteen opens of 5 ms reach it in the 5 ms bucket;
    // with only eighteen it falls in the overflow bucket, which reports the last bound, 20000,
    // with the flag set. No opens at all give 0 without overflow.
    const std::vector<Case> cases = {
        {{}, 0, false},
        {{30}, 50, false},
        {{5, 5, 5, 5, 5, 5, 5, 5, 5, 5, 5, 5, 5, 5, 5, 5, 5, 5, 5, 30000}, 5, false},
        {{5, 5, 5, 5, 5, 5, 5, 5, 5, 5, 5, 5, 5, 5, 5, 5, 5, 5, 30000, 30000}, 20000, true},
    };
    for (const auto& c : cases) {
        std::array<std::int64_t, ConnectionMetrics::kBucketCount> buckets{};
        for (const auto ms : c.durations) ++buckets[ConnectionMetrics::BucketIndex(ms)];
        EXPECT_EQ(ConnectionMetrics::ComputeP95(buckets), std::make_pair(c.bound, c.overflow));
    }
}

TEST(ConnectionMetrics, SnapshotAndTexts) {
    ConnectionMetrics metrics;
    RecordOpen(metrics, 4);
    RecordOpen(metrics, 40);
    RecordOpen(metrics, 30000, false);
    metrics.sockets_created += 4;
    metrics.cache_hits += 1;
    metrics.cache_misses += 2;
    const auto snapshot = metrics.Snapshot();
    EXPECT_EQ(snapshot.opens_attempted, 3);
    EXPECT_EQ(snapshot.opens_succeeded, 2);
    EXPECT_EQ(snapshot.opens_failed, 1);
    EXPECT_EQ(snapshot.max_latency_ms, 30000);
    // The durations add up to 4 + 40 + 30000 = 30044, a mean of about 10014.7. The tolerance
    // leaves room for the real time that passes inside RecordOpen.
    EXPECT_NEAR(snapshot.mean_latency_ms, 30044.0 / 3, 1.0);
    EXPECT_TRUE(snapshot.p95_is_overflow);
    EXPECT_EQ(snapshot.CacheHitDisplay(), "33.3% hit");
    EXPECT_EQ(snapshot.LatencyDisplay(), "10015 ms, p95 > 20000 ms, max 30000 ms");
    const std::string line = snapshot.OneLine();
    // Matches only the start of the line, because the throughput at its end varies with the clock.
    // The peak is 1 since each open ends before the next begins.
    EXPECT_TRUE(
        line.starts_with("opens 3 (ok 2 / fail 1), sockets 4, cache 33.3% hit, latency mean 10015 ms, "
                         "p95 > 20000 ms, max 30000 ms, peak 1, "))
        << line;
    EXPECT_TRUE(snapshot.ToString().starts_with("ConnectionMetricsSnapshot { OpensAttempted = 3, OpensSucceeded = 2"));
}

}  // namespace
}  // namespace tallyvane::connection
