#include "ui/main/main_window_view_model.h"

#include <ctime>

#include <spdlog/spdlog.h>

#include "app/settings/user_config.h"
#include "app/telemetry/i_analytics_service.h"
#include "app/telemetry/usage_events.h"
#include "app/viewmodel/command.h"
#include "app/viewmodel/message_boxes.h"
#include "app/viewmodel/ui_post_box.h"
#include "core/common/text.h"
#include "core/data/exception_text.h"
#include "core/diagnostics/diagnostic_bundle.h"
#include "core/diagnostics/diagnostic_bundle_options.h"
#include "core/diagnostics/diagnostic_sources.h"
#include "core/diagnostics/run_options_log.h"
#include "core/models/accounting_company_info.h"
#include "core/output/files/firm_output_folders.h"
#include "core/output/files/output_destination.h"
#include "core/reports/framework/results_view.h"
#include "core/run/last_run_store.h"
#include "core/run/run_options.h"
#include "platform/known_folders.h"
#include "platform/shell_launcher.h"
#include "ui/main/banners_view_model.h"
#include "ui/main/firm_list_view_model.h"
#include "ui/main/firm_row_view_model.h"
#include "ui/main/main_window_services.h"
#include "ui/main/report_list_view_model.h"
#include "ui/main/run_period_view_model.h"
#include "ui/main/run_view_model.h"
#include "ui/settings/settings_window_view_model.h"

namespace tallyvane::ui {

using namespace std::chrono;

namespace {

year_month_day SystemToday() { return year_month_day{floor<days>(system_clock::now())}; }

}  // namespace

MainWindowViewModel::MainWindowViewModel(MainWindowServices services, QObject* parent)
    : MainWindowPart(std::make_shared<MainWindowServices>(std::move(services)), parent) {
    firm_list_ = new FirmListViewModel(services_, this);
    report_list_ = new ReportListViewModel(services_, this);
    period_ = new RunPeriodViewModel(services_->today ? services_->today() : SystemToday(), this);
    run_ = new RunViewModel(
        services_, {.choices = [this] { return Choices(); }, .saga_open = [this] { return banners_->LastSagaProbe(); }},
        this);
    banners_ = new BannersViewModel(services_, this);

    // The status line under the lists says what each part has to say.
    connect(firm_list_, &FirmListViewModel::StatusReported, run_, &RunViewModel::SetStatusText);
    connect(banners_, &BannersViewModel::StatusReported, run_, &RunViewModel::SetStatusText);
    // The reports that do not apply to the kind of every ticked firm fade.
    connect(firm_list_, &FirmListViewModel::SelectionChanged, this, [this] {
        std::vector<models::SagaProduct> products;
        for (FirmRowViewModel* row : firm_list_->SelectedFirmRows()) products.push_back(row->Firm()->product);
        report_list_->SetDimmingProduct(KindDimming::SoleSelectedProduct(products));
    });
    connect(firm_list_, &FirmListViewModel::Listed, this, [this](int listed) { OnFirmsListed(listed); });
    connect(firm_list_, &FirmListViewModel::ListingFailed, this,
            [this](const std::string& error) { OnFirmLoadFailed(error); });
    connect(run_, &RunViewModel::PropertyChanged, this, [this](const QString& name) { OnRunChanged(name); });
    // The guidance leads to the first run that produced something; the nudge asks for the name the
    // run's "Întocmit" lines lacked.
    connect(run_, &RunViewModel::Finished, this, [this] {
        banners_->UpdateFirstRunGuidance(!firm_list_->AllFirmRows().empty() && !firm_list_->FirmLoadFailed());
        UpdateAccountantNudge();
    });

    retry_load_firms_command_ = app::Command::Guarded(
        [this] {
            probe_after_load_ = true;
            firm_list_->Reload();
        },
        this);
    open_about_command_ = app::Command::Guarded([this] { OpenAbout(); }, this);
    send_by_email_command_ = app::Command::Guarded([this] { SendByEmail(); }, this);
    open_output_folder_command_ = new app::Command([this] { OpenOutputFolder(); }, {}, false, this);
    open_download_page_command_ = new app::Command([this] { OpenDownloadPage(); }, {}, false, this);
    create_diagnostic_command_ =
        new app::Command([this] { CreateDiagnostic(); }, [this] { return CanCreateDiagnostic(); }, false, this);
    open_saga_web_command_ = app::Command::Guarded([this] { OpenSagaWeb(); }, this);
    open_settings_command_ = app::Command::Guarded([this] { OpenSettings(); }, this);
    if (services_->open_email_settings) *services_->open_email_settings = [this] { OpenSettings(true); };
}

MainWindowViewModel::~MainWindowViewModel() {
    // Nothing posted may reach this object once it goes; the parts stop their own workers.
    if (services_->open_email_settings) *services_->open_email_settings = nullptr;
    post_box_->Close();
    // A bundle being written is finished rather than left half-written on the desktop.
    if (diagnostic_worker_.joinable()) diagnostic_worker_.join();
}

RunChoices MainWindowViewModel::Choices() const {
    RunChoices choices;
    choices.report_keys = report_list_->SelectedKeys();
    for (FirmRowViewModel* row : firm_list_->SelectedFirmRows()) choices.firms.push_back(row->Firm());
    choices.start_year = period_->SelectedYear();
    choices.start_month_index = period_->SelectedMonthIndex();
    choices.end_year = period_->SelectedEndYear();
    choices.end_month_index = period_->SelectedEndMonthIndex();
    choices.granularity = period_->Granularity();
    choices.split_into_monthly_files = period_->SplitIntoMonthlyFiles();
    choices.accounts = report_list_->FisaAccounts();
    choices.report_options = report_list_->ReportOptions();
    // None until the settings window saves some: the file writer keeps its own.
    choices.file_formats = report_list_->SavedOutputFormats();
    return choices;
}

// ---- Lifecycle ---------------------------------------------------------------------------------

void MainWindowViewModel::OnLoaded() {
    if (logger_) logger_->info("MainWindow shown; startup sequence beginning.");
    report_list_->Populate(services_->user_config ? services_->user_config->ReadSelectedReports() : std::nullopt);
    if (services_->user_config) {
        if (const auto saved = services_->user_config->ReadFirmConcurrency()) run_->SetFirmConcurrency(*saved);
    }
    // The status is asked for once the firms are listed, not while the listing reads Saga's master.
    probe_after_load_ = true;
    firm_list_->Reload();
    banners_->ApplyProbeSchedule();
    banners_->OnLoaded();
}

bool MainWindowViewModel::OnClosed() {
    banners_->OnClosing();
    if (!run_->StopAndWait(RunViewModel::kCloseWait)) return false;
    firm_list_->Close();
    // Nothing below this object may use a service from here on.
    closed_ = true;
    post_box_->Close();
    run_->Close();
    banners_->Close();
    return true;
}

void MainWindowViewModel::OnWindowActivated() { banners_->OnWindowActivated(); }

void MainWindowViewModel::OnWindowDeactivated() { banners_->OnWindowDeactivated(); }

void MainWindowViewModel::OnFirmsListed(int listed) {
    banners_->EmitAutoswitchResultIfPending(true);
    banners_->ReportSetupCompleted(listed);
    banners_->UpdateFirstRunGuidance(!firm_list_->AllFirmRows().empty());
    banners_->TryOfferClientServerSwitch("config_mismatch");
    ProbeAfterLoad();
}

void MainWindowViewModel::OnFirmLoadFailed(const std::string& error) {
    banners_->EmitAutoswitchResultIfPending(false);
    // A switch to the server stored: the restart it asks for is the way out, not a diagnostic.
    if (!banners_->TryOfferClientServerSwitch("firm_load_failed") && firm_list_->ExplainLoadFailure(error)) {
        CreateDiagnostic();
    }
    ProbeAfterLoad();
}

void MainWindowViewModel::ProbeAfterLoad() {
    if (!probe_after_load_) return;
    probe_after_load_ = false;
    banners_->ProbeSagaStatus();
}

void MainWindowViewModel::OnRunChanged(const QString& name) {
    if (name == QLatin1String("IsRunning")) {
        banners_->SetRunGoing(run_->IsRunning());
    } else if (name == QLatin1String("IsRunCounterVisible")) {
        firm_list_->SetCountsHeld(run_->IsRunCounterVisible());
    } else if (name == QLatin1String("CanCreateDiagnostic")) {
        NotifyDiagnosticState();
    }
}

// ---- Entry points ----------------------------------------------------------------------------

void MainWindowViewModel::OpenAbout() {
    if (services_->open_about) services_->open_about();
}

void MainWindowViewModel::SendByEmail() {
    if (!run_->CanSendByEmail() || !services_->send_by_email) return;
    if (const auto result = services_->send_by_email()) run_->SetStatusText(*result);
}

void MainWindowViewModel::OpenSagaWeb() {
    if (run_->IsRunning()) {
        if (services_->message_boxes != nullptr) {
            services_->message_boxes->Show("Saga Web", "Copiile Saga Web se pot importa după ce se termină rularea.",
                                           app::MessageKind::kNeutral);
        }
        return;
    }
    banners_->HideSagaWebBanner();
    if (!services_->open_saga_web) return;
    if (services_->open_saga_web()) firm_list_->Reload();
}

void MainWindowViewModel::OpenSettings(bool email_tab) {
    if (!services_->open_settings) return;
    std::vector<models::FirmInfoPtr> firms;
    for (const FirmRowViewModel* row : firm_list_->AllFirmRows()) firms.push_back(row->Firm());
    const auto saved = services_->open_settings(email_tab, run_->OutputFolder(), firms);
    if (!saved) return;
    // The settings file holds these now: the next run uses them without a restart, and a run in
    // progress keeps what it started with.
    run_->SetFileNameTemplate(saved->file_name_template);
    report_list_->SetReportOptions(saved->report_options);
    run_->SetFirmOutputFolders(output::FirmOutputFolders::ToMap(saved->firm_output_folders));
    if (!saved->output_folder.empty()) run_->SetOutputFolder(saved->output_folder);
    report_list_->SetOutputFormats(saved->file_formats);
    run_->SetPdfSigning({.sign_pdfs = saved->sign_pdfs, .visible_stamp = saved->visible_stamp});
    run_->SetOffice(std::make_shared<const models::AccountingCompanyInfo>(saved->office));
    if (saved->installs_changed && services_->message_boxes != nullptr) {
        services_->message_boxes->Show(
            "Setări", "Instalările Saga au fost modificate. Reporniți aplicația pentru ca modificările să aibă efect.",
            app::MessageKind::kNeutral);
    }
    firm_list_->SetHideBlockedFirms(saved->hide_blocked_firms);
    // A name given to the office answers the nudge; a changed Saga folder or server may answer the probe.
    UpdateAccountantNudge();
    banners_->ProbeSagaStatus();
}

void MainWindowViewModel::UpdateAccountantNudge() {
    banners_->UpdateAccountantNudge(run_->HasCompletedRun(), run_->LastRun()->Preparer());
}

void MainWindowViewModel::OpenOutputFolder() {
    auto warn = [this](const std::string& text) {
        if (services_->message_boxes != nullptr) services_->message_boxes->ShowWarning("Tallyvane", text);
    };
    const std::string& folder = run_->OutputFolder();
    if (common::IsBlank(folder)) return warn("Nu este setat un folder de destinație.");
    const std::filesystem::path root = std::filesystem::absolute(output::OutputDestination::RunRoot(folder));
    std::error_code error;
    std::filesystem::create_directories(root, error);
    if (error) return warn("Nu s-a putut deschide folderul:\n\n" + error.message());
    if (!services_->shell || !services_->shell->OpenPath(root)) {
        return warn("Nu s-a putut deschide folderul:\n\nProgramul care deschide folderele nu a putut fi pornit.");
    }
    ReportExportedTelemetry();
}

void MainWindowViewModel::OpenDownloadPage() {
    if (!services_->shell || !services_->shell->OpenUrl(services_->download_page)) {
        if (services_->message_boxes == nullptr) return;
        services_->message_boxes->ShowWarning(
            "Tallyvane", "Nu s-a putut deschide pagina de descărcare:\n\n" + services_->download_page +
                             "\n\nProgramul care deschide paginile web nu a putut fi pornit.");
    }
}

void MainWindowViewModel::ReportExportedTelemetry() {
    if (!run_->TakeUnreportedExport()) return;
    const auto last = run_->LastRun();
    Telemetry(
        [&](app::IAnalyticsService& analytics) { app::ExportTelemetry::ReportExported(analytics, last->results); });
}

// ---- The diagnostic bundle -------------------------------------------------------------------

namespace {

constexpr std::size_t kSettingNameWidth = 28;

std::string SettingLine(const std::string& name, const std::string& value) {
    std::string line = name;
    if (line.size() < kSettingNameWidth) line.append(kSettingNameWidth - line.size(), ' ');
    return line + ": " + value;
}

//! "Tallyvane-diagnostic-20261218-041502.zip", in local time.
std::string DiagnosticFileName() {
    const std::time_t now = system_clock::to_time_t(system_clock::now());
    std::tm local{};
    localtime_r(&now, &local);
    char stamp[32];
    std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &local);
    return std::string("Tallyvane-diagnostic-") + stamp + ".zip";
}

}  // namespace

bool MainWindowViewModel::CanCreateDiagnostic() const { return run_->CanCreateDiagnostic() && !making_diagnostic_; }

void MainWindowViewModel::NotifyDiagnosticState() {
    Notify("CanCreateDiagnostic");
    create_diagnostic_command_->RaiseCanExecuteChanged();
}

std::vector<std::string> MainWindowViewModel::DescribeCurrentSettings() {
    try {
        std::vector<std::string> lines;
        // The options of a run of nothing: the settings without the ticks.
        RunChoices untouched = Choices();
        untouched.report_keys.clear();
        untouched.firms.clear();
        for (const auto& [name, value] :
             diagnostics::RunOptionsLog::Settings(run_->BuildRunOptions(untouched, {}, {}))) {
            lines.push_back(SettingLine(name, value));
        }
        lines.push_back(SettingLine("Output:DefaultFolder set", common::IsBlank(run_->OutputFolder()) ? "no" : "yes"));
        // The formats the next run writes, which a save in the settings window may have changed.
        std::string formats;
        try {
            for (const std::string& format : report_list_->OutputFormats().value_or(std::vector<std::string>{})) {
                formats += (formats.empty() ? "" : ",") + format;
            }
        } catch (const std::exception& e) {
            formats = "(unknown: " + data::TypeName(typeid(e)) + ")";
        }
        lines.push_back(SettingLine("Output:FileFormats", formats));
        if (services_->describe_settings) {
            for (const auto& [name, value] : services_->describe_settings()) lines.push_back(SettingLine(name, value));
        }
        return lines;
    } catch (const std::exception& e) {
        return {"(could not describe: " + data::TypeName(typeid(e)) + ")"};
    }
}

diagnostics::DiagnosticBundleOptions MainWindowViewModel::BuildDiagnosticOptions(
    const std::filesystem::path& destination) {
    const auto last = run_->LastRun();
    diagnostics::DiagnosticBundleOptions options;
    options.destination_zip_path = destination;
    if (!services_->log_folder.empty()) options.log_folder = services_->log_folder;
    options.output_root = diagnostics::DiagnosticSources::OutputRootFor(
        last->run_root.empty() ? std::nullopt : std::optional<std::string>(last->run_root), run_->OutputFolder());
    // The bundle is made on a worker while the window goes on: its view keeps the run's results alive
    // even after the next run has replaced them in the store.
    options.results = reports::ResultsView(std::shared_ptr<const run::KeptResults>(last, &last->results));
    options.environment.app_version = services_->app_version;
    options.environment.host_name = "Qt Widgets";
    options.environment.saga_folder = services_->saga_folder;
    options.environment.saga_port = services_->saga_port;
    if (!services_->read_mode.empty()) options.environment.read_mode = services_->read_mode;
    options.environment.current_settings = DescribeCurrentSettings();
    options.redact = false;
    options.log_file_count = 7;
    options.log_byte_budget = 25LL * 1048576;
    return options;
}

void MainWindowViewModel::CreateDiagnostic() {
    if (!CanCreateDiagnostic() || closed_) return;
    std::filesystem::path folder = services_->diagnostic_folder;
    if (common::IsBlank(services_->diagnostic_folder)) {
        const auto profile = platform::KnownFolders::UserProfile();
        std::error_code error;
        folder = std::filesystem::is_directory(profile / "Desktop", error) ? profile / "Desktop" : profile;
    }
    diagnostics::DiagnosticBundleOptions options = BuildDiagnosticOptions(folder / DiagnosticFileName());
    Set(making_diagnostic_, true, "IsMakingDiagnostic");
    NotifyDiagnosticState();

    if (diagnostic_worker_.joinable()) diagnostic_worker_.join();
    diagnostic_worker_ = std::jthread([options = std::move(options), roots = services_->saga_install_roots,
                                       probe = services_->probe_saga_install, metrics = services_->connection_metrics,
                                       snapshots = services_->saga_web_snapshots, box = post_box_, this]() mutable {
        std::optional<std::filesystem::path> written;
        std::string failure;
        try {
            if (probe) {
                try {
                    options.saga_install = probe(roots);
                } catch (const std::exception& e) {
                    options.saga_install = std::string("(saga-install probe failed: ") + e.what() + ")";
                }
            }
            if (metrics) options.connection_metrics = metrics();
            if (snapshots) options.saga_web_snapshots = snapshots();
            written = diagnostics::DiagnosticBundle::Create(options);
        } catch (const std::exception& e) {
            failure = e.what();
        } catch (...) {
            failure = "eroare necunoscută";
        }
        box->Post([this, written = std::move(written), failure = std::move(failure)]() mutable {
            OnDiagnosticMade(std::move(written), std::move(failure));
        });
    });
}

void MainWindowViewModel::OnDiagnosticMade(std::optional<std::filesystem::path> written, std::string failure) {
    Set(making_diagnostic_, false, "IsMakingDiagnostic");
    NotifyDiagnosticState();
    if (!written) {
        if (logger_) logger_->warn("The diagnostic bundle could not be made. {}", failure);
        if (services_->message_boxes != nullptr) {
            services_->message_boxes->ShowWarning("Tallyvane",
                                                  "Nu s-a putut crea pachetul de diagnostic:\n\n" + failure);
        }
        return;
    }
    last_diagnostic_path_ = *written;
    if (logger_) logger_->info("Diagnostic bundle written to {}.", written->string());
    run_->SetStatusText("Diagnostic salvat: " + written->string());
    // The desktop has no common way to select a file, so its folder is opened to show it.
    if (services_->shell) services_->shell->OpenPath(written->parent_path());
}

}  // namespace tallyvane::ui
