// Every reader of a setting over the five layers of the program's settings, lowest first: the
// shipped file, the administrator's (through the install folder's appsettings.Local.json link), the
// machine-wide copy, the account's own copy and the TALLYVANE_ variables. What the program runs on
// (the host's options), what the windows read (UserConfig) and what the settings command prints
// (EffectiveSettings) must agree on every key and layer.

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "app/host/app_host.h"
#include "app/host/effective_settings.h"
#include "app/settings/settings_file_writer.h"
#include "app/settings/user_config.h"
#include "core/config/app_configuration.h"
#include "core/config/settings_file_unreadable_exception.h"
#include "core/connection/options_reader.h"
#include "testing/files/as_other_account.h"
#include "testing/files/temp_folder_test.h"

namespace tallyvane::app {
namespace {

namespace fs = std::filesystem;

constexpr int kShipped = 0;
constexpr int kEtc = 1;
constexpr int kMachine = 2;
constexpr int kOwn = 3;
constexpr int kEnvironment = 4;
constexpr const char* kLayerNames[] = {"shipped", "/etc", "machine-wide", "own", "TALLYVANE_"};

struct Handwriting;

//! The package's folders in a scratch folder: the install folder with its shipped file and its
//! appsettings.Local.json link to the administrator's file, the machine-wide folder, and the
//! accounts' own files; TALLYVANE_ variables set by a test are taken away after it.
class SettingsLayersTest : public testing::TempFolderTest {
protected:
    void SetUp() override {
        TempFolderTest::SetUp();
        fs::create_directories(InstallFolder());
        fs::create_directories(EtcFile().parent_path());
        fs::create_symlink(EtcFile(), InstallFolder() / "appsettings.Local.json");
    }
    void TearDown() override {
        ClearVariables();
        TempFolderTest::TearDown();
    }

    fs::path InstallFolder() const { return dir_ / "usr-lib-tallyvane"; }
    fs::path EtcFile() const { return dir_ / "etc-tallyvane" / "appsettings.json"; }
    fs::path MachineFile() const { return dir_ / "var-lib-tallyvane" / "appsettings.json"; }
    fs::path OwnFile(std::string_view account = "ana") const {
        return dir_ / "home" / account / "Tallyvane" / "appsettings.json";
    }
    //! The file of a layer below the variables.
    fs::path LayerFile(int layer) const {
        switch (layer) {
            case kShipped: return InstallFolder() / "appsettings.json";
            case kEtc: return EtcFile();
            case kMachine: return MachineFile();
            default: return OwnFile();
        }
    }
    config::AppConfigurationPaths Paths(std::string_view account = "ana") const {
        return {InstallFolder(), MachineFile().parent_path(), OwnFile(account)};
    }
    UserConfig Config(std::string_view account = "ana") const {
        return UserConfig(AppHost::UserConfigPaths(Paths(account)));
    }

    static void Write(const fs::path& file, std::string_view text) {
        fs::create_directories(file.parent_path());
        std::ofstream(file, std::ios::binary | std::ios::trunc) << text;
    }
    static std::string Read(const fs::path& file) { return testing::ReadAll(file); }
    void SetVariable(const std::string& name, const std::string& value) {
        ::setenv(name.c_str(), value.c_str(), 1);
        variables_.push_back(name);
    }
    void ClearVariables() {
        for (const auto& name : variables_) ::unsetenv(name.c_str());
        variables_.clear();
    }
    //! Every layer empty again (the link stays).
    void ClearLayers() {
        for (int layer = kShipped; layer < kEnvironment; ++layer) fs::remove(LayerFile(layer));
        ClearVariables();
    }

    //! Defined below, beside the families of keys it writes.
    void ExpectEveryReaderAgrees(const Handwriting& handwriting);

    std::vector<std::string> variables_;
};

//! One family of keys: its value in each layer, as a file and as variables, and how each reader
//! reads it back.
struct Family {
    const char* name;
    std::function<std::string(int layer)> json;                             //!< the file's whole text
    std::function<std::vector<std::pair<std::string, std::string>>()> env;  //!< the variables' value
    const char* key;                                                        //!< as the settings command names it
    std::function<std::string(const UserConfig&)> read;                     //!< none: the store does not read it
    std::function<std::string(const config::ConfigurationSection&)> run;    //!< what the program runs on
    std::function<std::string(int layer)> expected;
    bool machine_may_set = true;
};

std::string Tag(int layer) { return std::to_string(layer); }

std::vector<Family> Families() {
    return {
        {.name = "connection",
         .json = [](int layer) { return R"({"Saga": {"Port": 305)" + Tag(layer) + "}}"; },
         .env =
             [] {
                 return std::vector<std::pair<std::string, std::string>>{{"TALLYVANE_Saga__Port", "3054"}};
             },
         .key = "Saga:Port",
         .run =
             [](const config::ConfigurationSection& settings) {
                 return std::to_string(connection::OptionsReader::BuildSagaOptions(settings.GetSection("Saga")).port);
             },
         .expected = [](int layer) { return "305" + Tag(layer); },
         .machine_may_set = false},
        {.name = "template",
         .json = [](int layer) { return R"({"Output": {"FileNameTemplate": "L)" + Tag(layer) + R"(_{raport}"}})"; },
         .env =
             [] {
                 return std::vector<std::pair<std::string, std::string>>{
                     {"TALLYVANE_Output__FileNameTemplate", "L4_{raport}"}};
             },
         .key = "Output:FileNameTemplate",
         .read = [](const UserConfig& config) { return config.ReadFileNameTemplate().value_or("none"); },
         .expected = [](int layer) { return "L" + Tag(layer) + "_{raport}"; }},
        {.name = "report options",
         .json =
             [](int layer) {
                 return R"({"Reports": {"BalantaLayout": "L)" + Tag(layer) + R"(", "OpFirstNumber": )" +
                        std::to_string(100 + layer) + R"(, "SkipEmptyRegisters": )" +
                        (layer % 2 == 0 ? "true" : "false") + "}}";
             },
         // Variables hold text: the flag and the number are read from it as the program reads them.
         .env =
             [] {
                 return std::vector<std::pair<std::string, std::string>>{
                     {"TALLYVANE_Reports__BalantaLayout", "L4"},
                     {"TALLYVANE_REPORTS__OPFIRSTNUMBER", "104"},
                     {"TALLYVANE_Reports__SkipEmptyRegisters", "True"}};
             },
         .key = "Reports:BalantaLayout",
         .read =
             [](const UserConfig& config) {
                 const auto options = config.ReadReportOptions();
                 return options.Text("BalantaLayout").value_or("none") + " " +
                        std::to_string(options.Number("OpFirstNumber").value_or(0)) + " " +
                        (options.Flag("SkipEmptyRegisters") == true ? "true" : "false");
             },
         .expected =
             [](int layer) {
                 return "L" + Tag(layer) + " " + std::to_string(100 + layer) + " " +
                        (layer % 2 == 0 ? "true" : "false");
             }},
        {.name = "installations",
         .json = [](int layer) { return R"({"Saga": {"SagaFolder": "/saga)" + Tag(layer) + R"("}})"; },
         .env =
             [] {
                 return std::vector<std::pair<std::string, std::string>>{{"TALLYVANE_Saga__SagaFolder", "/saga4"}};
             },
         .key = "Saga:SagaFolder",
         .read =
             [](const UserConfig& config) {
                 const auto installs = config.ReadInstalls();
                 const auto saved = config.ReadSavedInstalls();
                 return config.ReadSagaFolder() + " " + (installs.empty() ? "none" : installs.front().path) + " " +
                        (saved.empty() ? "none" : saved.front().path);
             },
         .run =
             [](const config::ConfigurationSection& settings) {
                 const auto installs =
                     connection::OptionsReader::BuildSagaOptions(settings.GetSection("Saga")).EffectiveInstalls();
                 return installs.empty() ? std::string("none") : installs.front().path;
             },
         .expected = [](int layer) { return "/saga" + Tag(layer); }},
        {.name = "firm folders",
         .json =
             [](int layer) {
                 return R"({"Output": {"FirmFolders": [{"Firm": "RO1", "Folder": "/out)" + Tag(layer) + R"("}]}})";
             },
         .env =
             [] {
                 return std::vector<std::pair<std::string, std::string>>{
                     {"TALLYVANE_Output__FirmFolders__0__Firm", "RO1"},
                     {"TALLYVANE_Output__FirmFolders__0__Folder", "/out4"}};
             },
         .key = "Output:FirmFolders:0:Folder",
         .read =
             [](const UserConfig& config) {
                 const auto folders = config.ReadFirmOutputFolders();
                 return folders.empty() ? std::string("none") : folders.front().firm_key + " " + folders.front().folder;
             },
         .expected = [](int layer) { return "RO1 /out" + Tag(layer); }},
    };
}

//! A file's text as a user may write it by hand, after the README's commented examples.
struct Handwriting {
    const char* name;
    std::function<std::string(std::string)> write;
};

std::string Replaced(std::string text, std::string_view from, std::string_view to) {
    for (std::size_t at = 0; (at = text.find(from, at)) != std::string::npos; at += to.size()) {
        text.replace(at, from.size(), to);
    }
    return text;
}

const Handwriting kAsTheProgramWritesIt{"as the program writes it", [](std::string text) { return text; }};

const Handwriting kByHand[] = {
    {"with comments and trailing commas",
     [](std::string text) {
         // Every family's file ends with its section's object and the root's.
         return "// written by hand\n" + Replaced(text.substr(0, text.size() - 2), ", ", ", /* next */ ") +
                ",\n},\n}\n";
     }},
    {"with the names in other letters",
     [](std::string text) {
         for (const char* name : {"\"Saga\"", "\"Port\"", "\"SagaFolder\"", "\"Output\"", "\"FileNameTemplate\"",
                                  "\"FirmFolders\"", "\"Firm\"", "\"Folder\"", "\"Reports\"", "\"BalantaLayout\"",
                                  "\"OpFirstNumber\"", "\"SkipEmptyRegisters\""}) {
             text = Replaced(text, name, common::ToLowerInvariant(name));
         }
         return text;
     }},
};

//! Each family written up to each layer, its files as `handwriting` writes them: the program, the
//! windows' store and the settings command take the key from the same layer, with the same value.
void SettingsLayersTest::ExpectEveryReaderAgrees(const Handwriting& handwriting) {
    for (const Family& family : Families()) {
        for (int top = kShipped; top <= kEnvironment; ++top) {
            SCOPED_TRACE(std::string(family.name) + " set up to the " + kLayerNames[top] + " layer, " +
                         handwriting.name);
            ClearLayers();
            for (int layer = kShipped; layer <= top; ++layer) {
                if (layer == kEnvironment) {
                    for (const auto& [name, value] : family.env()) SetVariable(name, value);
                } else {
                    Write(LayerFile(layer), handwriting.write(family.json(layer)));
                }
            }
            // The machine-wide copy may not set what the office's accounts connect with.
            const int winner = top == kMachine && !family.machine_may_set ? kEtc : top;
            const std::string expected = family.expected(winner);
            const auto program = config::AppConfiguration::Build(Paths());
            if (family.run) EXPECT_EQ(family.run(program), family.expected(winner).substr(0, expected.find(' ')));
            if (family.read) {
                const std::string read = family.read(Config());
                // Each reader gives the winning value (the installations' three readers alike).
                const std::string repeated =
                    std::string(family.name) == "installations" ? expected + " " + expected + " " + expected : expected;
                EXPECT_EQ(read, repeated);
            }
            // The settings command names the layer the program takes the key from.
            const auto layers = config::AppConfiguration::Layers(Paths());
            std::optional<EffectiveSetting> printed;
            for (const auto& setting : EffectiveSettings::Collect(layers)) {
                if (common::EqualsOrdinalIgnoreCase(setting.key, family.key)) printed = setting;
            }
            ASSERT_TRUE(printed) << family.key;
            const std::string source = winner == kEtc           ? (InstallFolder() / "appsettings.Local.json").string()
                                       : winner == kEnvironment ? layers.back().name
                                                                : LayerFile(winner).string();
            EXPECT_EQ(printed->source, source);
        }
    }
}

TEST_F(SettingsLayersTest, EveryReaderTakesEachKeyFromTheHighestLayerThatSetsIt) {
    ExpectEveryReaderAgrees(kAsTheProgramWritesIt);
}

//! A file written by hand is read one way by every reader, in whichever layer it is.
TEST_F(SettingsLayersTest, AFileWrittenByHandIsReadByEveryReaderAsTheSettingsCommandShowsIt) {
    for (const Handwriting& handwriting : kByHand) ExpectEveryReaderAgrees(handwriting);
}

//! Setări over the administrator's folder: the Saga folder and the template in /etc only. The window
//! opens on them, and its save (of the office, say) writes none of them into the office's file.
TEST_F(SettingsLayersTest, ASaveOverTheAdministratorsSettingsDoesNotCopyThemIntoTheOfficesFile) {
    Write(EtcFile(), R"({"Saga": {"SagaFolder": "/srv/saga", "Port": 3060, "Password": "pw"},
                        "Output": {"FileNameTemplate": "{cod}_{raport}"}, "Reports": {"BalantaLayout": "SolduriInitiale"}})");
    SetVariable("TALLYVANE_Output__DefaultFolder", "/from-env");
    const UserConfig config = Config();
    ASSERT_EQ(config.ReadSagaFolder(), "/srv/saga");
    models::AccountingCompanyInfo office;
    office.name = "Birou SRL";
    // What the window saves: every value it opened with, and the office typed in.
    config.WriteSettings(SettingsUpdate{.saga_folder = config.ReadSagaFolder(),
                                        .default_output_folder = config.ReadOutputFolder(),
                                        .accounting_company = office,
                                        .file_name_template = config.ReadFileNameTemplate(),
                                        .installs = config.ReadSavedInstalls(),
                                        .firm_output_folders = config.ReadFirmOutputFolders(),
                                        .report_options = config.ReadReportOptions()});
    const std::string shared = Read(MachineFile());
    EXPECT_NE(shared.find("Birou SRL"), std::string::npos) << shared;
    for (const char* inherited : {"/srv/saga", "SagaFolder", "Installs", "{cod}", "SolduriInitiale", "/from-env"}) {
        EXPECT_EQ(shared.find(inherited), std::string::npos) << inherited << " in\n" << shared;
    }
    EXPECT_FALSE(fs::exists(OwnFile()));
    // The save changes what it was asked to, and the administrator's values still apply.
    const UserConfig after = Config();
    EXPECT_EQ(after.ReadAccountingCompany().name, "Birou SRL");
    EXPECT_EQ(after.ReadSagaFolder(), "/srv/saga");
    EXPECT_EQ(after.ReadFileNameTemplate(), "{cod}_{raport}");
    // A value changed in the window is the office's, over the administrator's.
    after.WriteSettings(SettingsUpdate{.saga_folder = after.ReadSagaFolder(),
                                       .file_name_template = "{firma}-{raport}",
                                       .installs = after.ReadSavedInstalls()});
    EXPECT_NE(Read(MachineFile()).find("{firma}-{raport}"), std::string::npos);
    EXPECT_EQ(Read(MachineFile()).find("/srv/saga"), std::string::npos);
    EXPECT_EQ(Config("dan").ReadFileNameTemplate(), "{firma}-{raport}");
}

//! A fresh office as the package makes it: the folders there, no office file yet. The first account
//! to start holds its own template, output folder, browser and layout; none of it becomes the
//! office's, however it reads and runs, and the second account gets the defaults.
TEST_F(SettingsLayersTest, TheFirstAccountToStartDoesNotSetEveryonesKeys) {
    fs::create_directories(MachineFile().parent_path());
    Write(EtcFile(), R"({"Saga": {"SagaFolder": "/srv/saga"}})");
    const std::string own = R"({"Output": {"FileNameTemplate": "ANA_{raport}", "DefaultFolder": "/home/ana/rapoarte"},
  "Reports": {"SintezaBrowserPath": "/home/ana/chrome", "BalantaLayout": "SolduriInitiale"}})";
    Write(OwnFile("ana"), own);
    {
        // The start: the host, the main window's reads, the product completion, a run.
        const UserConfig ana = Config("ana");
        EXPECT_EQ(ana.ReadFileNameTemplate(), "ANA_{raport}");
        EXPECT_EQ(ana.ReadPath(), OwnFile("ana"));
        EXPECT_TRUE(ana.ReadSavedInstallsInCopies().empty());
        ana.UpdateRunPreferences({"balVerS"}, 2);
    }
    const auto holds_nothing_of_anas = [this] {
        const std::string shared = fs::exists(MachineFile()) ? Read(MachineFile()) : std::string();
        for (const char* hers : {"ANA_", "/home/ana", "SolduriInitiale", "/srv/saga"}) {
            EXPECT_EQ(shared.find(hers), std::string::npos) << hers << " in\n" << shared;
        }
    };
    holds_nothing_of_anas();
    const UserConfig dan = Config("dan");
    EXPECT_EQ(dan.ReadFileNameTemplate(), std::nullopt);
    EXPECT_EQ(dan.ReadOutputFolder(), std::nullopt);
    EXPECT_TRUE(dan.ReadReportOptions().Empty());
    EXPECT_EQ(dan.ReadSagaFolder(), "/srv/saga");

    // The office's file changes when someone saves settings meant for everyone: Ana's save of the
    // hidden firms is the office's, her own keys stay hers.
    const UserConfig ana = Config("ana");
    ana.WriteSettings(SettingsUpdate{.saga_folder = ana.ReadSagaFolder(),
                                     .default_output_folder = ana.ReadOutputFolder(),
                                     .file_name_template = ana.ReadFileNameTemplate(),
                                     .installs = ana.ReadSavedInstalls(),
                                     .hide_blocked_firms = false,
                                     .report_options = ana.ReadReportOptions()});
    holds_nothing_of_anas();
    EXPECT_FALSE(Config("dan").ReadHideBlockedFirms());
    EXPECT_EQ(Config("dan").ReadFileNameTemplate(), std::nullopt);
    EXPECT_EQ(Config("ana").ReadFileNameTemplate(), "ANA_{raport}");
    EXPECT_NE(Read(OwnFile("ana")).find("/home/ana/chrome"), std::string::npos);
}

//! Settings files an account outside the office's group may not read: the administrator's file,
//! readable by its group only as the README installs it, and the machine-wide file in a folder the
//! group alone may enter (2770, as an administrator may make it). The program and the settings
//! command tell it, in its words, which file it may not read, which group may, and the command that
//! adds it; never an input-output error or the system's English.
TEST_F(SettingsLayersTest, AnAccountOutsideTheGroupIsToldWhichFileItMayNotReadAndWhatToDo) {
    const std::string link = (InstallFolder() / "appsettings.Local.json").string();
    const struct {
        const char* name;
        fs::path file;
        fs::path locked;
        fs::perms mode;
        std::string through;
    } cases[] = {
        {"the administrator's file", EtcFile(), EtcFile(), fs::perms(0640), " (la care duce " + link + ")"},
        {"the machine-wide file", MachineFile(), MachineFile().parent_path(), fs::perms(02770), ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Write(EtcFile(), R"({"Saga": {"SagaFolder": "/srv/saga", "Password": "pw"}})");
        fs::create_directories(MachineFile().parent_path());
        Write(MachineFile(), R"({"Output": {"FileNameTemplate": "{firma}-{raport}"}})");
        fs::permissions(c.locked, c.mode);
        const auto told = testing::AsOtherAccount([this] {
            std::string said;
            try {
                config::AppConfiguration::Build(Paths());
                said += "started\n";
            } catch (const config::SettingsFileUnreadableException& error) {
                said += std::string(error.what()) + "\n";
            }
            try {
                EffectiveSettings::Describe(Paths());
                said += "described\n";
            } catch (const config::SettingsFileUnreadableException& error) {
                said += error.what();
            }
            return said;
        });
        fs::permissions(c.locked, c.locked == c.file ? fs::perms(0644) : fs::perms(0755));
        if (!told) GTEST_SKIP() << "running under another account needs root";
        const std::string expected =
            "Contul " + std::to_string(testing::kOtherAccount) + " nu are voie să citească fișierul de setări " +
            c.file.string() + c.through +
            ": îl pot citi doar conturile grupului root. Administratorul calculatorului adaugă contul în grup cu "
            "comanda „sudo adduser " +
            std::to_string(testing::kOtherAccount) +
            " root”; apoi deconectați-vă și autentificați-vă din nou, pentru ca apartenența la grup să aibă efect.";
        EXPECT_EQ(*told, expected + "\n" + expected);
        EXPECT_EQ(told->find("Input/output"), std::string::npos);
    }
}

}  // namespace
}  // namespace tallyvane::app
