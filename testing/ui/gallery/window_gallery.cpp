// window_gallery: draws each of the program's windows into a PNG for a look at them (scripts/screenshot
// runs it under Xvfb; no test runs it).
//
//   window_gallery --out DIR        every window, one PNG each
//   window_gallery --grab-screen F  the whole screen of $DISPLAY, as it is now
//   window_gallery --main-window DIR SETTINGS  the main window as the program opens it, with the
//                     settings of the folder SETTINGS (SETTINGS/Tallyvane/appsettings.json; its
//                     machine-wide copies go to SETTINGS/machine) and the environment: loaded and
//                     idle, during a run, after it

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QLocale>
#include <QPixmap>
#include <QScreen>
#include <chrono>
#include <filesystem>
#include <functional>
#include <iostream>
#include <memory>

#include "app/dialogs/app_dialog.h"
#include "app/dialogs/message_box.h"
#include "app/host/app_host.h"
#include "app/settings/user_config.h"
#include "app/theme/theme.h"
#include "app/viewmodel/command.h"
#include "testing/ui/scripted_install_scanner.h"
#include "testing/ui/scripted_message_boxes.h"
#include "ui/main/about_window.h"
#include "ui/main/firm_row_view_model.h"
#include "ui/main/main_window.h"
#include "ui/main/main_window_view_model.h"
#include "ui/saga/saga_install_scan_view_model.h"
#include "ui/saga/saga_install_scan_window.h"
#include "ui/setup/setup_window.h"

namespace {

using namespace tallyvane;
namespace fs = std::filesystem;

void Settle(int milliseconds) {
    QElapsedTimer clock;
    clock.start();
    while (clock.elapsed() < milliseconds) QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
}

bool Save(QWidget& window, const QString& folder, const char* name) {
    window.show();
    window.raise();
    const QString path = folder + "/" + name + ".png";
    const bool saved = window.grab().save(path);
    std::cout << (saved ? "wrote " : "could not write ") << path.toStdString() << "\n";
    return saved;
}

//! Shows a window, lets it settle (scans, layouts), saves it and closes it.
bool SaveSettled(QWidget& window, const QString& folder, const char* name, int milliseconds = 300) {
    window.show();
    Settle(milliseconds);
    const bool saved = Save(window, folder, name);
    window.close();
    return saved;
}

std::vector<discovery::SagaInstallCandidate> SampleCandidates() {
    using discovery::SagaCandidateKind;
    return {
        {"SERVER:D:\\SAGA C.3.0", 30, SagaCandidateKind::Server, "SERVER",
         models::SagaProduct::ContabilitateFinanciara},
        {"/srv/SAGA C.3.0", 12, SagaCandidateKind::Local, std::nullopt, models::SagaProduct::ContabilitateFinanciara},
        {"/srv/SAGA PS.3.0", 1, SagaCandidateKind::Local, std::nullopt, models::SagaProduct::PartidaSimpla},
        {"/opt/Saga veche", std::nullopt, SagaCandidateKind::Local, std::nullopt,
         models::SagaProduct::ContabilitateFinanciara},
    };
}

int DrawAll(const QString& folder) {
    QDir().mkpath(folder);
    bool ok = true;
    const fs::path scratch = fs::temp_directory_path() / ("tallyvane-gallery-" + std::to_string(::getpid()));
    fs::create_directories(scratch);
    {
        const app::UserConfig settings(
            app::UserConfig::Paths{fs::path("/var/lib/tallyvane/appsettings.json"), scratch / "appsettings.json"});
        // Drawn before its scan could open: the setup window as the user first sees it.
        auto setup = std::make_unique<ui::SetupWindow>(settings, "Saga:SagaFolder is required.",
                                                       std::make_shared<testing::ScriptedInstallScanner>());
        ok &= Save(*setup, folder, "setup-window");
        setup.reset();
        // Every Saga setting wrong at once: the window grows to show each failure.
        setup = std::make_unique<ui::SetupWindow>(
            settings,
            "Saga:SagaFolder '/home/contabil/Documente/Saga C.3.0 copie veche' does not exist or is not a "
            "directory.\nSaga:Port 70000 is outside the valid range 1-65535.\nSaga:FallbackPort 0 is outside the "
            "valid range 1-65535.\nSaga:User is required.\nSaga:Password is required.",
            std::make_shared<testing::ScriptedInstallScanner>());
        ok &= Save(*setup, folder, "setup-window-every-failure");
        setup.reset();
    }
    {
        ui::SagaInstallScanWindow scanning(std::make_shared<testing::ScriptedInstallScanner>(SampleCandidates(), true),
                                           "");
        ok &= SaveSettled(scanning, folder, "scan-window-scanning");
    }
    {
        ui::SagaInstallScanWindow found(std::make_shared<testing::ScriptedInstallScanner>(SampleCandidates()),
                                        "/srv/SAGA C.3.0");
        ok &= SaveSettled(found, folder, "scan-window-found");
    }
    {
        ui::SagaInstallScanWindow none(std::make_shared<testing::ScriptedInstallScanner>(), "");
        ok &= SaveSettled(none, folder, "scan-window-none");
    }
    const std::string long_text =
        "Alegeți un folder existent. Aplicația va căuta config.fdb (Saga 3.x) în acest folder. Pentru Saga "
        "Client-Server, folosiți formatul \u201Ehost:cale\" (ex: 192.168.1.10:C:\\SAGA C.3.0).";
    ok &= SaveSettled(*app::MessageBox::BuildDialog("Configurare", long_text, 1), folder, "message-warning");
    ok &= SaveSettled(*app::MessageBox::BuildDialog("Tallyvane",
                                                    "Pornirea a eșuat:\n\nthe settings file is not valid JSON\n\n"
                                                    "tallyvane::config::ConfigurationFormatException: ...",
                                                    2),
                      folder, "message-error");
    ok &= SaveSettled(*app::MessageBox::BuildDialog("Rulare", "Rularea s-a încheiat: 48 de rapoarte.", 0), folder,
                      "message-neutral");
    ok &= SaveSettled(*app::MessageBox::BuildConfirm("Confirmare", "Opriți rularea în curs?"), folder, "confirm");
    ok &= SaveSettled(
        *app::MessageBox::BuildThreeChoice(
            "Saga client-server", "Saga pare instalată în modul client-server (SERVER:D:\\SAGA C.3.0). Comutați acum?",
            "Comută", "Mai târziu", "Nu mai întreba"),
        folder, "three-choice");
    std::string details;
    for (int i = 1; i <= 60; ++i)
        details +=
            "Firma " + std::to_string(i) + " — balVerS 2025-0" + std::to_string(i % 9 + 1) + ": conexiune refuzată\n";
    ok &= SaveSettled(*app::MessageBox::BuildDetails("Detalii rulare", "3 erori, 2 avertismente.", details), folder,
                      "details");
    {
        ui::AboutWindow about;
        ok &= SaveSettled(about, folder, "about-window");
    }
    {
        // No firm source: the window as it stands when the firms cannot be loaded.
        testing::ScriptedMessageBoxes boxes;
        ui::MainWindowServices services;
        services.message_boxes = &boxes;
        ui::MainWindow main(std::move(services));
        ok &= SaveSettled(main, folder, "main-window-load-failed");
    }
    fs::remove_all(scratch);
    return ok ? 0 : 1;
}

//! Runs events until `done` holds or `milliseconds` pass; whether it held.
bool SettleUntil(const std::function<bool()>& done, int milliseconds) {
    QElapsedTimer clock;
    clock.start();
    while (!done() && clock.elapsed() < milliseconds) QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    return done();
}

//! The main window as the program opens it, at its default size: once loaded, while four firms run
//! the ticked reports over the last quarter of last year, and after the run.
int DrawMainWindow(const QString& folder, const fs::path& settings) {
    QDir().mkpath(folder);
    app::AppHostOptions options;
    // The program's install folder is build/app, beside this program's build/testing/ui.
    options.paths = {fs::canonical("/proc/self/exe").parent_path().parent_path().parent_path() / "app",
                     settings / "machine", settings / "Tallyvane" / "appsettings.json"};
    app::AppHostBuild build = app::AppHost::Build(options);
    bool ok = true;
    {
        ui::MainWindow window(build);
        ui::MainWindowViewModel& vm = window.ViewModel();
        window.show();
        if (!SettleUntil([&vm] { return !vm.AllFirmRows().empty() || vm.FirmLoadFailed(); }, 60000)) {
            std::cerr << "window_gallery: the firms did not load\n";
        }
        Settle(800);
        ok &= Save(window, folder, "main-window-idle");
        for (std::size_t i = 0; i < vm.AllFirmRows().size() && i < 4; ++i) vm.AllFirmRows()[i]->SetIsSelected(true);
        vm.SetSelectedGranularity(ui::MainWindowViewModel::GranularityChoices().at(1));
        // The last quarter of last year, which the demo's books cover (scripts/demo makes them for last year).
        const std::chrono::year_month_day today{
            std::chrono::floor<std::chrono::days>(std::chrono::system_clock::now())};
        vm.SetSelectedStartPeriod((today.year() - std::chrono::years(1)) / std::chrono::October / 1);
        vm.RunCommand()->Execute();
        SettleUntil([&vm] { return vm.OkCount() + vm.ErrorCount() >= 3 || !vm.IsRunning(); }, 60000);
        ok &= Save(window, folder, "main-window-running");
        SettleUntil([&vm] { return !vm.IsRunning(); }, 600000);
        Settle(300);
        ok &= Save(window, folder, "main-window-after-run");
        window.close();
    }
    return ok ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
    QApplication application(argc, argv);
    QLocale::setDefault(QLocale(QLocale::Romanian, QLocale::Romania));
    const QStringList arguments = QCoreApplication::arguments();
    if (arguments.size() == 3 && arguments[1] == "--grab-screen") {
        QScreen* screen = QGuiApplication::primaryScreen();
        if (screen == nullptr || !screen->grabWindow(0).save(arguments[2])) {
            std::cerr << "window_gallery: the screen could not be saved\n";
            return 1;
        }
        std::cout << "wrote " << arguments[2].toStdString() << "\n";
        return 0;
    }
    if (arguments.size() == 3 && arguments[1] == "--out") {
        app::Theme::Apply(application);
        return DrawAll(arguments[2]);
    }
    if (arguments.size() == 4 && arguments[1] == "--main-window") {
        app::Theme::Apply(application);
        return DrawMainWindow(arguments[2], arguments[3].toStdString());
    }
    std::cerr << "usage: window_gallery --out DIR | --grab-screen FILE | --main-window DIR SETTINGS\n";
    return 2;
}
