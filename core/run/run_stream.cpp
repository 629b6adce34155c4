#include "core/run/run_stream.h"

#include <cxxabi.h>
#include <spdlog/spdlog.h>

#include <algorithm>
#include <array>
#include <filesystem>
#include <functional>
#include <set>
#include <stdexcept>
#include <system_error>

#include "core/common/exception_message.h"
#include "core/common/log.h"
#include "core/common/operation_canceled.h"
#include "core/common/text.h"
#include "core/common/text_case.h"
#include "core/models/accounting_company_info.h"
#include "core/models/firm_info.h"
#include "core/output/files/output_folder.h"
#include "core/reports/closing/closing_check_dashboard.h"
#include "core/reports/closing/firm_activity_dashboard.h"
#include "core/reports/closing/note_count_dashboard.h"
#include "core/reports/framework/output_folder_collision.h"
#include "core/reports/framework/report_file_claims.h"
#include "core/reports/framework/report_file_name.h"
#include "core/reports/framework/report_registry.h"
#include "core/reports/framework/report_result.h"
#include "core/repositories/firms/i_firm_repository.h"
#include "core/repositories/operations/activity_operator_cache.h"
#include "core/run/bulk_runner.h"
#include "core/run/firm_folder_names.h"
#include "core/run/firm_result_stream.h"
#include "core/run/firm_run_context.h"
#include "core/run/kept_dashboard_rows.h"
#include "core/run/parallel_firm_run.h"
#include "core/run/run_artifact_notice.h"
#include "core/run/run_file_refusals.h"
#include "core/run/run_manifest.h"
#include "core/run/run_status_matrix.h"
#include "platform/allocator_tuning.h"

namespace tallyvane::run {

namespace {

using reports::ReportResult;

std::string_view CauseName(reports::OutputFolderCollisionCause cause) {
    switch (cause) {
        case reports::OutputFolderCollisionCause::SameName: return "SameName";
        case reports::OutputFolderCollisionCause::NoIdentityField: return "NoIdentityField";
        case reports::OutputFolderCollisionCause::StemsCollide: return "StemsCollide";
        default: return "None";
    }
}

std::string ErrorText(const std::exception_ptr& error) {
    try {
        std::rethrow_exception(error);
    } catch (const std::exception& failure) {
        return common::DescribeException(failure);
    } catch (...) {
        return "unknown error";
    }
}

//! The readable name of an exception's type, as the settings line names a describer's failure.
std::string TypeName(const std::exception& error) {
    int status = 0;
    std::unique_ptr<char, void (*)(void*)> name(abi::__cxa_demangle(typeid(error).name(), nullptr, nullptr, &status),
                                                std::free);
    return status == 0 && name ? std::string(name.get()) : std::string(typeid(error).name());
}

//! The options with each report key once, in the user's order: a key given
//! again, in any letter case (keys are matched so), would make its report
//! twice and write its files twice.
RunOptions WithDistinctReportKeys(RunOptions options) {
    std::set<std::string, common::OrdinalIgnoreCaseLess> seen;
    std::erase_if(options.report_keys, [&](const std::string& key) { return !seen.insert(key).second; });
    return options;
}

bool FileExists(const std::filesystem::path& path) {
    std::error_code error;
    return std::filesystem::exists(path, error);
}

}  // namespace

struct RunStream::State {
    enum class Phase { NotStarted, Running, Ended };

    State(const BulkRunner& runner, RunOptions options, std::stop_token stop)
        : runner(runner),
          options(WithDistinctReportKeys(std::move(options))),
          stop(std::move(stop)),
          logger(*runner.logger_) {}

    const BulkRunner& runner;
    const RunOptions options;
    const std::stop_token stop;
    spdlog::logger& logger;
    Phase phase = Phase::NotStarted;

    std::vector<models::FirmInfoPtr> firms;  //!< the run's firms, in catalogue order
    int concurrency = 1;
    std::unique_ptr<RunManifest> manifest;
    //! The folder names of firms whose name another listed firm shares.
    FirmFolderNames folder_names;
    std::unique_ptr<FirmRunContext> context;

    // One firm at a time.
    std::size_t next_firm = 0;
    std::optional<FirmResultStream> current_firm;
    // Several at once.
    std::unique_ptr<ParallelFirmRun> parallel;

    // The cross-firm dashboards' rows, gathered as the results are handed on.
    KeptDashboardRows dashboard_rows;

    void Start();
    std::optional<reports::ReportResult> NextResult();
    //! Stops and forgets the firms in progress: waits for the parallel workers,
    //! closes the current firm's connection scope.
    void StopFirms() noexcept;
    //! Flushes the manifest and writes the run-level files; returns the
    //! manifest's write failure, if any (everything else is only logged and announced).
    std::exception_ptr EndOfRun() noexcept;
    //! The run has ended with `error` (or none): firms stopped, end-of-run steps done, error raised.
    void End(std::exception_ptr error);

    std::exception_ptr FailureToRaise(const repositories::FirmListing& listing) const;
    void AnnounceOutputFolderCollisions(const std::vector<models::FirmInfoPtr>& firms) const;
    //! Notes the colliding firms the run does not cover, when fewer than two of them run.
    void MarkFirmsNotInRun(reports::OutputFolderCollision& collision) const;
    //! Hands the collision to the caller's callback; a callback that throws is logged.
    void TellFolderCollision(const reports::OutputFolderCollision& collision) const;
    //! The accountant whose name the "Întocmit" lines print: the office's
    //! accountant when it names one, else the Saga operator, else none.
    std::optional<std::string> ResolveAccountantSignatory() const;
    std::string DescribeRunOptionsSafely() const;
    //! Keeps what the result carries for the dashboards. The operators' days
    //! move out of the result into the kept rows, so a run holds them once,
    //! compactly, however long its results are kept.
    void Track(reports::ReportResult& result);
    //! Writes one dashboard when it has rows; a failure is logged and announced, never raised.
    void WriteDashboardSafe(std::string_view what, RunArtifactKind kind, std::string_view file_name,
                            const std::function<std::array<reports::DashboardFile, 2>()>& write) const noexcept;
    void WriteStatusMatrixSafe() const noexcept;
    void Announce(const RunArtifactNotice& notice) const noexcept;
};

void RunStream::State::Start() {
    // 1-4: the keys, the file names, the firms, and what to do when the installations could not be read.
    BulkRunner::ValidateReportKeys(options.report_keys, runner.registry_);
    if (auto refusal = reports::ReportFileName::RunRefusal(options.file_name_template)) {
        throw std::invalid_argument(*refusal);
    }
    if (auto refusal = BulkRunner::MonthlyFilesRefusal(options, runner.registry_)) {
        throw std::invalid_argument(*refusal);
    }
    if (auto refusal = RunFileRefusals::ReportsApart(options)) throw std::invalid_argument(*refusal);
    const repositories::FirmListing listing = runner.firms_.ListFirmsWithInstallStatus(stop);
    firms = BulkRunner::FilterFirms(listing.firms, options.firm_filter);
    if (firms.empty()) {
        if (auto failure = FailureToRaise(listing)) std::rethrow_exception(failure);
    } else if (listing.install_failure) {
        logger.warn(
            "No Saga install could be read; this run covers only the {Count} imported Saga Web firms listed "
            "{Error}",
            fmt::arg("Count", firms.size()), fmt::arg("Error", ErrorText(listing.install_failure)));
    }
    // 5-6: every listed firm counts for the folder check, not only the filtered ones.
    const std::vector<models::FirmInfoPtr> listed = BulkRunner::WithoutCloudHusks(listing.firms);
    folder_names = FirmFolderNames::Of(options, listed);
    AnnounceOutputFolderCollisions(listed);
    // The run's own firms that would write one file: told above, and refused before their first report.
    if (auto refusal = RunFileRefusals::SharedFolders(options, BulkRunner::WithoutCloudHusks(firms), folder_names)) {
        throw std::invalid_argument(*refusal);
    }
    std::optional<std::string> preparer = ResolveAccountantSignatory();

    // 7-11: the start lines.
    concurrency = std::max(options.firm_concurrency, 1);
    const auto [whole_period_keys, month_only_keys] =
        BulkRunner::PartitionByPeriodCapability(options, runner.registry_);
    const std::string run_id = RunManifest::NewRunId();
    const auto total = static_cast<std::int64_t>(firms.size()) *
                       options.CellsPerFirm(static_cast<std::int32_t>(whole_period_keys.size()),
                                            static_cast<std::int32_t>(month_only_keys.size()));
    logger.info(
        "Bulk run: {Firms} firms × {Periods} {Unit} × {Reports} reports = {Total} cells{Fan}{Mode}{Parallel} "
        "(RunId {RunId})",
        fmt::arg("Firms", firms.size()), fmt::arg("Periods", options.Periods().size()),
        fmt::arg("Unit", BulkRunner::PeriodUnitWord(options.granularity)),
        fmt::arg("Reports", options.report_keys.size()), fmt::arg("Total", total),
        fmt::arg("Fan", BulkRunner::DescribeFan(options, month_only_keys)), fmt::arg("Mode", ""),
        fmt::arg("Parallel", concurrency > 1 ? fmt::format(" [parallelism={}]", concurrency) : std::string()),
        fmt::arg("RunId", run_id));
    logger.info("Run options (RunId {RunId}): {Options}", fmt::arg("RunId", run_id),
                fmt::arg("Options", DescribeRunOptionsSafely()));

    // 12-13: the run root, made here once before anything is written into it, so that a folder this
    // account may not write in ends the run before any firm is read, saying so; then the run's
    // manifest and shared caches.
    const std::filesystem::path run_root(options.RunRoot());
    if (!run_root.empty()) output::OutputFolder::CreateWritable(run_root);
    manifest = std::make_unique<RunManifest>(run_root, true);
    manifest->SetRunId(run_id);
    context.reset(new FirmRunContext{runner.firms_, runner.provider_, runner.registry_, runner.freshness_, logger,
                                     options, *manifest, std::make_shared<repositories::ActivityOperatorCache>(),
                                     BulkRunner::SlowReportSeconds(), std::move(preparer), &folder_names,
                                     std::make_shared<reports::ReportFileClaims>()});
}

std::optional<reports::ReportResult> RunStream::State::NextResult() {
    if (concurrency > 1) {
        if (!parallel) {
            parallel = std::make_unique<ParallelFirmRun>(
                firms, concurrency,
                [this](const models::FirmInfoPtr& firm, std::stop_token firm_stop) {
                    return FirmResultStream(*context, firm, std::move(firm_stop));
                },
                stop);
        }
        return parallel->Next(stop);
    }
    while (true) {
        if (!current_firm) {
            if (next_firm == firms.size()) return std::nullopt;
            common::ThrowIfStopRequested(stop);
            current_firm.emplace(*context, firms[next_firm++], stop);
        }
        if (auto result = current_firm->Next()) {
            platform::ReturnFreedMemoryWhenDue();
            return result;
        }
        current_firm.reset();
        platform::ReturnFreedMemory();
    }
}

void RunStream::State::StopFirms() noexcept {
    if (parallel) parallel->StopAndJoin();
    parallel.reset();
    current_firm.reset();
}

std::exception_ptr RunStream::State::EndOfRun() noexcept {
    std::exception_ptr flush_failure;
    try {
        manifest->Flush();
    } catch (...) {
        flush_failure = std::current_exception();
        logger.error("Failed to write the run manifest {Path}: lines of this run are missing from it {Error}",
                     fmt::arg("Path", manifest->Path().string()), fmt::arg("Error", ErrorText(flush_failure)));
        // Told apart from the run's own error: a cancelled run has no other way to say it.
        Announce(RunArtifactNotice::Failed(RunArtifactKind::Manifest, manifest->Path().string(),
                                           FileExists(manifest->Path()), common::ExceptionMessage(flush_failure)));
    }
    const std::filesystem::path run_root(options.RunRoot());
    // Each dashboard's rows are made whole only while it is written, and let go of before the next.
    if (dashboard_rows.HasClosing()) {
        WriteDashboardSafe(
            "closing-check dashboard", RunArtifactKind::ClosingDashboard, reports::ClosingCheckDashboard::kWorkbookName,
            [&] { return reports::ClosingCheckDashboard::Write(run_root, dashboard_rows.ClosingRows()); });
    }
    if (dashboard_rows.HasNotes()) {
        WriteDashboardSafe("note-count workbook", RunArtifactKind::NoteCountDashboard,
                           reports::NoteCountDashboard::kWorkbookName,
                           [&] { return reports::NoteCountDashboard::Write(run_root, dashboard_rows.NoteRows()); });
    }
    if (dashboard_rows.HasActivity()) {
        WriteDashboardSafe(
            "the activity workbook", RunArtifactKind::ActivityDashboard, reports::FirmActivityDashboard::kWorkbookName,
            [&] { return reports::FirmActivityDashboard::Write(run_root, dashboard_rows.ActivityRows()); });
    }
    WriteStatusMatrixSafe();
    return flush_failure;
}

void RunStream::State::End(std::exception_ptr error) {
    StopFirms();
    std::exception_ptr flush_failure = EndOfRun();
    phase = Phase::Ended;
    if (error) std::rethrow_exception(error);
    // A run whose manifest could not be written did not complete.
    if (flush_failure) std::rethrow_exception(flush_failure);
}

std::exception_ptr RunStream::State::FailureToRaise(const repositories::FirmListing& listing) const {
    if (listing.install_failure) return listing.install_failure;
    if (listing.failed_installs.empty()) return nullptr;
    // A filter naming a firm by its identity key names its installation: raise that one's failure.
    if (options.firm_filter) {
        for (const auto& entry : *options.firm_filter) {
            const std::string trimmed = common::Trim(entry);
            const auto bar = trimmed.find('|');
            if (bar == std::string::npos) continue;
            for (const auto& failed : listing.failed_installs) {
                if (common::EqualsOrdinalIgnoreCase(models::FirmInfo::NormalizeRoot(failed.install_root),
                                                    trimmed.substr(0, bar))) {
                    return failed.failure;
                }
            }
        }
    }
    return listing.failed_installs.front().failure;
}

void RunStream::State::AnnounceOutputFolderCollisions(const std::vector<models::FirmInfoPtr>& listed) const {
    const auto keys_of = [](const std::vector<models::FirmInfoPtr>& firms) {
        std::vector<std::string> keys;
        for (const auto& firm : firms) keys.push_back(firm->IdentityKey());
        return fmt::format("{}", fmt::join(keys, ", "));
    };
    for (const auto& separated : folder_names.Separated()) {
        logger.info(
            "Firms {Firms} share the name that would make their output folder '{Folder}'; each writes into a "
            "folder named with its code instead: {Folders}",
            fmt::arg("Firms", keys_of(separated.firms)), fmt::arg("Folder", separated.folder),
            fmt::arg("Folders", fmt::join(separated.separate_folders, ", ")));
        TellFolderCollision(separated);
    }
    for (auto& collision : BulkRunner::DetectOutputFolderCollisions(options, listed, &folder_names)) {
        const std::string names = keys_of(collision.firms);
        MarkFirmsNotInRun(collision);
        if (!collision.not_in_run.empty()) {
            logger.info(
                "Firms {Firms} all write into the output folder '{Folder}' and their report files resolve to the "
                "same names ({Cause}); {Outside} are not in this run, so nothing is overwritten now.",
                fmt::arg("Firms", names), fmt::arg("Folder", collision.folder),
                fmt::arg("Cause", CauseName(collision.cause)), fmt::arg("Outside", keys_of(collision.not_in_run)));
        } else if (collision.files_overwrite) {
            logger.warn(
                "Firms {Firms} all write into the output folder '{Folder}' and their report files resolve to "
                "the same names ({Cause}) — reports will overwrite each other. Give one of them its own "
                "output folder, or add a firm field to the file-name template.",
                fmt::arg("Firms", names), fmt::arg("Folder", collision.folder),
                fmt::arg("Cause", CauseName(collision.cause)));
        } else {
            logger.info(
                "Firms {Firms} all write into the output folder '{Folder}'. Their file names differ, so "
                "nothing is overwritten — they simply share a folder.",
                fmt::arg("Firms", names), fmt::arg("Folder", collision.folder));
        }
        TellFolderCollision(collision);
    }
}

void RunStream::State::MarkFirmsNotInRun(reports::OutputFolderCollision& collision) const {
    if (!collision.files_overwrite) return;
    std::vector<models::FirmInfoPtr> outside;
    for (const auto& firm : collision.colliding) {
        if (std::find(firms.begin(), firms.end(), firm) == firms.end()) outside.push_back(firm);
    }
    // Two of the run's own firms that would meet: the run is refused, and says so.
    if (collision.colliding.size() - outside.size() < 2) collision.not_in_run = std::move(outside);
}

void RunStream::State::TellFolderCollision(const reports::OutputFolderCollision& collision) const {
    if (!options.on_folder_collision) return;
    try {
        options.on_folder_collision(collision);
    } catch (const std::exception& failure) {
        logger.warn("OnFolderCollision handler threw for {Folder} {Error}", fmt::arg("Folder", collision.folder),
                    fmt::arg("Error", common::DescribeException(failure)));
    }
}

std::optional<std::string> RunStream::State::ResolveAccountantSignatory() const {
    const auto& company = options.office;
    if (company && !common::IsBlank(company->accountant_name)) return common::Trim(company->accountant_name);
    try {
        auto name = runner.firms_.GetAccountantSignatory(stop);
        return name && !common::IsBlank(*name) ? name : std::nullopt;
    } catch (const common::OperationCanceled&) {
        throw;
    } catch (const std::exception& failure) {
        logger.debug("Could not read the Saga operator (OAMENI); the reports print no accountant {Error}",
                     fmt::arg("Error", common::DescribeException(failure)));
        return std::nullopt;
    }
}

std::string RunStream::State::DescribeRunOptionsSafely() const {
    try {
        return runner.describe_options_(options);
    } catch (const std::exception& failure) {
        return "(could not describe: " + TypeName(failure) + ")";
    }
}

void RunStream::State::Track(reports::ReportResult& result) { dashboard_rows.Add(result); }

void RunStream::State::WriteDashboardSafe(
    std::string_view what, RunArtifactKind kind, std::string_view file_name,
    const std::function<std::array<reports::DashboardFile, 2>()>& write) const noexcept {
    const std::filesystem::path run_root(options.RunRoot());
    try {
        for (const reports::DashboardFile& file : write()) {
            Announce(RunArtifactNotice::From(kind, file.target.string(), file.outcome));
        }
    } catch (const std::exception& failure) {
        logger.warn("Failed to write {What} {Error}", fmt::arg("What", what),
                    fmt::arg("Error", common::DescribeException(failure)));
        const auto target = run_root / file_name;
        Announce(RunArtifactNotice::Failed(kind, target.string(), FileExists(target), failure.what()));
    }
}

void RunStream::State::WriteStatusMatrixSafe() const noexcept {
    const std::filesystem::path run_root(options.RunRoot());
    try {
        RunStatusAxes axes;
        for (const auto& firm : firms) {
            axes.firms.push_back({.install_root = firm->install_root,
                                  .code = RunManifest::FirmCodeOf(*firm),
                                  .name = firm->name,
                                  .snapshot_taken_at = firm->snapshot_taken_at});
        }
        for (const auto& key : options.report_keys) {
            const auto* generator = runner.registry_.TryGet(key);
            axes.reports.emplace_back(key, generator != nullptr ? generator->Label() : key);
        }
        const auto outcome = RunStatusMatrix::Write(run_root, axes, *manifest);
        for (const auto& unplaced : outcome.unplaced) {
            logger.warn("The run status matrix left out manifest entry {Position}: {Reason}",
                        fmt::arg("Position", unplaced.position), fmt::arg("Reason", unplaced.reason));
        }
        if (outcome.notice) Announce(*outcome.notice);
    } catch (const std::exception& failure) {
        logger.warn("Failed to write the run status matrix {Error}",
                    fmt::arg("Error", common::DescribeException(failure)));
        const auto target = run_root / RunStatusMatrix::kFileName;
        Announce(RunArtifactNotice::Failed(RunArtifactKind::StatusMatrix, target.string(), FileExists(target),
                                           failure.what()));
    }
}

void RunStream::State::Announce(const RunArtifactNotice& notice) const noexcept {
    try {
        if (notice.IsProblem()) {
            logger.warn("{Notice}", fmt::arg("Notice", notice.Describe()));
        } else {
            logger.info("Run roll-up written: {Path}", fmt::arg("Path", notice.written_path.value_or("")));
        }
    } catch (...) {
        // A log sink that fails must not cost the caller its notice.
    }
    if (!options.on_artifact) return;
    try {
        options.on_artifact(notice);
    } catch (const std::exception& failure) {
        logger.warn("OnArtifact handler threw for {File} {Error}", fmt::arg("File", notice.FileName()),
                    fmt::arg("Error", common::DescribeException(failure)));
    }
}

// The stream.

RunStream::RunStream(const BulkRunner& runner, RunOptions options, std::stop_token stop)
    : state_(std::make_unique<State>(runner, std::move(options), std::move(stop))) {}

RunStream::RunStream(RunStream&&) noexcept = default;

RunStream& RunStream::operator=(RunStream&& other) noexcept {
    if (this != &other) {
        Close();
        state_ = std::move(other.state_);
    }
    return *this;
}

RunStream::~RunStream() { Close(); }

std::optional<reports::ReportResult> RunStream::Next() {
    if (!state_ || state_->phase == State::Phase::Ended) return std::nullopt;
    State& state = *state_;
    if (state.phase == State::Phase::NotStarted) {
        try {
            state.Start();
        } catch (...) {
            // Nothing of the run exists yet: no manifest, no run-level file. The caller shows the
            // failure's own message; the system's words nested in it are logged here.
            state.phase = State::Phase::Ended;
            state.logger.warn("The run did not start {Error}", fmt::arg("Error", ErrorText(std::current_exception())));
            throw;
        }
        state.phase = State::Phase::Running;
    }
    std::exception_ptr error;
    try {
        if (auto result = state.NextResult()) {
            state.Track(*result);
            return result;
        }
    } catch (...) {
        error = std::current_exception();
    }
    state.End(error);
    return std::nullopt;
}

void RunStream::Close() noexcept {
    if (!state_) return;
    State& state = *state_;
    if (state.phase == State::Phase::Running) {
        state.StopFirms();
        state.EndOfRun();  // a manifest failure is logged; nobody is left to tell
    }
    state.phase = State::Phase::Ended;
}

}  // namespace tallyvane::run
