/*
 * Runs the start-up with real Qt windows on one shared application object and checks how it ends:
 * with a main window, with code 0 after a cancelled setup or with 1 after a failure.
 * AppStartup::Run blocks while a dialog is open, so a test that expects one queues a script of
 * conditions and actions first and calls Run afterwards. The fixture points settings and logs at a
 * temporary folder and puts in a scripted scanner and a plain main window. The last test leaves
 * the start-up aside and sends a signal to a main window with a run under way.
 */
#include "app/program/app_startup.h"

#include <gtest/gtest.h>

#include <signal.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <condition_variable>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <mutex>

#include "app/dialogs/app_dialog.h"
#include "app/dialogs/window_extensions.h"
#include "app/host/app_host.h"
#include "app/logging/crash_handler.h"
#include "app/program/desktop_application.h"
#include "app/program/termination_watch.h"
#include "app/program/test_server_settings.h"
#include "app/settings/user_config.h"
#include "app/theme/theme.h"
#include "app/viewmodel/command.h"
#include "core/connection/saga_options.h"
#include "core/reports/framework/i_report_generator.h"
#include "core/reports/framework/report_registry.h"
#include "testing/files/temp_folder_test.h"
#include "testing/saga/saga_fixture.h"
#include "testing/ui/scripted_install_scanner.h"
#include "testing/ui/scripted_message_boxes.h"
#include "testing/ui/test_application.h"
#include "testing/ui/ui_script.h"
#include "ui/main/firm_list_view_model.h"
#include "ui/main/main_window.h"
#include "ui/main/main_window_view_model.h"
#include "ui/main/run_view_model.h"
#include "ui/saga/saga_install_scan_view_model.h"
#include "ui/saga/saga_install_scan_window.h"
#include "ui/setup/setup_window.h"

namespace tallyvane::app {
namespace {

namespace fs = std::filesystem;

//! The program's own application object, made once for the executable.
DesktopApplication& Application() {
    static DesktopApplication* application = [] {
        // Qt reads the platform when the application object is constructed, so the variable has to
        // be set before that. A platform chosen by the caller is kept; otherwise no display is
        // needed.
        if (std::getenv("QT_QPA_PLATFORM") == nullptr) setenv("QT_QPA_PLATFORM", "offscreen", 1);
        // Qt keeps references to argc and argv for as long as the application lives, hence the
        // static storage.
        static int argc = 1;
        static char name[] = "tallyvane";
        static char* argv[] = {name, nullptr};
        auto* made = new DesktopApplication(argc, argv);
        Theme::Apply(*made);
        return made;
    }();
    return *application;
}

// Finds a button by its exact caption, so a changed text in the user interface has to be changed
// in these tests too. Gives null when no button has it.
QPushButton* Button(QWidget& window, const QString& text) {
    for (QPushButton* button : window.findChildren<QPushButton*>()) {
        if (button->text() == text) return button;
    }
    return nullptr;
}

//! A computer with an empty home folder: the install folder holds only the shipped settings, there
//! is no machine-wide folder and no user settings file; logs go to the test's folder.
class AppStartupTest : public testing::TempFolderTest {
protected:
    void SetUp() override {
        TempFolderTest::SetUp();
        // No widget may be made before the application object exists.
        Application();
        fs::create_directories(dir_ / "install");
        // The settings file lying beside the built program is taken, so the tests start from the
        // same defaults as the program.
        fs::copy_file(fs::path(TALLYVANE_PROGRAM).parent_path() / "appsettings.json",
                      dir_ / "install" / "appsettings.json");
        // LogFolder::Resolve asks the settings first, so this takes effect as long as they carry
        // no Logging:FileFolder.
        setenv("TALLYVANE_LogFolder", (dir_ / "logs").c_str(), 1);
        options_.host.paths = {dir_ / "install", dir_ / "machine",
                               dir_ / "home" / ".local" / "share" / "Tallyvane" / "appsettings.json"};
        // The member is read when the start-up asks for a scanner, so a test can still replace
        // scanner_ after SetUp.
        options_.scanner = [this] { return scanner_; };
        options_.main_window = [this](AppHostBuild& build) {
            // The count tells a test whether the start-up got as far as the main window.
            ++main_windows_;
            EXPECT_NE(build.services, nullptr);
            auto window = std::make_unique<QWidget>();
            window->setWindowTitle("main");
            return window;
        };
    }
    void TearDown() override {
        unsetenv("TALLYVANE_LogFolder");
        // Cleared after every test, so that one that ends early cannot leave an invalid port to
        // the next.
        unsetenv("TALLYVANE_Saga__Port");
        // The tests look for windows among all top-level widgets, so one left open here could be
        // mistaken for a window of the next test.
        for (QWidget* window : QApplication::topLevelWidgets()) window->close();
        testing::ProcessEvents();
        TempFolderTest::TearDown();
    }

    //! Cancels the scan that opens over the setup window, then acts on the setup window.
    static std::vector<testing::UiStep> ThenOnSetup(std::function<void(ui::SetupWindow&)> act) {
        // A step acts once its condition holds. The second waits until the scan window is gone as
        // well as for the setup window to show, because input to the setup window is blocked while
        // the scan is modal over it.
        return {
            {[] { return testing::ActiveModal<ui::SagaInstallScanWindow>() != nullptr; },
             [] { QTest::keyClick(testing::ActiveModal<ui::SagaInstallScanWindow>(), Qt::Key_Escape); }},
            {[] {
                 return testing::ActiveModal<ui::SagaInstallScanWindow>() == nullptr &&
                        testing::VisibleWindow<ui::SetupWindow>() != nullptr;
             },
             [act] { act(*testing::VisibleWindow<ui::SetupWindow>()); }},
        };
    }

    static std::string ErrorShown(ui::SetupWindow& window) {
        return window.findChild<QLabel*>("error")->text().toStdString();
    }

    AppStartup::Options options_;
    std::shared_ptr<testing::ScriptedInstallScanner> scanner_ = std::make_shared<testing::ScriptedInstallScanner>();
    int main_windows_ = 0;
};

TEST_F(AppStartupTest, NoSettingsOpensTheSetupWindowAndCancellingEndsWithZero) {
    std::string error;
    // The script is queued before Run, which does not return until the setup window has closed.
    // `error` is captured by reference and filled in on the way.
    testing::RunScript(ThenOnSetup([&](ui::SetupWindow& window) {
        error = ErrorShown(window);
        QTest::keyClick(&window, Qt::Key_Escape);
    }));
    const AppStartup::Result result = AppStartup::Run(options_);
    EXPECT_EQ(result.outcome.exit_code, 0);
    EXPECT_EQ(error, "Saga:SagaFolder is required.");
    EXPECT_EQ(main_windows_, 0);
    EXPECT_EQ(result.main_window, nullptr);
    EXPECT_EQ(scanner_->Scans(), 1);
    // Cancelling must not leave a settings file behind.
    EXPECT_FALSE(fs::exists(options_.host.paths.user_settings_file));
}

TEST_F(AppStartupTest, ASavedFolderStartsTheSecondAttemptAndOpensTheMainWindow) {
    // The folder is empty. The start-up reaches the main window all the same, so an installation
    // without data is no settings failure.
    fs::create_directory(dir_ / "SAGA C.3.0");
    testing::RunScript(ThenOnSetup([this](ui::SetupWindow& window) {
        auto* field = window.findChild<QLineEdit*>("sagaFolder");
        QTest::keyClicks(field, QString::fromStdString((dir_ / "SAGA C.3.0").string()));
        QTest::keyClick(field, Qt::Key_Return);
    }));
    AppStartup::Result result = AppStartup::Run(options_);
    EXPECT_EQ(result.outcome.exit_code, std::nullopt);
    EXPECT_EQ(main_windows_, 1);
    ASSERT_NE(result.main_window, nullptr);
    EXPECT_TRUE(result.main_window->isVisible());
    EXPECT_EQ(WindowExtensions::MainWindow(), result.main_window.get());
    EXPECT_NE(result.outcome.build.services, nullptr);
    // The location went to the machine-wide settings file, which the second attempt read.
    EXPECT_TRUE(fs::exists(dir_ / "machine" / "appsettings.json"));
    result.main_window.reset();
    // WindowExtensions still points at the window just destroyed, so the pointer is cleared before
    // a later test can use it.
    WindowExtensions::SetMainWindow(nullptr);
}

//! The product of each installation the started program's Saga settings hold.
std::vector<models::SagaProduct> StartedProducts(AppHostBuild& build) {
    // Taken from the options of the built host, so it shows the settings in force rather than
    // those on disk.
    std::vector<models::SagaProduct> products;
    for (const auto& install : build.services->Get<connection::SagaOptions>()->EffectiveInstalls()) {
        products.push_back(install.product);
    }
    return products;
}

TEST_F(AppStartupTest, AScannedSingleEntryInstallationIsSavedAndStartedWithItsProduct) {
    const testing::SagaFixture ps(
        {.seed = 3, .firms = 1, .months = 1, .product = testing::FixtureProduct::PartidaSimpla});
    const std::string root = ps.Installation().root.string();
    scanner_ = std::make_shared<testing::ScriptedInstallScanner>(std::vector<discovery::SagaInstallCandidate>{
        {root, 1, discovery::SagaCandidateKind::Local, std::nullopt, models::SagaProduct::PartidaSimpla}});
    std::vector<models::SagaProduct> started;
    // Replaces the fixture's factory to look into the host at the moment the main window is made,
    // which is after any rebuilding for products found at start.
    options_.main_window = [&](AppHostBuild& build) {
        ++main_windows_;
        started = StartedProducts(build);
        return std::make_unique<QWidget>();
    };
    testing::RunScript({
        {[] {
             // The window alone is not enough: the button takes a result of the scan, so the step
             // waits until there is one.
             auto* scan = testing::ActiveModal<ui::SagaInstallScanWindow>();
             return scan != nullptr && scan->ViewModel().HasResults();
         },
         [] { Button(*testing::ActiveModal<ui::SagaInstallScanWindow>(), "Selectează")->click(); }},
        {[] {
             return testing::ActiveModal<ui::SagaInstallScanWindow>() == nullptr &&
                    testing::VisibleWindow<ui::SetupWindow>() != nullptr;
         },
         [] { Button(*testing::VisibleWindow<ui::SetupWindow>(), "Salvează și pornește")->click(); }},
    });
    AppStartup::Result result = AppStartup::Run(options_);
    EXPECT_EQ(result.outcome.exit_code, std::nullopt);
    EXPECT_EQ(main_windows_, 1);
    EXPECT_EQ(started, std::vector<models::SagaProduct>{models::SagaProduct::PartidaSimpla});
    // A fresh UserConfig reads the files again, so this checks what was saved, product included,
    // and not what the running host holds.
    EXPECT_EQ(UserConfig(AppHost::UserConfigPaths(options_.host.paths)).ReadSavedInstalls(),
              (std::vector<SavedInstall>{{root, models::SagaProduct::PartidaSimpla}}));
    result.main_window.reset();
    WindowExtensions::SetMainWindow(nullptr);
}

//! Start-up against the Firebird server of the tests, whose connection settings come from the
//! environment as the user's own file would give them.
class AppStartupOnServerTest : public AppStartupTest {
protected:
    void SetUp() override {
        AppStartupTest::SetUp();
        // The skip leaves SetUp and passes over the test body, but TearDown still runs, which is
        // why the base class is set up before this line.
        if (!HasTestServer()) GTEST_SKIP() << "no Firebird server in the environment";
        SetTestServerSagaSettings(true);
        options_.main_window = [this](AppHostBuild& build) {
            ++main_windows_;
            started_ = StartedProducts(build);
            return std::make_unique<QWidget>();
        };
    }
    void TearDown() override {
        // Undone even after a skip, and before the base class removes the folder.
        SetTestServerSagaSettings(false);
        AppStartupTest::TearDown();
    }

    std::vector<models::SagaProduct> started_;
};

TEST_F(AppStartupOnServerTest, InstallationsSavedWithoutTheirProductAreAskedAtStart) {
    const testing::SagaFixture ps(
        {.seed = 3, .firms = 1, .months = 1, .product = testing::FixtureProduct::PartidaSimpla});
    // No product is given here; the expectations below show that the fixture then makes a
    // ContabilitateFinanciara installation.
    const testing::SagaFixture c({.seed = 4, .firms = 1, .months = 1});
    const std::string ps_root = ps.Installation().root.string();
    const std::string c_root = c.Installation().root.string();
    fs::create_directories(options_.host.paths.user_settings_file.parent_path());
    // The entries carry a path but no product, which is the case the start-up has to complete by
    // asking the databases. The paths go into the JSON unescaped, so they must hold no quote or
    // backslash.
    std::ofstream(options_.host.paths.user_settings_file)
        << R"({"Saga": {"SagaFolder": ")" << ps_root << R"(", "Installs": [{"Path": ")" << ps_root
        << R"("}, {"Path": ")" << c_root << R"("}]}})";
    // No script is queued: the start-up has to get through without a window that waits for an
    // answer.
    AppStartup::Result result = AppStartup::Run(options_);
    EXPECT_EQ(result.outcome.exit_code, std::nullopt);
    EXPECT_EQ(started_, (std::vector<models::SagaProduct>{models::SagaProduct::PartidaSimpla,
                                                          models::SagaProduct::ContabilitateFinanciara}));
    // The products found were also written back in the order of the entries, so the next start
    // finds them in the settings.
    EXPECT_EQ(UserConfig(AppHost::UserConfigPaths(options_.host.paths)).ReadSavedInstalls(),
              (std::vector<SavedInstall>{{ps_root, models::SagaProduct::PartidaSimpla},
                                         {c_root, models::SagaProduct::ContabilitateFinanciara}}));
    result.main_window.reset();
    WindowExtensions::SetMainWindow(nullptr);
}

TEST_F(AppStartupOnServerTest, ALocationTypedInTheSetupIsAskedForItsProductBeforeTheMainWindowOpens) {
    const testing::SagaFixture ps(
        {.seed = 3, .firms = 1, .months = 1, .product = testing::FixtureProduct::PartidaSimpla});
    const std::string root = ps.Installation().root.string();
    testing::RunScript(ThenOnSetup([&root](ui::SetupWindow& window) {
        auto* field = window.findChild<QLineEdit*>("sagaFolder");
        QTest::keyClicks(field, QString::fromStdString(root));
        QTest::keyClick(field, Qt::Key_Return);
    }));
    AppStartup::Result result = AppStartup::Run(options_);
    EXPECT_EQ(result.outcome.exit_code, std::nullopt);
    // The typed location names no product. It is known here because the host was completed and
    // built anew before the factory got it.
    EXPECT_EQ(started_, std::vector<models::SagaProduct>{models::SagaProduct::PartidaSimpla});
    result.main_window.reset();
    WindowExtensions::SetMainWindow(nullptr);
}

TEST_F(AppStartupTest, SettingsStillInvalidAfterSavingShowTheSetupOnceMoreThenEndWithZero) {
    // The environment outranks the saved files, so nothing saved in the setup window can cure the
    // port, and the second attempt fails too. The double underscore stands for the colon in
    // Saga:Port.
    setenv("TALLYVANE_Saga__Port", "0", 1);
    std::vector<std::string> errors;
    auto steps = ThenOnSetup([&](ui::SetupWindow& window) {
        errors.push_back(ErrorShown(window));
        // This settles the complaint about the missing folder, which is why the second window
        // names the port alone.
        QTest::keyClicks(window.findChild<QLineEdit*>("sagaFolder"), "srv:C:\\SAGA");
        QTest::keyClick(window.findChild<QLineEdit*>("sagaFolder"), Qt::Key_Return);
    });
    // The second setup window opens with its location empty: its scan opens again.
    auto second = ThenOnSetup([&](ui::SetupWindow& window) {
        errors.push_back(ErrorShown(window));
        Button(window, "Salvează și pornește")->click();  // nothing typed: the warning, then stays
    });
    // Both rounds form one script, since they happen within a single call of Run.
    steps.insert(steps.end(), second.begin(), second.end());
    // The warning (modal over the setup window when that is active, on its own otherwise).
    const auto warning = [] {
        // All top-level windows are searched by title, because the active modal window is not sure
        // to be the warning.
        for (QWidget* widget : QApplication::topLevelWidgets()) {
            if (widget->isVisible() && widget->windowTitle() == "Configurare") return widget;
        }
        return static_cast<QWidget*>(nullptr);
    };
    steps.push_back({[warning] { return warning() != nullptr; }, [warning] { Button(*warning(), "OK")->click(); }});
    // The setup window survives its warning and has to be left with Escape before Run can return.
    steps.push_back({[warning] { return warning() == nullptr; },
                     [] { QTest::keyClick(testing::VisibleWindow<ui::SetupWindow>(), Qt::Key_Escape); }});
    testing::RunScript(std::move(steps));
    const AppStartup::Result result = AppStartup::Run(options_);
    EXPECT_EQ(result.outcome.exit_code, 0);
    // Two entries also show that no third setup window came up; the checks below index into them.
    ASSERT_EQ(errors.size(), 2u);
    EXPECT_EQ(errors[0], "Saga:SagaFolder is required.\nSaga:Port 0 is outside the valid range 1-65535.");
    EXPECT_EQ(errors[1], "Saga:Port 0 is outside the valid range 1-65535.");
    EXPECT_EQ(main_windows_, 0);
}

//! Here the account's own settings file, which does not parse: the message says once, in the user's
//! words, which file, where it goes wrong and what to do; the parser's words go to the log.
TEST_F(AppStartupTest, AnyOtherFailureStaysOnScreenUntilClosedThenEndsWithOne) {
    fs::create_directories(options_.host.paths.user_settings_file.parent_path());
    std::ofstream(options_.host.paths.user_settings_file) << "{ \"Saga\": ";
    std::string text;
    bool still_open = false;
    testing::RunScript({
        {[] { return testing::VisibleWindow<AppDialog>() != nullptr; },
         [&] {
             AppDialog& message = *testing::VisibleWindow<AppDialog>();
             EXPECT_EQ(message.windowTitle(), "Tallyvane");
             text = message.findChild<QLabel*>()->text().toStdString();
             // The event loop keeps running during this wait, so a message that closed by itself
             // would be gone afterwards.
             QTest::qWait(200);
             still_open = message.isVisible();
             Button(message, "OK")->click();
         }},
    });
    const AppStartup::Result result = AppStartup::Run(options_);
    EXPECT_EQ(result.outcome.exit_code, 1);
    EXPECT_TRUE(still_open);
    EXPECT_EQ(text, "Pornirea a eșuat:\n\nFișierul de setări " + options_.host.paths.user_settings_file.string() +
                        " nu este JSON valid la linia 1, coloana 11; corectați-l într-un editor de text sau mutați-l "
                        "în altă parte, apoi porniți din nou programul.");
    EXPECT_EQ(main_windows_, 0);
    // Asserted, because the directory iterator below throws when the folder is missing.
    ASSERT_TRUE(fs::is_directory(dir_ / "logs")) << "no log was written";
    // The log's name depends on the current day, so the contents of all files in the folder are
    // joined and searched.
    std::string logged;
    for (const auto& entry : fs::directory_iterator(dir_ / "logs")) logged += testing::ReadAll(entry.path());
    EXPECT_NE(logged.find(options_.host.paths.user_settings_file.string()), std::string::npos) << logged;
    EXPECT_NE(logged.find("[json.exception.parse_error.101]"), std::string::npos) << logged;
}

TEST_F(AppStartupTest, AFailureInAnEventLoopJobIsReportedAndTheLoopGoesOn) {
    int alerts = 0;
    // Counts the alerts instead of opening a window that would wait for the user, and returns
    // true, as the count is at least 1 by then.
    CrashHandler::SetAlertForTesting([&](const std::string&, const std::string&) { return ++alerts > 0; });
    CrashHandler::ResetAlertCountForTesting();
    bool next_job_ran = false;
    // Queued, so that the exception is thrown inside the event loop and not here. Jobs posted to
    // one object run in the order of posting, so the second one runs only if the loop outlives the
    // first.
    QMetaObject::invokeMethod(
        &Application(), [] { throw std::runtime_error("a button's action failed"); }, Qt::QueuedConnection);
    QMetaObject::invokeMethod(
        &Application(), [&] { next_job_ran = true; }, Qt::QueuedConnection);
    testing::ProcessEvents();
    EXPECT_TRUE(next_job_ran);
    EXPECT_EQ(alerts, 1);
    int reports = 0;
    for (const auto& entry : fs::directory_iterator(dir_ / "logs"))
        reports += entry.path().filename().string().starts_with("crash-");
    EXPECT_EQ(reports, 1);
    // The alert refers to a local variable, so it must be taken out before the test returns.
    CrashHandler::SetAlertForTesting(nullptr);
}

// One report that is ticked by default gives the run something selected. Generate is not reached,
// since the test puts its own function in place of the run.
class OneReport : public reports::IReportGenerator {
public:
    const reports::ReportDescriptor& Descriptor() const override { return descriptor_; }
    reports::ReportResult Generate(const reports::ReportRequest&, const std::string&, std::stop_token) override {
        return {};
    }

private:
    reports::ReportDescriptor descriptor_{.key = "balVerS", .label = "Balanță", .ticked_by_default = true};
};

TEST(TerminationWatchTest, ASignalCancelsTheRunClosesEveryWindowAndEndsWithTheSignalsCode) {
    Application();
    std::mutex mutex;
    // The plain std::condition_variable has no wait that takes a stop token.
    std::condition_variable_any stopped;
    bool running = false;
    bool cancelled = false;
    testing::ScriptedMessageBoxes boxes;
    ui::MainWindowServices services;
    services.list_firms = [](std::stop_token) {
        repositories::FirmListing listing;
        auto firm = std::make_shared<models::FirmInfo>();
        firm->code = firm->name = "ALFA SRL";
        firm->install_root = "/srv/saga";
        listing.firms.push_back(firm);
        return listing;
    };
    services.registry = std::make_shared<reports::ReportRegistry>(
        std::vector<std::shared_ptr<reports::IReportGenerator>>{std::make_shared<OneReport>()});
    // A run that goes on until it is cancelled.
    services.run = [&](const run::RunOptions&, std::stop_token stop,
                       const std::function<bool(const reports::ReportResult&)>&) {
        std::unique_lock lock(mutex);
        running = true;
        // The predicate is always false, so nothing but the stop request ends this wait. The mutex
        // is free while it sleeps, which lets the test read `running`.
        stopped.wait(lock, stop, [] { return false; });
        cancelled = stop.stop_requested();
    };
    services.message_boxes = &boxes;
    services.default_output_folder = ::testing::TempDir();
    // The services refer to the locals above, which are declared first so that they outlive the
    // window.
    ui::MainWindow window(std::move(services));
    window.show();
    // Results reach the window through the event loop, so the loop is run while waiting, for 10
    // seconds at most. The last call tells whether the condition was met or the time ran out.
    const auto wait_for = [](const std::function<bool()>& done) {
        QElapsedTimer clock;
        clock.start();
        while (!done() && clock.elapsed() < 10000) QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        return done();
    };
    ASSERT_TRUE(wait_for([&] { return window.ViewModel().FirmList().AllFirmRows().size() == 1; }));
    // The run blocks until it is stopped, so it has to go on in another thread while the test
    // waits below for it to begin.
    window.ViewModel().Run().RunCommand()->Execute();
    ASSERT_TRUE(wait_for([&] {
        std::lock_guard lock(mutex);
        return running;
    }));

    TerminationWatch termination;
    // Without a signal the given code comes back unchanged. After SIGTERM, number 15, it is
    // replaced by 128 + 15 = 143, as shells report it.
    EXPECT_EQ(termination.ExitCode(0), 0);
    // The signal arrives while a dialog is open over the window.
    AppDialog dialog;
    // The timer fires once the dialog's own event loop is running. ShowDialog then returns because
    // the signal closes the dialog; nobody else does.
    QTimer::singleShot(0, [] { ::raise(SIGTERM); });
    WindowExtensions::ShowDialog(dialog);
    ASSERT_TRUE(wait_for([&] { return termination.Signal().has_value(); }));
    EXPECT_EQ(termination.Signal(), SIGTERM);
    EXPECT_EQ(termination.ExitCode(0), 128 + SIGTERM);
    EXPECT_FALSE(dialog.isVisible());
    EXPECT_FALSE(window.isVisible());
    EXPECT_TRUE(window.ServicesReleasable());
    // The run writes `cancelled` in its own thread under this mutex.
    std::lock_guard lock(mutex);
    EXPECT_TRUE(cancelled);
}

}  // namespace
}  // namespace tallyvane::app
