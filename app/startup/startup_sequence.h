#pragma once

#include <functional>
#include <optional>
#include <string>

#include "app/host/app_host.h"

namespace tallyvane::app {

//! The program's start: build the host, and on a settings failure ask for the Saga location and try
//! once more; on any other failure show it and end with exit code 1; on success open the main
//! window. At most two attempts are made. Runs on the UI thread; each step is given by the caller,
//! so the sequence is the same with the real windows and in a test.
class StartupSequence {
public:
    struct Steps {
        //! Builds the settings and the services (AppHost::Build); throws as it does.
        std::function<AppHostBuild()> build_host;
        //! The first-run setup window with the failure text; true when the user saved a location.
        std::function<bool(const std::string& message)> prompt_setup;
        //! The start-up failure message; returns when the user has closed it.
        std::function<void(const std::string& text)> show_failure;
        //! Queues the start's usage events over the built host; none queues nothing.
        std::function<void(AppHostBuild& build)> report_start;
        //! Makes and shows the main window over the built host; a failure is a start-up failure.
        std::function<void(AppHostBuild& build)> open_main_window;
    };

    struct Outcome {
        //! The process's exit code when the program ends here; none when the main window is open.
        std::optional<int> exit_code;
        //! What the open main window runs on; the caller keeps it until the window has closed.
        AppHostBuild build;
    };

    static constexpr int kMaxAttempts = 2;

    static Outcome Run(const Steps& steps);
};

}  // namespace tallyvane::app
