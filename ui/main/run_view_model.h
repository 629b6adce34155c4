#pragma once

#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "core/common/period_granularity.h"
#include "core/models/firm_info.h"
#include "core/output/files/firm_output_folders.h"
#include "core/reports/framework/output_folder_collision.h"
#include "core/reports/framework/report_options.h"
#include "core/run/run_artifact_notice.h"
#include "core/run/run_options.h"
#include "ui/main/main_window_part.h"
#include "ui/main/run_issue_formatter.h"

namespace tallyvane::app {
class Command;
}
namespace tallyvane::models {
struct AccountingCompanyInfo;
}
namespace tallyvane::run {
struct LastRun;
class LastRunStore;
}  // namespace tallyvane::run

namespace tallyvane::ui {

//! What the user chose for a run, read from the window's lists and period when the run starts.
struct RunChoices {
    std::vector<std::string> report_keys;       //!< every ticked report, shown or hidden, in list order
    std::vector<models::FirmInfoPtr> firms;     //!< every ticked firm, shown or hidden, in list order
    int start_year = 0, start_month_index = 0;  //!< the start month; the index 0 is January
    int end_year = 0, end_month_index = 0;      //!< the end month
    common::PeriodGranularity granularity = common::PeriodGranularity::Month;
    bool split_into_monthly_files = false;
    std::string accounts;  //!< the account filter as typed: codes separated by commas
    reports::ReportOptions report_options;
    //! The formats each report is written in; none: those the program's file writer has.
    std::optional<std::vector<std::string>> file_formats;
};

//! The run: the settings of where and how fast it writes (the output folder, the file names, the firms'
//! own folders, how many firms at once), the run itself on a worker with its progress, counters,
//! early stop and outcome, the status line under the lists, the issues of the last run and their
//! details. The last run's results go to the last-run store, where what comes after the run reads them.
class RunViewModel final : public MainWindowPart {
    Q_OBJECT

public:
    //! What the run reads from the rest of the window.
    struct Sources {
        std::function<RunChoices()> choices;  //!< read when a run starts
        //! The Saga status's last answer, which the run's usage event carries; none: unknown.
        std::function<std::optional<bool>()> saga_open;
    };

    //! The saved run settings are read here, once.
    RunViewModel(std::shared_ptr<MainWindowServices> services, Sources sources, QObject* parent = nullptr);
    ~RunViewModel() override;

    // Run settings.
    //! The output folder a window opens on: `configured` (Output:DefaultFolder) when it is set, else
    //! the account's downloads folder, else its home.
    static std::string DefaultOutputFolder(const std::string& configured);
    const std::string& OutputFolder() const { return output_folder_; }
    void SetOutputFolder(const std::string& folder);
    const std::string& OutputLinkText() const { return output_link_text_; }
    int FirmConcurrency() const { return firm_concurrency_; }
    void SetFirmConcurrency(int value);
    //! The settings window saved these: the next run uses them.
    void SetFileNameTemplate(std::optional<std::string> file_name_template);
    void SetFirmOutputFolders(std::optional<output::FirmOutputFolderMap> folders);
    void SetPdfSigning(run::PdfSigningChoice signing) { pdf_signing_ = signing; }
    //! The office the runs name and sign with: the program's until the settings window saves one.
    const std::shared_ptr<const models::AccountingCompanyInfo>& Office() const { return office_; }
    void SetOffice(std::shared_ptr<const models::AccountingCompanyInfo> office) { office_ = std::move(office); }
    static constexpr int kFirmConcurrencyMin = run::RunOptions::kMinFirmConcurrency;
    static constexpr int kFirmConcurrencyMax = run::RunOptions::kMaxFirmConcurrency;

    // Run state.
    bool IsRunning() const { return running_; }
    bool IsIdle() const { return !running_; }
    double ProgressMaximum() const { return progress_maximum_; }
    double ProgressValue() const { return progress_value_; }
    //! The status line: the run's progress and outcome, and what the window's other parts have to say.
    const std::string& StatusText() const { return status_text_; }
    void SetStatusText(std::string text);
    const std::string& EtaText() const { return eta_text_; }
    bool IsRunCounterVisible() const { return run_counter_visible_; }
    void SetIsRunCounterVisible(bool visible);
    int ErrorCount() const { return error_count_; }
    int OkCount() const { return ok_count_; }
    int WarningCount() const { return warning_count_; }
    bool HasErrors() const { return error_count_ > 0; }
    bool HasWarnings() const { return warning_count_ > 0; }
    const std::string& ProgressFractionText() const { return progress_fraction_text_; }
    bool HasRunIssues() const { return has_run_issues_; }
    //! No run goes: a diagnostic bundle may be made.
    bool CanCreateDiagnostic() const { return can_create_diagnostic_; }
    //! No run goes and the last one kept at least one file.
    bool CanSendByEmail() const { return can_send_by_email_; }

    // The last run, kept until the next one starts.
    //! As the last-run store holds it.
    std::shared_ptr<const run::LastRun> LastRun() const;
    std::string LastRunRoot() const;
    const std::vector<RunIssueFormatter::Issue>& RunIssues() const { return run_issues_; }
    const std::optional<RunIssueFormatter::ConnectivityBanner>& ConnectivityBanner() const { return banner_; }
    std::vector<run::RunArtifactNotice> ArtifactProblems() const;
    const std::vector<reports::OutputFolderCollision>& FolderCollisions() const { return folder_collisions_; }
    //! "completed", "partial", "failed", "cancelled" or "error".
    const std::string& LastOutcome() const { return last_outcome_; }
    bool HasCompletedRun() const { return has_completed_run_; }
    //! True once after a run that kept files: the first time the output folder is opened after it.
    bool TakeUnreportedExport();

    // Commands.
    app::Command* RunCommand() const { return run_command_; }
    app::Command* CancelCommand() const { return cancel_command_; }
    app::Command* ShowRunDetailsCommand() const { return show_run_details_command_; }

    //! The run's options from the user's choices and the saved run settings.
    run::RunOptions BuildRunOptions(const RunChoices& choices, std::chrono::year_month_day from,
                                    std::chrono::year_month_day to) const;
    //! Stops a running run and waits up to `limit` for it to end; false when it did not.
    bool StopAndWait(std::chrono::milliseconds limit);
    //! The window has closed: nothing runs any more and the run engine is let go of.
    void Close();

    //! Progress is posted at most this often (the first result and the end always are).
    static constexpr std::chrono::milliseconds kPostInterval{100};
    //! How long closing the window waits for a running run to stop.
    static constexpr std::chrono::seconds kCloseWait{10};

signals:
    //! A run has ended and its results are in the last-run store; its details have not opened yet.
    void Finished();

private:
    struct Snapshot {
        int processed = 0, ok = 0, failed = 0, warned = 0;
        std::chrono::nanoseconds elapsed{0};
        std::optional<std::string> line;  //!< none for the end-of-run post
    };
    struct RunState;

    void UpdateOutputLink();
    void Run();
    void Cancel();
    void ConsumeRun(std::shared_ptr<RunState> state);
    bool PostAndWait(const std::shared_ptr<RunState>& state, Snapshot snapshot);
    void ApplySnapshot(const RunState& state, const Snapshot& snapshot);
    void FinishRun(std::shared_ptr<RunState> state);
    void CollectRunIssues();
    void ShowRunDetails();
    std::string ReportLabel(const std::string& key) const;
    void SetRunning(bool running);
    void SetCanCreateDiagnostic(bool value);
    void ReportRunTelemetry(const RunState& state, std::chrono::nanoseconds elapsed);

    Sources sources_;
    std::shared_ptr<run::LastRunStore> last_run_;

    // Saved run settings, read once and replaced when the settings window saves.
    std::optional<std::string> file_name_template_;
    std::optional<output::FirmOutputFolderMap> firm_output_folders_;
    std::optional<run::PdfSigningChoice> pdf_signing_;  //!< none: as the program's signer is set
    std::shared_ptr<const models::AccountingCompanyInfo> office_;
    std::string output_folder_;
    std::string output_link_text_ = "Locație rapoarte: …";
    int firm_concurrency_ = 1;

    bool running_ = false;
    double progress_maximum_ = 1.0;
    double progress_value_ = 0;
    std::string status_text_ = "Gata.";
    std::string eta_text_;
    bool run_counter_visible_ = false;
    int error_count_ = 0, ok_count_ = 0, warning_count_ = 0;
    std::string progress_fraction_text_;
    bool has_run_issues_ = false;
    bool can_create_diagnostic_ = true;
    bool can_send_by_email_ = false;

    std::vector<RunIssueFormatter::Issue> run_issues_;
    std::optional<RunIssueFormatter::ConnectivityBanner> banner_;
    std::vector<run::RunArtifactNotice> artifact_notices_;
    std::vector<reports::OutputFolderCollision> folder_collisions_;
    std::string last_outcome_;
    bool has_completed_run_ = false;
    bool has_unreported_export_ = false;  //!< the last run kept files and the output folder was not opened since
    bool closed_ = false;
    std::shared_ptr<RunState> run_state_;  //!< present only while a run goes
    std::jthread run_worker_;

    app::Command* run_command_;
    app::Command* cancel_command_;
    app::Command* show_run_details_command_;
};

}  // namespace tallyvane::ui
