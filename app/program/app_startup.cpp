#include "app/program/app_startup.h"

#include <QWidget>

#include "app/dialogs/app_dialog.h"
#include "app/dialogs/message_box.h"
#include "app/dialogs/window_extensions.h"
#include "app/host/install_product_completion.h"
#include "app/settings/analytics_flags.h"
#include "app/telemetry/attribution_token.h"
#include "app/telemetry/i_analytics_service.h"
#include "app/telemetry/usage_events.h"
#include "core/config/app_configuration.h"
#include "core/connection/saga_options.h"
#include "core/discovery/saga_install_scanner.h"
#include "ui/main/main_window.h"
#include "ui/setup/setup_window.h"

namespace tallyvane::app {

namespace {

//! The Saga server's SYSDBA password as the settings give it; empty when they cannot be read.
std::string SagaPassword(const config::AppConfigurationPaths& paths) {
    try {
        return config::AppConfiguration::Build(paths).GetSection("Saga")["Password"].value_or("");
    } catch (...) {
        return {};
    }
}

}  // namespace

AppStartup::Result AppStartup::Run(const Options& options) {
    Result result;
    StartupSequence::Steps steps;
    steps.build_host = [&options] {
        AppHostBuild build = AppHost::Build(options.host);
        ServiceProvider& services = *build.services;
        const auto logger = common::GetLogger("Tallyvane.App.InstallProducts");
        const auto probe = InstallProductCompletion::MasterProbe(*services.Get<connection::SagaOptions>(), logger);
        if (!InstallProductCompletion::Complete(*services.Get<UserConfig>(), probe, logger)) return build;
        // The settings are read once per host: the products just saved take effect in a new one,
        // whose log opens after this one's has closed.
        build = {};
        return AppHost::Build(options.host);
    };
    steps.prompt_setup = [&options](const std::string& message) {
        const UserConfig settings(AppHost::UserConfigPaths(options.host.paths));
        auto scanner = options.scanner
                           ? options.scanner()
                           : std::make_shared<discovery::SagaInstallScanner>(SagaPassword(options.host.paths));
        ui::SetupWindow window(settings, message, std::move(scanner));
        // No other window exists yet: it stands on its own.
        return WindowExtensions::ShowDialog(window);
    };
    steps.show_failure = [](const std::string& text) {
        // Waits until the user has read it: the program ends right after.
        const auto dialog = MessageBox::BuildDialog("Tallyvane", text, MessageKind::kError);
        WindowExtensions::ShowAsTopLevel(*dialog);
    };
    steps.report_start = [](AppHostBuild& build) {
        const auto analytics = build.services->TryGet<IAnalyticsService>();
        const auto flags = build.services->TryGet<AnalyticsFlags>();
        if (!analytics || !flags) return;
        const AttributionToken token(AttributionToken::DefaultPath());
        StartupTelemetry::ReportAppOpen(*analytics, *flags, &token);
    };
    steps.open_main_window = [&options, &result](AppHostBuild& build) {
        std::unique_ptr<QWidget> window =
            options.main_window ? options.main_window(build) : std::make_unique<ui::MainWindow>(build);
        WindowExtensions::SetMainWindow(window.get());
        window->show();
        result.main_window = std::move(window);
    };
    result.outcome = StartupSequence::Run(steps);
    if (result.outcome.exit_code) {
        WindowExtensions::SetMainWindow(nullptr);
        result.main_window.reset();
    }
    return result;
}

}  // namespace tallyvane::app
