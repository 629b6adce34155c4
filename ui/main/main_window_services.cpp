#include "ui/main/main_window_services.h"

#include <fmt/format.h>

#include <filesystem>

#include <QTimer>

#include "app/dialogs/window_extensions.h"
#include "app/host/app_host.h"
#include "app/host/app_version.h"
#include "app/host/service_provider.h"
#include "app/logging/app_log.h"
#include "app/settings/analytics_flags.h"
#include "app/settings/user_config.h"
#include "app/telemetry/analytics_consent_store.h"
#include "app/telemetry/i_analytics_service.h"
#include "app/update/update_checker.h"
#include "app/viewmodel/message_boxes.h"
#include "core/common/text.h"
#include "core/config/setting_sources.h"
#include "core/connection/firebird_connection_provider.h"
#include "core/connection/master_endpoint.h"
#include "core/connection/read_mode.h"
#include "core/connection/routing_connection_provider.h"
#include "core/connection/saga_folder_connection_tester.h"
#include "core/connection/saga_options.h"
#include "core/data/exception_text.h"
#include "core/data/free_tab_locator.h"
#include "core/diagnostics/saga_install_probe.h"
#include "core/discovery/saga_install_scanner.h"
#include "core/email/curl_smtp_transport.h"
#include "core/email/email_config_store.h"
#include "core/email/societ_email_repository.h"
#include "core/models/accounting_company_info.h"
#include "core/output/files/output_options.h"
#include "core/output/signing/pdf_signer.h"
#include "core/reports/framework/report_file_writer.h"
#include "core/reports/framework/report_registry.h"
#include "core/repositories/firms/firm_repository.h"
#include "core/run/bulk_runner.h"
#include "core/run/saga_reporting_services.h"
#include "core/sagaweb/downloads_scanner.h"
#include "core/sagaweb/import/saga_web_importer.h"
#include "core/sagaweb/snapshot_store.h"
#include "platform/process_priority.h"
#include "platform/shell_launcher.h"
#include "ui/email/email_send_view_model.h"
#include "ui/email/email_send_window.h"
#include "ui/main/about_window.h"
#include "ui/main/firm_load_failure.h"
#include "ui/saga/saga_web_import_texts.h"
#include "ui/saga/saga_web_import_window.h"
#include "ui/settings/settings_window.h"

namespace tallyvane::ui {

namespace {

//! One settings line's value, or what kept it from being read.
template <typename F>
std::string Try(F&& value) {
    try {
        return value();
    } catch (const std::exception& e) {
        return std::string("(unknown: ") + data::TypeName(typeid(e)) + ")";
    }
}

std::string YesNo(bool value) { return value ? "yes" : "no"; }
std::string TrueFalse(bool value) { return value ? "True" : "False"; }

using Reporting = std::shared_ptr<run::SagaReportingServices>;

//! The firm listing, the registry, the run and its formats: what the reporting services serve.
void AddReporting(MainWindowServices& result, const Reporting& reporting) {
    result.list_firms = [reporting](std::stop_token stop) {
        return reporting->Firms().ListFirmsWithInstallStatus(stop);
    };
    // The registry lives as long as the reporting services that hold it.
    result.registry = std::shared_ptr<const reports::ReportRegistry>(reporting, &reporting->Registry());
    // The window starts one run at a time: the formats and signing it asks for are set just before
    // the run they are for.
    result.run = [reporting](const run::RunOptions& options, std::stop_token stop,
                             const std::function<bool(const reports::ReportResult&)>& on_result) {
        reporting->PrepareOutputFor(options);
        reporting->Runner().Run(options, stop, on_result);
    };
    result.make_run_priority = [] { return std::make_shared<platform::CurrentThreadPriority>(); };
    result.enabled_formats = [reporting] { return reporting->FileWriter().EnabledFormats(); };
    // The probe keeps the reporting services alive: the window never waits for it, the program's
    // end only for a while.
    result.probe_saga_open = [reporting] { return reporting->FirebirdProvider().IsSagaCurrentlyOpen(); };
}

//! Where Saga:User and Saga:Password are set, "în …", found over the layers the host was built from
//! each time it is asked (a start reads no layer for it); none without them.
std::function<std::string()> LoginSettingsPlace(app::ServiceProvider& services) {
    const auto paths = services.TryGet<config::AppConfigurationPaths>();
    if (!paths) return nullptr;
    return [paths] { return config::SettingSources::WhereToMend(*paths, {"Saga:User", "Saga:Password"}, "în"); };
}

//! The settings as the program started: the office, the store, the Saga server and folder, the
//! output folder and what is wrong with the settings files.
void AddStartSettings(MainWindowServices& result, app::ServiceProvider& services) {
    const auto saga = services.Get<connection::SagaOptions>();
    const auto output = services.Get<output::OutputOptions>();
    result.office = services.TryGet<models::AccountingCompanyInfo>();
    result.user_config = services.TryGet<app::UserConfig>();
    result.saga_port = saga->port;
    result.default_output_folder = output->default_folder.value_or("");
    result.saga_folder = saga->saga_folder;
    result.login_settings_place = LoginSettingsPlace(services);
    if (const auto notices = services.TryGet<app::SettingsNotices>()) result.settings_warnings = notices->warnings;
}

//! The newer release's banner text, none when there is none or it cannot be told.
std::optional<std::string> CheckForUpdate(const common::Logger& logger, std::stop_token stop) {
    const auto current = app::UpdateChecker::ParseCurrentVersion(app::AppVersion::Current().value_or(""));
    if (!current) return std::nullopt;
    const auto latest = app::UpdateChecker::Check(*current, logger, nullptr, stop);
    if (!latest) return std::nullopt;
    return app::UpdateChecker::BannerText(*latest, *current);
}

//! The update check, the desktop's handler and the download page it opens.
void AddUpdateCheck(MainWindowServices& result) {
    result.check_for_update = [logger = common::GetLogger("Tallyvane.UpdateChecker")](std::stop_token stop) {
        return CheckForUpdate(logger, stop);
    };
    result.shell = std::make_shared<platform::ShellLauncher>();
    result.download_page = app::UpdateChecker::DefaultSources().download_page;
}

//! Whose the output folder the settings give is; a blank one is none, and the default applies.
OutputFolderOrigin OutputFolderOriginOf(const app::UserConfig& config) {
    if (common::IsBlank(config.ReadOutputFolder().value_or(""))) return OutputFolderOrigin::kDefault;
    switch (config.LayerOf("Output", "DefaultFolder")) {
        case app::UserConfig::Layer::kOwn: return OutputFolderOrigin::kOwn;
        case app::UserConfig::Layer::kEnvironment: return OutputFolderOrigin::kVariable;
        case app::UserConfig::Layer::kFixed:
        case app::UserConfig::Layer::kMachine: return OutputFolderOrigin::kOffice;
        case app::UserConfig::Layer::kNone: break;
    }
    return OutputFolderOrigin::kDefault;
}

}  // namespace

SettingsWindowInputs MainWindowServices::SettingsInputs(const app::UserConfig& config, const std::string& output_folder,
                                                        const std::vector<models::FirmInfoPtr>& firms) {
    SettingsWindowInputs inputs;
    inputs.installs = config.ReadInstalls();
    inputs.saved_installs = config.ReadSavedInstalls();
    // Saga:SagaFolder as every layer gives it: the administrator's file may be the only one to name it.
    inputs.saga_folder = config.ReadSagaFolder();
    if (common::IsBlank(inputs.saga_folder) && !inputs.installs.empty())
        inputs.saga_folder = inputs.installs.front().path;
    inputs.output_folder = output_folder;
    inputs.configured_output_folder = config.ReadOutputFolder();
    inputs.output_folder_origin = OutputFolderOriginOf(config);
    inputs.file_formats = config.ReadFileFormats();
    inputs.sign_pdfs = config.ReadSignatureBool("SignPdfs");
    inputs.visible_stamp = config.ReadSignatureBool("VisibleStamp");
    inputs.office = config.ReadAccountingCompany();
    inputs.file_name_template = config.ReadFileNameTemplate();
    inputs.report_options = config.ReadReportOptions();
    inputs.hide_blocked_firms = config.ReadHideBlockedFirms();
    inputs.firm_output_folders = config.ReadFirmOutputFolders();
    inputs.firms = firms;
    return inputs;
}

namespace {

//! A yes/no question of a window titled `title`; without message boxes the answer is no.
std::function<bool(const std::string&)> Confirm(app::IMessageBoxes* message_boxes, const char* title) {
    return [message_boxes, title](const std::string& question) {
        return message_boxes != nullptr && message_boxes->ShowConfirm(title, question);
    };
}

//! What Settings › E-mail works with: the shared e-mail settings, a test transport and the reports.
EmailSettingsContext EmailSettingsFor(const Reporting& reporting, std::shared_ptr<app::IAnalyticsService> analytics,
                                      app::IMessageBoxes* message_boxes) {
    EmailSettingsContext email;
    email.store = std::make_shared<email::EmailConfigStore>();
    email.transport = std::make_shared<email::CurlSmtpTransport>(std::chrono::milliseconds(120000));
    email.reports = reporting->Registry().Generators();
    email.analytics = std::move(analytics);
    email.confirm = Confirm(message_boxes, "Setări › E-mail");
    return email;
}

//! Shows the settings window and returns what it saved.
MainWindowServices::OpenSettings SettingsWindowOpener(app::ServiceProvider& services, const Reporting& reporting,
                                                      app::IMessageBoxes* message_boxes) {
    return
        [config = services.TryGet<app::UserConfig>(), saga = services.Get<connection::SagaOptions>(),
         scanner = services.TryGet<discovery::ISagaInstallScanner>(), signer = services.TryGet<output::IPdfSigner>(),
         analytics = services.TryGet<app::IAnalyticsService>(), login_place = LoginSettingsPlace(services), reporting,
         message_boxes](bool email_tab, const std::string& output_folder,
                        const std::vector<models::FirmInfoPtr>& firms) -> std::shared_ptr<const SavedSettings> {
            if (!config) return nullptr;
            SettingsWindowViewModel::Seams seams;
            seams.messages = message_boxes;
            seams.test_connection = MainWindowServices::SagaFolderTest(*saga, login_place);
            if (signer) seams.describe_signing = [signer] { return signer->DescribeAvailability(); };
            seams.email = EmailSettingsFor(reporting, analytics, message_boxes);
            SettingsWindow window(*config, MainWindowServices::SettingsInputs(*config, output_folder, firms),
                                  std::move(seams), scanner);
            if (email_tab) window.SelectEmailTab();
            app::WindowExtensions::ShowDialog(window);
            const auto& saved = window.ViewModel().Saved();
            return saved ? std::make_shared<const SavedSettings>(*saved) : nullptr;
        };
}

//! What the send window sends: the last run's files, the office, Saga's addresses and the transport.
EmailSendContext SendContextFor(const Reporting& reporting, const std::shared_ptr<const run::LastRun>& last,
                                const std::shared_ptr<app::UserConfig>& config,
                                std::shared_ptr<app::IAnalyticsService> analytics, app::IMessageBoxes* message_boxes) {
    EmailSendContext context;
    context.store = std::make_shared<email::EmailConfigStore>();
    context.transport = std::make_shared<email::CurlSmtpTransport>();
    // The reader borrows the reporting services' connections: it keeps them alive while it lives.
    context.saga_emails = std::shared_ptr<const email::ISocietEmailReader>(
        new email::SocietEmailRepository(reporting->Connections(), common::GetLogger("Tallyvane.Email")),
        [reporting](const email::ISocietEmailReader* reader) { delete reader; });
    // The window keeps the run's results as the run keeps them, for as long as it is open.
    context.results = std::shared_ptr<const run::KeptResults>(last, &last->results);
    context.output_root = last->run_root;
    context.reports = reporting->Registry().Generators();
    if (config) context.accounting = config->ReadAccountingCompany();
    context.analytics = std::move(analytics);
    context.confirm = Confirm(message_boxes, "Trimite pe e-mail");
    context.logger = common::GetLogger("Tallyvane.Email");
    context.run_ended_utc = last->completed_utc;
    context.expected = last->expected_run;
    return context;
}

//! Shows the send window over `context` and returns its result line.
std::optional<std::string> ShowSendWindow(EmailSendContext context,
                                          const std::shared_ptr<std::function<void()>>& open_email_settings) {
    EmailSendViewModel view_model(std::move(context));
    EmailSendWindow window(view_model);
    // "Deschide Setări › E-mail": the settings on their e-mail tab, then the send window reloads.
    QObject::connect(&view_model, &EmailSendViewModel::OpenSettingsRequested, &window,
                     [&view_model, open_email_settings] {
                         if (!*open_email_settings) return;
                         (*open_email_settings)();
                         view_model.Reload();
                     });
    // Once the window shows: the trust question, then Saga's addresses, which fill in as they come.
    QTimer::singleShot(0, &window, [&view_model] {
        view_model.EnsureTrust();
        view_model.LoadSuggestions();
    });
    app::WindowExtensions::ShowDialog(window);
    return view_model.LastResultSummary();
}

//! The last run's store and the send window over its files.
void AddSendByEmail(MainWindowServices& result, app::ServiceProvider& services, const Reporting& reporting,
                    app::IMessageBoxes* message_boxes) {
    if (const auto last_run = services.TryGet<run::LastRunStore>()) result.last_run = last_run;
    result.send_by_email = [reporting, config = services.TryGet<app::UserConfig>(),
                            analytics = services.TryGet<app::IAnalyticsService>(), message_boxes,
                            open_email_settings = result.open_email_settings, last_run = result.last_run] {
        return ShowSendWindow(SendContextFor(reporting, last_run->Last(), config, analytics, message_boxes),
                              open_email_settings);
    };
}

//! The Saga Web import window and the banner of the downloads not imported yet, when there is a store.
void AddSagaWeb(MainWindowServices& result, app::ServiceProvider& services) {
    if (const auto importer = services.TryGet<sagaweb::SagaWebImporter>()) {
        result.open_saga_web = [importer] {
            SagaWebImportWindow window(importer);
            app::WindowExtensions::ShowDialog(window);
            return window.ViewModel().HasChanges();
        };
    }
    if (const auto store = services.TryGet<sagaweb::SnapshotStore>()) {
        result.saga_web_banner = [store]() -> std::optional<std::string> {
            const sagaweb::DownloadFolder folder = sagaweb::DownloadsScanner::ResolveFolder(*store);
            if (folder.is_missing || !folder.path) return std::nullopt;
            int older = 0;
            return SagaWebImportTexts::BannerFor(sagaweb::DownloadsScanner::Scan(folder.path, store->Load(), older),
                                                 folder.is_chosen);
        };
    }
}

//! The once-only flags, the usage telemetry and its consent.
void AddTelemetry(MainWindowServices& result, app::ServiceProvider& services) {
    result.flags = services.TryGet<app::AnalyticsFlags>();
    result.analytics = services.TryGet<app::IAnalyticsService>();
    result.consent = services.TryGet<app::AnalyticsConsentStore>();
}

//! The settings the window does not hold, for the diagnostic bundle, each read on its own.
std::vector<std::pair<std::string, std::string>> DescribeSettings(const std::shared_ptr<app::UserConfig>& config,
                                                                  const std::vector<std::string>& roots) {
    std::vector<std::pair<std::string, std::string>> lines;
    lines.emplace_back("Signature:SignPdfs",
                       Try([&] { return TrueFalse(config && config->ReadSignatureBool("SignPdfs")); }));
    lines.emplace_back("Signature:VisibleStamp",
                       Try([&] { return TrueFalse(config && config->ReadSignatureBool("VisibleStamp")); }));
    const auto office = [&] { return config ? config->ReadAccountingCompany() : models::AccountingCompanyInfo{}; };
    lines.emplace_back("AccountingCompany present", Try([&] { return YesNo(!office().IsEmpty()); }));
    lines.emplace_back("AccountingCompany logo", Try([&] { return YesNo(!common::IsBlank(office().logo_data_uri)); }));
    lines.emplace_back("AccountantNameOverridesSaga",
                       Try([&] { return TrueFalse(office().accountant_name_overrides_saga); }));
    lines.emplace_back("Saga:FreeTabFolder override set",
                       Try([] { return YesNo(data::FreeTabLocator::Default().HasOverrideFolder()); }));
    // Read where sending reads them, through the same checks of the shared e-mail folder: a folder
    // that fails them leaves sending unconfigured too.
    lines.emplace_back("E-mail sending configured", Try([] {
                           email::EmailConfigStore store;
                           const email::EmailSettings settings = store.Load();
                           return YesNo(!store.LoadProblem() && settings.IsConfigured());
                       }));
    for (const std::string& root : roots) lines.emplace_back("Saga install root", root);
    return lines;
}

//! What the diagnostic bundle reads: the logs, the version, the Saga installations, the Saga Web
//! copies, the connection counters and the settings.
void AddDiagnostics(MainWindowServices& result, app::ServiceProvider& services, const Reporting& reporting) {
    const auto saga = services.Get<connection::SagaOptions>();
    if (const auto log = services.TryGet<app::AppLog>()) result.log_folder = log->Folder();
    result.app_version = app::AppVersion::Current().value_or("unknown");
    result.read_mode = connection::ToString(saga->read_mode);
    for (const auto& install : saga->EffectiveInstalls()) result.saga_install_roots.push_back(install.path);
    result.probe_saga_install = [](const std::vector<std::string>& roots) {
        return diagnostics::SagaInstallProbe::Collect(roots);
    };
    // The imported Saga Web copies, described without a firm's name or fiscal code.
    if (const auto store = services.TryGet<sagaweb::SnapshotStore>()) {
        result.saga_web_snapshots = [store] { return store->DescribeForDiagnostics(); };
    }
    result.connection_metrics = [reporting]() -> std::optional<connection::ConnectionMetricsSnapshot> {
        return reporting->Connections().Snapshot();
    };
    result.describe_settings = [config = result.user_config, roots = result.saga_install_roots] {
        return DescribeSettings(config, roots);
    };
}

}  // namespace

MainWindowServices MainWindowServices::FromHost(app::ServiceProvider& services, app::IMessageBoxes* message_boxes) {
    const auto reporting = services.Get<run::SagaReportingServices>();
    MainWindowServices result;
    result.message_boxes = message_boxes;
    result.logger = common::GetLogger("Tallyvane.UI.MainWindowViewModel");
    AddReporting(result, reporting);
    AddStartSettings(result, services);
    AddUpdateCheck(result);
    result.open_about = [] {
        AboutWindow about;
        app::WindowExtensions::ShowDialog(about);
    };
    result.open_settings = SettingsWindowOpener(services, reporting, message_boxes);
    AddSendByEmail(result, services, reporting, message_boxes);
    AddSagaWeb(result, services);
    AddTelemetry(result, services);
    AddDiagnostics(result, services, reporting);
    return result;
}

std::function<connection::SagaFolderTestResult(const std::string&, std::stop_token)> MainWindowServices::SagaFolderTest(
    connection::SagaOptions current, std::function<std::string()> login_settings_place) {
    std::string server = current.server;
    auto tester = std::make_shared<const connection::SagaFolderConnectionTester>(
        std::move(current),
        [](connection::IConnectionProvider& provider, const connection::SagaOptions& options, std::stop_token stop) {
            // Without a snapshot source: imported Saga Web firms are no part of the folder under test.
            repositories::FirmRepository firms(provider, options,
                                               common::GetLogger("Tallyvane.Reports.FirmRepository"));
            return static_cast<int>(firms.ListFirms(stop).size());
        },
        common::GetLogger("Tallyvane.Connection.FirebirdConnectionProvider"));
    return [tester, server = std::move(server), login_settings_place = std::move(login_settings_place)](
               const std::string& path, std::stop_token stop) {
        // A local folder without Saga's master database (an office without a local Saga tests the empty
        // folder it set) is told in the user's words, not the connection layer's.
        const connection::MasterEndpoint master = connection::ResolveMasterEndpoint(path, server);
        std::error_code error;
        if (master.is_local && !std::filesystem::is_regular_file(master.master_path, error)) {
            return connection::SagaFolderTestResult::Failure(
                fmt::format("folderul „{}” nu conține o instalare Saga: lipsește config.fdb.", path));
        }
        connection::SagaFolderTestResult result = tester->Test(path, stop);
        if (result.login_refused && login_settings_place) {
            result.error = result.error.value_or("") + " " + FirmLoadFailure::MendLoginText(login_settings_place());
        }
        return result;
    };
}

}  // namespace tallyvane::ui
