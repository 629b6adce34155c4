// A run started from the main window over a Saga installation on the test server writes the same
// report files as the bulk-run harness given the same choices.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <thread>

#include <sys/wait.h>

#include "app/host/app_host.h"
#include "app/logging/secret_redactor.h"
#include "app/viewmodel/command.h"
#include "testing/files/temp_folder_test.h"
#include "testing/saga/saga_fixture.h"
#include "testing/ui/manual_ui_dispatcher.h"
#include "testing/ui/scripted_message_boxes.h"
#include "ui/main/firm_row_view_model.h"
#include "ui/main/main_window_services.h"
#include "ui/main/main_window_view_model.h"
#include "ui/main/report_item_view_model.h"

#ifndef TALLYVANE_BULK_RUN
#error "TALLYVANE_BULK_RUN names the harness program"
#endif

namespace tallyvane::app {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono;

//! Every file under `root` by its path below it, with its bytes for the texts a run writes the same
//! way every time (CSV and JSON; PDFs and workbooks carry the moment they were made).
std::map<std::string, std::string> Files(const fs::path& root) {
    std::map<std::string, std::string> files;
    for (const auto& entry : fs::recursive_directory_iterator(root)) {
        if (!entry.is_regular_file()) continue;
        const std::string relative = fs::relative(entry.path(), root).string();
        if (relative == "_manifest.jsonl") continue;  // times and durations
        const std::string extension = entry.path().extension().string();
        files[relative] = extension == ".csv" || extension == ".json" ? testing::ReadAll(entry.path()) : "";
    }
    return files;
}

class MainWindowRunTest : public testing::TempFolderTest {
protected:
    void SetUp() override {
        TempFolderTest::SetUp();
        const char* host = std::getenv("TALLYVANE_TEST_FB_HOST");
        if (host == nullptr || std::getenv("TALLYVANE_TEST_FB_PASSWORD") == nullptr) {
            GTEST_SKIP() << "no Firebird server in the environment";
        }
        // The window and the harness read the same settings: the test server from the environment.
        for (const auto& [name, from] :
             std::map<std::string, std::string>{{"TALLYVANE_Saga__Server", "TALLYVANE_TEST_FB_HOST"},
                                                {"TALLYVANE_Saga__Port", "TALLYVANE_TEST_FB_PORT"},
                                                {"TALLYVANE_Saga__User", "TALLYVANE_TEST_FB_USER"},
                                                {"TALLYVANE_Saga__Password", "TALLYVANE_TEST_FB_PASSWORD"}}) {
            ::setenv(name.c_str(), std::getenv(from.c_str()), 1);
        }
        ::setenv("XDG_DATA_HOME", (dir_ / "data").c_str(), 1);
    }
    void TearDown() override {
        for (const char* name : {"TALLYVANE_Saga__Server", "TALLYVANE_Saga__Port", "TALLYVANE_Saga__User",
                                 "TALLYVANE_Saga__Password", "XDG_DATA_HOME"}) {
            ::unsetenv(name);
        }
        SecretRedactor::Clear();
        TempFolderTest::TearDown();
    }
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

    testing::ManualUiDispatcher dispatcher;
    testing::ScriptedMessageBoxes boxes;
    ui::MainWindowServices services = ui::MainWindowServices::FromHost(*build.services, &boxes);
    services.dispatcher = &dispatcher;
    services.check_for_update = nullptr;  // no network here
    {
        ui::MainWindowViewModel vm(std::move(services));
        vm.OnLoaded();
        ASSERT_TRUE(
            dispatcher.RunPostedUntil([&] { return !vm.AllFirmRows().empty() || vm.FirmLoadFailed(); }, seconds(60)));
        ASSERT_FALSE(vm.FirmLoadFailed()) << vm.StatusText();
        for (ui::ReportItemViewModel* row : vm.AllReportRows()) {
            row->SetIsSelected(row->Key() == "balVerS" || row->Key() == "plancont");
        }
        vm.SetSelectedStartPeriod(year{2024} / January / 1);
        vm.SetSelectedEndPeriod(year{2024} / February / 1);
        vm.SetOutputFolder((dir_ / "fereastra").string());
        vm.RunCommand()->Execute();
        ASSERT_TRUE(vm.IsRunning());
        ASSERT_TRUE(dispatcher.RunPostedUntil([&] { return !vm.IsRunning(); }, seconds(300)));
        EXPECT_EQ(vm.LastOutcome(), "completed") << vm.StatusText();
        EXPECT_GT(vm.OkCount(), 0);
        EXPECT_TRUE(vm.OnClosed());
    }

    const std::string command = std::string("'") + TALLYVANE_BULK_RUN + "' --saga '" + root +
                                "' --from 2024-01 --to 2024-02 --reports balVerS,plancont"
                                " --formats pdf,xlsx,csv,json --out '" +
                                (dir_ / "harness").string() + "' >/dev/null 2>&1";
    const int status = std::system(command.c_str());
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << command;

    const auto window = Files(dir_ / "fereastra");
    const auto harness = Files(dir_ / "harness");
    ASSERT_FALSE(window.empty());
    EXPECT_TRUE(window.contains("_Stare-generare.xlsx"));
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

}  // namespace
}  // namespace tallyvane::app
