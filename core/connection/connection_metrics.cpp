/*
 * Counts connection opens and their latency in atomics, so threads can record without a lock. An
 * open is bracketed by two calls: BeginOpen returns a tick value that the caller hands to EndOpen,
 * which adds the duration to a total, a maximum and a histogram. Without its EndOpen an open stays
 * in flight and raises later peaks. Snapshot reads the counters one after another, so figures
 * taken while opens are running may not quite agree.
 */
#include "core/connection/connection_metrics.h"

#include <chrono>
#include <tuple>

namespace tallyvane::connection {

namespace {

using Clock = std::chrono::steady_clock;
constexpr std::int64_t kTicksPerSecond = Clock::period::den / Clock::period::num;

}  // namespace

ConnectionMetrics::ConnectionMetrics() : origin_(ClockTicks()) {}

std::int64_t ConnectionMetrics::ClockTicks() { return Clock::now().time_since_epoch().count(); }

// Multiplies before dividing, so that only fractions of a millisecond are lost; zero is the moment
// of construction.
std::int64_t ConnectionMetrics::NowMs() const { return (ClockTicks() - origin_) * 1000 / kTicksPerSecond; }

template <typename T>
void ConnectionMetrics::UpdateMax(std::atomic<T>& target, T value) {
    T current = target.load();
    // A failed exchange reloads current, so the loop needs no body and ends once another thread
    // has stored a value at least as large.
    while (current < value && !target.compare_exchange_weak(current, value)) {
    }
}

std::int64_t ConnectionMetrics::BeginOpen() {
    opens_attempted_.fetch_add(1);
    // fetch_add returns the count before this open, hence the + 1.
    UpdateMax(peak_in_flight_, in_flight_.fetch_add(1) + 1);
    std::int64_t none = -1;
    // Succeeds only while the field still holds -1, so later opens leave the first start time
    // alone.
    first_open_start_ms_.compare_exchange_strong(none, NowMs());
    return ClockTicks();
}

void ConnectionMetrics::EndOpen(std::int64_t start, bool succeeded) {
    in_flight_.fetch_sub(1);
    (succeeded ? opens_succeeded_ : opens_failed_).fetch_add(1);
    std::int64_t duration = (ClockTicks() - start) * 1000 / kTicksPerSecond;
    if (duration < 0) duration = 0;
    total_latency_ms_.fetch_add(duration);
    latency_samples_.fetch_add(1);
    UpdateMax(max_latency_ms_, duration);
    buckets_[BucketIndex(duration)].fetch_add(1);
    UpdateMax(last_open_end_ms_, NowMs());
}

std::size_t ConnectionMetrics::BucketIndex(std::int64_t ms) {
    for (std::size_t i = 0; i < kBucketBounds.size(); ++i) {
        // Bounds are inclusive. A duration above the last one gets the index after it, the
        // overflow bucket.
        if (kBucketBounds[i] >= ms) return i;
    }
    return kBucketBounds.size();
}

// Gives a bucket's upper bound, not a measured time: of 20 samples the target is the 19th, and the
// bound of its bucket is returned.
std::pair<std::int32_t, bool> ConnectionMetrics::ComputeP95(const std::array<std::int64_t, kBucketCount>& buckets) {
    std::int64_t total = 0;
    for (const auto count : buckets) total += count;
    if (total == 0) return {0, false};
    // ceiling(total * 0.95) in integers: (95 * total + 99) / 100.
    const std::int64_t target = (total * 95 + 99) / 100;
    std::int64_t running = 0;
    for (std::size_t i = 0; i < kBucketBounds.size(); ++i) {
        running += buckets[i];
        if (running >= target) return {static_cast<std::int32_t>(kBucketBounds[i]), false};
    }
    // The target lies in the overflow bucket, so the flag marks the last bound as a lower limit.
    return {static_cast<std::int32_t>(kBucketBounds.back()), true};
}

ConnectionMetricsSnapshot ConnectionMetrics::Snapshot() const {
    std::array<std::int64_t, kBucketCount> buckets{};
    for (std::size_t i = 0; i < kBucketCount; ++i) buckets[i] = buckets_[i].load();
    ConnectionMetricsSnapshot snapshot;
    snapshot.opens_attempted = opens_attempted_.load();
    snapshot.opens_succeeded = opens_succeeded_.load();
    snapshot.opens_failed = opens_failed_.load();
    snapshot.sockets_created = sockets_created.load();
    snapshot.cache_hits = cache_hits.load();
    snapshot.cache_misses = cache_misses.load();
    const std::int64_t samples = latency_samples_.load();
    snapshot.mean_latency_ms =
        samples == 0 ? 0.0 : static_cast<double>(total_latency_ms_.load()) / static_cast<double>(samples);
    std::tie(snapshot.p95_latency_ms, snapshot.p95_is_overflow) = ComputeP95(buckets);
    snapshot.max_latency_ms = max_latency_ms_.load();
    snapshot.peak_concurrent_opens = peak_in_flight_.load();
    const std::int64_t first = first_open_start_ms_.load();
    const std::int64_t last = last_open_end_ms_.load();
    // Zero until an open has ended, which the rate below checks to avoid dividing by zero. Ten
    // attempts over 2000 ms give 5 per second.
    snapshot.active_window_seconds =
        (first == -1 || last == -1 || last < first) ? 0.0 : static_cast<double>(last - first) / 1000.0;
    snapshot.opens_per_second = snapshot.active_window_seconds == 0.0
                                    ? 0.0
                                    : static_cast<double>(snapshot.opens_attempted) / snapshot.active_window_seconds;
    return snapshot;
}

}  // namespace tallyvane::connection
