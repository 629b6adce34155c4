#include "ui/main/main_window_view_model.h"

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <ctime>
#include <filesystem>
#include <mutex>
#include <set>
#include <thread>

#include <fmt/format.h>
#include <spdlog/spdlog.h>

#include "app/host/process_priority_scope.h"
#include "app/settings/analytics_flags.h"
#include "app/settings/user_config.h"
#include "app/telemetry/analytics_consent_store.h"
#include "app/telemetry/i_analytics_service.h"
#include "app/telemetry/usage_events.h"
#include "app/viewmodel/command.h"
#include "app/viewmodel/message_boxes.h"
#include "app/viewmodel/ui_dispatcher.h"
#include "app/viewmodel/ui_post_box.h"
#include "core/common/operation_canceled.h"
#include "core/common/printed_order.h"
#include "core/common/text.h"
#include "core/common/text_case.h"
#include "core/data/exception_text.h"
#include "core/diagnostics/diagnostic_bundle.h"
#include "core/diagnostics/diagnostic_sources.h"
#include "core/diagnostics/run_options_log.h"
#include "core/output/files/firm_output_folders.h"
#include "core/output/files/output_destination.h"
#include "core/output/files/output_formats.h"
#include "core/reports/framework/report_registry.h"
#include "core/run/eta_formatter.h"
#include "core/run/expected_run.h"
#include "core/sagaweb/snapshot_freshness.h"
#include "platform/known_folders.h"
#include "platform/shell_launcher.h"
#include "ui/main/client_server_offer.h"
#include "ui/main/firm_roster.h"
#include "ui/main/firm_row_view_model.h"
#include "ui/main/report_item_view_model.h"
#include "ui/main/report_search.h"
#include "ui/main/run_period.h"
#include "ui/main/run_progress_text.h"
#include "ui/settings/settings_window_view_model.h"

namespace tallyvane::ui {

using namespace std::chrono;
using models::FailureReason;
using reports::ReportResult;
using reports::ReportStatus;

namespace {

constexpr std::string_view kSupportSentence =
    "Pentru suport, folosiți butonul „Diagnostic” și trimiteți fișierul .zip rezultat.";

year_month_day SystemToday() { return year_month_day{floor<days>(system_clock::now())}; }

std::string Trimmed(const std::optional<std::string>& text) { return text ? common::Trim(*text) : std::string(); }

std::string ExceptionMessage(const std::exception_ptr& error) {
    if (!error) return "eroare necunoscută";
    try {
        std::rethrow_exception(error);
    } catch (const std::exception& e) {
        return e.what();
    } catch (...) {
        return "eroare necunoscută";
    }
}

}  // namespace

//! One Saga status probe; `done` is set on the probe's own thread when it has answered, `ended`
//! once that thread has also let go of what it used.
struct MainWindowViewModel::ProbeFlight {
    std::atomic<bool> done{false};
    std::mutex mutex;
    std::condition_variable ended_cv;
    bool ended = false;

    void End() {
        std::lock_guard lock(mutex);
        ended = true;
        ended_cv.notify_all();
    }
    bool AwaitEnd(std::chrono::milliseconds limit) {
        std::unique_lock lock(mutex);
        return ended_cv.wait_for(lock, limit, [this] { return ended; });
    }
};

//! What a run shares between the UI thread and the worker that consumes its results.
struct MainWindowViewModel::RunState {
    enum class Ending { Completed, Cancelled, Failed };

    std::stop_source stop;
    steady_clock::time_point started = steady_clock::now();
    run::RunOptions options;
    std::vector<std::string> report_keys;
    int firms = 0;
    int total_cells = 0;
    bool multi_period = false;

    // The worker's own, read by the UI thread only once the worker has ended.
    std::vector<ReportResult> results;
    int processed = 0, ok = 0, failed = 0, warned = 0, skipped = 0;
    std::set<std::string, common::OrdinalIgnoreCaseLess> failing_firms;
    bool all_connectivity = true;
    bool stopped_early = false;
    std::optional<nanoseconds> last_post;
    Ending ending = Ending::Completed;
    std::string failure_message;

    // The handshake of a progress post: the worker waits until the window has applied it.
    std::mutex mutex;
    std::condition_variable_any applied_cv;
    bool applied = false;
    bool finished = false;  //!< the worker has ended
    std::condition_variable_any finished_cv;

    // Filled by the run engine's callbacks from any thread.
    std::vector<run::RunArtifactNotice> notices;
    std::vector<reports::OutputFolderCollision> collisions;

    nanoseconds Elapsed() const { return steady_clock::now() - started; }
};

MainWindowViewModel::MainWindowViewModel(MainWindowServices services, QObject* parent)
    : QObject(parent), services_(std::move(services)), logger_(services_.logger) {
    if (services_.dispatcher == nullptr) own_dispatcher_ = std::make_unique<app::QtUiDispatcher>(this);
    dispatcher_ = services_.dispatcher != nullptr ? services_.dispatcher : own_dispatcher_.get();
    post_box_ = app::UiPostBox::Create(*dispatcher_);

    // The saved run settings, read once; without a settings store every one keeps its default.
    if (const auto& config = services_.user_config) {
        file_name_template_ = config->ReadFileNameTemplate();
        report_options_ = config->ReadReportOptions();
        hide_blocked_firms_ = config->ReadHideBlockedFirms();
        firm_output_folders_ = output::FirmOutputFolders::ToMap(config->ReadFirmOutputFolders());
    }

    const unsigned processors =
        services_.processor_count != 0 ? services_.processor_count : std::thread::hardware_concurrency();
    firm_concurrency_ = std::clamp(static_cast<int>(processors / 2), 1, 4);

    const year_month_day today = services_.today ? services_.today() : SystemToday();
    year_ = end_year_ = static_cast<int>(today.year());
    firm_kind_filter_ = report_kind_filter_ = KindFilter::Options().front();
    granularity_ = GranularityChoices().front();
    file_grouping_ = FileGroupingChoices().front();
    month_index_ = end_month_index_ = static_cast<int>(static_cast<unsigned>(today.month())) - 1;
    output_folder_ = ResolveDefaultOutputFolder();
    UpdateOutputLink();
    for (const std::string& warning : services_.settings_warnings) {
        settings_warning_text_ += (settings_warning_text_.empty() ? "" : "\n") + warning;
    }

    run_command_ = new app::Command([this] { Run(); }, [this] { return !running_; }, true, this);
    cancel_command_ = new app::Command([this] { Cancel(); }, [this] { return running_; }, false, this);
    show_run_details_command_ =
        new app::Command([this] { ShowRunDetails(); }, [this] { return has_run_issues_; }, true, this);
    retry_load_firms_command_ = app::Command::Guarded(
        [this] {
            probe_after_load_ = true;
            ReloadFirms();
        },
        this);
    toggle_all_firms_command_ = new app::Command([this] { ToggleAllFirms(); }, {}, false, this);
    toggle_all_reports_command_ = new app::Command([this] { ToggleAllReports(); }, {}, false, this);
    open_about_command_ = app::Command::Guarded([this] { OpenAbout(); }, this);
    send_by_email_command_ = app::Command::Guarded([this] { SendByEmail(); }, this);
    open_output_folder_command_ = new app::Command([this] { OpenOutputFolder(); }, {}, false, this);
    open_download_page_command_ = new app::Command([this] { OpenDownloadPage(); }, {}, false, this);
    dismiss_first_run_guidance_command_ = new app::Command([this] { DismissFirstRunGuidance(); }, {}, false, this);
    create_diagnostic_command_ =
        new app::Command([this] { CreateDiagnostic(); }, [this] { return CanCreateDiagnostic(); }, false, this);
    dismiss_telemetry_notice_command_ = new app::Command([this] { DismissTelemetryNotice(); }, {}, false, this);
    open_saga_web_command_ = app::Command::Guarded([this] { OpenSagaWeb(); }, this);
    open_settings_command_ = app::Command::Guarded([this] { OpenSettings(); }, this);
    if (services_.open_email_settings) *services_.open_email_settings = [this] { OpenSettings(true); };
    dismiss_saga_web_banner_command_ =
        new app::Command([this] { Set(saga_web_banner_visible_, false, "IsSagaWebBannerVisible"); }, {}, false, this);
    telemetry_notice_visible_ = ShouldShowTelemetryNotice();
    // A switch to the Saga server accepted before the restart: this start's first firm load tells
    // whether it worked.
    if (services_.flags) {
        std::set<std::string> flags = services_.flags->Load();
        if (flags.erase("conn_autoswitch_pending") > 0) {
            services_.flags->Save(flags);
            autoswitch_awaiting_result_ = true;
        }
    }

    // Made here, started by the window's activation (ApplyProbeSchedule).
    probe_timer_ = dispatcher_->CreateTimer(kProbeInterval, [this] { ProbeSagaStatus(); });
    probe_wait_timer_ = dispatcher_->CreateTimer(kProbeWait, [this] { OnProbeWaitOver(); });
}

MainWindowViewModel::~MainWindowViewModel() {
    // Nothing posted may reach this object once it goes, and no worker may outlive it.
    if (services_.open_email_settings) *services_.open_email_settings = nullptr;
    if (run_state_) run_state_->stop.request_stop();
    post_box_->Close();
    firm_loader_.request_stop();
    update_checker_.request_stop();
    if (firm_loader_.joinable()) firm_loader_.join();
    if (run_worker_.joinable()) run_worker_.join();
    if (update_checker_.joinable()) update_checker_.join();
    if (saga_web_scanner_.joinable()) saga_web_scanner_.join();
    // A bundle being written is finished rather than left half-written on the desktop.
    if (diagnostic_worker_.joinable()) diagnostic_worker_.join();
    // A probe stuck in a connection attempt never holds up the window: it ends on its own.
    if (!AwaitProbe(std::chrono::milliseconds(0))) probe_thread_.detach();
}

void MainWindowViewModel::Notify(const char* name) { emit PropertyChanged(QString::fromLatin1(name)); }

template <typename T>
void MainWindowViewModel::Set(T& field, T value, const char* name) {
    if (field == value) return;
    field = std::move(value);
    Notify(name);
}

template <typename F>
void MainWindowViewModel::Telemetry(F&& send) {
    if (!services_.analytics) return;
    try {
        send(*services_.analytics);
    } catch (const std::exception& e) {
        if (logger_) logger_->debug("A usage event could not be queued. {}", e.what());
    }
}

// ---- Start-up and lists ----------------------------------------------------------------------

void MainWindowViewModel::OnLoaded() {
    if (logger_) logger_->info("MainWindow shown; startup sequence beginning.");
    PopulateReports(services_.user_config ? services_.user_config->ReadSelectedReports() : std::nullopt);
    if (services_.user_config) {
        if (const auto saved = services_.user_config->ReadFirmConcurrency()) SetFirmConcurrency(*saved);
    }
    // The status is asked for once the firms are listed, not while the listing reads Saga's master.
    probe_after_load_ = true;
    ReloadFirms();
    ApplyProbeSchedule();
    CheckForUpdate();
    ScanSagaWebDownloads();
}

void MainWindowViewModel::PopulateReports(const std::optional<std::vector<std::string>>& saved) {
    for (ReportItemViewModel* row : all_report_rows_) row->deleteLater();
    all_report_rows_.clear();
    reports_.clear();
    try {
        if (!services_.registry) throw std::logic_error("No report registry.");
        std::vector<std::shared_ptr<reports::IReportGenerator>> generators = services_.registry->Generators();
        std::ranges::stable_sort(generators, [](const auto& a, const auto& b) {
            if (a->Descriptor().is_document != b->Descriptor().is_document) return !a->Descriptor().is_document;
            return common::PrintedOrder::NamesIgnoringCase(a->Label(), b->Label());
        });
        // The user's last choice, or the reports ticked by default for a user who has made none.
        const std::set<std::string, common::OrdinalIgnoreCaseLess> ticked =
            saved && !saved->empty()
                ? std::set<std::string, common::OrdinalIgnoreCaseLess>(saved->begin(), saved->end())
                : std::set<std::string, common::OrdinalIgnoreCaseLess>{};
        for (const auto& generator : generators) {
            const reports::ReportDescriptor& report = generator->Descriptor();
            const bool selected = ticked.empty() ? report.ticked_by_default : ticked.contains(report.key);
            auto* row = new ReportItemViewModel(report, selected, this);
            connect(row, &ReportItemViewModel::IsSelectedChanged, this, [this] { OnReportRowChanged(); });
            all_report_rows_.push_back(row);
        }
        ApplyReportFilter();
        UpdateReportDimming();
        Notify("IsAccountFilterEnabled");
        Notify("ReportCountsText");
    } catch (const std::exception& e) {
        if (logger_) logger_->error("Could not populate the report list at startup. {}", e.what());
        Notify("AllReportsSelected");
    }
}

void MainWindowViewModel::ReloadFirms() {
    if (logger_) logger_->info("Firm load starting.");
    const auto started = steady_clock::now();
    for (FirmRowViewModel* row : all_firm_rows_) {
        row->disconnect(this);
        row->deleteLater();
    }
    all_firm_rows_.clear();
    firms_.clear();
    Notify("Firms");
    SetStatusText("Se încarcă firmele...");

    // A reload that overtakes an earlier one makes the earlier one's answer moot.
    const int generation = ++firm_load_generation_;
    firm_loader_.request_stop();
    if (firm_loader_.joinable()) firm_loader_.join();
    firm_loader_ =
        std::jthread([this, generation, started, list = services_.list_firms, box = post_box_](std::stop_token stop) {
            repositories::FirmListing listing;
            std::exception_ptr thrown;
            try {
                if (!list) throw std::logic_error("No firm source.");
                listing = list(stop);
            } catch (...) {
                thrown = std::current_exception();
            }
            box->Post([this, generation, listing = std::move(listing), thrown, started]() mutable {
                ApplyListing(generation, std::move(listing), thrown, started);
            });
        });
}

void MainWindowViewModel::ApplyListing(int generation, repositories::FirmListing listing, std::exception_ptr thrown,
                                       steady_clock::time_point started) {
    if (generation != firm_load_generation_) return;
    if (thrown) {
        OnFirmLoadFailed(thrown, started, 0);
        ProbeAfterLoad();
        return;
    }
    std::vector<models::FirmInfoPtr> firms = listing.firms;
    std::ranges::stable_sort(
        firms, [](const auto& a, const auto& b) { return common::PrintedOrder::NamesIgnoringCase(a->name, b->name); });
    const auto shown = FirmRoster::Build(firms, hide_blocked_firms_);
    for (const auto& firm : shown) {
        auto* row = new FirmRowViewModel(firm, FirmRowName(*firm), this);
        connect(row, &FirmRowViewModel::IsSelectedChanged, this, [this] { OnFirmRowChanged(); });
        all_firm_rows_.push_back(row);
    }
    Notify("IsKindFilterVisible");
    ApplyFirmFilter();
    UpdateReportDimming();

    if (listing.install_failure) {
        OnFirmLoadFailed(listing.install_failure, started, static_cast<int>(firms.size()));
        ProbeAfterLoad();
        return;
    }
    Set(firm_load_failed_, false, "FirmLoadFailed");
    EmitAutoswitchResultIfPending(true);
    Telemetry([&](app::IAnalyticsService& analytics) {
        if (services_.flags) {
            app::SetupTelemetry::ReportSetupCompleted(analytics, *services_.flags, static_cast<int>(firms.size()));
        }
    });
    const int blocked = static_cast<int>(std::ranges::count_if(firms, [](const auto& f) { return f->is_blocked; }));
    if (logger_) {
        logger_->info("Firm load completed: {} firms ({} hidden as blocked) in {} ms.", shown.size(),
                      firms.size() - shown.size(), duration_cast<milliseconds>(steady_clock::now() - started).count());
    }
    SetStatusText(FirmRoster::LoadStatusText(static_cast<int>(firms.size()), blocked, hide_blocked_firms_));
    Notify("AllFirmsSelected");
    UpdateCountsText();
    UpdateFirstRunGuidance();
    TryOfferClientServerSwitch("config_mismatch");
    ProbeAfterLoad();
}

void MainWindowViewModel::ProbeAfterLoad() {
    if (!probe_after_load_) return;
    probe_after_load_ = false;
    ProbeSagaStatus();
}

void MainWindowViewModel::OnFirmLoadFailed(std::exception_ptr error, steady_clock::time_point started, int listed) {
    Set(firm_load_failed_, true, "FirmLoadFailed");
    if (listed > 0) {
        SetStatusText(
            fmt::format("Firmele din Saga nu au putut fi încărcate; sunt listate doar copiile Saga Web ({}).", listed));
        Notify("AllFirmsSelected");
        UpdateCountsText();
    } else {
        SetStatusText("Firmele nu au putut fi încărcate.");
    }
    const std::string message = ExceptionMessage(error);
    if (logger_) {
        logger_->error("Firm load failed after {} ms for Saga folder '{}'. {}",
                       duration_cast<milliseconds>(steady_clock::now() - started).count(),
                       services_.saga_folder.empty() ? "(unset)" : services_.saga_folder, message);
    }
    EmitAutoswitchResultIfPending(false);
    if (TryOfferClientServerSwitch("firm_load_failed")) return;
    if (services_.message_boxes == nullptr) return;
    services_.message_boxes->ShowDetails(
        "Tallyvane", "Firmele nu au putut fi încărcate.",
        "Folderul Saga configurat: " + (services_.saga_folder.empty() ? "(nesetat)" : services_.saga_folder) + "\n" +
            "Eroare: " + message + "\n\n" +
            "Cauze frecvente:\n  • Saga este deschis și ține baza de date blocată — închideți Saga, apoi apăsați "
            "«Reîncearcă».\n  • Folderul Saga este greșit sau a fost mutat — corectați „SagaFolder” în fișierul de "
            "setări appsettings.json, apoi reporniți programul.\n  • La instalări client-server: serverul Firebird "
            "nu rulează sau portul/parola sunt greșite.\n\nPentru "
            "suport, generați un pachet de diagnostic (.zip) și trimiteți-l. Conține jurnalele aplicației și "
            "setările de conexiune (fără rapoarte, fără parolă).");
    if (services_.message_boxes->ShowConfirm("Diagnostic",
                                             "Doriți să generați acum un pachet de diagnostic (.zip) pentru "
                                             "suport?\n\nVa fi salvat pe Desktop. Nu conține rapoarte sau parole.")) {
        CreateDiagnostic();
    }
}

std::string MainWindowViewModel::FirmRowName(const models::FirmInfo& firm) {
    std::string name = common::Trim(firm.name);
    if (const auto suffix = sagaweb::SnapshotFreshness::DisplaySuffix(firm)) name += " " + *suffix;
    return name;
}

// ---- Filters, toggles and counts -------------------------------------------------------------

void MainWindowViewModel::SetFirmFilterText(const std::string& text) {
    if (text == firm_filter_text_) return;
    firm_filter_text_ = text;
    ApplyFirmFilter();
    Notify("FirmFilterText");
}

void MainWindowViewModel::SetReportFilterText(const std::string& text) {
    if (text == report_filter_text_) return;
    report_filter_text_ = text;
    ApplyReportFilter();
    Notify("ReportFilterText");
}

void MainWindowViewModel::SetFirmKindFilter(const KindFilterOption& option) {
    if (option == firm_kind_filter_) return;
    firm_kind_filter_ = option;
    ApplyFirmFilter();
    Notify("FirmKindFilter");
}

void MainWindowViewModel::SetReportKindFilter(const KindFilterOption& option) {
    if (option == report_kind_filter_) return;
    report_kind_filter_ = option;
    ApplyReportFilter();
    Notify("ReportKindFilter");
}

void MainWindowViewModel::ApplyFirmFilter() {
    firms_.clear();
    const std::string search = common::Trim(firm_filter_text_);
    const std::string folded = common::ToUpperInvariant(search);
    auto holds = [&folded](const std::string& text) {
        return common::ToUpperInvariant(text).find(folded) != std::string::npos;
    };
    for (FirmRowViewModel* row : all_firm_rows_) {
        if (!KindFilter::MatchesFirm(&firm_kind_filter_, row->Firm()->product)) continue;
        if (!search.empty() && !holds(row->DisplayName()) && !holds(row->Cif())) continue;
        firms_.push_back(row);
    }
    Notify("Firms");
    Notify("AllFirmsSelected");
}

void MainWindowViewModel::ApplyReportFilter() {
    const bool kind_active = report_kind_filter_.product.has_value();
    reports_.clear();
    bool documents_seen = false;
    for (ReportItemViewModel* row : all_report_rows_) {
        row->SetIsKindFiltered(kind_active);
        const bool matches = ReportSearch::Matches(row->Report(), report_filter_text_) &&
                             KindFilter::MatchesReport(&report_kind_filter_, row->AppliesTo());
        const bool starts = matches && row->IsDocument() && !documents_seen;
        row->SetStartsDocuments(starts);
        if (starts) documents_seen = true;
        if (matches) reports_.push_back(row);
    }
    Notify("Reports");
    Notify("AllReportsSelected");
}

void MainWindowViewModel::UpdateReportDimming() {
    std::vector<models::SagaProduct> products;
    for (FirmRowViewModel* row : SelectedFirmRows()) products.push_back(row->Firm()->product);
    const auto sole = KindDimming::SoleSelectedProduct(products);
    for (ReportItemViewModel* row : all_report_rows_) row->SetIsDimmed(KindDimming::IsDimmed(row->AppliesTo(), sole));
}

void MainWindowViewModel::UpdateCountsText() {
    if (run_counter_visible_) return;
    const auto ticked = SelectedFirmRows().size();
    Set(counts_text_, fmt::format("Firme: {}/{}", ticked, all_firm_rows_.size()), "CountsText");
}

void MainWindowViewModel::SetIsRunCounterVisible(bool visible) {
    Set(run_counter_visible_, visible, "IsRunCounterVisible");
}

void MainWindowViewModel::ToggleAllFirms() {
    if (firms_.empty()) return;
    const bool target = std::ranges::any_of(firms_, [](auto* row) { return !row->IsSelected(); });
    for (FirmRowViewModel* row : std::vector(firms_)) row->SetIsSelected(target);
}

void MainWindowViewModel::ToggleAllReports() {
    if (reports_.empty()) return;
    const bool target =
        std::ranges::any_of(reports_, [](auto* row) { return !row->IsDocument() && !row->IsSelected(); });
    for (ReportItemViewModel* row : std::vector(reports_)) {
        if (!row->IsDocument()) row->SetIsSelected(target);
    }
}

void MainWindowViewModel::OnFirmRowChanged() {
    Notify("AllFirmsSelected");
    UpdateCountsText();
    UpdateReportDimming();
}

void MainWindowViewModel::OnReportRowChanged() {
    Notify("AllReportsSelected");
    Notify("ReportCountsText");
    Notify("IsAccountFilterEnabled");
}

std::vector<FirmRowViewModel*> MainWindowViewModel::SelectedFirmRows() const {
    std::vector<FirmRowViewModel*> rows;
    std::ranges::copy_if(all_firm_rows_, std::back_inserter(rows), [](auto* row) { return row->IsSelected(); });
    return rows;
}

namespace {

template <typename Rows>
std::optional<bool> AllTicked(const Rows& rows) {
    std::size_t count = 0, ticked = 0;
    for (const auto* row : rows) {
        ++count;
        if (row->IsSelected()) ++ticked;
    }
    if (count == 0 || ticked == 0) return false;
    if (ticked == count) return true;
    return std::nullopt;
}

}  // namespace

std::optional<bool> MainWindowViewModel::AllFirmsSelected() const { return AllTicked(firms_); }

std::optional<bool> MainWindowViewModel::AllReportsSelected() const {
    std::vector<const ReportItemViewModel*> rows;
    std::ranges::copy_if(reports_, std::back_inserter(rows), [](auto* row) { return !row->IsDocument(); });
    return AllTicked(rows);
}

bool MainWindowViewModel::IsKindFilterVisible() const {
    std::set<models::SagaProduct> products;
    for (FirmRowViewModel* row : all_firm_rows_) products.insert(row->Firm()->product);
    return products.size() > 1;
}

bool MainWindowViewModel::IsAccountFilterEnabled() const {
    return std::ranges::any_of(all_report_rows_,
                               [](auto* row) { return row->IsSelected() && row->UsesAccountFilter(); });
}

std::string MainWindowViewModel::ReportCountsText() const {
    std::size_t all = 0, ticked = 0;
    for (ReportItemViewModel* row : all_report_rows_) {
        if (row->IsDocument()) continue;
        ++all;
        if (row->IsSelected()) ++ticked;
    }
    return fmt::format("Rapoarte: {}/{}", ticked, all);
}

// ---- Period ------------------------------------------------------------------------------------

const std::vector<MainWindowViewModel::GranularityChoice>& MainWindowViewModel::GranularityChoices() {
    static const std::vector<GranularityChoice> choices = {
        {common::PeriodGranularity::Month, "Lunar"},
        {common::PeriodGranularity::Quarter, "Trimestrial"},
        {common::PeriodGranularity::Semester, "Semestrial"},
        {common::PeriodGranularity::Year, "Anual"},
    };
    return choices;
}

const std::vector<MainWindowViewModel::FileGroupingChoice>& MainWindowViewModel::FileGroupingChoices() {
    static const std::vector<FileGroupingChoice> choices = {{false, "Un fișier / perioadă"}, {true, "Fișiere lunare"}};
    return choices;
}

void MainWindowViewModel::SetSelectedMonthIndex(int value) {
    if (value == month_index_) return;
    month_index_ = value;
    Notify("SelectedStartPeriod");
    if (end_follows_start_) MirrorEndPeriodToStart();
    Notify("SelectedMonthIndex");
}

void MainWindowViewModel::SetSelectedYear(int value) {
    if (value == year_) return;
    year_ = value;
    Notify("SelectedStartPeriod");
    if (end_follows_start_) MirrorEndPeriodToStart();
    Notify("SelectedYear");
}

void MainWindowViewModel::SetSelectedEndMonthIndex(int value) {
    if (value == end_month_index_) return;
    end_month_index_ = value;
    Notify("SelectedEndPeriod");
    if (!mirroring_end_) end_follows_start_ = false;
    Notify("SelectedEndMonthIndex");
}

void MainWindowViewModel::SetSelectedEndYear(int value) {
    if (value == end_year_) return;
    end_year_ = value;
    Notify("SelectedEndPeriod");
    if (!mirroring_end_) end_follows_start_ = false;
    Notify("SelectedEndYear");
}

year_month_day MainWindowViewModel::SelectedStartPeriod() const {
    return year{year_} / month{static_cast<unsigned>(month_index_ + 1)} / 1;
}

void MainWindowViewModel::SetSelectedStartPeriod(year_month_day date) {
    const auto [y, m] = RunPeriod::FromPeriod(date);
    SetSelectedYear(y);
    SetSelectedMonthIndex(m);
}

year_month_day MainWindowViewModel::SelectedEndPeriod() const {
    return year{end_year_} / month{static_cast<unsigned>(end_month_index_ + 1)} / 1;
}

void MainWindowViewModel::SetSelectedEndPeriod(year_month_day date) {
    const auto [y, m] = RunPeriod::FromPeriod(date);
    SetSelectedEndYear(y);
    SetSelectedEndMonthIndex(m);
}

void MainWindowViewModel::MirrorEndPeriodToStart() {
    mirroring_end_ = true;
    SetSelectedEndMonthIndex(month_index_);
    SetSelectedEndYear(year_);
    mirroring_end_ = false;
}

void MainWindowViewModel::SetSelectedGranularity(const GranularityChoice& choice) {
    if (choice == granularity_) return;
    granularity_ = choice;
    OnSelectedGranularityChanged();
    Notify("SelectedGranularity");
}

void MainWindowViewModel::OnSelectedGranularityChanged() {
    Notify("Granularity");
    Notify("IsPeriodRangeVisible");
    Notify("IsFileGroupingVisible");
    Notify("SplitIntoMonthlyFiles");
    SnapEndpointsToGranularity();
}

void MainWindowViewModel::SnapEndpointsToGranularity() {
    const auto [start_month, snapped_end_year, snapped_end_month] =
        RunPeriod::SnapToGranularity(year_, month_index_, end_year_, end_month_index_, granularity_.value);
    SetSelectedMonthIndex(start_month);
    mirroring_end_ = true;
    SetSelectedEndYear(snapped_end_year);
    SetSelectedEndMonthIndex(snapped_end_month);
    mirroring_end_ = false;
    if (granularity_.value != common::PeriodGranularity::Month) end_follows_start_ = true;
}

void MainWindowViewModel::SetSelectedFileGrouping(const FileGroupingChoice& choice) {
    if (choice == file_grouping_) return;
    file_grouping_ = choice;
    Notify("SplitIntoMonthlyFiles");
    Notify("SelectedFileGrouping");
}

// ---- Run settings ----------------------------------------------------------------------------

std::string MainWindowViewModel::ResolveDefaultOutputFolder() const {
    if (!common::IsBlank(services_.default_output_folder)) return services_.default_output_folder;
    const auto profile = platform::KnownFolders::UserProfile();
    std::error_code error;
    if (std::filesystem::is_directory(profile / "Downloads", error)) return (profile / "Downloads").string();
    return profile.string();
}

void MainWindowViewModel::UpdateOutputLink() {
    Set(output_link_text_, "Locație rapoarte: " + output_folder_, "OutputLinkText");
}

void MainWindowViewModel::SetOutputFolder(const std::string& folder) {
    if (folder == output_folder_) return;
    output_folder_ = folder;
    UpdateOutputLink();
    Notify("OutputFolder");
}

std::optional<std::string> MainWindowViewModel::OutputFormatsText() const {
    if (!services_.enabled_formats) return std::nullopt;
    try {
        const auto summary = output::OutputFormats::Summary(services_.enabled_formats());
        if (!summary || summary->empty()) return std::nullopt;
        return "Formate: " + *summary;
    } catch (const std::exception&) {
        return std::nullopt;
    }
}

void MainWindowViewModel::SetFisaAccounts(const std::string& accounts) {
    Set(fisa_accounts_, accounts, "FisaAccounts");
}

void MainWindowViewModel::SetFirmConcurrency(int value) { Set(firm_concurrency_, value, "FirmConcurrency"); }

// ---- The run ---------------------------------------------------------------------------------

std::string MainWindowViewModel::ReportLabel(const std::string& key) const {
    const reports::IReportGenerator* generator = services_.registry ? services_.registry->TryGet(key) : nullptr;
    return generator != nullptr ? generator->Label() : key;
}

std::vector<run::RunArtifactNotice> MainWindowViewModel::ArtifactProblems() const {
    std::vector<run::RunArtifactNotice> problems;
    std::ranges::copy_if(artifact_notices_, std::back_inserter(problems), [](const auto& n) { return n.IsProblem(); });
    return problems;
}

run::RunOptions MainWindowViewModel::BuildRunOptions(year_month_day from, year_month_day to,
                                                     const std::vector<std::string>& report_keys,
                                                     const std::vector<models::FirmInfoPtr>& firms) {
    run::RunOptions options;
    options.from = from;
    options.to = to;
    options.report_keys = report_keys;
    options.output_root = output_folder_;
    std::vector<std::string> identities;
    for (const auto& firm : firms) identities.push_back(firm->IdentityKey());
    options.firm_filter = std::move(identities);
    options.firm_concurrency = firm_concurrency_;
    if (!common::IsBlank(fisa_accounts_)) {
        std::vector<std::string> accounts;
        std::string_view rest = fisa_accounts_;
        while (true) {
            const auto comma = rest.find(',');
            std::string entry = common::Trim(rest.substr(0, comma));
            if (!entry.empty()) accounts.push_back(std::move(entry));
            if (comma == std::string_view::npos) break;
            rest.remove_prefix(comma + 1);
        }
        options.accounts = std::move(accounts);
    }
    options.report_options = report_options_;
    options.granularity = granularity_.value;
    options.split_into_monthly_files = SplitIntoMonthlyFiles();
    options.file_name_template = file_name_template_;
    options.firm_output_folders = firm_output_folders_;
    return options;
}

void MainWindowViewModel::SetRunning(bool running) {
    if (running == running_) return;
    running_ = running;
    Notify("IsRunning");
    Notify("IsIdle");
    run_command_->RaiseCanExecuteChanged();
    cancel_command_->RaiseCanExecuteChanged();
    // A run that kept at least one file can be sent by e-mail.
    const bool kept = !running && std::ranges::any_of(last_results_, [](const ReportResult& r) {
        return r.status == ReportStatus::Succeeded && !r.files.empty();
    });
    Set(can_send_by_email_, kept, "CanSendByEmail");
    ApplyProbeSchedule();
}

void MainWindowViewModel::SetStatusText(std::string text) { Set(status_text_, std::move(text), "StatusText"); }

void MainWindowViewModel::Run() {
    if (running_) return;
    std::vector<std::string> report_keys;
    for (ReportItemViewModel* row : all_report_rows_) {
        if (row->IsSelected()) report_keys.push_back(row->Key());
    }
    std::vector<models::FirmInfoPtr> firms;
    for (FirmRowViewModel* row : SelectedFirmRows()) firms.push_back(row->Firm());

    auto warn = [this](const std::string& text) {
        if (services_.message_boxes != nullptr) services_.message_boxes->ShowWarning("Tallyvane", text);
    };
    if (report_keys.empty()) return warn("Alegeți cel puțin un raport.");
    if (firms.empty()) return warn("Alegeți cel puțin o firmă.");
    if (common::IsBlank(output_folder_))
        return warn(
            "Folderul de destinație nu este setat (Output → DefaultFolder în fișierul de setări appsettings.json).");

    // The choices are kept before the period is checked, so a refused period still keeps them.
    if (services_.user_config) services_.user_config->UpdateRunPreferences(report_keys, firm_concurrency_);

    const auto period = RunPeriod::Resolve(year_, month_index_, end_year_, end_month_index_, granularity_.value);
    if (period.kind != RunPeriodCheck::Ok) return warn(RunPeriod::RefusalText(period));

    auto state = std::make_shared<RunState>();
    state->options = BuildRunOptions(period.from, period.to, report_keys, firms);
    last_expected_ = BuildExpectedRun(state->options, firms);
    std::weak_ptr<RunState> weak = state;
    state->options.on_artifact = [weak](const run::RunArtifactNotice& notice) {
        if (auto s = weak.lock()) {
            std::lock_guard lock(s->mutex);
            s->notices.push_back(notice);
        }
    };
    state->options.on_folder_collision = [weak](const reports::OutputFolderCollision& collision) {
        if (auto s = weak.lock()) {
            std::lock_guard lock(s->mutex);
            s->collisions.push_back(collision);
        }
    };
    state->report_keys = report_keys;
    state->firms = static_cast<int>(firms.size());

    run_state_ = state;
    SetRunning(true);

    int whole_period = 0;
    for (const std::string& key : report_keys) {
        const auto* generator = services_.registry ? services_.registry->TryGet(key) : nullptr;
        if (generator != nullptr && state->options.CoversPeriodInThisRun(generator->Descriptor().covers_period)) {
            ++whole_period;
        }
    }
    const int other = static_cast<int>(report_keys.size()) - whole_period;
    state->total_cells = state->firms * state->options.CellsPerFirm(whole_period, other);
    state->multi_period = period.months > 1 || granularity_.value != common::PeriodGranularity::Month;

    Set(progress_maximum_, std::max(1.0, static_cast<double>(state->total_cells)), "ProgressMaximum");
    Set(progress_value_, 0.0, "ProgressValue");
    Set(eta_text_, std::string("ETA --:--"), "EtaText");
    SetStatusText("În execuție...");
    Set(ok_count_, 0, "OkCount");
    Set(error_count_, 0, "ErrorCount");
    Set(warning_count_, 0, "WarningCount");
    Set(progress_fraction_text_, fmt::format("0/{}", state->total_cells), "ProgressFractionText");
    SetIsRunCounterVisible(true);

    run_issues_.clear();
    banner_.reset();
    artifact_notices_.clear();
    folder_collisions_.clear();
    Set(has_run_issues_, false, "HasRunIssues");
    show_run_details_command_->RaiseCanExecuteChanged();
    last_results_.clear();
    last_run_root_ = output::OutputDestination::RunRoot(output_folder_);
    has_unreported_export_ = false;
    SetCanCreateDiagnostic(false);

    if (run_worker_.joinable()) run_worker_.join();
    run_worker_ = std::jthread([this, state] { ConsumeRun(state); });
}

void MainWindowViewModel::ConsumeRun(std::shared_ptr<RunState> state) {
    // The run and every worker it starts run at a lowered priority; the window keeps its own.
    std::unique_ptr<app::ProcessPriorityScope> priority;
    if (services_.make_run_priority) {
        if (auto handle = services_.make_run_priority()) priority = app::ProcessPriorityScope::BelowNormal(handle);
    }
    const std::stop_token stop = state->stop.get_token();
    auto on_result = [&](const ReportResult& result) {
        state->results.push_back(result);
        ++state->processed;
        switch (result.status) {
            case ReportStatus::Succeeded: ++state->ok; break;
            case ReportStatus::Failed: ++state->failed; break;
            case ReportStatus::Skipped: ++state->skipped; break;
        }
        if (result.warning && !common::IsBlank(*result.warning)) ++state->warned;
        if (result.status == ReportStatus::Failed) {
            state->failing_firms.insert(RunIssueFormatter::FirmKey(result));
            state->all_connectivity = state->all_connectivity && (result.reason == FailureReason::ConnectionRefused ||
                                                                  result.reason == FailureReason::HostUnreachable);
        }
        const nanoseconds elapsed = state->Elapsed();
        if (!state->last_post || elapsed - *state->last_post >= kPostInterval) {
            state->last_post = elapsed;
            const std::string* name = result.request.firm ? &result.request.firm->name : nullptr;
            Snapshot snapshot{state->processed,
                              state->ok,
                              state->failed,
                              state->warned,
                              elapsed,
                              RunProgressText::Processed(name ? std::optional(*name) : std::nullopt,
                                                         ReportLabel(result.request.report_key), result.request.from,
                                                         state->multi_period, result.request.granularity)};
            PostAndWait(state, std::move(snapshot));
        }
        // Two firms that cannot reach the server before anything worked: the rest would fail alike.
        if (!state->stopped_early && state->ok == 0 && state->all_connectivity && state->failing_firms.size() >= 2) {
            state->stopped_early = true;
            state->stop.request_stop();
        }
        if (!state->stopped_early && result.status == ReportStatus::Failed &&
            (result.reason == FailureReason::LocalPortsExhausted ||
             result.reason == FailureReason::LocalBuffersExhausted)) {
            state->stopped_early = true;
            state->stop.request_stop();
        }
        return !stop.stop_requested();
    };
    try {
        if (!services_.run) throw std::logic_error("No run engine.");
        services_.run(state->options, stop, on_result);
        state->ending = stop.stop_requested() ? RunState::Ending::Cancelled : RunState::Ending::Completed;
    } catch (const common::OperationCanceled&) {
        state->ending = RunState::Ending::Cancelled;
    } catch (...) {
        state->ending = RunState::Ending::Failed;
        state->failure_message = ExceptionMessage(std::current_exception());
    }
    priority.reset();
    post_box_->Post([this, state] { FinishRun(state); });
    std::lock_guard lock(state->mutex);
    state->finished = true;
    state->finished_cv.notify_all();
}

bool MainWindowViewModel::PostAndWait(const std::shared_ptr<RunState>& state, Snapshot snapshot) {
    {
        std::lock_guard lock(state->mutex);
        state->applied = false;
    }
    const bool posted = post_box_->Post([this, state, snapshot = std::move(snapshot)] {
        ApplySnapshot(*state, snapshot);
        std::lock_guard lock(state->mutex);
        state->applied = true;
        state->applied_cv.notify_all();
    });
    if (!posted) return false;
    // Back-pressure: a slow window slows the run instead of piling posts up. A stopped run does not
    // wait, so a window that closes never deadlocks with its run.
    std::unique_lock lock(state->mutex);
    return state->applied_cv.wait(lock, state->stop.get_token(), [&] { return state->applied; });
}

void MainWindowViewModel::ApplySnapshot(const RunState& state, const Snapshot& snapshot) {
    Set(progress_value_, std::min(static_cast<double>(snapshot.processed), progress_maximum_), "ProgressValue");
    Set(ok_count_, snapshot.ok, "OkCount");
    Set(error_count_, snapshot.failed, "ErrorCount");
    Set(warning_count_, snapshot.warned, "WarningCount");
    Set(progress_fraction_text_, fmt::format("{}/{}", snapshot.processed, state.total_cells), "ProgressFractionText");
    if (snapshot.line) {
        Set(eta_text_, run::EtaFormatter::FormatEta(snapshot.elapsed, snapshot.processed, state.total_cells),
            "EtaText");
        SetStatusText(*snapshot.line);
    }
}

void MainWindowViewModel::FinishRun(std::shared_ptr<RunState> state) {
    if (run_worker_.joinable()) run_worker_.join();
    if (closed_) {
        run_state_.reset();
        return;
    }
    const nanoseconds elapsed = state->Elapsed();
    last_results_ = std::move(state->results);
    last_run_ended_utc_ = std::chrono::system_clock::now();
    {
        std::lock_guard lock(state->mutex);
        artifact_notices_ = std::move(state->notices);
        folder_collisions_ = std::move(state->collisions);
    }
    auto banner_status = [this]() -> std::optional<std::string> {
        if (banner_ && !banner_->status.empty()) return banner_->status;
        return std::nullopt;
    };
    bool open_details = false;
    switch (state->ending) {
        case RunState::Ending::Completed:
            last_outcome_ = state->failed == 0 ? "completed" : state->ok == 0 ? "failed" : "partial";
            Set(eta_text_, "Durată: " + run::EtaFormatter::FormatDuration(elapsed), "EtaText");
            CollectRunIssues();
            SetStatusText(banner_status().value_or(RunIssueFormatter::ComposeStatus(state->failed, state->warned) +
                                                   RunIssueFormatter::ComposeArtifactSuffix(ArtifactProblems())));
            open_details =
                RunIssueFormatter::ShouldAutoOpenDetails(state->failed, ArtifactProblems(), &folder_collisions_);
            break;
        case RunState::Ending::Cancelled:
            last_outcome_ = "cancelled";
            CollectRunIssues();
            SetStatusText(banner_status().value_or(
                fmt::format("Anulat — {} rapoarte procesate înainte de oprire.", last_results_.size()) +
                RunIssueFormatter::ComposeArtifactSuffix(ArtifactProblems())));
            break;
        case RunState::Ending::Failed:
            last_outcome_ = "error";
            SetStatusText("Export oprit din cauza unei erori: " + state->failure_message);
            CollectRunIssues();
            break;
    }
    // The final counters, exact however many progress posts were skipped.
    ApplySnapshot(*state, Snapshot{state->processed, state->ok, state->failed, state->warned, elapsed, std::nullopt});
    run_state_.reset();
    SetRunning(false);
    SetCanCreateDiagnostic(true);
    has_completed_run_ = true;
    has_unreported_export_ = app::ExportTelemetry::HasKeptOutput(last_results_);
    // Before the flag below: the first finished run sends first_report whatever its outcome.
    ReportRunTelemetry(*state, elapsed);
    // The guidance leads to the first run that produced something; it is not shown again after it.
    if (state->ok >= 1 && services_.flags) services_.flags->TrySetOnce("first_report");
    UpdateFirstRunGuidance();
    if (logger_) {
        logger_->info("Run ended ({}): {} processed, {} ok, {} failed, {} warned, {} skipped in {} ms.", last_outcome_,
                      state->processed, state->ok, state->failed, state->warned, state->skipped,
                      duration_cast<milliseconds>(elapsed).count());
    }
    if (open_details) ShowRunDetails();
}

void MainWindowViewModel::CollectRunIssues() {
    banner_ = RunIssueFormatter::DetectConnectivityProblem(last_results_, services_.saga_port);
    std::vector<ReportResult> source;
    for (const ReportResult& r : last_results_) {
        if (!banner_ || !RunIssueFormatter::IsConnectivityFailure(r)) source.push_back(r);
    }
    run_issues_ = RunIssueFormatter::Collect(source, [this](const std::string& key) { return ReportLabel(key); });
    Set(has_run_issues_,
        RunIssueFormatter::HasAnythingToShow(run_issues_, banner_, ArtifactProblems(), &folder_collisions_),
        "HasRunIssues");
    show_run_details_command_->RaiseCanExecuteChanged();
}

void MainWindowViewModel::ShowRunDetails() {
    const auto problems = ArtifactProblems();
    if (!RunIssueFormatter::HasAnythingToShow(run_issues_, banner_, problems, &folder_collisions_)) return;
    const std::string header =
        RunIssueFormatter::ComposeDetailsHeader(run_issues_, banner_, problems, &folder_collisions_)
            .value_or(std::string(kSupportSentence));
    std::string body = RunIssueFormatter::ComposeBody(run_issues_);
    if (RunIssueFormatter::HasAnythingWorthSupport(run_issues_, banner_, problems, &folder_collisions_)) {
        body = body.empty() ? std::string(kSupportSentence) : body + "\n\n" + std::string(kSupportSentence);
    }
    if (services_.message_boxes != nullptr) services_.message_boxes->ShowDetails("Rezultatul rulării", header, body);
}

void MainWindowViewModel::Cancel() {
    if (run_state_) run_state_->stop.request_stop();
}

bool MainWindowViewModel::OnClosed() {
    window_active_ = false;
    probe_timer_->Stop();
    probe_wait_timer_->Stop();
    update_checker_.request_stop();
    std::shared_ptr<RunState> state = run_state_;
    if (state) {
        state->stop.request_stop();
        std::unique_lock lock(state->mutex);
        if (!state->finished_cv.wait_for(lock, kCloseWait, [&] { return state->finished; })) {
            if (logger_) logger_->warn("The run did not stop within {} s of closing the window.", kCloseWait.count());
            return false;
        }
    }
    if (run_worker_.joinable()) run_worker_.join();
    firm_loader_.request_stop();
    if (firm_loader_.joinable()) firm_loader_.join();
    // Nothing below this object may use a service from here on.
    closed_ = true;
    post_box_->Close();
    services_.run = nullptr;
    services_.list_firms = nullptr;
    // A probe still running keeps its own copy of what it uses; nobody waits for it.
    services_.probe_saga_open = nullptr;
    if (update_checker_.joinable()) update_checker_.join();
    services_.check_for_update = nullptr;
    if (saga_web_scanner_.joinable()) saga_web_scanner_.join();
    services_.saga_web_banner = nullptr;
    return true;
}

}  // namespace tallyvane::ui

namespace tallyvane::ui {

// ---- Banners -----------------------------------------------------------------------------------

void MainWindowViewModel::CheckForUpdate() {
    if (!services_.check_for_update || update_checker_.joinable()) return;
    update_checker_ = std::jthread([check = services_.check_for_update, box = post_box_, this](std::stop_token stop) {
        std::optional<std::string> text;
        try {
            text = check(stop);
        } catch (...) {
            // The update check never disturbs the user.
        }
        if (!text || stop.stop_requested()) return;
        box->Post([this, text = *text] {
            Set(update_banner_text_, text, "UpdateBannerText");
            Set(update_banner_visible_, true, "IsUpdateBannerVisible");
        });
    });
}

void MainWindowViewModel::ScanSagaWebDownloads() {
    if (!services_.saga_web_banner || saga_web_scanner_.joinable()) return;
    saga_web_scanner_ = std::jthread([scan = services_.saga_web_banner, box = post_box_, logger = logger_, this] {
        std::optional<std::string> text;
        try {
            text = scan();
        } catch (const std::exception& e) {
            // The banner is only a hint: without it the user still has "Saga Web…".
            if (logger) logger->debug("Saga Web Downloads scan failed: {}", e.what());
        }
        if (!text) return;
        box->Post([this, text = *text] {
            Set(saga_web_banner_text_, text, "SagaWebBannerText");
            Set(saga_web_banner_visible_, true, "IsSagaWebBannerVisible");
        });
    });
}

void MainWindowViewModel::OpenSagaWeb() {
    if (running_) {
        if (services_.message_boxes != nullptr) {
            services_.message_boxes->Show("Saga Web", "Copiile Saga Web se pot importa după ce se termină rularea.",
                                          app::MessageKind::kNeutral);
        }
        return;
    }
    Set(saga_web_banner_visible_, false, "IsSagaWebBannerVisible");
    if (!services_.open_saga_web) return;
    if (services_.open_saga_web()) ReloadFirms();
}

void MainWindowViewModel::OpenSettings(bool email_tab) {
    if (!services_.open_settings) return;
    std::vector<models::FirmInfoPtr> firms;
    for (const FirmRowViewModel* row : all_firm_rows_) firms.push_back(row->Firm());
    const auto saved = services_.open_settings(email_tab, output_folder_, firms);
    if (!saved) return;
    // The settings file holds these now: the next run uses them without a restart.
    file_name_template_ = saved->file_name_template;
    report_options_ = saved->report_options;
    firm_output_folders_ = output::FirmOutputFolders::ToMap(saved->firm_output_folders);
    if (!saved->output_folder.empty()) SetOutputFolder(saved->output_folder);
    if (saved->installs_changed && services_.message_boxes != nullptr) {
        services_.message_boxes->Show(
            "Setări", "Instalările Saga au fost modificate. Reporniți aplicația pentru ca modificările să aibă efect.",
            app::MessageKind::kNeutral);
    }
    if (saved->hide_blocked_firms != hide_blocked_firms_) {
        hide_blocked_firms_ = saved->hide_blocked_firms;
        ReloadFirms();
    }
}

bool MainWindowViewModel::FlagIsSet(const std::string& flag) const {
    return services_.flags && services_.flags->IsSet(flag);
}

void MainWindowViewModel::UpdateFirstRunGuidance() {
    const bool visible =
        !all_firm_rows_.empty() && !firm_load_failed_ && !FlagIsSet("first_report") && !first_run_guidance_dismissed_;
    Set(first_run_guidance_visible_, visible, "IsFirstRunGuidanceVisible");
    if (visible && services_.flags) {
        Telemetry([&](app::IAnalyticsService& analytics) {
            app::FirstRunGuidance::ReportShownOnce(analytics, *services_.flags);
        });
    }
}

void MainWindowViewModel::DismissFirstRunGuidance() {
    Set(first_run_guidance_dismissed_, true, "FirstRunGuidanceDismissed");
    Set(first_run_guidance_visible_, false, "IsFirstRunGuidanceVisible");
}

// ---- The Saga status -------------------------------------------------------------------------

bool MainWindowViewModel::IsSagaProbeInFlight() const { return probe_in_flight_ && !probe_in_flight_->done; }

bool MainWindowViewModel::IsProbeTimerActive() const { return probe_timer_->IsActive(); }

void MainWindowViewModel::ProbeSagaStatus() {
    if (closed_ || IsSagaProbeInFlight()) return;
    if (!services_.probe_saga_open) {
        UpdateSagaIndicator(std::nullopt);
        return;
    }
    // The last probe has answered: its thread only had to let go of what it used.
    if (probe_thread_.joinable()) probe_thread_.join();
    auto flight = std::make_shared<ProbeFlight>();
    probe_in_flight_ = probe_awaited_ = flight;
    probe_wait_timer_->Start();
    // Never waited for without a bound: a probe stuck in a connection attempt must not hold up the
    // window or the exit.
    probe_thread_ = std::thread([flight, probe = services_.probe_saga_open, box = post_box_, this]() mutable {
        std::optional<bool> answer;
        try {
            answer = probe();
        } catch (...) {
            answer.reset();
        }
        // Its share of the services goes first: the connections it may be the last to close are
        // closed before anyone hears that the probe has ended.
        probe = nullptr;
        flight->done = true;
        box->Post([this, flight, answer] { OnProbeAnswered(flight, answer); });
        box.reset();
        flight->End();
    });
}

bool MainWindowViewModel::AwaitProbe(std::chrono::milliseconds limit) {
    if (!probe_thread_.joinable()) return true;
    if (!probe_in_flight_->AwaitEnd(limit)) return false;
    probe_thread_.join();
    return true;
}

void MainWindowViewModel::OnProbeAnswered(const std::shared_ptr<ProbeFlight>& flight, std::optional<bool> answer) {
    // An answer that came after the wait gave up changes nothing: the indicator already says unknown.
    if (flight != probe_awaited_) return;
    probe_awaited_.reset();
    probe_wait_timer_->Stop();
    UpdateSagaIndicator(answer);
}

void MainWindowViewModel::OnProbeWaitOver() {
    probe_wait_timer_->Stop();
    if (!probe_awaited_) return;
    probe_awaited_.reset();
    UpdateSagaIndicator(std::nullopt);
}

void MainWindowViewModel::UpdateSagaIndicator(std::optional<bool> answer) {
    last_saga_probe_ = answer;
    if (!answer) {
        Set(saga_status_text_, std::string("● Starea Saga: necunoscută"), "SagaStatusText");
        saga_status_fallback_ = "#808080";
        Set(saga_status_brush_key_, std::string("NeutralSubtleFgBrush"), "SagaStatusBrush");
    } else if (!*answer) {
        Set(saga_status_text_, std::string("● Saga este închis — export rapid disponibil"), "SagaStatusText");
        saga_status_fallback_ = "#228B22";
        Set(saga_status_brush_key_, std::string("SuccessFgBrush"), "SagaStatusBrush");
    } else {
        Set(saga_status_text_, std::string("● Saga este deschis — închideți-l pentru export mai rapid"),
            "SagaStatusText");
        saga_status_fallback_ = "#B8860B";
        Set(saga_status_brush_key_, std::string("WarningFgBrush"), "SagaStatusBrush");
    }
}

void MainWindowViewModel::OnWindowActivated() {
    window_active_ = true;
    ApplyProbeSchedule();
    if (!running_) ProbeSagaStatus();
}

void MainWindowViewModel::OnWindowDeactivated() {
    window_active_ = false;
    ApplyProbeSchedule();
}

void MainWindowViewModel::ApplyProbeSchedule() {
    if (window_active_ && !running_ && !closed_) {
        if (!probe_timer_->IsActive()) probe_timer_->Start();
    } else {
        probe_timer_->Stop();
    }
}

// ---- The client-server switch ----------------------------------------------------------------

bool MainWindowViewModel::TryOfferClientServerSwitch(const std::string& trigger) {
    // Nothing to offer where the answer could not be kept or asked.
    if (!services_.user_config || services_.message_boxes == nullptr) return false;
    const std::optional<std::string> endpoint = ClientServerOffer::ReadEndpoint(services_.saga_folder);
    if (!endpoint) return false;
    const bool mismatch = trigger == "config_mismatch";
    if (mismatch) {
        if (FlagIsSet(ClientServerOffer::DismissalKey(*endpoint))) return false;
        if (!switch_offered_endpoints_.insert(*endpoint).second) return false;
    }
    Telemetry([&](app::IAnalyticsService& analytics) { app::AutoswitchTelemetry::Offered(analytics, trigger); });
    const std::string server = ClientServerOffer::ServerOf(*endpoint);
    const std::string title = "Instalare Saga client-server detectată";
    bool accepted = false;
    if (mismatch) {
        const app::ThreeChoice choice =
            services_.message_boxes->ShowThreeChoice(title, ClientServerOffer::MismatchQuestion(server, *endpoint),
                                                     "Comută la server", "Nu acum", "Nu întreba pentru acest server");
        if (choice == app::ThreeChoice::Third) {
            if (services_.flags) services_.flags->TrySetOnce(ClientServerOffer::DismissalKey(*endpoint));
            Telemetry([&](app::IAnalyticsService& analytics) {
                app::AutoswitchTelemetry::Decision(analytics, false, trigger);
            });
            return false;
        }
        accepted = choice == app::ThreeChoice::First;
    } else {
        accepted =
            services_.message_boxes->ShowConfirm(title, ClientServerOffer::FailedLoadQuestion(server, *endpoint));
    }
    Telemetry(
        [&](app::IAnalyticsService& analytics) { app::AutoswitchTelemetry::Decision(analytics, accepted, trigger); });
    if (!accepted) return false;
    try {
        services_.user_config->UpdateSagaFolder(*endpoint);
    } catch (const std::exception& e) {
        if (logger_) logger_->error("Failed to persist client-server Saga folder '{}'. {}", *endpoint, e.what());
        services_.message_boxes->Show("Setări", std::string("Nu s-a putut salva setarea:\n\n") + e.what(),
                                      app::MessageKind::kError);
        return false;
    }
    MarkAutoswitchPending();
    SetStatusText("Reporniți aplicația pentru a folosi serverul.");
    services_.message_boxes->Show("Setări",
                                  "Aplicația a fost configurată să folosească serverul " + server +
                                      ".\n\nReporniți aplicația pentru ca modificarea să aibă efect.",
                                  app::MessageKind::kNeutral);
    return true;
}

// ---- Entry points ----------------------------------------------------------------------------

void MainWindowViewModel::OpenAbout() {
    if (services_.open_about) services_.open_about();
}

void MainWindowViewModel::SendByEmail() {
    if (!can_send_by_email_ || !services_.send_by_email) return;
    const auto result = services_.send_by_email(last_results_, last_run_root_, last_run_ended_utc_, last_expected_);
    if (result) SetStatusText(*result);
}

std::optional<run::ExpectedRun> MainWindowViewModel::BuildExpectedRun(
    const run::RunOptions& options, const std::vector<models::FirmInfoPtr>& firms) const {
    if (!services_.registry) return std::nullopt;
    try {
        return run::ExpectedRun::Of(options, *services_.registry, firms);
    } catch (const std::exception& error) {
        // Without it the send window still names what failed; it only cannot name what a stop left out.
        logger_->warn("The run's expected reports could not be listed for the send window ({}).", error.what());
        return std::nullopt;
    }
}

void MainWindowViewModel::OpenOutputFolder() {
    auto warn = [this](const std::string& text) {
        if (services_.message_boxes != nullptr) services_.message_boxes->ShowWarning("Tallyvane", text);
    };
    if (common::IsBlank(output_folder_)) return warn("Nu este setat un folder de destinație.");
    const std::filesystem::path root = std::filesystem::absolute(output::OutputDestination::RunRoot(output_folder_));
    std::error_code error;
    std::filesystem::create_directories(root, error);
    if (error) return warn("Nu s-a putut deschide folderul:\n\n" + error.message());
    if (!services_.shell || !services_.shell->OpenPath(root)) {
        return warn("Nu s-a putut deschide folderul:\n\nProgramul care deschide folderele nu a putut fi pornit.");
    }
    ReportExportedTelemetry();
}

void MainWindowViewModel::OpenDownloadPage() {
    if (!services_.shell || !services_.shell->OpenUrl(services_.download_page)) {
        if (services_.message_boxes == nullptr) return;
        services_.message_boxes->ShowWarning(
            "Tallyvane", "Nu s-a putut deschide pagina de descărcare:\n\n" + services_.download_page +
                             "\n\nProgramul care deschide paginile web nu a putut fi pornit.");
    }
}

// ---- Usage telemetry -------------------------------------------------------------------------

bool MainWindowViewModel::ShouldShowTelemetryNotice() const {
    if (!services_.analytics || !services_.analytics->SendsEvents() || !services_.consent) return false;
    try {
        return !services_.consent->Read().notice_shown;
    } catch (...) {
        return false;
    }
}

void MainWindowViewModel::DismissTelemetryNotice() {
    Set(telemetry_notice_visible_, false, "IsTelemetryNoticeVisible");
    if (!services_.consent) return;
    try {
        services_.consent->Write(services_.consent->Read().enabled, true);
    } catch (...) {
        // The notice comes back at the next start; nothing else is lost.
    }
}

void MainWindowViewModel::ReportRunTelemetry(const RunState& state, nanoseconds elapsed) {
    if (!services_.flags) return;
    Telemetry([&](app::IAnalyticsService& analytics) {
        app::RunFacts facts;
        facts.report_keys = state.report_keys;
        facts.firm_count = state.firms;
        facts.cells_total = state.total_cells;
        facts.cells_ok = state.ok;
        facts.cells_failed = state.failed;
        facts.cells_warned = state.warned;
        facts.cells_skipped = state.skipped;
        facts.elapsed = elapsed;
        facts.outcome = last_outcome_;
        facts.firm_concurrency = state.options.firm_concurrency;
        facts.processor_count = static_cast<std::int32_t>(
            services_.processor_count != 0 ? services_.processor_count : std::thread::hardware_concurrency());
        facts.saga_open = last_saga_probe_;
        app::RunTelemetry::ReportRun(analytics, *services_.flags, facts, last_results_);
    });
}

void MainWindowViewModel::ReportExportedTelemetry() {
    if (!has_unreported_export_) return;
    has_unreported_export_ = false;
    Telemetry(
        [&](app::IAnalyticsService& analytics) { app::ExportTelemetry::ReportExported(analytics, last_results_); });
}

void MainWindowViewModel::MarkAutoswitchPending() {
    if (services_.flags) services_.flags->TrySetOnce("conn_autoswitch_pending");
}

void MainWindowViewModel::EmitAutoswitchResultIfPending(bool loaded) {
    if (!autoswitch_awaiting_result_) return;
    autoswitch_awaiting_result_ = false;
    Telemetry([&](app::IAnalyticsService& analytics) { app::AutoswitchTelemetry::Result(analytics, loaded); });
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

void MainWindowViewModel::SetCanCreateDiagnostic(bool value) {
    Set(can_create_diagnostic_, value, "CanCreateDiagnostic");
    create_diagnostic_command_->RaiseCanExecuteChanged();
}

std::vector<std::string> MainWindowViewModel::DescribeCurrentSettings() {
    try {
        std::vector<std::string> lines;
        for (const auto& [name, value] : diagnostics::RunOptionsLog::Settings(BuildRunOptions({}, {}, {}, {}))) {
            lines.push_back(SettingLine(name, value));
        }
        lines.push_back(SettingLine("Output:DefaultFolder set", common::IsBlank(output_folder_) ? "no" : "yes"));
        if (services_.describe_settings) {
            for (const auto& [name, value] : services_.describe_settings()) lines.push_back(SettingLine(name, value));
        }
        return lines;
    } catch (const std::exception& e) {
        return {"(could not describe: " + data::TypeName(typeid(e)) + ")"};
    }
}

diagnostics::DiagnosticBundleOptions MainWindowViewModel::BuildDiagnosticOptions(
    const std::filesystem::path& destination) {
    diagnostics::DiagnosticBundleOptions options;
    options.destination_zip_path = destination;
    if (!services_.log_folder.empty()) options.log_folder = services_.log_folder;
    options.output_root = diagnostics::DiagnosticSources::OutputRootFor(
        last_run_root_.empty() ? std::nullopt : std::optional<std::string>(last_run_root_), output_folder_);
    options.results = last_results_;
    options.environment.app_version = services_.app_version;
    options.environment.host_name = "Qt Widgets";
    options.environment.saga_folder = services_.saga_folder;
    options.environment.saga_port = services_.saga_port;
    if (!services_.read_mode.empty()) options.environment.read_mode = services_.read_mode;
    options.environment.current_settings = DescribeCurrentSettings();
    options.redact = false;
    options.log_file_count = 7;
    options.log_byte_budget = 25LL * 1048576;
    return options;
}

void MainWindowViewModel::CreateDiagnostic() {
    if (!CanCreateDiagnostic() || closed_) return;
    std::filesystem::path folder = services_.diagnostic_folder;
    if (common::IsBlank(services_.diagnostic_folder)) {
        const auto profile = platform::KnownFolders::UserProfile();
        std::error_code error;
        folder = std::filesystem::is_directory(profile / "Desktop", error) ? profile / "Desktop" : profile;
    }
    diagnostics::DiagnosticBundleOptions options = BuildDiagnosticOptions(folder / DiagnosticFileName());
    Set(making_diagnostic_, true, "IsMakingDiagnostic");
    Notify("CanCreateDiagnostic");
    create_diagnostic_command_->RaiseCanExecuteChanged();

    if (diagnostic_worker_.joinable()) diagnostic_worker_.join();
    diagnostic_worker_ = std::jthread([options = std::move(options), roots = services_.saga_install_roots,
                                       probe = services_.probe_saga_install, metrics = services_.connection_metrics,
                                       snapshots = services_.saga_web_snapshots, box = post_box_, this]() mutable {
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
    Notify("CanCreateDiagnostic");
    create_diagnostic_command_->RaiseCanExecuteChanged();
    if (!written) {
        if (logger_) logger_->warn("The diagnostic bundle could not be made. {}", failure);
        if (services_.message_boxes != nullptr) {
            services_.message_boxes->ShowWarning("Tallyvane",
                                                 "Nu s-a putut crea pachetul de diagnostic:\n\n" + failure);
        }
        return;
    }
    last_diagnostic_path_ = *written;
    if (logger_) logger_->info("Diagnostic bundle written to {}.", written->string());
    SetStatusText("Diagnostic salvat: " + written->string());
    // The desktop has no common way to select a file, so its folder is opened to show it.
    if (services_.shell) services_.shell->OpenPath(written->parent_path());
}

}  // namespace tallyvane::ui
