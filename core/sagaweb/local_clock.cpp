#include "core/sagaweb/local_clock.h"

#include <ctime>

namespace tallyvane::sagaweb {

namespace {

std::chrono::seconds OffsetOfMoment(std::time_t moment) {
    std::tm local{};
    if (::localtime_r(&moment, &local) == nullptr) return std::chrono::seconds(0);
    return std::chrono::seconds(local.tm_gmtoff);
}

}  // namespace

LocalClock::Time LocalClock::Now() { return FromSystem(std::chrono::system_clock::now()); }

LocalClock::Time LocalClock::FromSystem(std::chrono::system_clock::time_point moment) {
    const auto ticks = std::chrono::floor<Ticks>(moment.time_since_epoch());
    const std::time_t seconds = std::chrono::system_clock::to_time_t(moment);
    return Time(ticks + OffsetOfMoment(seconds));
}

LocalClock::Time LocalClock::FromUtc(std::chrono::sys_time<Ticks> moment) {
    const auto seconds = std::chrono::floor<std::chrono::seconds>(moment).time_since_epoch().count();
    return Time(moment.time_since_epoch() + OffsetOfMoment(static_cast<std::time_t>(seconds)));
}

LocalClock::Time LocalClock::FromFile(std::filesystem::file_time_type moment) {
    return FromSystem(
        std::chrono::time_point_cast<std::chrono::system_clock::duration>(std::chrono::file_clock::to_sys(moment)));
}

std::chrono::sys_time<LocalClock::Ticks> LocalClock::ToSystem(Time time) {
    // The offset is looked up at the moment the local time would be in UTC,
    // then once more at the moment found, which settles it outside a change.
    // Whole seconds throughout, so that no time of the calendar overflows.
    const auto seconds_of = [](std::chrono::sys_time<Ticks> moment) {
        return static_cast<std::time_t>(std::chrono::floor<std::chrono::seconds>(moment).time_since_epoch().count());
    };
    const auto as_utc = std::chrono::sys_time<Ticks>(time.time_since_epoch());
    const auto guess = as_utc - OffsetOfMoment(seconds_of(as_utc));
    return as_utc - OffsetOfMoment(seconds_of(guess));
}

std::chrono::minutes LocalClock::OffsetAt(Time time) {
    const auto moment = ToSystem(time);
    const auto seconds = std::chrono::floor<std::chrono::seconds>(moment).time_since_epoch().count();
    return std::chrono::duration_cast<std::chrono::minutes>(OffsetOfMoment(static_cast<std::time_t>(seconds)));
}

}  // namespace tallyvane::sagaweb
