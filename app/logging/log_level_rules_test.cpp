/*
 * Builds settings in memory with the real configuration builder and checks which events pass,
 * first without rules and then with overlapping ones.
 */
#include "app/logging/log_level_rules.h"

#include <gtest/gtest.h>

#include "core/config/configuration_builder.h"

namespace tallyvane::app {
namespace {

// The configuration is gone when this returns; the rules hold their own copies of prefixes and
// levels.
LogLevelRules Rules(config::ConfigurationData data) {
    config::ConfigurationBuilder builder;
    builder.AddData(data);
    return LogLevelRules(builder.Build().GetSection("Logging"));
}

TEST(LogLevelRules, TheLongestPrefixGivesTheLeastLevel) {
    using spdlog::level::level_enum;
    const LogLevelRules none = Rules({});
    EXPECT_FALSE(none.Allows("Tallyvane.Run", spdlog::level::debug));
    EXPECT_TRUE(none.Allows("Tallyvane.Run", spdlog::level::info));

    // "tallyvane.connection.Pool" fits both the 9-character and the 20-character prefix, and the
    // longer one gives Trace. "Loud" names no level, so "Other" falls back to the default,
    // warning, and its info event is hidden. None hides even critical events.
    const LogLevelRules rules = Rules({{"Logging:LogLevel:Default", "warning"},
                                       {"Logging:LogLevel:Tallyvane", "Information"},
                                       {"Logging:LogLevel:Tallyvane.Connection", "Trace"},
                                       {"Logging:LogLevel:Tallyvane.Data", "None"},
                                       {"Logging:LogLevel:Other", "Loud"}});
    const struct {
        const char* source;
        level_enum level;
        bool shown;
    } cases[] = {
        {"Somebody", spdlog::level::info, false},
        {"Somebody", spdlog::level::warn, true},
        {"Tallyvane.Run", spdlog::level::info, true},
        {"Tallyvane.Run", spdlog::level::debug, false},
        {"tallyvane.connection.Pool", spdlog::level::trace, true},
        {"Tallyvane.Data.FreeTabLocator", spdlog::level::critical, false},
        {"Other", spdlog::level::info, false},
    };
    for (const auto& c : cases) EXPECT_EQ(rules.Allows(c.source, c.level), c.shown) << c.source << " " << c.level;
}

}  // namespace
}  // namespace tallyvane::app
