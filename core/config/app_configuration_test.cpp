/*
 * Builds the layered settings from real files and environment variables and checks which source
 * wins for each key, what the machine-wide file may set, and what happens to missing or broken
 * files. The fixture gives each test its own folder tree and removes it, with the variables it
 * set, afterwards. The tests at the end need no files: they call the key filter and the builder
 * directly.
 */
#include "core/config/app_configuration.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <fstream>

#include "core/config/configuration_builder.h"
#include "core/config/configuration_format_exception.h"
#include "core/config/machine_settings_file.h"
#include "core/config/machine_settings_filter.h"

namespace tallyvane::config {
namespace {

//! A scratch folder with the program's settings files in it.
class SettingsFolders : public ::testing::Test {
protected:
    // The process id and the test's name keep test programs running side by side out of each
    // other's folders. The folder is cleared first because a run that was cut short may have left
    // files under the same name, and a leftover settings file would act as a layer.
    void SetUp() override {
        root_ =
            std::filesystem::temp_directory_path() / ("tallyvane-config-" + std::to_string(::getpid()) + "-" +
                                                      ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::remove_all(root_);
        paths_ = {root_ / "install", root_ / "machine", root_ / "user" / "appsettings.json"};
        // Just the folders are made; a test writes the files it needs, and those it leaves out
        // count as missing.
        for (const auto& folder :
             {paths_.install_folder, paths_.machine_folder, paths_.user_settings_file.parent_path()}) {
            std::filesystem::create_directories(folder);
        }
    }
    void TearDown() override {
        // The environment belongs to the whole process and is the highest layer, so a variable
        // left behind would override the files of the tests that run next.
        for (const auto& name : set_variables_) ::unsetenv(name.c_str());
        std::filesystem::remove_all(root_);
    }

    // The temporary stream closes at the end of the statement, so the text is in the file before
    // Build reads it. Writing again replaces the old content.
    static void Write(const std::filesystem::path& file, std::string_view text) { std::ofstream(file) << text; }
    void SetVariable(const std::string& name, const std::string& value) {
        ::setenv(name.c_str(), value.c_str(), 1);
        set_variables_.push_back(name);
    }

    std::filesystem::path root_;
    AppConfigurationPaths paths_;
    std::vector<std::string> set_variables_;
};

// Each key is set in a different run of layers, so each step of the order is tested. SagaFolder
// goes from "install" to "local" to "machine", and Dialect from "1" to the user's "4" to the
// environment's "5".
TEST_F(SettingsFolders, LaterSourcesReplaceEarlierKeysIgnoringCase) {
    Write(paths_.install_folder / "appsettings.json",
          R"({"Saga": {"Port": "1", "Server": "install", "SagaFolder": "install", "FreeTabFolder": "install",
                       "Dialect": "1"}})");
    Write(paths_.install_folder / "appsettings.Local.json", R"({"saga": {"SERVER": "local", "SagaFolder": "local"}})");
    Write(paths_.machine_folder / "appsettings.json",
          R"({"Saga": {"SagaFolder": "machine", "FreeTabFolder": "machine"}})");
    Write(paths_.user_settings_file, R"({"Saga": {"FreeTabFolder": "user", "Dialect": "4"}})");
    SetVariable("TALLYVANE_Saga__Dialect", "5");
    // The prefix is in lower case on purpose: variable names are case-sensitive on this platform,
    // but the builder compares the prefix ignoring case.
    SetVariable("tallyvane_Saga__Port", "3070");

    const ConfigurationSection saga = AppConfiguration::Build(paths_).GetSection("Saga");
    EXPECT_EQ(saga["Port"], "3070");
    EXPECT_EQ(saga["Server"], "local");
    EXPECT_EQ(saga["SagaFolder"], "machine");
    EXPECT_EQ(saga["FreeTabFolder"], "user");
    EXPECT_EQ(saga["Dialect"], "5");
    // No layer sets this key, and it reads as no value rather than as an empty text.
    EXPECT_EQ(saga["Password"], std::nullopt);
}

TEST_F(SettingsFolders, TheMachineWideFileSetsOnlyWhatAUserMaySetForEveryone) {
    // These two values stand below the machine-wide file in the order, so they would be replaced
    // if its Password, Server or FileFolder got through the filter.
    Write(paths_.install_folder / "appsettings.json",
          R"({"Saga": {"Server": "127.0.0.1", "Password": "shipped"}, "Logging": {"FileFolder": "/var/log/own"}})");
    Write(paths_.machine_folder / "appsettings.json", R"({
        "Saga": {"SagaFolder": "/srv/saga", "Installs": [{"Path": "/srv/saga2"}], "FreeTabFolder": "/srv/ft",
                 "Server": "evil.example", "Port": 1, "User": "x", "Password": "stolen", "ReadMode": "Fast"},
        "Output": {"DefaultFolder": "/srv/out", "FirmFolders": [{"Firm": "K", "Folder": "/srv/k"}]},
        "Signature": {"SignPdfs": true, "VisibleStamp": true, "TsaUrl": "http://evil.example", "Reason": "x"},
        "AccountingCompany": {"Name": "Birou"}, "Reports": {"Selected": ["balVerS"]}, "Firms": {"HideBlocked": false},
        "Run": {"FirmConcurrency": 4}, "Logging": {"FileFolder": "/tmp/elsewhere"},
        "Analytics": {"PostHogHost": "http://evil.example"}, "Unknown": {"Key": "x"}, "Empty": {}
    })");
    MachineSettingsFile machine;
    const ConfigurationSection root = AppConfiguration::Build(paths_, &machine);

    EXPECT_EQ(root["Saga:SagaFolder"], "/srv/saga");
    EXPECT_EQ(root["Saga:Installs:0:Path"], "/srv/saga2");
    EXPECT_EQ(root["Saga:FreeTabFolder"], "/srv/ft");
    EXPECT_EQ(root["Output:FirmFolders:0:Folder"], "/srv/k");
    // Values are kept as text: JSON true reads back as "True", false as "False" and the number 4
    // as "4".
    EXPECT_EQ(root["Signature:SignPdfs"], "True");
    EXPECT_EQ(root["Signature:VisibleStamp"], "True");
    EXPECT_EQ(root["AccountingCompany:Name"], "Birou");
    EXPECT_EQ(root["Reports:Selected:0"], "balVerS");
    EXPECT_EQ(root["Firms:HideBlocked"], "False");
    EXPECT_EQ(root["Run:FirmConcurrency"], "4");

    // A key that is left out leaves the lower layer's value in force; Port and ReadMode, which no
    // other layer sets, have no value at all.
    EXPECT_EQ(root["Saga:Server"], "127.0.0.1");
    EXPECT_EQ(root["Saga:Password"], "shipped");
    EXPECT_EQ(root["Saga:Port"], std::nullopt);
    EXPECT_EQ(root["Saga:ReadMode"], std::nullopt);
    EXPECT_EQ(root["Signature:TsaUrl"], std::nullopt);
    EXPECT_EQ(root["Logging:FileFolder"], "/var/log/own");
    EXPECT_FALSE(root.GetSection("Analytics").Exists());
    EXPECT_FALSE(root.GetSection("Unknown").Exists());
    // The names come in key order, not in the file's order, where Saga stands first and Analytics
    // near the end. The empty object "Empty" is not reported.
    EXPECT_EQ(machine.ignored, (std::vector<std::string>{"Analytics:PostHogHost", "Logging:FileFolder", "Saga:Password",
                                                         "Saga:Port", "Saga:ReadMode", "Saga:Server", "Saga:User",
                                                         "Signature:Reason", "Signature:TsaUrl", "Unknown:Key"}));
    // Leaving out single keys is not a refusal: refused stays empty while the permitted keys of
    // the same file apply.
    EXPECT_EQ(machine.refused, std::nullopt);
}

TEST_F(SettingsFolders, ALinkPlantedAsTheMachineWideFileIsNotRead) {
    Write(root_ / "attacker.json", R"({"Saga": {"SagaFolder": "/attacker"}})");
    // The link's target is well-formed and holds a permitted key, so the missing SagaFolder below
    // can come only from the refusal of the link, not from the content.
    std::filesystem::create_symlink(root_ / "attacker.json", paths_.machine_folder / "appsettings.json");
    Write(paths_.user_settings_file, R"({"Saga": {"FreeTabFolder": "user"}})");
    MachineSettingsFile machine;
    const ConfigurationSection root = AppConfiguration::Build(paths_, &machine);
    EXPECT_EQ(root["Saga:SagaFolder"], std::nullopt);
    // A refused machine-wide file does not stop the build; the user's layer still applies.
    EXPECT_EQ(root["Saga:FreeTabFolder"], "user");
    EXPECT_TRUE(machine.refused.has_value());
}

TEST_F(SettingsFolders, MissingFilesAreNoFailure) {
    // The environment is still read, so this test relies on a process started without variables
    // such as TALLYVANE_Saga__SagaFolder.
    const ConfigurationSection root = AppConfiguration::Build(paths_);
    EXPECT_FALSE(root.GetSection("Saga").Exists());
    EXPECT_EQ(root["Saga:SagaFolder"], std::nullopt);
}

//! An unusable file of the program's own or of the user stops the build; the
//! machine-wide file, shared by every account, is left out whole instead, and
//! the other layers apply.
TEST_F(SettingsFolders, AnUnusableFileStopsTheBuildUnlessItIsTheMachineWideOne) {
    // The text breaks off after the second "Saga":, where a value has to follow.
    const std::string unusable = R"({"Saga": {"Port": 1,}, "Saga": )";
    for (const auto& file : {paths_.install_folder / "appsettings.json", paths_.user_settings_file}) {
        SCOPED_TRACE(file.string());
        Write(file, unusable);
        EXPECT_THROW(AppConfiguration::Build(paths_), ConfigurationFormatException);
        // Without this the install folder's broken file would make the second turn throw too,
        // whatever the user's file did.
        std::filesystem::remove(file);
    }

    // The outer brace is never closed. The text is 36 characters long, so the notice below names
    // column 37, the place just after its end.
    Write(paths_.machine_folder / "appsettings.json", R"({"Saga": {"SagaFolder": "/srv/saga"})");
    Write(paths_.user_settings_file, R"({"Saga": {"FreeTabFolder": "user"}})");
    MachineSettingsFile machine;
    const ConfigurationSection root = AppConfiguration::Build(paths_, &machine);
    // SagaFolder stands complete before the error, yet nothing is taken from a file that fails to
    // parse.
    EXPECT_EQ(root["Saga:SagaFolder"], std::nullopt);
    EXPECT_EQ(root["Saga:FreeTabFolder"], "user");
    ASSERT_TRUE(machine.unparsable.has_value());
    EXPECT_EQ(machine.unparsable->File(), (paths_.machine_folder / "appsettings.json").string());
    // Every account is told which file, what is wrong in it and where, and what follows.
    EXPECT_EQ(machine.LeftOutNotice(), "Fișierul de setări comun tuturor utilizatorilor (" +
                                           (paths_.machine_folder / "appsettings.json").string() +
                                           ") nu este JSON valid la linia 1, coloana 37 și a fost lăsat deoparte: se "
                                           "aplică setările dumneavoastră și cele implicite. Programul nu scrie în el "
                                           "până nu este corectat.");
    // Refused and unparsable are separate outcomes: a file that was read but is not valid JSON
    // sets just the second.
    EXPECT_EQ(machine.refused, std::nullopt);
}

TEST(MachineSettingsFilter, UserSettableKeys) {
    // Names must match as whole path elements: "Saga:SagaFolder" is settable but
    // "Saga:SagaFolderX" is not, and "OutputX" does not pass for "Output". Entries below a
    // permitted key are settable too, such as "Saga:Installs:3:Product", but "Saga" alone is not,
    // since it also holds the server and password keys.
    const struct {
        const char* key;
        bool settable;
    } cases[] = {
        {"Saga:SagaFolder", true},
        {"saga:sagafolder", true},
        {"Saga:Installs:3:Product", true},
        {"Saga:FreeTabFolder", true},
        {"Output:FileFormats:0", true},
        {"Output:FirmFolders:0:Folder", true},
        {"Signature:SignPdfs", true},
        {"Signature:VisibleStamp", true},
        {"AccountingCompany:LogoDataUri", true},
        {"Reports:Selected:0", true},
        {"Firms:HideBlocked", true},
        {"Run:FirmConcurrency", true},
        {"Saga:SagaFolderX", false},
        {"Saga:Password", false},
        {"Saga:FallbackPassword", false},
        {"Saga:Server", false},
        {"Saga:ServerType", false},
        {"Saga:Port", false},
        {"Signature:TsaUrl", false},
        {"Signature:CertificateThumbprint", false},
        {"Logging:FileFolder", false},
        {"Logging:LogLevel:Default", false},
        {"Analytics:PostHogKey", false},
        {"OutputX", false},
        {"Saga", false},
        {"LogFolder", false},
    };
    for (const auto& c : cases) EXPECT_EQ(MachineSettingsFilter::IsUserSettable(c.key), c.settable) << c.key;
}

TEST(ConfigurationSection, ChildrenComeInKeyOrderWithListItemsNumerically) {
    ConfigurationBuilder builder;
    // Six entries give five children, because "List:2" and "List:2:Path" share the child "2",
    // which has both a value and a key below it. Plain text order would put "10" before "2";
    // numeric keys are compared as numbers and come before the names.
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
    // A child looks up keys relative to its own path, so "path" finds "List:2:Path" with letter
    // case ignored.
    EXPECT_EQ(children[1]["path"], "deep");
}

TEST(ConfigurationSection, EnvironmentEntriesNeedThePrefixAndMapDoubleUnderscores) {
    ConfigurationBuilder builder;
    // The entries are handed in, so the process's own variables play no part. "TALLYVANE_=ignored"
    // leaves no key once the prefix is removed and is skipped, and the single underscore after the
    // prefix in the other names does not become a ':'.
    builder.AddEnvironmentVariables("TALLYVANE_", {"TALLYVANE_Output__FileFormats__0=Xlsx", "OTHER_Saga__Port=1",
                                                   "TALLYVANE_=ignored", "TALLYVANE_CommandTimeoutSeconds=45"});
    const ConfigurationSection root = builder.Build();
    EXPECT_EQ(root["Output:FileFormats:0"], "Xlsx");
    EXPECT_EQ(root["CommandTimeoutSeconds"], "45");
    EXPECT_FALSE(root.GetSection("Saga").Exists());
    // The two are Output and CommandTimeoutSeconds; an entry kept under an empty key would show up
    // here.
    EXPECT_EQ(root.GetChildren().size(), 2u);
}

}  // namespace
}  // namespace tallyvane::config
