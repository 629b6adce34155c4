#include "app/program/program.h"

#include <spdlog/spdlog.h>

#include <QLocale>
#include <QWidget>
#include <algorithm>
#include <array>
#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <string_view>

#include "app/dialogs/qt_romanian_translator.h"
#include "app/host/app_version.h"
#include "app/logging/crash_handler.h"
#include "app/program/app_startup.h"
#include "app/program/desktop_application.h"
#include "app/program/saga_web_import_command.h"
#include "app/program/termination_watch.h"
#include "app/telemetry/i_analytics_service.h"
#include "app/theme/theme.h"
#include "core/common/log.h"
#include "core/connection/client_signals.h"
#include "platform/termination_signals.h"
#include "platform/utf8_character_type.h"
#include "ui/main/banners_view_model.h"
#include "ui/main/main_window.h"
#include "ui/main/main_window_view_model.h"

namespace tallyvane::app {

namespace {

//! Ends the process at once, without the exit handlers of the libraries: the Firebird client's
//! would shut the client down under a thread still inside it (a run that did not stop, a probe
//! stuck in a connection attempt). The log is written as it goes, so nothing of it is lost.
[[noreturn]] void EndWithoutTeardown(int code) {
    std::fflush(nullptr);
    std::_Exit(code);
}

constexpr const char* kUsage =
    "usage: tallyvane [--version | --help | --import-sagaweb BACKUP]\n"
    "  Without options: opens the main window (on the desktop of this session).\n"
    "  --version                prints the version\n"
    "  --help                   prints this text\n"
    "  --import-sagaweb BACKUP  imports one Saga Web backup (.zip or .fbk) without the windows into the\n"
    "                           scratch store that TALLYVANE_SagaWebRoot names\n"
    "See tallyvane(1).\n";

//! The toolkit's own arguments that choose where the windows go.
constexpr std::array<std::string_view, 2> kToolkitDisplayArguments = {"-platform", "-display"};

bool IsSet(const char* variable) {
    const char* value = std::getenv(variable);
    return value != nullptr && *value != '\0';
}

}  // namespace

const char* Program::Usage() { return kUsage; }

bool Program::HasDisplay(const std::vector<std::string>& arguments) {
    for (const std::string_view chosen : kToolkitDisplayArguments) {
        if (HasArgument(arguments, std::string(chosen))) return true;
    }
    return IsSet("QT_QPA_PLATFORM") || IsSet("WAYLAND_DISPLAY") || IsSet("DISPLAY");
}

std::string Program::UnknownOption(const std::vector<std::string>& arguments) {
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        const std::string& argument = arguments[i];
        if (argument.size() < 2 || argument[0] != '-') continue;
        if (argument == "--version" || argument == "--help" || argument == "--import-sagaweb") continue;
        if (std::find(kToolkitDisplayArguments.begin(), kToolkitDisplayArguments.end(), argument) !=
            kToolkitDisplayArguments.end()) {
            ++i;  // its value
            continue;
        }
        return argument;
    }
    return {};
}

std::string Program::VersionLine() { return AppVersion::Whole().value_or("unknown"); }

bool Program::HasArgument(const std::vector<std::string>& arguments, const std::string& option) {
    return std::find(arguments.begin(), arguments.end(), option) != arguments.end();
}

int Program::Main(int argc, char** argv) {
    const std::vector<std::string> arguments(argv + 1, argv + argc);
    if (HasArgument(arguments, "--version")) {
        std::cout << VersionLine() << std::endl;
        return 0;
    }
    if (HasArgument(arguments, "--help")) {
        std::cout << kUsage << std::flush;
        return 0;
    }
    CrashHandler::Install();
    // File names reach the Firebird client as UTF-8 whatever locale the account runs under; set
    // here, before any thread, rather than at a first attach on a worker.
    platform::Utf8CharacterType::Ensure();
    if (SagaWebImportCommand::IsRequested(arguments)) return SagaWebImportCommand::Run(arguments, std::cout);
    // The command line is read before the toolkit starts: a usage error is the same with a display,
    // without one, or with one that is not there (where the toolkit would abort).
    if (const std::string unknown = UnknownOption(arguments); !unknown.empty()) {
        std::cerr << "tallyvane: unknown option '" << unknown << "'\n" << kUsage << std::flush;
        return 2;
    }
    if (!HasDisplay(arguments)) {
        // The toolkit would end the process with an abort; an administrator trying the program over
        // ssh or in a chroot reads why instead.
        std::cerr << "tallyvane: no display to open the windows on (neither WAYLAND_DISPLAY nor DISPLAY is set)\n"
                  << kUsage << std::flush;
        return 1;
    }
    // The windows' program from here on. Before anything may attach a database through the Firebird
    // client, whose own handlers then pass both signals on to these, and which must leave the
    // connections for the program to close.
    platform::TerminationSignals::Install();
    connection::LeaveTerminationSignalsToTheProgram();
    // Texts the toolkit formats follow Romanian conventions; the program's own formatting never
    // depends on the system locale.
    QLocale::setDefault(QLocale(QLocale::Romanian, QLocale::Romania));

    DesktopApplication application(argc, argv);
    QApplication::setApplicationName("Tallyvane");
    QtRomanianTranslator qt_texts;
    QApplication::installTranslator(&qt_texts);
    Theme::Apply(application);
    // Between the setup window and the next attempt no window is open: the program must not end.
    QApplication::setQuitOnLastWindowClosed(false);
    TerminationWatch termination;
    try {
        AppStartup::Result started = AppStartup::Run({});
        if (started.outcome.exit_code) return termination.ExitCode(*started.outcome.exit_code);
        QApplication::setQuitOnLastWindowClosed(true);
        const int code = termination.ExitCode(QApplication::exec());
        // The events of this session get one last chance to leave, for at most 2 seconds.
        if (const auto analytics = started.outcome.build.services->TryGet<IAnalyticsService>())
            FlushWithin(*analytics, std::chrono::seconds(2));
        if (const auto signal = termination.Signal()) {
            // The last line of the log, written before the services close it.
            common::GetLogger("Tallyvane.App.Program")
                ->info("The program ended after {Signal}.",
                       fmt::arg("Signal", platform::TerminationSignals::Name(*signal)));
        }
        if (const auto* main = dynamic_cast<const ui::MainWindow*>(started.main_window.get()); main != nullptr) {
            if (!main->ServicesReleasable()) {
                // A run that did not stop in time still uses the window and the services: they end
                // with the process instead of being taken from under it.
                (void)started.main_window.release();
                (void)started.outcome.build.services.release();
                EndWithoutTeardown(code);
            }
            if (!main->ViewModel().Banners().AwaitProbe(ui::BannersViewModel::kProbeWait)) {
                common::GetLogger("Tallyvane.App.Program")
                    ->warn("The Saga status probe did not end within {} s; the program ends without it.",
                           ui::BannersViewModel::kProbeWait.count());
                EndWithoutTeardown(code);
            }
        }
        started.main_window.reset();
        return code;
    } catch (...) {
        // The setup window or a message box itself failed.
        CrashHandler::HandleDispatcherFailure(std::current_exception());
        return 1;
    }
}

}  // namespace tallyvane::app
