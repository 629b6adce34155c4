/*
 * Estimates the time left by multiplying the average time per finished cell by the cells still
 * open, and writes time spans as clock digits. The estimate goes through FormatDuration, so both
 * texts show hours by the same rule.
 */
#include "core/run/eta_formatter.h"

#include <fmt/format.h>

namespace tallyvane::run {

namespace {
//! Time spans keep whole ticks of 100 ns, like the clock texts of the rest of the program.
using Ticks = std::chrono::duration<std::int64_t, std::ratio<1, 10'000'000>>;
}  // namespace

std::string EtaFormatter::FormatEta(std::chrono::nanoseconds elapsed, std::int64_t done, std::int64_t total) {
    // Comes before the division by `done`, and before the next test, so an empty run reads as
    // unknown and not as finished.
    if (done < 1 || total < 1) return "ETA --:--";
    if (done >= total) return "ETA 00:00";
    const double elapsed_ms = std::chrono::duration<double, std::milli>(elapsed).count();
    const double remaining_ms = elapsed_ms / static_cast<double>(done) * static_cast<double>(total - done);
    // One millisecond is 10,000 ticks. With 60 s spent on 1 of 3 cells, 60,000 × 2 = 120,000 ms
    // remain, shown as 02:00.
    const auto remaining = Ticks(static_cast<std::int64_t>(remaining_ms * 10'000.0));
    return "ETA " + FormatDuration(remaining);
}

std::string EtaFormatter::FormatDuration(std::chrono::nanoseconds span) {
    const auto ticks = std::chrono::duration_cast<Ticks>(span);
    const auto hours = std::chrono::duration_cast<std::chrono::hours>(ticks).count();
    const auto minutes = std::chrono::duration_cast<std::chrono::minutes>(ticks).count() % 60;
    const auto seconds = std::chrono::duration_cast<std::chrono::seconds>(ticks).count() % 60;
    if (hours >= 1) return fmt::format("{:02}:{:02}:{:02}", hours, minutes, seconds);
    return fmt::format("{:02}:{:02}", minutes, seconds);
}

}  // namespace tallyvane::run
