#include "ui/main/main_window_services.h"

#include "app/dialogs/window_extensions.h"
#include "app/host/app_version.h"
#include "app/host/service_provider.h"
#include "app/settings/analytics_flags.h"
#include "app/settings/user_config.h"
#include "app/update/update_checker.h"
#include "core/connection/firebird_connection_provider.h"
#include "core/connection/saga_options.h"
#include "core/output/files/output_options.h"
#include "core/reports/framework/report_file_writer.h"
#include "core/reports/framework/report_registry.h"
#include "core/repositories/firms/firm_repository.h"
#include "core/run/bulk_runner.h"
#include "core/run/saga_reporting_services.h"
#include "platform/process_priority.h"
#include "platform/shell_launcher.h"
#include "ui/main/about_window.h"

namespace tallyvane::ui {

MainWindowServices MainWindowServices::FromHost(app::ServiceProvider& services, app::IMessageBoxes* message_boxes) {
    auto reporting = services.Get<run::SagaReportingServices>();
    const auto saga = services.Get<connection::SagaOptions>();
    const auto output = services.Get<output::OutputOptions>();
    MainWindowServices result;
    result.list_firms = [reporting](std::stop_token stop) {
        return reporting->Firms().ListFirmsWithInstallStatus(stop);
    };
    // The registry lives as long as the reporting services that hold it.
    result.registry = std::shared_ptr<const reports::ReportRegistry>(reporting, &reporting->Registry());
    result.run = [reporting](const run::RunOptions& options, std::stop_token stop,
                             const std::function<bool(const reports::ReportResult&)>& on_result) {
        reporting->Runner().Run(options, stop, on_result);
    };
    result.user_config = services.TryGet<app::UserConfig>();
    result.message_boxes = message_boxes;
    result.make_run_priority = [] { return std::make_shared<platform::CurrentThreadPriority>(); };
    result.enabled_formats = [reporting] { return reporting->FileWriter().EnabledFormats(); };
    result.saga_port = saga->port;
    result.default_output_folder = output->default_folder.value_or("");
    result.saga_folder = saga->saga_folder;
    result.logger = common::GetLogger("Tallyvane.UI.MainWindowViewModel");
    // The probe keeps the reporting services alive: nobody waits for it, not even at exit.
    result.probe_saga_open = [reporting] { return reporting->FirebirdProvider().IsSagaCurrentlyOpen(); };
    result.check_for_update =
        [logger = common::GetLogger("Tallyvane.UpdateChecker")](std::stop_token stop) -> std::optional<std::string> {
        const auto current = app::UpdateChecker::ParseCurrentVersion(app::AppVersion::Current().value_or(""));
        if (!current) return std::nullopt;
        const auto latest = app::UpdateChecker::Check(*current, logger, nullptr, stop);
        if (!latest) return std::nullopt;
        return app::UpdateChecker::BannerText(*latest, *current);
    };
    result.shell = std::make_shared<platform::ShellLauncher>();
    result.download_page = app::UpdateChecker::DefaultSources().download_page;
    result.open_about = [] {
        AboutWindow about;
        app::WindowExtensions::ShowDialog(about);
    };
    result.flags = services.TryGet<app::AnalyticsFlags>();
    return result;
}

}  // namespace tallyvane::ui
