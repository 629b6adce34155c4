#pragma once

#include <functional>
#include <memory>

#include "app/host/app_host.h"
#include "app/startup/startup_sequence.h"

class QWidget;

namespace tallyvane::discovery {
class ISagaInstallScanner;
}

namespace tallyvane::app {

//! The start-up of the desktop program with its real windows: the host built from the settings
//! files, the first-run setup window after a settings failure, the failure message, and the main
//! window. UI thread, before the event loop runs.
class AppStartup {
public:
    //! Makes the main window over the built host. The window must not outlive `build`.
    using MainWindowFactory = std::function<std::unique_ptr<QWidget>(AppHostBuild& build)>;

    struct Options {
        AppHostOptions host;
        //! The main window; none: ui::MainWindow.
        MainWindowFactory main_window;
        //! The setup window's installation scanner; none: this computer's, with the Saga server
        //! password of the settings and no log.
        std::function<std::shared_ptr<discovery::ISagaInstallScanner>()> scanner;
    };

    //! The outcome, and the main window when it is open (kept by the caller until the event loop
    //! has ended, then released before the outcome's build).
    struct Result {
        StartupSequence::Outcome outcome;
        std::unique_ptr<QWidget> main_window;
    };

    static Result Run(const Options& options);
};

}  // namespace tallyvane::app
