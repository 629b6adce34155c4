#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <stop_token>
#include <string>
#include <vector>

#include "core/common/log.h"
#include "core/reports/framework/report_result.h"
#include "core/repositories/firms/firm_listing.h"
#include "core/run/run_options.h"

namespace tallyvane::app {
class IMessageBoxes;
class IUiDispatcher;
class ServiceProvider;
class UserConfig;
}  // namespace tallyvane::app
namespace tallyvane::platform {
class IProcessPriority;
}
namespace tallyvane::reports {
class ReportRegistry;
}

namespace tallyvane::ui {

//! What the main window's state needs from the rest of the program. The host fills it from its
//! services; tests script the firm listing and the run.
struct MainWindowServices {
    //! Pulls one run's results, handing each to the callback on the calling thread; stops when the
    //! token is stopped (throwing common::OperationCanceled) or the callback returns false.
    using RunSource = std::function<void(const run::RunOptions&, std::stop_token,
                                         const std::function<bool(const reports::ReportResult&)>&)>;

    std::function<repositories::FirmListing(std::stop_token)> list_firms;
    std::shared_ptr<const reports::ReportRegistry> registry;
    RunSource run;
    //! The settings store; none keeps nothing between sessions (every saved value reads as its default).
    std::shared_ptr<app::UserConfig> user_config;
    app::IMessageBoxes* message_boxes = nullptr;
    //! None: the Qt event loop, delivering to the view model.
    app::IUiDispatcher* dispatcher = nullptr;
    //! Lowered for the length of a run, on the run's own thread; none leaves the priority alone.
    std::function<std::shared_ptr<platform::IProcessPriority>()> make_run_priority;
    //! The file writer's enabled format ids; none, or a failure, shows no formats line.
    std::function<std::vector<std::string>()> enabled_formats;
    std::int32_t saga_port = 3050;
    //! "Output:DefaultFolder"; blank falls back to Downloads, then the home folder.
    std::string default_output_folder;
    std::string saga_folder;  //!< "Saga:SagaFolder", for the failure texts
    common::Logger logger;
    std::function<std::chrono::year_month_day()> today;  //!< none: the system clock
    unsigned processor_count = 0;                        //!< 0: the machine's

    //! The program's: the firm catalogue, registry and bulk runner of the reporting services, the
    //! settings store, the Saga port and folder, the default output folder, the current thread's
    //! priority for the run and the main window's log.
    static MainWindowServices FromHost(app::ServiceProvider& services, app::IMessageBoxes* message_boxes);
};

}  // namespace tallyvane::ui
