#include "core/config/setting_values.h"

#include <gtest/gtest.h>

#include "core/config/configuration_builder.h"
#include "core/config/json_configuration_parser.h"

namespace tallyvane::config {
namespace {

TEST(SettingValues, ScalarRules) {
    EXPECT_EQ(SettingValues::ParseInt(std::nullopt, 7), 7);
    EXPECT_EQ(SettingValues::ParseInt("", 7), 7);
    EXPECT_EQ(SettingValues::ParseInt(" 45 ", 7), 45);
    EXPECT_EQ(SettingValues::ParseInt("-5", 7), -5);
    EXPECT_EQ(SettingValues::ParseInt("12.5", 7), 7);
    EXPECT_EQ(SettingValues::ParseInt("2147483648", 7), 7);
    EXPECT_EQ(SettingValues::ParseInt("-2147483648", 7), INT32_MIN);
    EXPECT_TRUE(SettingValues::ParseFlag(std::string(" TRUE ")));
    EXPECT_FALSE(SettingValues::ParseFlag(std::string("yes")));
    EXPECT_FALSE(SettingValues::ParseFlag(std::string("1")));
    EXPECT_FALSE(SettingValues::ParseFlag(std::nullopt));

    ConfigurationBuilder builder;
    builder.AddData(JsonConfigurationParser::Parse(R"({"A": ["x", " ", "y"], "B": [" "], "C": "  "})", "test"));
    const ConfigurationSection settings = builder.Build();
    EXPECT_EQ(SettingValues::ReadStringArray(settings.GetSection("A")), (std::vector<std::string>{"x", "y"}));
    EXPECT_EQ(SettingValues::ReadStringArray(settings.GetSection("B")), std::nullopt);
    EXPECT_EQ(SettingValues::NonBlank(settings["C"]), std::nullopt);
    EXPECT_EQ(SettingValues::TextOr(settings, "C", "d"), "  ");
    EXPECT_EQ(SettingValues::TextOr(settings, "D", "d"), "d");
}

}  // namespace
}  // namespace tallyvane::config
