/*
 * Rounds working times with integer and decimal arithmetic, each form starting from the
 * microseconds.
 */
#include "core/repositories/operations/activity_format.h"

namespace tallyvane::repositories {

std::chrono::minutes ActivityFormat::RoundToMinutes(std::chrono::microseconds duration) noexcept {
    constexpr std::int64_t kMinute = 60'000'000;
    const std::int64_t us = duration.count();
    // Integer division truncates toward zero, so half a minute is added to the magnitude and the
    // sign put back afterwards: 30 s give 1, -30 s give -1.
    const std::int64_t whole = us >= 0 ? (us + kMinute / 2) / kMinute : -((-us + kMinute / 2) / kMinute);
    return std::chrono::minutes{whole};
}

std::string ActivityFormat::HoursMinutes(std::chrono::microseconds duration) {
    const std::int64_t minutes = RoundToMinutes(duration).count();
    // Taken from the rounded minutes, so 59 min 30 s carry over to "1:00".
    const std::int64_t rest = minutes % 60;
    return std::to_string(minutes / 60) + ":" + (rest >= 0 && rest < 10 ? "0" : "") + std::to_string(rest);
}

common::Decimal ActivityFormat::DecimalHours(std::chrono::microseconds duration) {
    const common::Decimal hours = common::Decimal(duration.count()) / common::Decimal(std::int64_t{3'600'000'000});
    return hours.Round(2, common::RoundingMode::AwayFromZero);
}

}  // namespace tallyvane::repositories
