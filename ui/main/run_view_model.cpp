#include "ui/main/run_view_model.h"

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <filesystem>
#include <mutex>
#include <set>
#include <utility>

#include <fmt/format.h>
#include <spdlog/spdlog.h>

#include "app/host/process_priority_scope.h"
#include "app/settings/analytics_flags.h"
#include "app/settings/user_config.h"
#include "app/telemetry/i_analytics_service.h"
#include "app/telemetry/usage_events.h"
#include "app/viewmodel/command.h"
#include "app/viewmodel/message_boxes.h"
#include "app/viewmodel/ui_post_box.h"
#include "core/common/exception_message.h"
#include "core/common/operation_canceled.h"
#include "core/common/romanian_numerals.h"
#include "core/common/text.h"
#include "core/common/text_case.h"
#include "core/output/files/output_destination.h"
#include "core/reports/framework/report_file_name.h"
#include "core/reports/framework/report_registry.h"
#include "core/run/bulk_runner.h"
#include "core/run/eta_formatter.h"
#include "core/run/expected_run.h"
#include "core/run/last_run_store.h"
#include "core/run/run_file_refusals.h"
#include "core/run/run_options.h"
#include "platform/known_folders.h"
#include "ui/main/main_window_services.h"
#include "ui/main/run_period.h"
#include "ui/main/run_progress_text.h"

namespace tallyvane::ui {

using namespace std::chrono;
using models::FailureReason;
using reports::ReportResult;
using reports::ReportStatus;

namespace {

constexpr std::string_view kSupportSentence =
    "Pentru suport, folosiți butonul „Diagnostic” și trimiteți fișierul .zip rezultat.";

//! Every firm of the run with every report and span it was asked for; none without a registry.
std::optional<run::ExpectedRun> BuildExpectedRun(const MainWindowServices& services, const common::Logger& logger,
                                                 const run::RunOptions& options,
                                                 const std::vector<models::FirmInfoPtr>& firms) {
    if (!services.registry) return std::nullopt;
    try {
        return run::ExpectedRun::Of(options, *services.registry, firms);
    } catch (const std::exception& error) {
        // Without it the send window still names what failed; it only cannot name what a stop left out.
        logger->warn("The run's expected reports could not be listed for the send window ({}).", error.what());
        return std::nullopt;
    }
}

}  // namespace

//! What a run shares between the UI thread and the worker that consumes its results.
struct RunViewModel::RunState {
    enum class Ending { Completed, Cancelled, Failed };

    std::stop_source stop;
    steady_clock::time_point started = steady_clock::now();
    run::RunOptions options;
    std::vector<std::string> report_keys;
    int firms = 0;
    int total_cells = 0;
    bool multi_period = false;

    // The worker's own, read by the UI thread only once the worker has ended.
    run::KeptResults results;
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

RunViewModel::RunViewModel(std::shared_ptr<MainWindowServices> services, Sources sources, QObject* parent)
    : MainWindowPart(std::move(services), parent),
      sources_(std::move(sources)),
      last_run_(services_->last_run),
      office_(services_->office) {
    if (!last_run_) last_run_ = std::make_shared<run::LastRunStore>();
    // The saved run settings, read once; without a settings store every one keeps its default.
    if (const auto& config = services_->user_config) {
        file_name_template_ = config->ReadFileNameTemplate();
        firm_output_folders_ = output::FirmOutputFolders::ToMap(config->ReadFirmOutputFolders());
    }
    const unsigned processors =
        services_->processor_count != 0 ? services_->processor_count : std::thread::hardware_concurrency();
    firm_concurrency_ = std::clamp(static_cast<int>(processors / 2), 1, 4);
    output_folder_ = DefaultOutputFolder(services_->default_output_folder);
    UpdateOutputLink();

    run_command_ = new app::Command([this] { Run(); }, [this] { return !running_; }, true, this);
    cancel_command_ = new app::Command([this] { Cancel(); }, [this] { return running_; }, false, this);
    show_run_details_command_ =
        new app::Command([this] { ShowRunDetails(); }, [this] { return has_run_issues_; }, true, this);
}

RunViewModel::~RunViewModel() {
    // Nothing posted may reach this object once it goes, and the run may not outlive it.
    if (run_state_) run_state_->stop.request_stop();
    post_box_->Close();
    if (run_worker_.joinable()) run_worker_.join();
}

// ---- Run settings ----------------------------------------------------------------------------

std::string RunViewModel::DefaultOutputFolder(const std::string& configured) {
    if (!common::IsBlank(configured)) return configured;
    return platform::KnownFolders::Downloads().value_or(platform::KnownFolders::UserProfile()).string();
}

void RunViewModel::UpdateOutputLink() {
    Set(output_link_text_, "Locație rapoarte: " + output_folder_, "OutputLinkText");
}

void RunViewModel::SetOutputFolder(const std::string& folder) {
    if (folder == output_folder_) return;
    output_folder_ = folder;
    UpdateOutputLink();
    Notify("OutputFolder");
}

void RunViewModel::SetFirmConcurrency(int value) { Set(firm_concurrency_, value, "FirmConcurrency"); }

void RunViewModel::SetFileNameTemplate(std::optional<std::string> file_name_template) {
    file_name_template_ = std::move(file_name_template);
}

void RunViewModel::SetFirmOutputFolders(std::optional<output::FirmOutputFolderMap> folders) {
    firm_output_folders_ = std::move(folders);
}

// ---- The run ---------------------------------------------------------------------------------

std::string RunViewModel::ReportLabel(const std::string& key) const {
    const reports::IReportGenerator* generator = services_->registry ? services_->registry->TryGet(key) : nullptr;
    return generator != nullptr ? generator->Label() : key;
}

std::shared_ptr<const run::LastRun> RunViewModel::LastRun() const { return last_run_->Last(); }

std::string RunViewModel::LastRunRoot() const { return last_run_->Last()->run_root; }

std::vector<run::RunArtifactNotice> RunViewModel::ArtifactProblems() const {
    std::vector<run::RunArtifactNotice> problems;
    std::ranges::copy_if(artifact_notices_, std::back_inserter(problems), [](const auto& n) { return n.IsProblem(); });
    return problems;
}

bool RunViewModel::TakeUnreportedExport() { return std::exchange(has_unreported_export_, false); }

run::RunOptions RunViewModel::BuildRunOptions(const RunChoices& choices, year_month_day from, year_month_day to) const {
    run::RunOptions options;
    options.from = from;
    options.to = to;
    options.report_keys = choices.report_keys;
    options.output_root = output_folder_;
    std::vector<std::string> identities;
    for (const auto& firm : choices.firms) identities.push_back(firm->IdentityKey());
    options.firm_filter = std::move(identities);
    options.firm_concurrency = firm_concurrency_;
    if (!common::IsBlank(choices.accounts)) {
        std::vector<std::string> accounts;
        std::string_view rest = choices.accounts;
        while (true) {
            const auto comma = rest.find(',');
            std::string entry = common::Trim(rest.substr(0, comma));
            if (!entry.empty()) accounts.push_back(std::move(entry));
            if (comma == std::string_view::npos) break;
            rest.remove_prefix(comma + 1);
        }
        options.accounts = std::move(accounts);
    }
    options.report_options = choices.report_options;
    options.granularity = choices.granularity;
    options.split_into_monthly_files = choices.split_into_monthly_files;
    options.file_name_template = file_name_template_;
    options.firm_output_folders = firm_output_folders_;
    options.file_formats = choices.file_formats;
    options.pdf_signing = pdf_signing_;
    options.office = office_;
    return options;
}

void RunViewModel::SetRunning(bool running) {
    if (running == running_) return;
    running_ = running;
    Notify("IsRunning");
    Notify("IsIdle");
    run_command_->RaiseCanExecuteChanged();
    cancel_command_->RaiseCanExecuteChanged();
    // A run that kept at least one file can be sent by e-mail.
    Set(can_send_by_email_, !running && last_run_->Last()->KeptOutput(), "CanSendByEmail");
}

void RunViewModel::SetStatusText(std::string text) { Set(status_text_, std::move(text), "StatusText"); }

void RunViewModel::SetIsRunCounterVisible(bool visible) { Set(run_counter_visible_, visible, "IsRunCounterVisible"); }

void RunViewModel::SetCanCreateDiagnostic(bool value) { Set(can_create_diagnostic_, value, "CanCreateDiagnostic"); }

void RunViewModel::Run() {
    if (running_) return;
    RunChoices choices = sources_.choices ? sources_.choices() : RunChoices{};
    const std::vector<std::string>& report_keys = choices.report_keys;
    const std::vector<models::FirmInfoPtr>& firms = choices.firms;

    auto warn = [this](const std::string& text) {
        if (services_->message_boxes != nullptr) services_->message_boxes->ShowWarning("Tallyvane", text);
    };
    if (report_keys.empty()) return warn("Alegeți cel puțin un raport.");
    if (firms.empty()) return warn("Alegeți cel puțin o firmă.");
    if (common::IsBlank(output_folder_)) return warn("Folderul de destinație nu este setat (configurați din Setări).");
    if (auto refusal = reports::ReportFileName::RunRefusal(file_name_template_)) return warn(*refusal);

    // The choices are kept before the period is checked, so a refused period still keeps them.
    if (services_->user_config) services_->user_config->UpdateRunPreferences(report_keys, firm_concurrency_);

    const auto period = RunPeriod::Resolve(choices.start_year, choices.start_month_index, choices.end_year,
                                           choices.end_month_index, choices.granularity);
    if (period.kind != RunPeriodCheck::Ok) return warn(RunPeriod::RefusalText(period));

    auto state = std::make_shared<RunState>();
    state->options = BuildRunOptions(choices, period.from, period.to);
    if (services_->registry) {
        if (auto refusal = run::BulkRunner::MonthlyFilesRefusal(state->options, *services_->registry)) {
            return warn(*refusal);
        }
    }
    if (auto refusal = run::RunFileRefusals::ReportsApart(state->options)) return warn(*refusal);
    // What the run is asked to make and where, for whoever reads the run once it has ended.
    last_run_->Start(output::OutputDestination::RunRoot(output_folder_),
                     BuildExpectedRun(*services_, logger_, state->options, firms));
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
        const auto* generator = services_->registry ? services_->registry->TryGet(key) : nullptr;
        if (generator != nullptr && state->options.CoversPeriodInThisRun(generator->Descriptor().covers_period)) {
            ++whole_period;
        }
    }
    const int other = static_cast<int>(report_keys.size()) - whole_period;
    state->total_cells = state->firms * state->options.CellsPerFirm(whole_period, other);
    state->multi_period = period.months > 1 || choices.granularity != common::PeriodGranularity::Month;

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
    has_unreported_export_ = false;
    SetCanCreateDiagnostic(false);

    if (run_worker_.joinable()) run_worker_.join();
    run_worker_ = std::jthread([this, state] { ConsumeRun(state); });
}

void RunViewModel::ConsumeRun(std::shared_ptr<RunState> state) {
    // The run and every worker it starts run at a lowered priority; the window keeps its own.
    std::unique_ptr<app::ProcessPriorityScope> priority;
    if (services_->make_run_priority) {
        if (auto handle = services_->make_run_priority()) priority = app::ProcessPriorityScope::BelowNormal(handle);
    }
    const std::stop_token stop = state->stop.get_token();
    auto on_result = [&](const ReportResult& result) {
        // Kept for the whole run and after it, compactly: without the firm's caches and
        // connection, or the results of a large office would hold every firm's.
        state->results.Add(result);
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
        if (!services_->run) throw std::logic_error("No run engine.");
        services_->run(state->options, stop, on_result);
        state->ending = stop.stop_requested() ? RunState::Ending::Cancelled : RunState::Ending::Completed;
    } catch (const common::OperationCanceled&) {
        state->ending = RunState::Ending::Cancelled;
    } catch (...) {
        state->ending = RunState::Ending::Failed;
        state->failure_message = common::ExceptionMessage(std::current_exception());
    }
    priority.reset();
    post_box_->Post([this, state] { FinishRun(state); });
    std::lock_guard lock(state->mutex);
    state->finished = true;
    state->finished_cv.notify_all();
}

bool RunViewModel::PostAndWait(const std::shared_ptr<RunState>& state, Snapshot snapshot) {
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

void RunViewModel::ApplySnapshot(const RunState& state, const Snapshot& snapshot) {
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

void RunViewModel::FinishRun(std::shared_ptr<RunState> state) {
    if (run_worker_.joinable()) run_worker_.join();
    if (closed_) {
        run_state_.reset();
        return;
    }
    const nanoseconds elapsed = state->Elapsed();
    last_run_->Finish(std::move(state->results), system_clock::now());
    const auto last = last_run_->Last();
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
                "Anulat — " +
                common::RomanianNumerals::WithNoun(static_cast<std::int64_t>(last->results.Size()), "raport procesat",
                                                   "rapoarte procesate") +
                " înainte de oprire." + RunIssueFormatter::ComposeArtifactSuffix(ArtifactProblems())));
            break;
        case RunState::Ending::Failed:
            last_outcome_ = "error";
            // Before its first result the run never started: that is said once, not as a stopped export.
            SetStatusText(state->processed == 0 ? RunIssueFormatter::ComposeNotStarted(state->failure_message)
                                                : "Export oprit din cauza unei erori: " + state->failure_message);
            CollectRunIssues();
            break;
    }
    // The final counters, exact however many progress posts were skipped.
    ApplySnapshot(*state, Snapshot{state->processed, state->ok, state->failed, state->warned, elapsed, std::nullopt});
    run_state_.reset();
    SetRunning(false);
    SetCanCreateDiagnostic(true);
    has_completed_run_ = true;
    has_unreported_export_ = last->KeptOutput();
    // Before the flag below: the first finished run sends first_report whatever its outcome.
    ReportRunTelemetry(*state, elapsed);
    // The guidance leads to the first run that produced something; it is not shown again after it.
    if (state->ok >= 1 && services_->flags) services_->flags->TrySetOnce("first_report");
    emit Finished();
    if (logger_) {
        logger_->info("Run ended ({}): {} processed, {} ok, {} failed, {} warned, {} skipped in {} ms.", last_outcome_,
                      state->processed, state->ok, state->failed, state->warned, state->skipped,
                      duration_cast<milliseconds>(elapsed).count());
    }
    if (open_details) ShowRunDetails();
}

void RunViewModel::CollectRunIssues() {
    // The kept results are read one made again at a time: a large office's, made all at once, would
    // take many times what they take kept.
    const auto last = last_run_->Last();
    banner_ = RunIssueFormatter::DetectConnectivityProblem(last->results, services_->saga_port);
    run_issues_ = RunIssueFormatter::Collect(
        last->results, [this](const std::string& key) { return ReportLabel(key); }, banner_.has_value());
    Set(has_run_issues_,
        RunIssueFormatter::HasAnythingToShow(run_issues_, banner_, ArtifactProblems(), &folder_collisions_),
        "HasRunIssues");
    show_run_details_command_->RaiseCanExecuteChanged();
}

void RunViewModel::ShowRunDetails() {
    const auto problems = ArtifactProblems();
    if (!RunIssueFormatter::HasAnythingToShow(run_issues_, banner_, problems, &folder_collisions_)) return;
    const std::string header =
        RunIssueFormatter::ComposeDetailsHeader(run_issues_, banner_, problems, &folder_collisions_)
            .value_or(std::string(kSupportSentence));
    std::string body = RunIssueFormatter::ComposeBody(run_issues_);
    if (RunIssueFormatter::HasAnythingWorthSupport(run_issues_, banner_, problems, &folder_collisions_)) {
        body = body.empty() ? std::string(kSupportSentence) : body + "\n\n" + std::string(kSupportSentence);
    }
    if (services_->message_boxes != nullptr) services_->message_boxes->ShowDetails("Rezultatul rulării", header, body);
}

void RunViewModel::Cancel() {
    if (run_state_) run_state_->stop.request_stop();
}

bool RunViewModel::StopAndWait(std::chrono::milliseconds limit) {
    std::shared_ptr<RunState> state = run_state_;
    if (state) {
        state->stop.request_stop();
        std::unique_lock lock(state->mutex);
        if (!state->finished_cv.wait_for(lock, limit, [&] { return state->finished; })) {
            if (logger_) {
                logger_->warn("The run did not stop within {} s of closing the window.",
                              duration_cast<seconds>(limit).count());
            }
            return false;
        }
    }
    if (run_worker_.joinable()) run_worker_.join();
    return true;
}

void RunViewModel::Close() {
    closed_ = true;
    post_box_->Close();
    services_->run = nullptr;
}

void RunViewModel::ReportRunTelemetry(const RunState& state, nanoseconds elapsed) {
    if (!services_->flags) return;
    const auto last = last_run_->Last();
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
            services_->processor_count != 0 ? services_->processor_count : std::thread::hardware_concurrency());
        facts.saga_open = sources_.saga_open ? sources_.saga_open() : std::nullopt;
        app::RunTelemetry::ReportRun(analytics, *services_->flags, facts, last->results);
    });
}

}  // namespace tallyvane::ui
