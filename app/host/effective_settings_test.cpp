/*
 * Runs Collect and Describe over real settings files in a temporary folder. The first test looks
 * at the merged keys and their sources, the other two search the text of the report.
 */
#include "app/host/effective_settings.h"

#include <gtest/gtest.h>

#include <fstream>

#include "core/config/machine_settings_file.h"
#include "testing/files/temp_folder_test.h"

namespace tallyvane::app {
namespace {

namespace fs = std::filesystem;

// Sets up the paths only. Each test writes the files it needs, and those it leaves out stand for
// missing sources.
class EffectiveSettingsTest : public testing::TempFolderTest {
protected:
    void SetUp() override {
        TempFolderTest::SetUp();
        // The first two entries are folders, the third is the settings file itself.
        paths_ = {dir_ / "install", dir_ / "machine", dir_ / "user" / "appsettings.json"};
    }
    static void Write(const fs::path& file, std::string_view text) {
        fs::create_directories(file.parent_path());
        // The unnamed stream closes at the end of the statement, so the text is in the file before
        // a test reads it.
        std::ofstream(file) << text;
    }
    config::AppConfigurationPaths paths_;
};

// The folder is set by three files, last by the user's in lower case. The port is set by two, and
// the machine-wide file's 1 is expected not to replace the install folder's 3060.
TEST_F(EffectiveSettingsTest, EachKeyComesFromTheLastSourceThatHasIt) {
    Write(paths_.install_folder / "appsettings.json",
          R"({"Saga": {"Password": "shipped-pw", "Port": 3060, "SagaFolder": "/install"}})");
    Write(paths_.machine_folder / "appsettings.json", R"({"Saga": {"SagaFolder": "/machine", "Port": 1}})");
    Write(paths_.user_settings_file, R"({"saga": {"sagafolder": "/user"}, "Run": {"FirmConcurrency": 4}})");
    config::MachineSettingsFile machine;
    const auto settings = EffectiveSettings::Collect(config::AppConfiguration::Layers(paths_, &machine));
    // Unlike the map in Collect, this one tells case apart, so the lookups also check how a key is
    // spelled.
    std::map<std::string, std::pair<std::string, std::string>> by_key;
    for (const auto& setting : settings) by_key[setting.key] = {setting.value, setting.source};
    EXPECT_EQ(by_key["saga:sagafolder"], std::make_pair(std::string("/user"), paths_.user_settings_file.string()));
    EXPECT_EQ(by_key["Saga:Port"],
              std::make_pair(std::string("3060"), (paths_.install_folder / "appsettings.json").string()));
    EXPECT_EQ(by_key["Saga:Password"].first, "***");
    EXPECT_EQ(by_key["Run:FirmConcurrency"].first, "4");
    // Asked with contains, because the index operator would add the missing key. The earlier
    // spelling must be gone, not listed beside the later one.
    EXPECT_FALSE(by_key.contains("Saga:SagaFolder"));
}

TEST_F(EffectiveSettingsTest, TheReportShowsSourcesKeysAndWhatTheMachineFileMayNotSet) {
    Write(paths_.install_folder / "appsettings.json", R"({"Saga": {"FallbackPassword": "factory-pw"}})");
    Write(paths_.machine_folder / "appsettings.json", R"({"Saga": {"Server": "evil.example"}})");
    const std::string report = EffectiveSettings::Describe(paths_);
    EXPECT_NE(report.find((paths_.install_folder / "appsettings.json").string() + " (present)"), std::string::npos);
    EXPECT_NE(report.find((paths_.install_folder / "appsettings.Local.json").string() + " (missing)"),
              std::string::npos);
    EXPECT_NE(report.find("environment (TALLYVANE_)"), std::string::npos);
    EXPECT_NE(report.find("Ignored in the machine-wide file (a user may not set these for everyone): Saga:Server"),
              std::string::npos);
    // The two spaces are the gap between columns, so this matches only while no longer key widens
    // the key column.
    EXPECT_NE(report.find("Saga:FallbackPassword  ***"), std::string::npos) << report;
    // Neither a masked secret nor the value of an ignored key may appear anywhere in the report.
    EXPECT_EQ(report.find("factory-pw"), std::string::npos);
    EXPECT_EQ(report.find("evil.example"), std::string::npos);
}

//! The administrator's file, met through the install folder's appsettings.Local.json link, is
//! named by the file the link leads to, where its keys are edited, in the sources and beside its keys.
TEST_F(EffectiveSettingsTest, AKeyOfTheAdministratorsFileIsNamedByTheFileTheLinkLeadsTo) {
    const fs::path etc = dir_ / "etc" / "appsettings.json";
    Write(etc, R"({"Output": {"FileNameTemplate": "ETC_{raport}"}})");
    // Write made only the folder of the target file, and a link needs its own folder to exist.
    fs::create_directories(paths_.install_folder);
    fs::create_symlink(etc, paths_.install_folder / "appsettings.Local.json");
    const std::string report = EffectiveSettings::Describe(paths_);
    const std::string shown = (paths_.install_folder / "appsettings.Local.json").string() + " -> " + etc.string();
    EXPECT_NE(report.find(shown + " (present)"), std::string::npos) << report;
    // The line break before and the space after tie the match to a whole key at the start of a
    // table row.
    const std::size_t key = report.find("\nOutput:FileNameTemplate ");
    ASSERT_NE(key, std::string::npos) << report;
    // Skips the line break that was matched and stops before the next one, which leaves the row
    // alone.
    const std::string line = report.substr(key + 1, report.find('\n', key + 1) - key - 1);
    // The source is the last column, so the row must end with it.
    EXPECT_TRUE(line.ends_with("  " + shown)) << line;
}

}  // namespace
}  // namespace tallyvane::app
