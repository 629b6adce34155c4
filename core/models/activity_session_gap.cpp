/*
 * Checks a gap against a fixed set and words a minute count in Romanian.
 */
#include "core/models/activity_session_gap.h"

#include <fmt/format.h>

namespace tallyvane::models {

bool ActivitySessionGap::IsChoice(std::int32_t minutes) noexcept {
    return minutes == 15 || minutes == 30 || minutes == 60;
}

std::string ActivitySessionGap::MinutesPhrase(std::int32_t minutes) {
    // The last two digits decide: 115 leaves 15 and gives "115 minute", 120 leaves 20 and gives
    // "120 de minute".
    const auto rest = minutes % 100;
    return fmt::format("{}{}", minutes, rest >= 1 && rest <= 19 ? " minute" : " de minute");
}

}  // namespace tallyvane::models
