// A run started from the main window over a Saga installation on the test server writes the same
// report files as the bulk-run harness given the same choices: the same names, the same CSV and
// JSON bytes, the same PDF text and the same workbook parts.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <thread>

#include <sys/wait.h>

#include "app/host/app_host.h"
#include "app/host/effective_settings.h"
#include "app/logging/secret_redactor.h"
#include "app/program/test_server_settings.h"
#include "app/settings/settings_file_refused_exception.h"
#include "app/settings/user_config.h"
#include "app/viewmodel/command.h"
#include "core/config/app_configuration.h"
#include "core/sagaweb/import/saga_web_importer.h"
#include "testing/files/pdf_test_reader.h"
#include "testing/files/temp_folder_test.h"
#include "testing/files/unwritable_folder.h"
#include "testing/files/xlsx_test_reader.h"
#include "testing/saga/neglected_books.h"
#include "testing/saga/saga_fixture.h"
#include "testing/sagaweb/saga_web_backup.h"
#include "testing/ui/manual_ui_dispatcher.h"
#include "testing/ui/scripted_message_boxes.h"
#include "ui/main/banners_view_model.h"
#include "ui/main/firm_list_view_model.h"
#include "ui/main/firm_row_view_model.h"
#include "ui/main/main_window_services.h"
#include "ui/main/main_window_view_model.h"
#include "ui/main/report_item_view_model.h"
#include "ui/main/report_list_view_model.h"
#include "ui/main/run_period_view_model.h"
#include "ui/main/run_view_model.h"

#ifndef TALLYVANE_BULK_RUN
#error "TALLYVANE_BULK_RUN names the harness program"
#endif

namespace tallyvane::app {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono;

//! The entries of a workbook but its document properties (docProps/core.xml holds the moment it
//! was made; the zip's entry times differ too, so the bytes of the file itself cannot be compared).
std::string WorkbookParts(const fs::path& file) {
    int error = 0;
    zip_t* archive = zip_open(file.c_str(), ZIP_RDONLY, &error);
    if (archive == nullptr) return "(not a zip file)";
    std::map<std::string, std::string> parts;
    const zip_int64_t count = zip_get_num_entries(archive, 0);
    for (zip_int64_t i = 0; i < count; ++i) {
        const std::string name = zip_get_name(archive, static_cast<zip_uint64_t>(i), 0);
        parts[name] = name == "docProps/core.xml" ? "" : testing::ReadZipEntry(file, name);
    }
    zip_close(archive);
    std::string joined;
    for (const auto& [name, bytes] : parts) joined += "== " + name + "\n" + bytes + "\n";
    return joined;
}

//! Every file under `root` by its path below it, with what can be compared between two runs: the
//! bytes of CSV and JSON files, the text of each PDF page (a PDF's bytes carry the moment it was
//! made), the parts of a workbook but its document properties.
std::map<std::string, std::string> Files(const fs::path& root) {
    std::map<std::string, std::string> files;
    for (const auto& entry : fs::recursive_directory_iterator(root)) {
        if (!entry.is_regular_file()) continue;
        const std::string relative = fs::relative(entry.path(), root).string();
        if (relative == "_manifest.jsonl") continue;  // times and durations
        const std::string extension = entry.path().extension().string();
        if (extension == ".pdf") {
            files[relative] = testing::PdfText(entry.path());
        } else if (extension == ".xlsx") {
            files[relative] = WorkbookParts(entry.path());
        } else {
            files[relative] = testing::ReadAll(entry.path());
        }
    }
    return files;
}

class MainWindowRunTest : public testing::TempFolderTest {
protected:
    void SetUp() override {
        TempFolderTest::SetUp();
        if (!HasTestServer()) GTEST_SKIP() << "no Firebird server in the environment";
        // The window and the harness read the same settings: the test server from the environment.
        SetTestServerSagaSettings(true);
        ::setenv("XDG_DATA_HOME", (dir_ / "data").c_str(), 1);
    }
    void TearDown() override {
        SetTestServerSagaSettings(false);
        ::unsetenv("XDG_DATA_HOME");
        ::unsetenv("TALLYVANE_SagaWebRoot");
        SecretRedactor::Clear();
        TempFolderTest::TearDown();
    }

    //! The main window's view model over `build` once its firms are listed; none when they could not
    //! be (the test has failed then, unless `may_fail`: then the window whose listing failed).
    std::unique_ptr<ui::MainWindowViewModel> LoadWindow(AppHostBuild& build, bool may_fail = false) {
        ui::MainWindowServices services = ui::MainWindowServices::FromHost(*build.services, &boxes_);
        services.dispatcher = &dispatcher_;
        services.check_for_update = nullptr;  // no network here
        auto vm = std::make_unique<ui::MainWindowViewModel>(std::move(services));
        vm->OnLoaded();
        const bool listed = dispatcher_.RunPostedUntil([&vm] { return Loaded(*vm); }, seconds(60));
        if (!listed || (vm->FirmList().FirmLoadFailed() && !may_fail)) {
            ADD_FAILURE() << "the firms were not listed: " << vm->Run().StatusText();
            return nullptr;
        }
        return vm;
    }
    //! The account's own settings file of a build over an installation.
    fs::path UserSettingsFile() const { return dir_ / "data" / "Tallyvane" / "appsettings.json"; }
    //! The program built with `saga`'s installation named in the account's own settings.
    AppHostBuild BuildOver(const testing::SagaFixture& saga) const {
        AppHostOptions options;
        options.paths = {dir_ / "install", dir_ / "machine", UserSettingsFile()};
        fs::create_directories(options.paths.user_settings_file.parent_path());
        std::ofstream(options.paths.user_settings_file)
            << R"({"Saga": {"SagaFolder": ")" << saga.Installation().root.string() << R"("}})";
        return AppHost::Build(options);
    }
    //! Runs the chart of accounts alone for January 2024 into `out` and waits for the run's end,
    //! however it ends.
    void RunChartOfAccountsToItsEnd(ui::MainWindowViewModel& vm, const fs::path& out) {
        for (ui::ReportItemViewModel* row : vm.ReportList().AllReportRows())
            row->SetIsSelected(row->Key() == "plancont");
        vm.Period().SetSelectedStartPeriod(year{2024} / January / 1);
        vm.Period().SetSelectedEndPeriod(year{2024} / January / 1);
        vm.Run().SetOutputFolder(out.string());
        vm.Run().RunCommand()->Execute();
        ASSERT_TRUE(dispatcher_.RunPostedUntil([&] { return !vm.Run().IsRunning(); }, seconds(300)));
    }
    //! As above, for a run that completes.
    void RunChartOfAccounts(ui::MainWindowViewModel& vm, const fs::path& out) {
        RunChartOfAccountsToItsEnd(vm, out);
        EXPECT_EQ(vm.Run().LastOutcome(), "completed") << vm.Run().StatusText();
    }
    //! The window's firm listing has ended, however.
    static bool Loaded(ui::MainWindowViewModel& vm) {
        return !vm.FirmList().AllFirmRows().empty() || vm.FirmList().FirmLoadFailed() ||
               vm.Run().StatusText().starts_with("Nu este configurată");
    }

    testing::ManualUiDispatcher dispatcher_;
    testing::ScriptedMessageBoxes boxes_;
};

TEST_F(MainWindowRunTest, ARunFromTheWindowWritesTheFilesOfTheHarness) {
    // No firm blocked in Saga: the window hides those, the harness runs every firm.
    const testing::SagaFixture saga({.seed = 26, .firms = 3, .months = 2, .year = 2024, .blocat_column = false});
    const std::string root = saga.Installation().root.string();
    fs::create_directories(dir_ / "install");
    std::ofstream(dir_ / "install" / "appsettings.json")
        << R"({"Saga": {"SagaFolder": ")" << root
        << R"("}, "Output": {"FileFormats": ["Pdf", "Xlsx", "Csv", "Json"]}})";
    AppHostOptions options;
    options.paths = {dir_ / "install", dir_ / "machine", dir_ / "data" / "Tallyvane" / "appsettings.json"};
    AppHostBuild build = AppHost::Build(options);

    std::string report_keys;
    {
        const auto window = LoadWindow(build);
        ASSERT_NE(window, nullptr);
        ui::MainWindowViewModel& vm = *window;
        // The reports ticked when the window opens, and the chart of accounts.
        for (ui::ReportItemViewModel* row : vm.ReportList().AllReportRows()) {
            if (row->Key() == "plancont") row->SetIsSelected(true);
            if (row->IsSelected()) report_keys += (report_keys.empty() ? "" : ",") + row->Key();
        }
        ASSERT_TRUE(report_keys.find("balVerS") != std::string::npos) << report_keys;
        vm.Period().SetSelectedStartPeriod(year{2024} / January / 1);
        vm.Period().SetSelectedEndPeriod(year{2024} / February / 1);
        vm.Run().SetOutputFolder((dir_ / "fereastra").string());
        vm.Run().RunCommand()->Execute();
        ASSERT_TRUE(vm.Run().IsRunning());
        ASSERT_TRUE(dispatcher_.RunPostedUntil([&] { return !vm.Run().IsRunning(); }, seconds(300)));
        EXPECT_EQ(vm.Run().LastOutcome(), "completed") << vm.Run().StatusText();
        EXPECT_GT(vm.Run().OkCount(), 0);
        EXPECT_TRUE(vm.OnClosed());
    }

    const std::string command =
        std::string("'") + TALLYVANE_BULK_RUN + "' --saga '" + root + "' --from 2024-01 --to 2024-02 --reports " +
        report_keys + " --formats pdf,xlsx,csv,json --out '" + (dir_ / "harness").string() + "' >/dev/null 2>&1";
    const int status = std::system(command.c_str());
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << command;

    const auto window = Files(dir_ / "fereastra");
    const auto harness = Files(dir_ / "harness");
    ASSERT_FALSE(window.empty());
    EXPECT_TRUE(window.contains("_Stare-generare.xlsx"));
    // Reports in every format were compared, not only the run's own files.
    std::map<std::string, int> by_extension;
    for (const auto& [name, content] : window) ++by_extension[fs::path(name).extension().string()];
    for (const char* extension : {".pdf", ".xlsx", ".csv", ".json"}) EXPECT_GE(by_extension[extension], 3) << extension;
    for (const auto& [name, bytes] : window) {
        const auto twin = harness.find(name);
        if (twin == harness.end()) {
            ADD_FAILURE() << "only the window wrote " << name;
        } else {
            EXPECT_EQ(bytes, twin->second) << name;
        }
    }
    for (const auto& [name, bytes] : harness) EXPECT_TRUE(window.contains(name)) << "only the harness wrote " << name;
}

//! The report files below a run's root (not the run's own files), by their path below it.
std::vector<std::string> ReportFiles(const fs::path& root) {
    std::vector<std::string> files;
    for (const auto& entry : fs::recursive_directory_iterator(root)) {
        if (entry.is_regular_file() && !entry.path().filename().string().starts_with("_")) {
            files.push_back(fs::relative(entry.path(), root).string());
        }
    }
    std::sort(files.begin(), files.end());
    return files;
}

//! The file-name template an account keeps in its own settings file, beside the office's
//! machine-wide one, names the files of a run from the window and of the harness alike, and is still
//! in the account's file after the run; so it does when the account wrote the file by hand, with a
//! comment and trailing commas or with the names in other letters, as the settings command shows it.
TEST_F(MainWindowRunTest, TheAccountsOwnTemplateNamesTheFilesOfTheWindowAndOfTheHarnessAlike) {
    const testing::SagaFixture saga({.seed = 29, .firms = 2, .months = 1, .year = 2024, .blocat_column = false});
    const std::string root = saga.Installation().root.string();
    AppHostOptions options;
    options.paths = {dir_ / "install", dir_ / "machine", dir_ / "data" / "Tallyvane" / "appsettings.json"};
    fs::create_directories(options.paths.machine_folder);
    const struct {
        const char* name;
        const char* own_template;
        std::string own_file;
    } cases[] = {
        {"as the window writes it", "CONT-{cod}-{raport}-{perioada}",
         R"({"Output": {"FileNameTemplate": "CONT-{cod}-{raport}-{perioada}"}})"},
        {"with a comment and trailing commas", "MANA-{cod}-{raport}",
         "{\n  // my own names\n  \"Output\": {\n    \"FileNameTemplate\": \"MANA-{cod}-{raport}\",\n  },\n}\n"},
        {"with the names in other letters", "MICI-{cod}-{raport}",
         R"({"output": {"filenametemplate": "MICI-{cod}-{raport}"}})"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::ofstream(options.paths.machine_folder / "appsettings.json", std::ios::trunc)
            << R"({"Saga": {"SagaFolder": ")" << root
            << R"("}, "Output": {"FileNameTemplate": "BIROU-{cod}-{raport}"}})";
        fs::create_directories(options.paths.user_settings_file.parent_path());
        std::ofstream(options.paths.user_settings_file, std::ios::trunc) << c.own_file;
        // What the settings command prints as in force.
        std::optional<std::string> printed;
        for (const auto& setting : EffectiveSettings::Collect(config::AppConfiguration::Layers(options.paths))) {
            if (common::EqualsOrdinalIgnoreCase(setting.key, "Output:FileNameTemplate")) printed = setting.value;
        }
        EXPECT_EQ(printed, c.own_template);

        const fs::path out = dir_ / ("fereastra-" + std::to_string(&c - cases));
        const fs::path harness = dir_ / ("harness-" + std::to_string(&c - cases));
        {
            AppHostBuild build = AppHost::Build(options);
            const auto window = LoadWindow(build);
            ASSERT_NE(window, nullptr);
            RunChartOfAccounts(*window, out);
            EXPECT_TRUE(window->OnClosed());
        }
        const std::string command = std::string("env 'TALLYVANE_MachineDataFolder=") +
                                    options.paths.machine_folder.string() + "' '" + TALLYVANE_BULK_RUN + "' --saga '" +
                                    root + "' --from 2024-01 --to 2024-01 --reports plancont --out '" +
                                    harness.string() + "' >/dev/null 2>&1";
        const int status = std::system(command.c_str());
        ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << command;

        const auto window = ReportFiles(out);
        ASSERT_EQ(window.size(), 2u);
        EXPECT_EQ(window, ReportFiles(harness));
        const std::string prefix = std::string(c.own_template).substr(0, 5);
        for (const auto& file : window) {
            EXPECT_TRUE(fs::path(file).filename().string().starts_with(prefix)) << file;
        }
        // The account's template stays the account's, the office's the office's, and the next start
        // reads both files.
        EXPECT_NE(testing::ReadAll(options.paths.user_settings_file).find(c.own_template), std::string::npos);
        EXPECT_NO_THROW(config::AppConfiguration::Build(options.paths))
            << testing::ReadAll(options.paths.user_settings_file);
        const std::string shared = testing::ReadAll(options.paths.machine_folder / "appsettings.json");
        EXPECT_NE(shared.find("BIROU-{cod}-{raport}"), std::string::npos) << shared;
        // The run stored its reports for the office (a file written by hand is not rewritten).
        if (&c == cases) EXPECT_NE(shared.find("plancont"), std::string::npos) << shared;
    }
}

TEST_F(MainWindowRunTest, ARunAndARestartKeepTheUsersOwnSagaSection) {
    // The connection as the README tells a user to keep it: in his own settings file, readable by
    // him alone, beside a machine-wide folder that the administrator made for every account.
    SetTestServerSagaSettings(false);
    const testing::SagaFixture saga({.seed = 27, .firms = 2, .months = 1, .year = 2024, .blocat_column = false});
    const std::string password = std::getenv("TALLYVANE_TEST_FB_PASSWORD");
    AppHostOptions options;
    options.paths = {dir_ / "install", dir_ / "machine", dir_ / "data" / "Tallyvane" / "appsettings.json"};
    fs::create_directories(options.paths.install_folder);
    fs::copy_file(fs::path(TALLYVANE_PROGRAM).parent_path() / "appsettings.json",
                  options.paths.install_folder / "appsettings.json");
    fs::create_directories(options.paths.machine_folder);
    fs::permissions(options.paths.machine_folder, static_cast<fs::perms>(02775));
    fs::create_directories(options.paths.user_settings_file.parent_path());
    const std::vector<std::string> connection = {
        std::string(R"("Server": ")") + std::getenv("TALLYVANE_TEST_FB_HOST") + "\"",
        std::string(R"("Port": )") + std::getenv("TALLYVANE_TEST_FB_PORT"),
        std::string(R"("User": ")") + std::getenv("TALLYVANE_TEST_FB_USER") + "\"",
        R"("Password": ")" + password + "\"",
    };
    {
        std::ofstream own(options.paths.user_settings_file);
        own << R"({"Saga": {"SagaFolder": ")" << saga.Installation().root.string() << "\"";
        for (const auto& member : connection) own << ", " << member;
        own << "}}";
    }
    fs::permissions(options.paths.user_settings_file, static_cast<fs::perms>(0600));

    for (const int start : {1, 2}) {
        SCOPED_TRACE(start);
        AppHostBuild build = AppHost::Build(options);
        const auto window = LoadWindow(build);
        ASSERT_NE(window, nullptr);
        ui::MainWindowViewModel& vm = *window;
        // The run stores its reports and concurrency in the settings as it starts.
        if (start == 1) RunChartOfAccounts(vm, dir_ / "out");
        EXPECT_TRUE(vm.OnClosed());
    }

    // Nothing of the user's connection reached the shared file; his own file still holds it.
    const std::string shared = testing::ReadAll(options.paths.machine_folder / "appsettings.json");
    EXPECT_EQ(shared.find(password), std::string::npos);
    EXPECT_EQ(shared.find("Server"), std::string::npos) << shared;
    EXPECT_NE(shared.find("plancont"), std::string::npos) << shared;
    const std::string own = testing::ReadAll(options.paths.user_settings_file);
    for (const auto& member : connection) EXPECT_NE(own.find(member), std::string::npos) << member << "\n" << own;
    EXPECT_EQ(testing::FileMode(options.paths.user_settings_file) & 0777, 0600u);
}

//! A machine-wide settings file that does not parse stops no account's start: it is left out (the
//! user's own settings apply), the window says so from its start, and nothing writes over it.
TEST_F(MainWindowRunTest, AMachineWideFileThatDoesNotParseIsLeftOutWithAWarningAndNeverWritten) {
    const testing::SagaFixture saga({.seed = 28, .firms = 1, .months = 1, .year = 2024, .blocat_column = false});
    AppHostOptions options;
    options.paths = {dir_ / "install", dir_ / "machine", dir_ / "data" / "Tallyvane" / "appsettings.json"};
    const fs::path shared = options.paths.machine_folder / "appsettings.json";
    const std::string damaged = R"({"Saga": {"SagaFolder": "/srv/saga"}, "Reports": )";
    fs::create_directories(options.paths.machine_folder);
    std::ofstream(shared) << damaged;
    fs::create_directories(options.paths.user_settings_file.parent_path());
    std::ofstream(options.paths.user_settings_file)
        << R"({"Saga": {"SagaFolder": ")" << saga.Installation().root.string() << R"("}})";

    AppHostBuild build = AppHost::Build(options);
    {
        const auto window = LoadWindow(build);
        ASSERT_NE(window, nullptr);
        ui::MainWindowViewModel& vm = *window;
        EXPECT_TRUE(vm.Banners().IsSettingsWarningVisible());
        EXPECT_NE(vm.Banners().SettingsWarningText().find(shared.string()), std::string::npos)
            << vm.Banners().SettingsWarningText();
        const auto config = build.services->Get<UserConfig>();
        EXPECT_THROW(config->WriteSettings(SettingsUpdate{.saga_folder = saga.Installation().root.string()}),
                     SettingsFileRefusedException);
        EXPECT_TRUE(vm.OnClosed());
    }
    EXPECT_EQ(testing::ReadAll(shared), damaged);
}

}  // namespace
}  // namespace tallyvane::app

namespace tallyvane::app {
namespace {

//! An office without a local Saga: its Saga folder holds no Saga (an empty folder, later one that is
//! gone), and its firms are the Saga Web copies it imported. The window lists them without a message
//! box and says once, in its status line, that no local Saga installation is set up.
TEST_F(MainWindowRunTest, AnOfficeWithOnlySagaWebCopiesStartsWithoutAMessageAndListsThem) {
    const testing::SagaFixture books({.seed = 30, .firms = 1, .months = 1, .year = 2024, .blocat_column = false});
    fs::permissions(dir_, fs::perms(0755));  // the Firebird server's account reaches the store below
    ::setenv("TALLYVANE_SagaWebRoot", (dir_ / "sagaweb").c_str(), 1);
    const fs::path no_saga = dir_ / "fara-saga";
    fs::create_directories(no_saga);
    AppHostOptions options;
    options.paths = {dir_ / "install", dir_ / "machine", dir_ / "data" / "Tallyvane" / "appsettings.json"};
    fs::create_directories(options.paths.user_settings_file.parent_path());
    std::ofstream(options.paths.user_settings_file) << R"({"Saga": {"SagaFolder": ")" << no_saga.string() << R"("}})";

    AppHostBuild build = AppHost::Build(options);
    const fs::path zip = testing::SagaWebBackup::MakeZip(books.Installation(), books.Installation().data.firms.at(0),
                                                         dir_ / "copie.zip");
    build.services->Get<sagaweb::SagaWebImporter>()->Import(zip.string(), {}, {});
    {
        const auto window = LoadWindow(build);
        ASSERT_NE(window, nullptr);
        ui::MainWindowViewModel& vm = *window;
        EXPECT_FALSE(vm.FirmList().FirmLoadFailed());
        EXPECT_EQ(vm.FirmList().AllFirmRows().size(), 1u);
        EXPECT_EQ(vm.Run().StatusText(), "Nu este configurată nicio instalare Saga locală: folderul Saga „" +
                                             no_saga.string() +
                                             "” nu conține config.fdb. Sunt listate copiile Saga Web (1).");
        EXPECT_TRUE(boxes_.shown.empty()) << boxes_.shown.front().text;

        // The folder gone: the copies are listed again, and the status line does not say it twice.
        fs::remove_all(no_saga);
        vm.RetryLoadFirmsCommand()->Execute();
        ASSERT_TRUE(dispatcher_.RunPostedUntil([&vm] { return vm.Run().StatusText().starts_with("S-a încărcat"); },
                                               seconds(60)))
            << vm.Run().StatusText();
        EXPECT_EQ(vm.Run().StatusText(), "S-a încărcat 1 firmă.");
        EXPECT_FALSE(vm.FirmList().FirmLoadFailed());
        EXPECT_EQ(vm.FirmList().AllFirmRows().size(), 1u);
        EXPECT_TRUE(boxes_.shown.empty()) << boxes_.shown.front().text;
        EXPECT_TRUE(vm.OnClosed());
    }
}

//! A Firebird server that refuses the settings' user or password is told as that, with the keys to
//! change and where, not as a wrong Saga folder or an open Saga.
TEST_F(MainWindowRunTest, ARefusedLoginSaysSoAndNamesTheKeysToChange) {
    const testing::SagaFixture saga({.seed = 31, .firms = 1, .months = 1, .year = 2024, .blocat_column = false});
    ::setenv("TALLYVANE_Saga__Password", "not-the-password", 1);
    AppHostBuild build = BuildOver(saga);
    const auto window = LoadWindow(build, true);
    ASSERT_NE(window, nullptr);
    ui::MainWindowViewModel& vm = *window;
    ASSERT_TRUE(vm.FirmList().FirmLoadFailed());
    // The refused password is the variable's, which the text names; the user comes from the test
    // server's variable too.
    const std::string where =
        "(Saga:User în variabila de mediu TALLYVANE_Saga__User; Saga:Password în variabila de mediu "
        "TALLYVANE_Saga__Password)";
    EXPECT_EQ(vm.FirmList().FirmLoadFailureText(),
              "Firmele nu au putut fi încărcate: serverul Firebird a refuzat utilizatorul sau parola din setări. "
              "Corectați cheile Saga:User și Saga:Password " +
                  where + ", apoi reporniți programul. Aceste chei nu au câmpuri în Setări.");
    EXPECT_EQ(vm.Run().StatusText(),
              "Firmele nu au putut fi încărcate: serverul Firebird a refuzat utilizatorul sau parola din setări.");
    ASSERT_FALSE(boxes_.shown.empty());
    const std::string& details = boxes_.shown.front().text;
    // The top of the box says it in Romanian; the server's English words come last, as a detail.
    EXPECT_TRUE(details.starts_with(
        "Firmele nu au putut fi încărcate.\nFolderul Saga configurat: " + saga.Installation().root.string() +
        "\nEroare: serverul Firebird a refuzat utilizatorul sau parola din setări; "
        "folderul Saga nu este de vină.\n  • Corectați cheile Saga:User și Saga:Password " +
        where))
        << details;
    const std::size_t server = details.find("\n\nRăspunsul serverului: ");
    ASSERT_NE(server, std::string::npos) << details;
    EXPECT_NE(details.find("Your user name and password are not defined", server), std::string::npos) << details;
    EXPECT_EQ(details.substr(0, server).find("Your user name"), std::string::npos) << details;
    EXPECT_EQ(details.find("Folderul Saga este greșit"), std::string::npos) << details;
    EXPECT_EQ(details.find("not-the-password"), std::string::npos) << details;
    EXPECT_TRUE(vm.OnClosed());
}

//! A master database past its sweep interval is left unread, and the window says so in the
//! refusal's own words (open it in Saga first), not as an open Saga or a wrong folder.
TEST_F(MainWindowRunTest, AMasterDatabaseLeftUnreadIsToldWithItsOwnReason) {
    const testing::SagaFixture saga({.seed = 32, .firms = 1, .months = 1, .year = 2024, .blocat_column = false});
    testing::LeaveSweepDue(saga.Installation().master, "UPDATE FIRME SET NUME = NUME");
    AppHostBuild build = BuildOver(saga);
    const auto window = LoadWindow(build, true);
    ASSERT_NE(window, nullptr);
    ui::MainWindowViewModel& vm = *window;
    ASSERT_TRUE(vm.FirmList().FirmLoadFailed());
    const std::string& note = vm.FirmList().FirmLoadFailureText();
    EXPECT_EQ(note.rfind("Firmele nu au putut fi încărcate. Baza de date „", 0), 0u) << note;
    EXPECT_NE(note.find("a trecut de intervalul ei de curățare (sweep)"), std::string::npos) << note;
    EXPECT_NE(note.find("Deschideți-o întâi în Saga"), std::string::npos) << note;
    EXPECT_EQ(note.find("Saga este închis"), std::string::npos) << note;
    ASSERT_FALSE(boxes_.shown.empty());
    const std::string& details = boxes_.shown.front().text;
    EXPECT_NE(details.find("Deschideți-o întâi în Saga"), std::string::npos) << details;
    EXPECT_EQ(details.find("închideți Saga"), std::string::npos) << details;
    EXPECT_EQ(details.find("Folderul Saga este greșit"), std::string::npos) << details;
    EXPECT_TRUE(vm.OnClosed());
}

//! An output folder this account may not write in ends the run from the window with one Romanian
//! sentence that names the folder, not with the system's English words on the run manifest.
TEST_F(MainWindowRunTest, AnOutputFolderThisAccountMayNotWriteInIsNamedWhenTheRunEnds) {
    const testing::SagaFixture saga({.seed = 33, .firms = 1, .months = 1, .year = 2024, .blocat_column = false});
    AppHostBuild build = BuildOver(saga);
    const auto window = LoadWindow(build);
    ASSERT_NE(window, nullptr);
    ui::MainWindowViewModel& vm = *window;
    const fs::path out = dir_ / "inchis";
    fs::create_directories(out);
    {
        const testing::UnwritableFolder closed(out);
        if (!closed.Refuses()) GTEST_SKIP() << "no way to make a folder unwritable for this account";
        RunChartOfAccountsToItsEnd(vm, out);
    }
    // Refused before its first report: the run says once that it did not start.
    EXPECT_EQ(vm.Run().StatusText().rfind("Rularea nu pornește: Contul cu care rulează Tallyvane nu are "
                                          "voie să scrie în folderul „" +
                                              out.string() + "”",
                                          0),
              0u)
        << vm.Run().StatusText();
    EXPECT_TRUE(fs::is_empty(out));
    EXPECT_TRUE(vm.OnClosed());
}

}  // namespace
}  // namespace tallyvane::app
