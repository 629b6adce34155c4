#pragma once

#include <memory>
#include <string>
#include <vector>

#include "app/host/service_provider.h"
#include "app/settings/user_config.h"
#include "core/common/log.h"
#include "core/config/app_configuration.h"
#include "core/config/configuration_section.h"

namespace tallyvane::data {
class FreeTabLocator;
}
namespace tallyvane::platform {
class ISecretPrompt;
}

namespace tallyvane::app {

//! What a host is built from besides the settings files.
struct AppHostOptions {
    config::AppConfigurationPaths paths = config::AppConfiguration::DefaultPaths();
    //! Asks for token PINs and certificate passwords when PDFs are signed; none asks nothing.
    std::shared_ptr<platform::ISecretPrompt> secret_prompt;
    //! The FreeTab locator to point at the configured installations; none: the process-wide one.
    data::FreeTabLocator* free_tab_locator = nullptr;
};

//! What the main window says from its start about the settings files: a machine-wide file left
//! out because it does not parse. Registered in the container, empty when all is well.
struct SettingsNotices {
    std::vector<std::string> warnings;  //!< Romanian, one per file
};

//! The two things the program runs on.
struct AppHostBuild {
    std::unique_ptr<ServiceProvider> services;
    config::ConfigurationSection configuration;
};

//! Turns the settings files and the environment into the layered settings (read once, never
//! reloaded) and the service container.
//!
//! Registered, in this order: the SagaOptions, OutputOptions and SignatureOptions records; the PDF
//! signer (output::IPdfSigner); the log (AppLog, made at once, so the log folder exists even when
//! the build then fails); the Saga Web store (sagaweb::SnapshotStore, at TALLYVANE_SagaWebRoot or the
//! account's private folder under the machine-wide data folder), its firms
//! (sagaweb::ISnapshotFirmSource) and its importer (sagaweb::SagaWebImporter); the core's services
//! (run::SagaReportingServices: the file writer, the connection layer, the repositories, the generators, the registry
//! and the bulk runner); the Saga installation scanner (discovery::ISagaInstallScanner); the user settings store
//! (UserConfig) over the same files; the once-only flags (AnalyticsFlags) and the telemetry consent
//! (AnalyticsConsentStore) beside them; the usage telemetry (IAnalyticsService: the null service unless
//! Analytics:PostHogKey and an https Analytics:PostHogHost are set). A later step registers its own services in
//! RegisterServices. Every other service is made on first use.
class AppHost {
public:
    //! Builds the settings and the services, points the FreeTab locator at the configured
    //! installations and validates the Saga settings last. Throws OptionsValidationException with
    //! the validator's texts for Saga settings that do not validate, and the underlying error for an
    //! unusable settings file or log folder. A build that throws leaves nothing behind: its services
    //! and its log file are closed before the exception leaves (the office and the FreeTab locator,
    //! process-wide, keep what it set).
    static AppHostBuild Build(const AppHostOptions& options = {});

    //! The settings file the program's windows change (UserConfig): the machine-wide
    //! appsettings.json first, the user's own as the fallback, read over the same layers as the
    //! program's settings (the install folder's files below, the TALLYVANE_ variables above).
    static UserConfig::Paths UserConfigPaths(const config::AppConfigurationPaths& paths);

    //! Points `locator` at Saga:FreeTabFolder and the effective installations of the settings.
    static void ConfigureFreeTab(data::FreeTabLocator& locator, const config::ConfigurationSection& configuration,
                                 common::Logger logger);
};

}  // namespace tallyvane::app
