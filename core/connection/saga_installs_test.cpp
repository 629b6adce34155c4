#include "core/connection/saga_installs.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>

#include "core/config/configuration_builder.h"
#include "core/config/json_configuration_parser.h"
#include "core/connection/loopback.h"
#include "core/connection/saga_options_validator.h"

namespace tallyvane::connection {
namespace {

using models::SagaProduct;
constexpr auto CF = SagaProduct::ContabilitateFinanciara;
constexpr auto PS = SagaProduct::PartidaSimpla;

config::ConfigurationSection Section(std::string_view json, std::string_view name) {
    config::ConfigurationBuilder builder;
    builder.AddData(config::JsonConfigurationParser::Parse(json, "test"));
    return builder.Build().GetSection(name);
}

TEST(SagaInstalls, ReadFromRebasesOnTheSagaFolder) {
    struct Case {
        const char* json;
        SagaInstallList expected;
    };
    const std::vector<Case> cases = {
        {R"({"Saga": {"SagaFolder": "D:\\Saga"}})", {{"D:\\Saga", CF}}},
        {R"({"Saga": {"SagaFolder": "A", "Installs": [{"Path": "A", "Product": "ps"}, {"Path": "B"}]}})",
         {{"A", PS}, {"B", CF}}},
        {R"({"Saga": {"SagaFolder": " b\\ ", "Installs": [{"Path": "A"}, {"Path": "B", "Product": "PS"}]}})",
         {{"b\\", PS}}},
        {R"({"Saga": {"Installs": [{"Path": "C:\\Saga"}, {"Path": "c:\\saga\\", "Product": "ps"}]}})",
         {{"C:\\Saga", CF}}},
        {R"({"Saga": {"Installs": [{"Path": "  ", "Product": "ps"}, {"Path": " E "}]}})", {{"E", CF}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.json);
        EXPECT_EQ(SagaInstalls::ReadFrom(Section(c.json, "Saga")), c.expected);
    }
}

//! Linux tells folders apart as its file system does: two folders apart only by letter case are two
//! installations, and a link to a folder already listed is that installation.
TEST(SagaInstalls, FoldersOfThisComputerAreOneInstallationWhenTheyAreOneFolder) {
    namespace fs = std::filesystem;
    const fs::path scratch = fs::temp_directory_path() / ("tv-saga-installs-" + std::to_string(::getpid()));
    fs::create_directories(scratch / "SAGA_C");
    fs::create_directories(scratch / "saga_c");
    fs::create_directory_symlink(scratch / "SAGA_C", scratch / "legătură");
    const std::string upper = (scratch / "SAGA_C").string();
    const std::string lower = (scratch / "saga_c").string();
    const std::string link = (scratch / "legătură").string();
    const auto installs = [](std::initializer_list<std::string> paths, std::string folder = "") {
        std::string json = R"({"Saga": {"SagaFolder": ")" + folder + R"(", "Installs": [)";
        for (const std::string& path : paths)
            json += (json.back() == '[' ? "" : ",") + (R"({"Path": ")" + path + R"("})");
        return SagaInstalls::ReadFrom(Section(json + "]}}", "Saga"));
    };
    EXPECT_EQ(installs({upper, lower}), (SagaInstallList{{upper, CF}, {lower, CF}}));
    EXPECT_EQ(installs({upper, link, upper + "/"}), (SagaInstallList{{upper, CF}}));
    // The primary folder given through the link takes the place of the installation listed later.
    EXPECT_EQ(installs({lower, upper}, link), (SagaInstallList{{link, CF}}));
    EXPECT_TRUE(SagaInstalls::SameRoot(link, upper));
    EXPECT_FALSE(SagaInstalls::SameRoot(lower, upper));
    fs::remove_all(scratch);
}

TEST(SagaInstalls, EffectiveInstallsAndComparisons) {
    SagaOptions options;
    options.saga_folder = "D:\\Saga";
    EXPECT_EQ(options.EffectiveInstalls(), (SagaInstallList{{"D:\\Saga", CF}}));
    options.installs = std::make_shared<const SagaInstallList>(SagaInstallList{{"X", PS}});
    EXPECT_EQ(options.EffectiveInstalls(), (SagaInstallList{{"X", PS}}));
    EXPECT_TRUE(SagaInstalls::SameList({{"C:\\Saga\\", PS}}, {{"c:\\saga", PS}}));
    EXPECT_FALSE(SagaInstalls::SameList({{"C:\\Saga", PS}}, {{"C:\\Saga", CF}}));
    EXPECT_EQ(SagaInstalls::Rebase({{"Old", PS}, {"B", CF}}, " New "), (SagaInstallList{{"New", PS}, {"B", CF}}));
    EXPECT_EQ(SagaInstalls::Rebase({{"Old", PS}}, "  "), (SagaInstallList{{"Old", PS}}));
}

TEST(SagaOptions, TextFormLeavesCredentialsOut) {
    SagaOptions options;
    options.saga_folder = "D:\\Saga";
    options.password = "secret-one";
    options.fallback_password = "secret-two";
    options.user = "someone";
    EXPECT_EQ(options.ToString(),
              "SagaOptions { SagaFolder = D:\\Saga, Server = 127.0.0.1, Port = 3060, ReadMode = Auto }");
    // Copies share the installs list; equal but distinct lists differ.
    SagaOptions copy = options;
    EXPECT_EQ(copy, options);
    copy.installs = std::make_shared<const SagaInstallList>();
    EXPECT_NE(copy, options);
}

TEST(SagaOptionsValidator, ReportsEveryFailedCheckInOrder) {
    const auto existing = std::filesystem::temp_directory_path().string();
    struct Case {
        std::string folder;
        int port;
        int fallback_port;
        std::string user;
        std::string password;
        std::vector<std::string> failures;
    };
    const std::vector<Case> cases = {
        {existing, 3060, 3050, "SYSDBA", "p", {}},
        {"server:", 3060, 3050, "SYSDBA", "p", {"Saga:SagaFolder 'server:' is missing a path after the host prefix."}},
        {"server:D:\\Saga", 3060, 3050, "SYSDBA", "p", {}},
        {"C:\\Saga", 3060, 3050, "SYSDBA", "p", {"Saga:SagaFolder 'C:\\Saga' does not exist or is not a directory."}},
        {existing, 0, 3050, "SYSDBA", "p", {"Saga:Port 0 is outside the valid range 1-65535."}},
        {existing,
         3060,
         65536,
         "SYSDBA",
         "",
         {"Saga:FallbackPort 65536 is outside the valid range 1-65535.", "Saga:Password is required."}},
        {" ",
         70000,
         3050,
         " ",
         "p",
         {"Saga:SagaFolder is required.", "Saga:Port 70000 is outside the valid range 1-65535.",
          "Saga:User is required."}},
    };
    for (const auto& c : cases) {
        SagaOptions options;
        options.saga_folder = c.folder;
        options.port = c.port;
        options.fallback_port = c.fallback_port;
        options.user = c.user;
        options.password = c.password;
        SCOPED_TRACE(c.folder);
        EXPECT_EQ(SagaOptionsValidator::Validate("", options).failures, c.failures);
    }
}

TEST(Loopback, Hosts) {
    for (const char* host : {"", "  ", "LocalHost", "127.0.0.2", "::1"}) EXPECT_TRUE(IsLoopback(host)) << host;
    for (const char* host : {"server01", " localhost", "10.0.0.1", "::2"}) EXPECT_FALSE(IsLoopback(host)) << host;
}

}  // namespace
}  // namespace tallyvane::connection
