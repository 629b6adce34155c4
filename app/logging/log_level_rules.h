#pragma once

#include <spdlog/common.h>

#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace tallyvane::config {
class ConfigurationSection;
}

namespace tallyvane::app {

//! The Logging:LogLevel rules of the settings, for the terminal's view of the log: "Default" and
//! source-name prefixes mapped to level names (Trace, Debug, Information, Warning, Error, Critical,
//! None; letter case ignored). The longest prefix that a source begins with gives its least level,
//! else Default, else Information. Rules with a level of no known name are passed over.
class LogLevelRules {
public:
    //! Reads the rules of a Logging section.
    explicit LogLevelRules(const config::ConfigurationSection& logging);

    //! True when an event of `level` from `source` is shown.
    bool Allows(std::string_view source, spdlog::level::level_enum level) const;

private:
    static std::optional<spdlog::level::level_enum> ParseLevel(std::string_view name);

    spdlog::level::level_enum default_ = spdlog::level::info;
    std::vector<std::pair<std::string, spdlog::level::level_enum>> rules_;
};

}  // namespace tallyvane::app
