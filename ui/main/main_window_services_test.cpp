#include "ui/main/main_window_services.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <functional>
#include <memory>

#include "app/host/app_host.h"
#include "app/host/effective_settings.h"
#include "app/host/service_provider.h"
#include "app/logging/secret_redactor.h"
#include "app/settings/user_config.h"
#include "app/telemetry/analytics_consent_store.h"
#include "app/viewmodel/command.h"
#include "core/config/app_configuration.h"
#include "core/config/setting_sources.h"
#include "core/data/free_tab_locator.h"
#include "core/email/email_config_store.h"
#include "core/email/email_trust_store.h"
#include "core/email/protected_email_folder.h"
#include "core/reports/framework/report_registry.h"
#include "testing/connection/saga_test_server.h"
#include "testing/files/saved_environment.h"
#include "testing/files/temp_folder_test.h"
#include "testing/saga/temp_folder.h"
#include "testing/ui/manual_ui_dispatcher.h"
#include "testing/ui/scripted_message_boxes.h"
#include "ui/main/run_view_model.h"
#include "ui/saga/saga_connection_test_message.h"
#include "ui/saga/saga_install_list_view_model.h"
#include "ui/settings/settings_window_view_model.h"

namespace tallyvane::ui {
namespace {

namespace fs = std::filesystem;

class MainWindowServicesTest : public testing::TempFolderTest {
protected:
    void SetUp() override {
        TempFolderTest::SetUp();
        ::setenv("XDG_DATA_HOME", (dir_ / "data").c_str(), 1);
        ::setenv("TALLYVANE_SagaWebRoot", (dir_ / "sagaweb").c_str(), 1);
    }
    void TearDown() override {
        app::SecretRedactor::Clear();
        TempFolderTest::TearDown();
    }

    testing::SavedEnvironment environment_{"XDG_DATA_HOME", "TALLYVANE_SagaWebRoot", "HOME", "XDG_CONFIG_HOME"};
};

TEST_F(MainWindowServicesTest, TakesTheHostsServicesAndSettings) {
    fs::create_directories(dir_ / "saga");
    fs::create_directories(dir_ / "install");
    std::ofstream(dir_ / "install" / "appsettings.json")
        << R"({"Saga": {"SagaFolder": ")" << (dir_ / "saga").string()
        << R"(", "Password": "p", "Port": 3077}, "Output": {"DefaultFolder": "/srv/rapoarte", "FileFormats": ["Pdf", "Json"]},)"
        << R"( "AccountingCompany": {"Name": "Cabinet Delta", "AccountantName": "Ana Pop"}})";
    data::FreeTabLocator locator{[] { return std::vector<std::string>{}; },
                                 [](std::string_view) { return false; },
                                 [] { return std::chrono::system_clock::now(); },
                                 std::nullopt,
                                 {},
                                 nullptr};
    app::AppHostOptions options;
    options.paths = {dir_ / "install", dir_ / "machine", dir_ / "data" / "Tallyvane" / "appsettings.json"};
    options.free_tab_locator = &locator;
    app::AppHostBuild build = app::AppHost::Build(options);

    const MainWindowServices services = MainWindowServices::FromHost(*build.services, nullptr);
    EXPECT_EQ(services.saga_port, 3077);
    EXPECT_EQ(services.saga_folder, (dir_ / "saga").string());
    EXPECT_EQ(services.default_output_folder, "/srv/rapoarte");
    ASSERT_TRUE(services.registry);
    EXPECT_NE(services.registry->TryGet("balVerS"), nullptr);
    EXPECT_EQ(services.enabled_formats(), (std::vector<std::string>{"Pdf", "Json"}));
    EXPECT_TRUE(services.user_config);
    EXPECT_TRUE(services.list_firms && services.run && services.make_run_priority);
    // The window's run keeps the last run where what comes after a run reads it.
    EXPECT_EQ(services.last_run, build.services->Get<run::LastRunStore>());
    // The runs sign with the office the program started with until the window hands them another.
    ASSERT_TRUE(services.office);
    EXPECT_EQ(services.office->accountant_name, "Ana Pop");

    // The bundle's settings lines: every one read, none left as "(unknown: ...)", the install roots last.
    ASSERT_TRUE(services.describe_settings);
    const auto lines = services.describe_settings();
    const auto value = [&](std::string_view name) {
        for (const auto& [n, v] : lines) {
            if (n == name) return v;
        }
        return std::string("(missing)");
    };
    // The formats are listed by the window, which knows those of the next run.
    EXPECT_EQ(value("Output:FileFormats"), "(missing)");
    // Read over the same layers as the program's settings: the install folder's office counts.
    EXPECT_EQ(value("AccountingCompany present"), "yes");
    EXPECT_TRUE(value("E-mail sending configured") == "yes" || value("E-mail sending configured") == "no")
        << value("E-mail sending configured");
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(lines.back().first, "Saga install root");
    for (const auto& [name, text] : lines) EXPECT_FALSE(text.starts_with("(unknown")) << name << ": " << text;

    // The Saga Web store's listing goes into the bundle; a store without copies adds no file.
    ASSERT_TRUE(services.saga_web_snapshots);
    EXPECT_EQ(services.saga_web_snapshots(), std::nullopt);

    // A run takes the formats it asks for before it starts, even one that then finds no Saga to read.
    run::RunOptions asked{.report_keys = {"balVerS"}, .output_root = (dir_ / "rapoarte").string()};
    asked.file_formats = std::vector<std::string>{"Csv", "Xlsx"};
    EXPECT_ANY_THROW(services.run(asked, {}, [](const reports::ReportResult&) { return true; }));
    EXPECT_EQ(services.enabled_formats(), (std::vector<std::string>{"Xlsx", "Csv"}));
}

TEST(MainWindowServicesSagaTest, TheSettingsConnectionTestCountsTheFirmsOfTheFolderTested) {
    // The options the program runs with name another folder: the test opens the one it is given.
    auto current = connection::TestServerOptions("/somewhere/else");
    if (!current) GTEST_SKIP() << "no Firebird server in the environment";
    const auto test = MainWindowServices::SagaFolderTest(*current);
    const std::string root = connection::SharedSagaInstallation().root.string();
    for (const std::string& folder : {root, "127.0.0.1:" + root}) {
        const connection::SagaFolderTestResult result = test(folder, {});
        EXPECT_TRUE(result.ok) << folder << ": " << result.error.value_or("");
        EXPECT_EQ(result.firm_count, 3) << folder;
        EXPECT_EQ(result.product, models::SagaProduct::ContabilitateFinanciara) << folder;
    }
    const connection::SagaFolderTestResult missing = test("127.0.0.1:/nowhere/saga", {});
    EXPECT_FALSE(missing.ok);
    EXPECT_FALSE(missing.error.value_or("").empty());
    // A folder here without Saga in it, empty or gone, is told in Romanian.
    const testing::TempFolder empty("tallyvane-fara-saga");
    for (const std::string& folder : {empty.Path().string(), (empty.Path() / "gone").string()}) {
        const connection::SagaFolderTestResult none = test(folder, {});
        EXPECT_FALSE(none.ok);
        EXPECT_EQ(none.error, "folderul „" + folder + "” nu conține o instalare Saga: lipsește config.fdb.");
    }
}

//! Setări › General › "Test conexiune" with a password the server refuses: the line under the button
//! says so in the words of the main window, not in the server's English, and as the main window's
//! details box, where the keys are set and that they have no field in Setări.
TEST(MainWindowServicesSagaTest, TheSettingsConnectionTestSaysARefusedLoginInRomanian) {
    auto current = connection::TestServerOptions("/somewhere/else");
    if (!current) GTEST_SKIP() << "no Firebird server in the environment";
    current->password = "not-the-password";
    const testing::TempFolder scratch("tallyvane-test-conexiune");
    const config::AppConfigurationPaths paths{scratch.Path() / "install", scratch.Path() / "machine",
                                              scratch.Path() / "data" / "Tallyvane" / "appsettings.json"};
    fs::create_directories(paths.user_settings_file.parent_path());
    std::ofstream(paths.user_settings_file) << R"({"Saga": {"User": "SYSDBA", "Password": "not-the-password"}})";
    const auto test = MainWindowServices::SagaFolderTest(*current, [&paths] {
        return config::SettingSources::WhereToMend(paths, {"Saga:User", "Saga:Password"}, "în");
    });
    const std::string root = connection::SharedSagaInstallation().root.string();
    for (const std::string& folder : {root, "127.0.0.1:" + root}) {
        const auto [text, severity] = SagaConnectionTestMessage::Format(test(folder, {}));
        EXPECT_EQ(text,
                  "Eșec: serverul Firebird a refuzat utilizatorul sau parola din setări. Corectați cheile "
                  "Saga:User și Saga:Password în fișierul de setări " +
                      paths.user_settings_file.string() +
                      ", apoi reporniți programul. Aceste chei nu au câmpuri în Setări.")
            << folder;
        EXPECT_EQ(severity, TestResultSeverity::Danger);
    }
}

//! What Setări opens on, over the five layers of the settings: the Saga folder (Saga:SagaFolder) and
//! the file-name template from the highest layer that sets them, the administrator's file included.
TEST_F(MainWindowServicesTest, TheSettingsWindowOpensOnWhatEveryLayerGives) {
    const fs::path install = dir_ / "usr-lib-tallyvane";
    const fs::path etc = dir_ / "etc-tallyvane" / "appsettings.json";
    fs::create_directories(install);
    fs::create_directories(etc.parent_path());
    fs::create_symlink(etc, install / "appsettings.Local.json");
    const config::AppConfigurationPaths paths{install, dir_ / "machine",
                                              dir_ / "data" / "Tallyvane" / "appsettings.json"};
    const fs::path files[] = {install / "appsettings.json", etc, paths.machine_folder / "appsettings.json",
                              paths.user_settings_file};
    for (int top = 0; top <= 4; ++top) {
        SCOPED_TRACE(top);
        for (const auto& file : files) fs::remove(file);
        for (int layer = 0; layer <= top && layer < 4; ++layer) {
            fs::create_directories(files[layer].parent_path());
            std::ofstream(files[layer]) << R"({"Saga": {"SagaFolder": "/saga)" << layer
                                        << R"("}, "Output": {"FileNameTemplate": "L)" << layer << R"(_{raport}"}})";
        }
        if (top == 4) {
            ::setenv("TALLYVANE_Saga__SagaFolder", "/saga4", 1);
            ::setenv("TALLYVANE_Output__FileNameTemplate", "L4_{raport}", 1);
        }
        const app::UserConfig config(app::AppHost::UserConfigPaths(paths));
        const SettingsWindowInputs inputs = MainWindowServices::SettingsInputs(config, "/out", {});
        ::unsetenv("TALLYVANE_Saga__SagaFolder");
        ::unsetenv("TALLYVANE_Output__FileNameTemplate");
        EXPECT_EQ(inputs.saga_folder, "/saga" + std::to_string(top));
        EXPECT_EQ(inputs.file_name_template, "L" + std::to_string(top) + "_{raport}");
        ASSERT_FALSE(inputs.installs.empty());
        EXPECT_EQ(inputs.installs.front().path, "/saga" + std::to_string(top));
    }
}

//! One account of the computer: its home (with its downloads folder as its desktop names it) and
//! its own settings file, over the install folder and the machine-wide folder every account shares.
struct Account {
    fs::path home;
    config::AppConfigurationPaths paths;

    //! Makes this account the one the process runs as.
    void Enter() const {
        ::setenv("HOME", home.c_str(), 1);
        ::setenv("XDG_CONFIG_HOME", (home / ".config").c_str(), 1);
    }
    fs::path Downloads() const { return home / "Descărcări"; }
};

Account MakeAccount(const fs::path& dir, const std::string& name, const fs::path& install, const fs::path& machine) {
    Account account{dir / "home" / name,
                    {install, machine, dir / "home" / name / ".local/share/Tallyvane/appsettings.json"}};
    fs::create_directories(account.Downloads());
    fs::create_directories(account.home / "Downloads");
    fs::create_directories(account.home / ".config");
    std::ofstream(account.home / ".config" / "user-dirs.dirs") << "XDG_DESKTOP_DIR=\"$HOME/Birou\"\n"
                                                               << "XDG_DOWNLOAD_DIR=\"$HOME/Descărcări\"\n";
    return account;
}

//! Setări as the main window opens it for `account`: over the folder the window derives from the
//! settings as the program started.
struct Setari {
    std::unique_ptr<app::UserConfig> config;
    std::unique_ptr<SettingsWindowViewModel> window;
};

Setari OpenSetari(const Account& account, testing::ScriptedMessageBoxes& messages) {
    account.Enter();
    Setari setari{std::make_unique<app::UserConfig>(app::AppHost::UserConfigPaths(account.paths)), nullptr};
    const std::string derived = RunViewModel::DefaultOutputFolder(
        config::AppConfiguration::Build(account.paths)["Output:DefaultFolder"].value_or(""));
    SettingsWindowViewModel::Seams seams;
    seams.messages = &messages;
    seams.close = [](bool) {};
    seams.consent = std::make_shared<app::AnalyticsConsentStore>(std::nullopt, account.home / "analytics.json");
    seams.today = [] { return std::chrono::year{2026} / std::chrono::September / 14; };
    static testing::ManualUiDispatcher dispatcher;
    seams.dispatcher = &dispatcher;
    email::ProtectedEmailFolder::Options folder;
    folder.path = account.paths.machine_folder / "email";
    folder.trust = std::make_shared<email::EmailTrustStore>(account.home / "email-trust.json", nullptr, "VM|1");
    EmailSettingsContext email;
    email.store = std::make_shared<email::EmailConfigStore>(
        nullptr, std::make_shared<email::ProtectedEmailFolder>(std::move(folder)),
        [] { return std::string("0f4b2a1c9d8e7f6a5b4c3d2e1f0a9b8c"); });
    seams.email = email;
    setari.window = std::make_unique<SettingsWindowViewModel>(
        *setari.config, MainWindowServices::SettingsInputs(*setari.config, derived, {}), std::move(seams));
    return setari;
}

//! Setări opened for `account`, `edit` done on it, then saved.
Setari SaveInSetari(const Account& account, const std::function<void(SettingsWindowViewModel&)>& edit,
                    testing::ScriptedMessageBoxes& messages) {
    Setari setari = OpenSetari(account, messages);
    edit(*setari.window);
    setari.window->SaveCommand()->Execute();
    return setari;
}

//! Setări over /etc/tallyvane as the README sets an office up: the connection and the Saga folder
//! there only, the package's machine-wide folder empty. Account A opens the window on the folder the
//! main window derives for it and saves: unchanged, then with the office's name, then with a folder
//! of its own. The office's file gains the name alone (no Saga folder, nothing of A's home, no
//! default), and account B's settings and window show no folder of A's.
TEST_F(MainWindowServicesTest, SetariOverTheAdministratorsFolderSavesWithoutCopyingTheSagaFolder) {
    ::chmod(dir_.c_str(), 0755);
    const fs::path install = dir_ / "usr-lib-tallyvane";
    const fs::path etc = dir_ / "etc-tallyvane" / "appsettings.json";
    const fs::path saga = dir_ / "fara-saga";
    const fs::path machine = dir_ / "machine";
    fs::create_directories(install);
    fs::create_directories(etc.parent_path());
    fs::create_directories(saga);
    fs::create_directories(machine);
    fs::create_symlink(etc, install / "appsettings.Local.json");
    std::ofstream(etc) << R"({"Saga": {"SagaFolder": ")" << saga.string()
                       << R"(", "Port": 3050, "User": "SYSDBA", "Password": "pw"}})";
    const Account ana = MakeAccount(dir_, "ana", install, machine);
    const Account bob = MakeAccount(dir_, "bob", install, machine);
    const fs::path office_file = machine / "appsettings.json";
    testing::ScriptedMessageBoxes messages;

    // Nothing changed: nothing written, though the window showed the folder it derived.
    Setari setari = SaveInSetari(
        ana, [](SettingsWindowViewModel&) {}, messages);
    EXPECT_TRUE(messages.shown.empty()) << messages.shown.front().text;
    EXPECT_EQ(setari.window->OutputFolder(), ana.Downloads().string());
    EXPECT_EQ(setari.window->Installs().PrimaryPath(), saga.string());
    EXPECT_TRUE(setari.window->Saved());
    EXPECT_EQ(testing::FolderNames(machine), std::vector<std::string>{});
    EXPECT_FALSE(fs::exists(ana.paths.user_settings_file));

    // The office's name: the office's file holds it alone.
    SaveInSetari(
        ana, [](SettingsWindowViewModel& window) { window.SetAcctName("Cabinet Ionescu"); }, messages);
    EXPECT_TRUE(messages.shown.empty()) << messages.shown.front().text;
    const std::string shared = testing::ReadAll(office_file);
    EXPECT_EQ(shared, "{\r\n  \"AccountingCompany\": {\r\n    \"Name\": \"Cabinet Ionescu\"\r\n  }\r\n}");
    EXPECT_FALSE(fs::exists(ana.paths.user_settings_file));

    // A folder of A's own: A's file holds it, the office's does not.
    const fs::path chosen = ana.home / "Rapoarte";
    fs::create_directories(chosen);
    SaveInSetari(
        ana, [&chosen](SettingsWindowViewModel& window) { window.SetOutputFolder(chosen.string()); }, messages);
    EXPECT_TRUE(messages.shown.empty()) << messages.shown.front().text;
    EXPECT_EQ(testing::ReadAll(office_file), shared);
    EXPECT_NE(testing::ReadAll(ana.paths.user_settings_file).find(chosen.string()), std::string::npos);
    ana.Enter();
    EXPECT_EQ(config::AppConfiguration::Build(ana.paths)["Output:DefaultFolder"], chosen.string());

    // B's settings, as tallyvane-settings prints them, and B's window: B's own downloads folder.
    bob.Enter();
    const std::string listing = app::EffectiveSettings::Describe(bob.paths);
    EXPECT_EQ(listing.find(ana.home.string()), std::string::npos) << listing;
    EXPECT_EQ(listing.find("DefaultFolder"), std::string::npos) << listing;
    EXPECT_NE(listing.find("Cabinet Ionescu"), std::string::npos) << listing;
    const app::UserConfig bobs(app::AppHost::UserConfigPaths(bob.paths));
    const std::string derived = RunViewModel::DefaultOutputFolder(
        config::AppConfiguration::Build(bob.paths)["Output:DefaultFolder"].value_or(""));
    EXPECT_EQ(derived, bob.Downloads().string());
    const SettingsWindowInputs inputs = MainWindowServices::SettingsInputs(bobs, derived, {});
    EXPECT_EQ(inputs.output_folder_origin, OutputFolderOrigin::kDefault);
    EXPECT_EQ(inputs.configured_output_folder, std::nullopt);
}

//! The line under "Folder destinație" tells whose the folder shown is, and that one chosen is the
//! account's alone.
TEST_F(MainWindowServicesTest, SetariSaysWhoseTheOutputFolderIs) {
    const fs::path install = dir_ / "install";
    const fs::path machine = dir_ / "machine";
    fs::create_directories(install);
    const Account ana = MakeAccount(dir_, "ana", install, machine);
    const struct {
        const char* layer;  // the file that sets the folder, or the variable
        const char* starts;
    } cases[] = {
        {nullptr, "Niciun folder ales"},
        {"install", "Folderul cabinetului"},
        {"machine", "Folderul cabinetului"},
        {"own", "Folderul acestui cont"},
        {"variable", "Folderul vine din variabila de mediu"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.layer == nullptr ? "none" : c.layer);
        fs::remove_all(machine);
        fs::remove(install / "appsettings.Local.json");
        fs::remove(ana.paths.user_settings_file);
        const std::string folder = R"({"Output": {"DefaultFolder": "/srv/rapoarte"}})";
        const std::string layer = c.layer == nullptr ? "" : c.layer;
        if (layer == "install") std::ofstream(install / "appsettings.Local.json") << folder;
        if (layer == "machine") {
            fs::create_directories(machine);
            std::ofstream(machine / "appsettings.json") << folder;
        }
        if (layer == "own") {
            fs::create_directories(ana.paths.user_settings_file.parent_path());
            std::ofstream(ana.paths.user_settings_file) << folder;
        }
        if (layer == "variable") ::setenv("TALLYVANE_Output__DefaultFolder", "/srv/rapoarte", 1);
        testing::ScriptedMessageBoxes messages;
        const Setari setari = OpenSetari(ana, messages);
        ::unsetenv("TALLYVANE_Output__DefaultFolder");
        EXPECT_TRUE(setari.window->OutputFolderOriginText().starts_with(c.starts))
            << setari.window->OutputFolderOriginText();
        setari.window->SetOutputFolder("/srv/altul");
        EXPECT_EQ(setari.window->OutputFolderOriginText(),
                  "Folderul ales va fi doar al acestui cont: celelalte conturi ale calculatorului își păstrează "
                  "folderul lor.");
    }
}

}  // namespace
}  // namespace tallyvane::ui
