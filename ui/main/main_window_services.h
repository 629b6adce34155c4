#pragma once

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <stop_token>
#include <string>
#include <utility>
#include <vector>

#include "core/common/log.h"
#include "core/connection/connection_metrics_snapshot.h"
#include "core/connection/saga_folder_test_result.h"
#include "core/connection/saga_options.h"
#include "core/reports/framework/report_result.h"
#include "core/repositories/firms/firm_listing.h"
#include "core/run/last_run_store.h"
#include "core/run/run_options.h"

namespace tallyvane::app {
class AnalyticsConsentStore;
class AnalyticsFlags;
class IAnalyticsService;
class IMessageBoxes;
class IUiDispatcher;
class ServiceProvider;
class UserConfig;
}  // namespace tallyvane::app
namespace tallyvane::platform {
class IProcessPriority;
class IShellLauncher;
}  // namespace tallyvane::platform
namespace tallyvane::reports {
class ReportRegistry;
}
namespace tallyvane::models {
struct AccountingCompanyInfo;
}

namespace tallyvane::ui {

struct SavedSettings;
struct SettingsWindowInputs;

//! What the main window's state needs from the rest of the program. The host fills it from its
//! services; tests script the firm listing and the run.
struct MainWindowServices {
    //! Pulls one run's results, handing each to the callback on the calling thread; stops when the
    //! token is stopped (throwing common::OperationCanceled) or the callback returns false.
    using RunSource = std::function<void(const run::RunOptions&, std::stop_token,
                                         const std::function<bool(const reports::ReportResult&)>&)>;

    std::function<repositories::FirmListing(std::stop_token)> list_firms;
    std::shared_ptr<const reports::ReportRegistry> registry;
    //! Takes every option of the run, the formats, signing and office included: whatever the window
    //! does meanwhile reaches the next run only.
    RunSource run;
    //! The accounting office the runs name in their footers and whose accountant signs them, as the
    //! program started; the settings window's save replaces it for the next run. None: no office.
    std::shared_ptr<const models::AccountingCompanyInfo> office;
    //! The settings store; none keeps nothing between sessions (every saved value reads as its default).
    std::shared_ptr<app::UserConfig> user_config;
    app::IMessageBoxes* message_boxes = nullptr;
    //! None: the Qt event loop, delivering to the view model.
    app::IUiDispatcher* dispatcher = nullptr;
    //! Lowered for the length of a run, on the run's own thread; none leaves the priority alone.
    std::function<std::shared_ptr<platform::IProcessPriority>()> make_run_priority;
    //! The file writer's enabled format ids as the program started (a save in the settings window
    //! replaces them for the next run); none, or a failure, shows no formats line.
    std::function<std::vector<std::string>()> enabled_formats;
    std::int32_t saga_port = 3050;
    //! "Output:DefaultFolder"; blank falls back to Downloads, then the home folder.
    std::string default_output_folder;
    std::string saga_folder;  //!< "Saga:SagaFolder", for the failure texts
    //! Where Saga:User and Saga:Password are set, "în …" (the file or the variable their values come
    //! from), told only when a listing fails; none: the account's own settings file.
    std::function<std::string()> login_settings_place;
    common::Logger logger;
    std::function<std::chrono::year_month_day()> today;  //!< none: the system clock
    unsigned processor_count = 0;                        //!< 0: the machine's

    //! Whether Saga holds its master database open (none: cannot tell). Blocks for up to its
    //! connect time-outs, on a thread of its own that nobody waits for; it must keep alive what it
    //! uses. None: no connection layer, and the indicator shows the state as unknown.
    std::function<std::optional<bool>()> probe_saga_open;
    //! The newer release's banner text, none when there is none or it cannot be told. Worker thread;
    //! returns soon after the token is stopped.
    std::function<std::optional<std::string>(std::stop_token)> check_for_update;
    //! Opens folders and web pages with the desktop's handler; none opens nothing.
    std::shared_ptr<platform::IShellLauncher> shell;
    std::string download_page;  //!< the address the update banner opens
    //! What the window says from its start about the settings files (Romanian); none when all is well.
    std::vector<std::string> settings_warnings;
    //! Shows the About window and returns when it has closed; none shows nothing.
    std::function<void()> open_about;
    //! The last run, kept from its start until the next one starts: the window's run writes it, and what
    //! comes after a run (the send window) reads it.
    std::shared_ptr<run::LastRunStore> last_run = std::make_shared<run::LastRunStore>();
    //! Shows the send window over the last run's files, and returns its result line when it sent anything.
    using SendByEmail = std::function<std::optional<std::string>()>;
    //! None opens nothing.
    SendByEmail send_by_email;
    //! Shows the Saga Web import window and returns when it has closed: whether the imported copies
    //! changed meanwhile. None: there is no Saga Web store, and nothing opens.
    std::function<bool()> open_saga_web;
    //! Shows the settings window (on its e-mail tab when asked) over the current output folder and the
    //! firms listed, and returns when it has closed: what it wrote, none when nothing was written.
    using OpenSettings = std::function<std::shared_ptr<const ui::SavedSettings>(
        bool email_tab, const std::string& output_folder, const std::vector<models::FirmInfoPtr>& firms)>;
    //! None opens nothing.
    OpenSettings open_settings;
    //! Filled by the main window's state once it exists: opens Settings › E-mail and applies what was
    //! saved. The send window calls it for its "Deschide Setări › E-mail".
    std::shared_ptr<std::function<void()>> open_email_settings = std::make_shared<std::function<void()>>();
    //! The Saga Web banner's text for the backups in the watched downloads folder not imported yet;
    //! none when there are none. Worker thread. None: there is no Saga Web store.
    std::function<std::optional<std::string>()> saga_web_banner;
    //! The once-only flags; none: every flag reads as not set and nothing is kept.
    std::shared_ptr<app::AnalyticsFlags> flags;
    //! Where the usage events go; none sends nothing and shows no telemetry notice.
    std::shared_ptr<app::IAnalyticsService> analytics;
    //! The user's telemetry consent, which also remembers the notice was read; none shows no notice.
    std::shared_ptr<app::AnalyticsConsentStore> consent;

    // The diagnostic bundle for support.
    //! Where the bundle is saved; blank: the desktop, else the home folder.
    std::string diagnostic_folder;
    std::filesystem::path log_folder;  //!< the daily logs; empty: the bundle has no logs
    std::string app_version = "unknown";
    std::string read_mode;                        //!< the Saga read mode's name
    std::vector<std::string> saga_install_roots;  //!< the effective installations' paths
    //! saga-install.txt for the install roots, on a worker thread; none: the bundle has no probe.
    std::function<std::string(const std::vector<std::string>&)> probe_saga_install;
    //! The connection counters of this session; none, or none given, leaves them out.
    std::function<std::optional<connection::ConnectionMetricsSnapshot>()> connection_metrics;
    //! The Saga Web store's listing; none, or none given, leaves it out.
    std::function<std::optional<std::string>()> saga_web_snapshots;
    //! The settings the window does not hold (it holds the run options and the output formats), as
    //! (name, value) pairs for the bundle's environment.txt; a value that cannot be read says so in its
    //! own pair. None: only what the window holds is listed.
    std::function<std::vector<std::pair<std::string, std::string>>()> describe_settings;

    //! The program's: the firm catalogue, registry and bulk runner of the reporting services, the
    //! settings store, the Saga port and folder, the default output folder, the current thread's
    //! priority for the run, the main window's log, the Saga status probe, the update check, the
    //! desktop's handler, the once-only flags, the usage telemetry and its consent, what the
    //! diagnostic bundle reads, the About window and the Saga Web window with its banner.
    static MainWindowServices FromHost(app::ServiceProvider& services, app::IMessageBoxes* message_boxes);

    //! What the settings window opens on: the settings as every layer gives them (the Saga folder is
    //! Saga:SagaFolder, which the administrator's file may be alone to set), the current output
    //! folder and the firms listed.
    static SettingsWindowInputs SettingsInputs(const app::UserConfig& config, const std::string& output_folder,
                                               const std::vector<models::FirmInfoPtr>& firms);

    //! The settings window's "Test conexiune" over the current Saga options: a throw-away provider opens the
    //! folder or server form under test and the firm catalogue counts its firms. A refused login says,
    //! as the main window does, where the keys are set (`login_settings_place`, "în …"; none: it does
    //! not say). Blocks; a stop request ends it with common::OperationCanceled.
    static std::function<connection::SagaFolderTestResult(const std::string& path, std::stop_token stop)>
    SagaFolderTest(connection::SagaOptions current, std::function<std::string()> login_settings_place = nullptr);
};

}  // namespace tallyvane::ui
