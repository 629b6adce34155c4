#include "core/config/app_configuration.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <fstream>

#include "core/config/configuration_builder.h"
#include "core/config/configuration_format_exception.h"

namespace tallyvane::config {
namespace {

//! A scratch folder with the program's settings files in it.
class SettingsFolders : public ::testing::Test {
protected:
    void SetUp() override {
        root_ =
            std::filesystem::temp_directory_path() / ("tallyvane-config-" + std::to_string(::getpid()) + "-" +
                                                      ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::remove_all(root_);
        paths_ = {root_ / "install", root_ / "machine", root_ / "user" / "appsettings.json"};
        for (const auto& folder :
             {paths_.install_folder, paths_.machine_folder, paths_.user_settings_file.parent_path()}) {
            std::filesystem::create_directories(folder);
        }
    }
    void TearDown() override {
        for (const auto& name : set_variables_) ::unsetenv(name.c_str());
        std::filesystem::remove_all(root_);
    }

    static void Write(const std::filesystem::path& file, std::string_view text) { std::ofstream(file) << text; }
    void SetVariable(const std::string& name, const std::string& value) {
        ::setenv(name.c_str(), value.c_str(), 1);
        set_variables_.push_back(name);
    }

    std::filesystem::path root_;
    AppConfigurationPaths paths_;
    std::vector<std::string> set_variables_;
};

TEST_F(SettingsFolders, LaterSourcesReplaceEarlierKeysIgnoringCase) {
    Write(paths_.install_folder / "appsettings.json",
          R"({"Saga": {"Port": "1", "Server": "install", "User": "install", "Charset": "install", "Dialect": "1"}})");
    Write(paths_.install_folder / "appsettings.Local.json", R"({"saga": {"SERVER": "local", "User": "local"}})");
    Write(paths_.machine_folder / "appsettings.json", R"({"Saga": {"User": "machine", "Charset": "machine"}})");
    Write(paths_.user_settings_file, R"({"Saga": {"Charset": "user", "Dialect": "4"}})");
    SetVariable("TALLYVANE_Saga__Dialect", "5");
    SetVariable("tallyvane_Saga__Port", "3070");

    const ConfigurationSection saga = AppConfiguration::Build(paths_).GetSection("Saga");
    EXPECT_EQ(saga["Port"], "3070");
    EXPECT_EQ(saga["Server"], "local");
    EXPECT_EQ(saga["User"], "machine");
    EXPECT_EQ(saga["Charset"], "user");
    EXPECT_EQ(saga["Dialect"], "5");
    EXPECT_EQ(saga["Password"], std::nullopt);
}

TEST_F(SettingsFolders, MissingFilesAreNoFailure) {
    const ConfigurationSection root = AppConfiguration::Build(paths_);
    EXPECT_FALSE(root.GetSection("Saga").Exists());
    EXPECT_EQ(root["Saga:SagaFolder"], std::nullopt);
}

TEST_F(SettingsFolders, AnUnusableFileStopsTheBuild) {
    Write(paths_.machine_folder / "appsettings.json", R"({"Saga": {"Port": 1,}, "Saga": )");
    EXPECT_THROW(AppConfiguration::Build(paths_), ConfigurationFormatException);
}

TEST(ConfigurationSection, ChildrenComeInKeyOrderWithListItemsNumerically) {
    ConfigurationBuilder builder;
    builder.AddData({{"List:10", "ten"},
                     {"List:2", "two"},
                     {"List:0", "zero"},
                     {"List:b", "bee"},
                     {"List:A", "a"},
                     {"List:2:Path", "deep"}});
    const auto children = builder.Build().GetSection("List").GetChildren();
    std::vector<std::string> keys;
    for (const auto& child : children) keys.push_back(child.Key());
    EXPECT_EQ(keys, (std::vector<std::string>{"0", "2", "10", "A", "b"}));
    EXPECT_EQ(children[1].Path(), "List:2");
    EXPECT_EQ(children[1].Value(), "two");
    EXPECT_EQ(children[1]["path"], "deep");
}

TEST(ConfigurationSection, EnvironmentEntriesNeedThePrefixAndMapDoubleUnderscores) {
    ConfigurationBuilder builder;
    builder.AddEnvironmentVariables("TALLYVANE_", {"TALLYVANE_Output__FileFormats__0=Xlsx", "OTHER_Saga__Port=1",
                                                   "TALLYVANE_=ignored", "TALLYVANE_CommandTimeoutSeconds=45"});
    const ConfigurationSection root = builder.Build();
    EXPECT_EQ(root["Output:FileFormats:0"], "Xlsx");
    EXPECT_EQ(root["CommandTimeoutSeconds"], "45");
    EXPECT_FALSE(root.GetSection("Saga").Exists());
    EXPECT_EQ(root.GetChildren().size(), 2u);
}

}  // namespace
}  // namespace tallyvane::config
