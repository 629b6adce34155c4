#include "ui/main/main_window_services.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>

#include "app/host/app_host.h"
#include "app/host/service_provider.h"
#include "app/logging/secret_redactor.h"
#include "app/settings/user_config.h"
#include "app/telemetry/analytics_consent_store.h"
#include "app/viewmodel/command.h"
#include "core/config/setting_sources.h"
#include "core/data/free_tab_locator.h"
#include "core/email/email_config_store.h"
#include "core/email/email_trust_store.h"
#include "core/email/protected_email_folder.h"
#include "core/reports/framework/report_registry.h"
#include "testing/connection/saga_test_server.h"
#include "testing/files/temp_folder_test.h"
#include "testing/saga/temp_folder.h"
#include "testing/ui/manual_ui_dispatcher.h"
#include "testing/ui/scripted_message_boxes.h"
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
        if (const char* data_home = std::getenv("XDG_DATA_HOME")) saved_data_home_ = data_home;
        ::setenv("XDG_DATA_HOME", (dir_ / "data").c_str(), 1);
        if (const char* store = std::getenv("TALLYVANE_SagaWebRoot")) saved_store_root_ = store;
        ::setenv("TALLYVANE_SagaWebRoot", (dir_ / "sagaweb").c_str(), 1);
    }
    void TearDown() override {
        if (saved_data_home_) {
            ::setenv("XDG_DATA_HOME", saved_data_home_->c_str(), 1);
        } else {
            ::unsetenv("XDG_DATA_HOME");
        }
        if (saved_store_root_) {
            ::setenv("TALLYVANE_SagaWebRoot", saved_store_root_->c_str(), 1);
        } else {
            ::unsetenv("TALLYVANE_SagaWebRoot");
        }
        app::SecretRedactor::Clear();
        TempFolderTest::TearDown();
    }

    std::optional<std::string> saved_data_home_;
    std::optional<std::string> saved_store_root_;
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

//! Setări over /etc/tallyvane as the README sets an office up: the connection and the Saga folder
//! there only, the package's machine-wide folder empty. The window opens with the installation and
//! saves (the office, here), and the office's file does not gain the Saga folder.
TEST_F(MainWindowServicesTest, SetariOverTheAdministratorsFolderSavesWithoutCopyingTheSagaFolder) {
    ::chmod(dir_.c_str(), 0755);
    const fs::path install = dir_ / "usr-lib-tallyvane";
    const fs::path etc = dir_ / "etc-tallyvane" / "appsettings.json";
    const fs::path saga = dir_ / "fara-saga";
    fs::create_directories(install);
    fs::create_directories(etc.parent_path());
    fs::create_directories(saga);
    fs::create_directories(dir_ / "machine");
    fs::create_symlink(etc, install / "appsettings.Local.json");
    std::ofstream(etc) << R"({"Saga": {"SagaFolder": ")" << saga.string()
                       << R"(", "Port": 3050, "User": "SYSDBA", "Password": "pw"}})";
    const config::AppConfigurationPaths paths{install, dir_ / "machine",
                                              dir_ / "data" / "Tallyvane" / "appsettings.json"};
    app::UserConfig config(app::AppHost::UserConfigPaths(paths));

    SettingsWindowInputs inputs = MainWindowServices::SettingsInputs(config, (dir_ / "out").string(), {});
    EXPECT_EQ(inputs.saga_folder, saga.string());
    inputs.office.name = "Cabinet Ionescu";
    testing::ScriptedMessageBoxes messages;
    testing::ManualUiDispatcher dispatcher;
    std::vector<bool> closed;
    SettingsWindowViewModel::Seams seams;
    seams.messages = &messages;
    seams.close = [&closed](bool result) { closed.push_back(result); };
    seams.consent = std::make_shared<app::AnalyticsConsentStore>(std::nullopt, dir_ / "home" / "analytics.json");
    seams.today = [] { return std::chrono::year{2026} / std::chrono::September / 14; };
    seams.dispatcher = &dispatcher;
    email::ProtectedEmailFolder::Options folder;
    folder.path = dir_ / "machine" / "email";
    folder.trust = std::make_shared<email::EmailTrustStore>(dir_ / "home" / "email-trust.json", nullptr, "VM|1");
    EmailSettingsContext email;
    email.store = std::make_shared<email::EmailConfigStore>(
        nullptr, std::make_shared<email::ProtectedEmailFolder>(std::move(folder)),
        [] { return std::string("0f4b2a1c9d8e7f6a5b4c3d2e1f0a9b8c"); });
    seams.email = email;
    SettingsWindowViewModel vm(config, std::move(inputs), std::move(seams));
    EXPECT_EQ(vm.Installs().PrimaryPath(), saga.string());
    vm.SaveCommand()->Execute();
    EXPECT_TRUE(messages.shown.empty()) << messages.shown.front().text;
    EXPECT_EQ(closed, std::vector<bool>{true});
    const std::string shared = testing::ReadAll(dir_ / "machine" / "appsettings.json");
    EXPECT_NE(shared.find("Cabinet Ionescu"), std::string::npos) << shared;
    EXPECT_EQ(shared.find(saga.string()), std::string::npos) << shared;
    EXPECT_EQ(shared.find("\"Saga\""), std::string::npos) << shared;
    EXPECT_FALSE(fs::exists(paths.user_settings_file));
}

}  // namespace
}  // namespace tallyvane::ui
