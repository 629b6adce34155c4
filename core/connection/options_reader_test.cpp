/*
 * Pins down the defaults and parsing rules of OptionsReader. Most tests parse a JSON literal
 * through Settings, take one section and compare the resulting record member by member; one loads
 * the shipped settings folder instead. A changed default in SagaOptions shows up both in the test
 * without settings and in the one with values, where unparsable entries fall back to it.
 */
#include "core/connection/options_reader.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "core/config/app_configuration.h"
#include "core/config/configuration_builder.h"
#include "core/config/json_configuration_parser.h"
#include "core/models/accounting_company_info.h"

namespace tallyvane::connection {
namespace {

// Builds a configuration from one JSON text alone, so no file on the machine can affect the
// result; "test" is the name given to that source.
config::ConfigurationSection Settings(std::string_view json) {
    config::ConfigurationBuilder builder;
    builder.AddData(config::JsonConfigurationParser::Parse(json, "test"));
    return builder.Build();
}

TEST(OptionsReader, SagaDefaultsWithoutSettings) {
    // The section does not exist in "{}", so this also checks that asking for a missing section is
    // harmless.
    const SagaOptions options = OptionsReader::BuildSagaOptions(Settings("{}").GetSection("Saga"));
    EXPECT_EQ(options.saga_folder, "");
    // The pointer is dereferenced without a check: the list must exist even when it has no
    // entries.
    EXPECT_TRUE(options.installs->empty());
    EXPECT_EQ(options.server_type, FbServerType::Default);
    EXPECT_EQ(options.server, "127.0.0.1");
    EXPECT_EQ(options.port, 3060);
    EXPECT_EQ(options.user, "SYSDBA");
    // The passwords come from the installed appsettings.json, never from the program.
    EXPECT_EQ(options.password, "");
    EXPECT_EQ(options.fallback_password, "");
    EXPECT_EQ(options.charset, "UTF8");
    EXPECT_EQ(options.dialect, 3);
    EXPECT_EQ(options.read_mode, ReadMode::Auto);
    EXPECT_EQ(options.max_pool_size, 15);
    EXPECT_EQ(options.fallback_port, 3050);
    EXPECT_EQ(options.connection_lifetime_seconds, 60);
    EXPECT_EQ(options.connect_timeout_seconds, 5);
    EXPECT_EQ(options.open_timeout_seconds, 15);
}

TEST(OptionsReader, TheShippedSettingsGiveSagasDefaults) {
    // The machine and user paths point to places that should not exist, leaving the shipped folder
    // as the source of the values.
    const config::AppConfigurationPaths paths{TALLYVANE_SHIPPED_SETTINGS_FOLDER, "/nonexistent/machine",
                                              "/nonexistent/user/appsettings.json"};
    const SagaOptions options =
        OptionsReader::BuildSagaOptions(config::AppConfiguration::Build(paths).GetSection("Saga"));
    // Saga's server password is ten lower-case letters, Firebird's factory one nine.
    const auto lower_letters = [](const std::string& text) {
        return std::all_of(text.begin(), text.end(), [](char c) { return c >= 'a' && c <= 'z'; });
    };
    // Only length and letters are checked, which keeps the passwords themselves out of the test.
    EXPECT_EQ(options.password.size(), 10u);
    EXPECT_TRUE(lower_letters(options.password));
    EXPECT_EQ(options.fallback_password.size(), 9u);
    EXPECT_TRUE(lower_letters(options.fallback_password));
    // The passwords and the installs are copied over because they may differ from a plain
    // SagaOptions. The comparison then requires the shipped file to agree with the program's
    // defaults in the remaining members, so both have to change together.
    SagaOptions expected;
    expected.password = options.password;
    expected.fallback_password = options.fallback_password;
    expected.installs = options.installs;
    EXPECT_EQ(options, expected);
}

TEST(OptionsReader, SagaValuesAsWritten) {
    // The section is written "saga" and asked for as "Saga", so the lookup must ignore letter
    // case.
    const SagaOptions options = OptionsReader::BuildSagaOptions(Settings(R"({"saga": {
        "SagaFolder": " D:\\Saga ", "ServerType": "embedded", "Server": "", "Port": " +3070 ",
        "User": "u", "Password": "", "Charset": "WIN1250", "Dialect": "x", "ReadMode": "FAST",
        "MaxPoolSize": 99999999999, "FallbackPort": "-1", "FallbackPassword": "f",
        "ConnectTimeoutSeconds": 1, "OpenTimeoutSeconds": 1}})")
                                                                    .GetSection("Saga"));
    // The folder keeps its outer spaces, while the install built from the same value, checked at
    // the end, has lost them.
    EXPECT_EQ(options.saga_folder, " D:\\Saga ");
    EXPECT_EQ(options.server_type, FbServerType::Embedded);
    EXPECT_EQ(options.server, "");
    EXPECT_EQ(options.port, 3070);
    EXPECT_EQ(options.password, "");
    EXPECT_EQ(options.charset, "WIN1250");
    // "x" is no number, so the dialect stays 3.
    EXPECT_EQ(options.dialect, 3);
    EXPECT_EQ(options.read_mode, ReadMode::Fast);
    // 99999999999 exceeds the 32-bit maximum of 2147483647 and gives the default; it is neither
    // wrapped nor cut to the limit.
    EXPECT_EQ(options.max_pool_size, 15);
    // No range is enforced when reading: a negative port arrives as written.
    EXPECT_EQ(options.fallback_port, -1);
    EXPECT_EQ(options.fallback_password, "f");
    // The JSON asks for 1 second in both timeouts, and both keep their defaults because those keys
    // are not read.
    EXPECT_EQ(options.connect_timeout_seconds, 5);
    EXPECT_EQ(options.open_timeout_seconds, 15);
    ASSERT_EQ(options.installs->size(), 1u);
    EXPECT_EQ(options.installs->front().path, "D:\\Saga");
}

// In the rows that should parse, the fallback differs from the expected value, so a parser that
// just returned the fallback would fail them. In the other rows the two are equal.
TEST(OptionsReader, EnumRules) {
    const struct {
        std::optional<std::string> text;
        ReadMode fallback;
        ReadMode expected;
    } cases[] = {
        {"2", ReadMode::Auto, ReadMode::Fast},
        {" +1 ", ReadMode::Auto, ReadMode::Safe},
        {"sAfE", ReadMode::Auto, ReadMode::Safe},
        {"fast", ReadMode::Safe, ReadMode::Fast},
        {"quick", ReadMode::Auto, ReadMode::Auto},
        {"  ", ReadMode::Safe, ReadMode::Safe},
        {std::nullopt, ReadMode::Safe, ReadMode::Safe},
        // A number that names no member reads as the default, never as a value no member has.
        {"7", ReadMode::Auto, ReadMode::Auto},
        {"-1", ReadMode::Safe, ReadMode::Safe},
        {"3", ReadMode::Fast, ReadMode::Fast},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(OptionsReader::ParseEnum(c.text, c.fallback), c.expected) << c.text.value_or("(none)");
    }
    EXPECT_EQ(OptionsReader::ParseEnum(std::string("1"), FbServerType::Default), FbServerType::Embedded);
    // Two is a ReadMode number but no FbServerType one, so the fallback comes back.
    EXPECT_EQ(OptionsReader::ParseEnum(std::string("2"), FbServerType::Embedded), FbServerType::Embedded);
    EXPECT_EQ(OptionsReader::ParseEnum(std::string("embedded"), FbServerType::Default), FbServerType::Embedded);
}

TEST(OptionsReader, AccountingCompany) {
    const auto info = OptionsReader::BuildAccountingCompany(
        Settings(R"({"AccountingCompany": {"Name": "Birou SRL", "AccountantNameOverridesSaga": "True"}})")
            .GetSection("AccountingCompany"));
    EXPECT_EQ(info.name, "Birou SRL");
    // The JSON has no "Cif" key; the member must come out empty, not fail the read.
    EXPECT_EQ(info.cif, "");
    // The flag is given as a JSON string with a capital letter and must still count as true.
    EXPECT_TRUE(info.accountant_name_overrides_saga);
}

}  // namespace
}  // namespace tallyvane::connection
