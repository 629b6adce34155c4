/*
 * Reads the statement time-out from the environment once and keeps it for the process.
 */
#include "core/data/command_timeout.h"

#include <cstdlib>

#include "core/config/setting_values.h"

namespace tallyvane::data {

int CommandTimeout::Seconds() {
    static const int seconds = [] {
        const char* value = std::getenv(kVariable);
        return Parse(value != nullptr ? std::optional<std::string>(value) : std::nullopt);
    }();
    return seconds;
}

int CommandTimeout::Parse(const std::optional<std::string>& value) {
    const int seconds = config::SettingValues::ParseInt(value, 0);
    // Zero, negative and unparsable values all end below 1: "-5" gives 300, "1" stays 1.
    return seconds >= 1 ? seconds : kDefaultSeconds;
}

}  // namespace tallyvane::data
