/*
 * Loads the layered settings, opens the log, fills the service container and points the FreeTab
 * locator at the installations, in an order where later steps lean on earlier ones. In Build the
 * settings yield the option records, the records yield the passwords to redact, and the log is
 * opened after that. Services added with AddSingleton are factories that fetch their dependencies
 * from the provider when they are first asked for, so what they need has to be registered by then,
 * not before them. Failed validation is held back to the end, so the log and its warnings exist by
 * the time the exception leaves.
 */
#include "app/host/app_host.h"

#include <spdlog/spdlog.h>

#include <string>

#include "app/host/app_version.h"
#include "app/host/options_validation_exception.h"
#include "app/logging/app_log.h"
#include "app/logging/secret_redactor.h"
#include "app/settings/analytics_flags.h"
#include "app/settings/user_config.h"
#include "app/telemetry/analytics_consent_store.h"
#include "app/telemetry/analytics_installation_id.h"
#include "app/telemetry/post_hog_analytics_service.h"
#include "core/common/text.h"
#include "core/config/configuration_builder.h"
#include "core/config/configuration_format_exception.h"
#include "core/config/machine_settings_file.h"
#include "core/connection/options_reader.h"
#include "core/connection/saga_options_validator.h"
#include "core/data/free_tab_locator.h"
#include "core/diagnostics/run_options_log.h"
#include "core/discovery/saga_install_scanner.h"
#include "core/models/accounting_company_info.h"
#include "core/output/files/output_options.h"
#include "core/output/signing/pdf_signing_service.h"
#include "core/output/signing/signature_options.h"
#include "core/run/last_run_store.h"
#include "core/run/saga_reporting_services.h"
#include "core/sagaweb/import/saga_web_importer.h"
#include "core/sagaweb/import/snapshot_firm_source.h"
#include "core/sagaweb/snapshot_store.h"
#include "platform/user_certificate_store.h"

namespace tallyvane::app {

namespace {

// The separator goes in front of a key once there is text before it: {"Saga:Port", "Saga:Server"}
// gives "Saga:Port, Saga:Server", and an empty list gives an empty string.
std::string JoinKeys(const std::vector<std::string>& keys) {
    std::string text;
    for (const auto& key : keys) text += (text.empty() ? "" : ", ") + key;
    return text;
}

// Writes up to three warnings, each tested on its own, and nothing for a file without problems. It
// has to run after AppLog::Build, or the warnings have no log file to land in. Ignored settings
// are named by key alone; their values are not passed to the logger.
void LogMachineFile(const config::MachineSettingsFile& machine, const std::filesystem::path& path) {
    const auto logger = common::GetLogger("Tallyvane.App.AppHost");
    if (machine.refused) {
        logger->warn("The machine-wide settings file {Path} was not read: {Reason}.", fmt::arg("Path", path.string()),
                     fmt::arg("Reason", *machine.refused));
    }
    if (machine.unparsable) {
        logger->warn(
            "The machine-wide settings file {Path} is not usable JSON and was left out: the user's settings and the "
            "defaults apply, and nothing is written to it until it reads again. {Reason}",
            fmt::arg("Path", path.string()), fmt::arg("Reason", machine.unparsable->Detail()));
    }
    if (!machine.ignored.empty()) {
        logger->warn(
            "The machine-wide settings file {Path} may only hold what a user may set for everyone; ignored there: "
            "{Keys}.",
            fmt::arg("Path", path.string()), fmt::arg("Keys", JoinKeys(machine.ignored)));
    }
}

//! The layered settings. A file that is no usable JSON stops the build, once the parser's own words
//! are in the log: the user is told in his own words, and support finds the parser's there.
config::ConfigurationSection BuildSettings(const config::AppConfigurationPaths& paths,
                                           config::MachineSettingsFile& machine) {
    try {
        // `machine` is filled through the pointer while the layers are read; Build later turns it
        // into the log warnings and the notice for the main window.
        return config::AppConfiguration::Build(paths, &machine);
    } catch (const config::ConfigurationFormatException& unusable) {
        // Writing the reason down is a best effort. This inner try keeps a second failure, such as
        // a log folder that cannot be used, from replacing the exception the caller has to see.
        try {
            // The log of the settings that do read: the folder they name, or the default one.
            config::ConfigurationBuilder readable;
            // The layers are added one at a time, each with its own catch, so the unusable file
            // drops out and the ones after it still count. Adding them under a single try would
            // stop at the broken file and could miss a log folder named in a later one.
            for (const auto& layer : config::AppConfiguration::Layers(paths)) {
                try {
                    layer.add(readable);
                } catch (const config::ConfigurationFormatException&) {
                }
            }
            // Held in a variable so that the log lives until the error is written; it is released
            // at the end of this block, before the rethrow.
            const auto log = AppLog::Build(readable.Build());
            common::GetLogger("Tallyvane.App.AppHost")
                ->error("The settings file {Path} cannot be used, so the program does not start: {Reason}",
                        fmt::arg("Path", unusable.File()), fmt::arg("Reason", unusable.Detail()));
        } catch (const std::exception&) {
            // Without a log the user's message is all there is.
        }
        // The inner handlers are finished here, so a bare throw passes on the original format
        // exception with its type and its file name intact.
        throw;
    }
}

//! The usage telemetry: off (the null service) unless the settings give an analytics key and an https
//! host; no key or host is built in.
std::shared_ptr<IAnalyticsService> MakeAnalytics(ServiceProvider& provider, const config::ConfigurationSection& section,
                                                 const config::AppConfigurationPaths& paths) {
    // A missing key and one of blanks alone both end up as an empty string, so the checks below
    // treat them alike.
    const std::string key = common::Trim(section["PostHogKey"].value_or(""));
    const std::string host = common::Trim(section["PostHogHost"].value_or(""));
    // No key means off without a word in the log, even if a host is set. The warning below is kept
    // for a key that was given with a host that cannot be used: "phc_x" with an http address, or
    // with no host at all.
    if (key.empty()) return std::make_shared<NullAnalyticsService>();
    const auto logger = common::GetLogger("Tallyvane.App.Telemetry.PostHogAnalyticsService");
    if (!PostHogAnalyticsService::IsHttpsAddress(host)) {
        logger->warn("Analytics:PostHogHost is not an https address; usage telemetry stays off.");
        return std::make_shared<NullAnalyticsService>();
    }
    // The user's folder is wherever the user's settings file lies, so the queue and the fallback
    // id move along with that path.
    const std::filesystem::path user_folder = paths.user_settings_file.parent_path();
    // Asks the provider for the consent store, so that store must be registered by the time the
    // telemetry is first requested, though not before it.
    return std::make_shared<PostHogAnalyticsService>(PostHogAnalyticsService::Settings{
        .project_key = key,
        .base_address = host,
        .installation_id = AnalyticsInstallationId::LoadOrCreate(paths.machine_folder / "analytics-id",
                                                                 user_folder / "analytics-id", logger),
        .version = AppVersion::Current().value_or("unknown"),
        .consent = provider.Get<AnalyticsConsentStore>(),
        .queue_file = user_folder / "analytics-queue.ndjson",
        .logger = logger,
    });
}

//! Every service of the program, in registration order. Each later step adds its own here.
void RegisterServices(ServiceProvider& services, const AppHostOptions& options, connection::SagaOptions saga,
                      output::OutputOptions output, output::SignatureOptions signature, std::shared_ptr<AppLog> log,
                      const config::ConfigurationSection& analytics) {
    // The three records come first because the factories below read them through the provider. The
    // factories capture their own copies of the prompt, the paths and the analytics section: they
    // run after Build has returned, when `options` may be a temporary that is gone.
    services.AddInstance(std::make_shared<connection::SagaOptions>(std::move(saga)));
    services.AddInstance(std::make_shared<output::OutputOptions>(std::move(output)));
    services.AddInstance(std::make_shared<output::SignatureOptions>(std::move(signature)));
    services.AddSingleton<output::IPdfSigner>([prompt = options.secret_prompt](ServiceProvider& provider) {
        auto store =
            std::make_shared<platform::UserCertificateStore>(platform::UserCertificateStore::DefaultSources(), prompt);
        return std::make_shared<output::PdfSigningService>(*provider.Get<output::SignatureOptions>(), std::move(store),
                                                           common::GetLogger("Tallyvane.Reports.PdfSigningService"));
    });
    // From here the container holds the log, which therefore stays open as long as the provider
    // lives or somebody still holds the pointer.
    services.AddInstance(std::move(log));
    // The imported Saga Web copies: one store per process, its firms listed beside the installations'.
    services.AddSingleton<sagaweb::SnapshotStore>([](ServiceProvider&) {
        return sagaweb::SnapshotStore::CreateDefault(common::GetLogger("Tallyvane.SagaWeb.SnapshotStore"));
    });
    services.AddSingleton<sagaweb::ISnapshotFirmSource>([](ServiceProvider& provider) {
        return std::make_shared<sagaweb::SnapshotFirmSource>(provider.Get<sagaweb::SnapshotStore>(),
                                                             *provider.Get<connection::SagaOptions>());
    });
    services.AddSingleton<sagaweb::SagaWebImporter>([](ServiceProvider& provider) {
        return std::make_shared<sagaweb::SagaWebImporter>(provider.Get<sagaweb::SnapshotStore>(),
                                                          *provider.Get<connection::SagaOptions>(),
                                                          common::GetLogger("Tallyvane.SagaWeb.SagaWebImporter"));
    });
    // Asking for this one also makes the PDF signer and the snapshot firm source, and through the
    // latter the snapshot store.
    services.AddSingleton<run::SagaReportingServices>([](ServiceProvider& provider) {
        return std::make_shared<run::SagaReportingServices>(run::SagaReportingSettings{
            .saga = *provider.Get<connection::SagaOptions>(),
            .output = *provider.Get<output::OutputOptions>(),
            .pdf_signer = provider.Get<output::IPdfSigner>(),
            .snapshot_firms = provider.Get<sagaweb::ISnapshotFirmSource>(),
            .describe_run_options = diagnostics::RunOptionsLog::Describe,
        });
    });
    // The last run the user started, for what comes after it (the send window).
    services.AddSingleton<run::LastRunStore>([](ServiceProvider&) { return std::make_shared<run::LastRunStore>(); });
    services.AddSingleton<discovery::ISagaInstallScanner>([](ServiceProvider& provider) {
        const auto saga = provider.Get<connection::SagaOptions>();
        std::vector<std::string> configured;
        // The scanner gets the paths of the installations already configured next to the Saga
        // password; the list is taken once, when the scanner is made.
        for (const auto& install : saga->EffectiveInstalls()) configured.push_back(install.path);
        return std::make_shared<discovery::SagaInstallScanner>(
            saga->password, common::GetLogger("Tallyvane.Discovery.SagaInstallScanner"), std::move(configured));
    });
    services.AddSingleton<UserConfig>([paths = options.paths](ServiceProvider&) {
        return std::make_shared<UserConfig>(AppHost::UserConfigPaths(paths),
                                            common::GetLogger("Tallyvane.App.UserConfig"));
    });
    // Beside the settings file: machine-wide first, the user's own folder as the fallback.
    services.AddSingleton<AnalyticsFlags>([paths = options.paths](ServiceProvider&) {
        return std::make_shared<AnalyticsFlags>(paths.machine_folder / "analytics-flags.json",
                                                paths.user_settings_file.parent_path() / "analytics-flags.json",
                                                common::GetLogger("Tallyvane.App.AnalyticsFlags"));
    });
    services.AddSingleton<AnalyticsConsentStore>([paths = options.paths](ServiceProvider&) {
        return std::make_shared<AnalyticsConsentStore>(paths.machine_folder / "analytics.json",
                                                       paths.user_settings_file.parent_path() / "analytics.json",
                                                       common::GetLogger("Tallyvane.App.AnalyticsConsentStore"));
    });
    // The choice between real and null telemetry falls at the first request, not during Build, so
    // a warning about the host shows up in the log only then.
    services.AddSingleton<IAnalyticsService>([analytics, paths = options.paths](ServiceProvider& provider) {
        return MakeAnalytics(provider, analytics, paths);
    });
}

}  // namespace

// The result is put together in locals and handed over at the end. Moving a step up or down
// changes what a failing build leaves in the log, so keep the order unless that is intended.
AppHostBuild AppHost::Build(const AppHostOptions& options) {
    config::MachineSettingsFile machine;
    AppHostBuild build;
    // Throws on an unusable file before any service exists; BuildSettings has by then tried to log
    // the reason itself.
    build.configuration = BuildSettings(options.paths, machine);
    const auto& settings = build.configuration;

    // The records are read before the log is opened because the passwords in them must be known to
    // the redactor before the first line is written.
    auto saga = connection::OptionsReader::BuildSagaOptions(settings.GetSection("Saga"));
    auto output = output::OutputOptions::Read(settings.GetSection("Output"));
    auto signature = output::SignatureOptions::Read(settings.GetSection("Signature"));
    // Whatever a message or an exception ends up carrying, the passwords never reach a log or a report.
    SecretRedactor::Register(saga.password);
    SecretRedactor::Register(saga.fallback_password);

    // The services own the log from here on: if anything below throws, unwinding them closes it.
    auto services = std::make_unique<ServiceProvider>();
    // Opened before the validation result is acted on, so a start that fails for want of a Saga
    // folder still leaves a log folder behind.
    std::shared_ptr<AppLog> log = AppLog::Build(settings);
    LogMachineFile(machine, options.paths.machine_folder / "appsettings.json");
    // Where the settings came from, for the texts that say where a key no window has is mended.
    services->AddInstance(std::make_shared<config::AppConfigurationPaths>(options.paths));
    // Registered even when there is nothing to say, so a window can fetch the notices without
    // asking whether they exist.
    SettingsNotices notices;
    if (auto notice = machine.LeftOutNotice()) notices.warnings.push_back(std::move(*notice));
    services->AddInstance(std::make_shared<SettingsNotices>(std::move(notices)));
    // The outcome is only kept here; the throw waits until the locator is configured.
    const auto validation = connection::SagaOptionsValidator::Validate("", saga);
    // `saga` goes in as a copy, while the output, signature and log variables are moved from and
    // must not be used below this call.
    RegisterServices(*services, options, saga, std::move(output), std::move(signature), std::move(log),
                     settings.GetSection("Analytics"));
    // The accounting office every run's reports name in their footers and signature blocks.
    services->AddInstance(std::make_shared<models::AccountingCompanyInfo>(
        connection::OptionsReader::BuildAccountingCompany(settings.GetSection("AccountingCompany"))));

    // A null pointer in the options selects the process-wide locator. A test passes its own and
    // leaves the shared one alone.
    ConfigureFreeTab(options.free_tab_locator != nullptr ? *options.free_tab_locator : data::FreeTabLocator::Default(),
                     settings, common::GetLogger("Tallyvane.Data.FreeTabLocator"));

    // Throwing here destroys `services`, and the log with it, before the caller sees the
    // exception. The container is moved into the result only past this point.
    if (validation.Failed()) throw OptionsValidationException(validation.failures);
    build.services = std::move(services);
    return build;
}

// The UserConfig factory above calls this as well, so other callers get the same files as the
// registered service.
UserConfig::Paths AppHost::UserConfigPaths(const config::AppConfigurationPaths& paths) {
    return UserConfig::PathsFor(paths);
}

// Reads the Saga section again rather than taking the record from a container, so it can be called
// with nothing but a configuration.
void AppHost::ConfigureFreeTab(data::FreeTabLocator& locator, const config::ConfigurationSection& configuration,
                               common::Logger logger) {
    const auto saga_section = configuration.GetSection("Saga");
    std::vector<std::string> roots;
    for (const auto& install : connection::OptionsReader::BuildSagaOptions(saga_section).EffectiveInstalls()) {
        roots.push_back(install.path);
    }
    // The folder is passed on as it was read, absent or with blanks around it. The installation
    // paths go along in either case.
    locator.Apply(saga_section["FreeTabFolder"], roots, std::move(logger));
}

}  // namespace tallyvane::app
