#include "ui/main/main_window_services.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>

#include "app/host/app_host.h"
#include "app/host/service_provider.h"
#include "app/logging/secret_redactor.h"
#include "core/data/free_tab_locator.h"
#include "core/reports/framework/report_registry.h"
#include "testing/connection/saga_test_server.h"
#include "testing/files/temp_folder_test.h"
#include "testing/saga/temp_folder.h"
#include "ui/saga/saga_connection_test_message.h"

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
    EXPECT_EQ(value("AccountingCompany present"), "no");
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
//! says so in the words of the main window, not in the server's English.
TEST(MainWindowServicesSagaTest, TheSettingsConnectionTestSaysARefusedLoginInRomanian) {
    auto current = connection::TestServerOptions("/somewhere/else");
    if (!current) GTEST_SKIP() << "no Firebird server in the environment";
    current->password = "not-the-password";
    const auto test = MainWindowServices::SagaFolderTest(*current);
    const std::string root = connection::SharedSagaInstallation().root.string();
    for (const std::string& folder : {root, "127.0.0.1:" + root}) {
        const auto [text, severity] = SagaConnectionTestMessage::Format(test(folder, {}));
        EXPECT_EQ(text, "Eșec: serverul Firebird a refuzat utilizatorul sau parola din setări.") << folder;
        EXPECT_EQ(severity, TestResultSeverity::Danger);
    }
}

}  // namespace
}  // namespace tallyvane::ui
