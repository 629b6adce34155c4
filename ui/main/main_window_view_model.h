#pragma once

#include <QObject>
#include <QString>
#include <chrono>
#include <condition_variable>
#include <filesystem>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <set>
#include <stop_token>
#include <string>
#include <thread>
#include <vector>

#include "core/common/log.h"
#include "core/common/period_granularity.h"
#include "core/common/text_case.h"
#include "core/diagnostics/diagnostic_bundle_options.h"
#include "core/models/firm_info.h"
#include "core/reports/framework/output_folder_collision.h"
#include "core/reports/framework/report_result.h"
#include "core/repositories/firms/firm_listing.h"
#include "core/run/run_artifact_notice.h"
#include "core/run/run_options.h"
#include "ui/main/kind_filter.h"
#include "ui/main/main_window_services.h"
#include "ui/main/run_issue_formatter.h"

namespace tallyvane::app {
class Command;
class IMessageBoxes;
class IUiDispatcher;
class IUiTimer;
class UiPostBox;
class UserConfig;
}  // namespace tallyvane::app
namespace tallyvane::platform {
class IProcessPriority;
}
namespace tallyvane::reports {
class ReportRegistry;
}

namespace tallyvane::ui {

class FirmRowViewModel;
class ReportItemViewModel;

//! The state behind the main window: the firm and report lists with their searches and kind
//! filters, the period range, the output folder, and the run with its progress, counters and issues.
class MainWindowViewModel final : public QObject {
    Q_OBJECT

public:
    struct GranularityChoice {
        common::PeriodGranularity value;
        std::string label;
        bool operator==(const GranularityChoice&) const = default;
    };
    struct FileGroupingChoice {
        bool monthly;
        std::string label;
        bool operator==(const FileGroupingChoice&) const = default;
    };

    explicit MainWindowViewModel(MainWindowServices services, QObject* parent = nullptr);
    ~MainWindowViewModel() override;

    //! The window has opened: builds the report list and starts loading the firms.
    void OnLoaded();
    //! The window has closed: stops a running run, waits for it (bounded), then lets the services go.
    //! True when nothing runs any more, so the services may be released; false when the run
    //! did not stop within kCloseWait (the services must then be kept until it has).
    bool OnClosed();

    // Lists.
    const std::vector<FirmRowViewModel*>& AllFirmRows() const { return all_firm_rows_; }
    const std::vector<FirmRowViewModel*>& Firms() const { return firms_; }
    const std::vector<ReportItemViewModel*>& AllReportRows() const { return all_report_rows_; }
    const std::vector<ReportItemViewModel*>& Reports() const { return reports_; }
    std::vector<FirmRowViewModel*> SelectedFirmRows() const;
    std::optional<bool> AllFirmsSelected() const;
    std::optional<bool> AllReportsSelected() const;
    bool IsKindFilterVisible() const;
    bool IsAccountFilterEnabled() const;
    std::string ReportCountsText() const;
    bool FirmLoadFailed() const { return firm_load_failed_; }

    const std::string& FirmFilterText() const { return firm_filter_text_; }
    void SetFirmFilterText(const std::string& text);
    const std::string& ReportFilterText() const { return report_filter_text_; }
    void SetReportFilterText(const std::string& text);
    const KindFilterOption& FirmKindFilter() const { return firm_kind_filter_; }
    void SetFirmKindFilter(const KindFilterOption& option);
    const KindFilterOption& ReportKindFilter() const { return report_kind_filter_; }
    void SetReportKindFilter(const KindFilterOption& option);
    static const std::vector<KindFilterOption>& KindFilterOptions() { return KindFilter::Options(); }

    // Period.
    int SelectedMonthIndex() const { return month_index_; }
    void SetSelectedMonthIndex(int value);
    int SelectedYear() const { return year_; }
    void SetSelectedYear(int value);
    int SelectedEndMonthIndex() const { return end_month_index_; }
    void SetSelectedEndMonthIndex(int value);
    int SelectedEndYear() const { return end_year_; }
    void SetSelectedEndYear(int value);
    std::chrono::year_month_day SelectedStartPeriod() const;
    void SetSelectedStartPeriod(std::chrono::year_month_day date);
    std::chrono::year_month_day SelectedEndPeriod() const;
    void SetSelectedEndPeriod(std::chrono::year_month_day date);
    bool EndFollowsStart() const { return end_follows_start_; }
    static const std::vector<GranularityChoice>& GranularityChoices();
    static const std::vector<FileGroupingChoice>& FileGroupingChoices();
    const GranularityChoice& SelectedGranularity() const { return granularity_; }
    void SetSelectedGranularity(const GranularityChoice& choice);
    common::PeriodGranularity Granularity() const { return granularity_.value; }
    bool IsPeriodRangeVisible() const { return granularity_.value == common::PeriodGranularity::Month; }
    bool IsFileGroupingVisible() const { return !IsPeriodRangeVisible(); }
    const FileGroupingChoice& SelectedFileGrouping() const { return file_grouping_; }
    void SetSelectedFileGrouping(const FileGroupingChoice& choice);
    bool SplitIntoMonthlyFiles() const { return !IsPeriodRangeVisible() && file_grouping_.monthly; }
    static constexpr int kYearMinimum = 2015;
    static constexpr int kYearMaximum = 2050;
    static constexpr int kFirmConcurrencyMin = 1;
    static constexpr int kFirmConcurrencyMax = 8;

    // Run settings.
    const std::string& OutputFolder() const { return output_folder_; }
    void SetOutputFolder(const std::string& folder);
    const std::string& OutputLinkText() const { return output_link_text_; }
    const std::string& FisaAccounts() const { return fisa_accounts_; }
    void SetFisaAccounts(const std::string& accounts);
    //! "Formate: PDF, Excel"; none when the formats cannot be read.
    std::optional<std::string> OutputFormatsText() const;
    bool HasOutputFormatsText() const { return OutputFormatsText().has_value(); }
    int FirmConcurrency() const { return firm_concurrency_; }
    void SetFirmConcurrency(int value);

    // Run state.
    bool IsRunning() const { return running_; }
    bool IsIdle() const { return !running_; }
    double ProgressMaximum() const { return progress_maximum_; }
    double ProgressValue() const { return progress_value_; }
    const std::string& StatusText() const { return status_text_; }
    const std::string& EtaText() const { return eta_text_; }
    const std::string& CountsText() const { return counts_text_; }
    bool IsRunCounterVisible() const { return run_counter_visible_; }
    void SetIsRunCounterVisible(bool visible);
    int ErrorCount() const { return error_count_; }
    int OkCount() const { return ok_count_; }
    int WarningCount() const { return warning_count_; }
    bool HasErrors() const { return error_count_ > 0; }
    bool HasWarnings() const { return warning_count_ > 0; }
    const std::string& ProgressFractionText() const { return progress_fraction_text_; }
    bool HasRunIssues() const { return has_run_issues_; }
    //! No run goes and no bundle is being made.
    bool CanCreateDiagnostic() const { return can_create_diagnostic_ && !making_diagnostic_; }
    bool CanSendByEmail() const { return can_send_by_email_; }

    // Banners.
    bool IsTelemetryNoticeVisible() const { return telemetry_notice_visible_; }
    const std::string& UpdateBannerText() const { return update_banner_text_; }
    bool IsUpdateBannerVisible() const { return update_banner_visible_; }
    bool IsFirstRunGuidanceVisible() const { return first_run_guidance_visible_; }
    //! What the host found wrong with the settings files at the start, one line each; empty when
    //! all is well (the warning banner then stays hidden).
    const std::string& SettingsWarningText() const { return settings_warning_text_; }
    bool IsSettingsWarningVisible() const { return !settings_warning_text_.empty(); }
    //! The user closed the guidance since the window opened.
    bool FirstRunGuidanceDismissed() const { return first_run_guidance_dismissed_; }
    //! The downloaded Saga Web backups not imported yet, found when the window opened.
    const std::string& SagaWebBannerText() const { return saga_web_banner_text_; }
    bool IsSagaWebBannerVisible() const { return saga_web_banner_visible_; }

    // The Saga status indicator.
    const std::string& SagaStatusText() const { return saga_status_text_; }
    //! The theme brush of the indicator's text, and the colour used when the theme has none.
    const std::string& SagaStatusBrushKey() const { return saga_status_brush_key_; }
    const std::string& SagaStatusFallbackColour() const { return saga_status_fallback_; }
    //! The last probe's answer: none = unknown, true = Saga holds its master database open.
    std::optional<bool> LastSagaProbe() const { return last_saga_probe_; }
    //! A probe is running (perhaps one whose answer was given up on): no other starts meanwhile.
    bool IsSagaProbeInFlight() const;
    //! Asks whether Saga holds its database open, on a thread of its own, unless a probe still runs;
    //! the indicator shows unknown when no answer came within kProbeWait.
    void ProbeSagaStatus();
    //! Waits up to `limit` for the last probe to end and let go of what it used (its share of the
    //! services, whose connections it may be the last to close). True when no probe runs any more;
    //! false when one is still inside the database client, so the process must not tear the client
    //! down under it.
    bool AwaitProbe(std::chrono::milliseconds limit);
    void UpdateSagaIndicator(std::optional<bool> answer);
    bool IsWindowActive() const { return window_active_; }
    //! The window was activated: the probe timer runs again and, when idle, the status is probed.
    void OnWindowActivated();
    void OnWindowDeactivated();
    //! The 5-second probe timer runs exactly while the window is active and no run goes.
    void ApplyProbeSchedule();
    bool IsProbeTimerActive() const;

    //! Offers to switch to the server that the Saga folder's configcs.txt names: "config_mismatch"
    //! (after a firm load; once per endpoint while the window is open, never for one refused for
    //! good) or "firm_load_failed". True when the switch was stored (it takes effect at restart).
    bool TryOfferClientServerSwitch(const std::string& trigger);
    //! The endpoints offered since the window opened.
    const std::set<std::string, common::OrdinalIgnoreCaseLess>& SwitchOfferedEndpoints() const {
        return switch_offered_endpoints_;
    }

    // The last run, kept until the next one starts.
    const std::vector<reports::ReportResult>& LastResults() const { return last_results_; }
    const std::vector<RunIssueFormatter::Issue>& RunIssues() const { return run_issues_; }
    const std::optional<RunIssueFormatter::ConnectivityBanner>& ConnectivityBanner() const { return banner_; }
    std::vector<run::RunArtifactNotice> ArtifactProblems() const;
    const std::vector<reports::OutputFolderCollision>& FolderCollisions() const { return folder_collisions_; }
    const std::string& LastRunRoot() const { return last_run_root_; }
    //! "completed", "partial", "failed", "cancelled" or "error".
    const std::string& LastOutcome() const { return last_outcome_; }
    bool HasCompletedRun() const { return has_completed_run_; }

    // Commands.
    app::Command* RunCommand() const { return run_command_; }
    app::Command* CancelCommand() const { return cancel_command_; }
    app::Command* ShowRunDetailsCommand() const { return show_run_details_command_; }
    app::Command* RetryLoadFirmsCommand() const { return retry_load_firms_command_; }
    app::Command* ToggleAllFirmsCommand() const { return toggle_all_firms_command_; }
    app::Command* ToggleAllReportsCommand() const { return toggle_all_reports_command_; }
    app::Command* OpenAboutCommand() const { return open_about_command_; }
    //! Opens the send window for the last run's files (shown while CanSendByEmail).
    app::Command* SendByEmailCommand() const { return send_by_email_command_; }
    app::Command* OpenOutputFolderCommand() const { return open_output_folder_command_; }
    app::Command* OpenDownloadPageCommand() const { return open_download_page_command_; }
    app::Command* DismissFirstRunGuidanceCommand() const { return dismiss_first_run_guidance_command_; }
    app::Command* CreateDiagnosticCommand() const { return create_diagnostic_command_; }
    app::Command* DismissTelemetryNoticeCommand() const { return dismiss_telemetry_notice_command_; }
    //! Opens the Saga Web import window (not while a run goes); the firms are listed again when the
    //! imported copies changed.
    app::Command* OpenSagaWebCommand() const { return open_saga_web_command_; }
    //! "Setări": the settings window; what it saved applies at once.
    app::Command* OpenSettingsCommand() const { return open_settings_command_; }
    //! Opens the settings window, on its e-mail tab when asked, and applies what it saved.
    void OpenSettings(bool email_tab = false);
    app::Command* DismissSagaWebBannerCommand() const { return dismiss_saga_web_banner_command_; }

    //! The diagnostic bundle's options for `destination`: this window's last run and output folder,
    //! the logs, the environment and the current settings; the slow parts (the install probe, the
    //! connection counters, the Saga Web listing) are added by CreateDiagnostic on its worker.
    diagnostics::DiagnosticBundleOptions BuildDiagnosticOptions(const std::filesystem::path& destination);
    //! The settings lines of environment.txt: the run options a run would use now, then the
    //! program's other settings, each name padded to 28 characters, ": " and the value; one line
    //! saying why when they cannot be described.
    std::vector<std::string> DescribeCurrentSettings();
    //! The zip the last diagnostic was saved to; none before the first.
    const std::optional<std::filesystem::path>& LastDiagnosticPath() const { return last_diagnostic_path_; }
    //! A bundle is being made on its worker.
    bool IsMakingDiagnostic() const { return making_diagnostic_; }

    //! The run's options from the user's choices and the saved run settings.
    run::RunOptions BuildRunOptions(std::chrono::year_month_day from, std::chrono::year_month_day to,
                                    const std::vector<std::string>& report_keys,
                                    const std::vector<models::FirmInfoPtr>& firms);
    //! The firm's name as listed: trimmed, with the Saga Web backup's date when it is one.
    static std::string FirmRowName(const models::FirmInfo& firm);
    //! Progress is posted at most this often (the first result and the end always are).
    static constexpr std::chrono::milliseconds kPostInterval{100};
    //! How long closing the window waits for a running run to stop.
    static constexpr std::chrono::seconds kCloseWait{10};
    //! How long the indicator waits for a probe's answer before it shows unknown.
    static constexpr std::chrono::seconds kProbeWait{4};
    static constexpr std::chrono::seconds kProbeInterval{5};

signals:
    //! A property changed; `name` is its name as listed in this class ("StatusText", "Firms", ...).
    void PropertyChanged(const QString& name);

private:
    struct Snapshot {
        int processed = 0, ok = 0, failed = 0, warned = 0;
        std::chrono::nanoseconds elapsed{0};
        std::optional<std::string> line;  //!< none for the end-of-run post
    };
    struct RunState;
    struct ProbeFlight;

    void Notify(const char* name);
    void PopulateReports(const std::optional<std::vector<std::string>>& saved);
    void ReloadFirms();
    void ApplyListing(int generation, repositories::FirmListing listing, std::exception_ptr thrown,
                      std::chrono::steady_clock::time_point started);
    void OnFirmLoadFailed(std::exception_ptr error, std::chrono::steady_clock::time_point started, int listed);
    //! Probes the Saga status when the load that just ended was asked to be followed by a probe.
    void ProbeAfterLoad();
    void ApplyFirmFilter();
    void ApplyReportFilter();
    void UpdateReportDimming();
    void UpdateCountsText();
    void ToggleAllFirms();
    void ToggleAllReports();
    void OnFirmRowChanged();
    void OnReportRowChanged();
    void MirrorEndPeriodToStart();
    void SnapEndpointsToGranularity();
    void OnSelectedGranularityChanged();
    std::string ResolveDefaultOutputFolder() const;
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
    void SetStatusText(std::string text);
    void OnProbeAnswered(const std::shared_ptr<ProbeFlight>& flight, std::optional<bool> answer);
    void OnProbeWaitOver();
    void CheckForUpdate();
    void UpdateFirstRunGuidance();
    void DismissFirstRunGuidance();
    bool ShouldShowTelemetryNotice() const;
    void DismissTelemetryNotice();
    void CreateDiagnostic();
    void OnDiagnosticMade(std::optional<std::filesystem::path> written, std::string failure);
    void SetCanCreateDiagnostic(bool value);
    void ReportExportedTelemetry();
    void ReportRunTelemetry(const RunState& state, std::chrono::nanoseconds elapsed);
    void MarkAutoswitchPending();
    void EmitAutoswitchResultIfPending(bool loaded);
    //! Queues one usage event when there is a telemetry service; telemetry never disturbs the window.
    template <typename F>
    void Telemetry(F&& send);
    bool FlagIsSet(const std::string& flag) const;
    void OpenAbout();
    void SendByEmail();
    //! Every firm of the run with every report and span it was asked for; none without a registry.
    std::optional<run::ExpectedRun> BuildExpectedRun(const run::RunOptions& options,
                                                     const std::vector<models::FirmInfoPtr>& firms) const;
    void OpenOutputFolder();
    void OpenDownloadPage();
    void ScanSagaWebDownloads();
    void OpenSagaWeb();
    template <typename T>
    void Set(T& field, T value, const char* name);

    MainWindowServices services_;
    std::unique_ptr<app::IUiDispatcher> own_dispatcher_;
    app::IUiDispatcher* dispatcher_;
    std::shared_ptr<app::UiPostBox> post_box_;
    common::Logger logger_;

    // Saved run settings, read once.
    std::optional<std::string> file_name_template_;
    reports::ReportOptions report_options_;
    bool hide_blocked_firms_ = true;
    std::optional<output::FirmOutputFolderMap> firm_output_folders_;

    std::vector<FirmRowViewModel*> all_firm_rows_;
    std::vector<FirmRowViewModel*> firms_;
    std::vector<ReportItemViewModel*> all_report_rows_;
    std::vector<ReportItemViewModel*> reports_;
    std::string firm_filter_text_;
    std::string report_filter_text_;
    KindFilterOption firm_kind_filter_;
    KindFilterOption report_kind_filter_;
    bool firm_load_failed_ = false;
    int firm_load_generation_ = 0;
    bool probe_after_load_ = false;  //!< the start-up and "Reîncearcă" probe once the firms are listed
    std::jthread firm_loader_;

    int month_index_ = 0, year_ = 0, end_month_index_ = 0, end_year_ = 0;
    bool end_follows_start_ = true;
    bool mirroring_end_ = false;
    GranularityChoice granularity_;
    FileGroupingChoice file_grouping_;

    std::string output_folder_;
    std::string output_link_text_ = "Locație rapoarte: …";
    std::string fisa_accounts_;
    int firm_concurrency_ = 1;

    bool running_ = false;
    double progress_maximum_ = 1.0;
    double progress_value_ = 0;
    std::string status_text_ = "Gata.";
    std::string eta_text_;
    std::string counts_text_;
    bool run_counter_visible_ = false;
    int error_count_ = 0, ok_count_ = 0, warning_count_ = 0;
    std::string progress_fraction_text_;
    bool has_run_issues_ = false;
    bool can_create_diagnostic_ = true;
    bool can_send_by_email_ = false;

    std::vector<reports::ReportResult> last_results_;
    std::vector<RunIssueFormatter::Issue> run_issues_;
    std::optional<RunIssueFormatter::ConnectivityBanner> banner_;
    std::shared_ptr<std::mutex> callbacks_mutex_ = std::make_shared<std::mutex>();
    std::vector<run::RunArtifactNotice> artifact_notices_;
    std::vector<reports::OutputFolderCollision> folder_collisions_;
    std::string last_run_root_;
    std::optional<std::chrono::sys_time<std::chrono::nanoseconds>> last_run_ended_utc_;
    std::optional<run::ExpectedRun> last_expected_;  //!< what the last run was asked to make
    std::string last_outcome_;
    bool has_completed_run_ = false;
    bool closed_ = false;
    std::shared_ptr<RunState> run_state_;  //!< present only while a run goes
    std::jthread run_worker_;

    std::string update_banner_text_;
    bool update_banner_visible_ = false;
    std::string settings_warning_text_;
    bool first_run_guidance_visible_ = false;
    bool first_run_guidance_dismissed_ = false;
    bool telemetry_notice_visible_ = false;
    bool has_unreported_export_ = false;  //!< the last run kept files and the output folder was not opened since
    bool autoswitch_awaiting_result_ = false;
    bool making_diagnostic_ = false;
    std::optional<std::filesystem::path> last_diagnostic_path_;
    std::jthread diagnostic_worker_;
    std::jthread update_checker_;
    std::string saga_web_banner_text_;
    bool saga_web_banner_visible_ = false;
    std::jthread saga_web_scanner_;

    std::string saga_status_text_ = "● Se verifică starea Saga...";
    std::string saga_status_brush_key_ = "NeutralSubtleFgBrush";
    std::string saga_status_fallback_ = "#808080";
    std::optional<bool> last_saga_probe_;
    std::shared_ptr<ProbeFlight> probe_in_flight_;  //!< the probe started last
    std::thread probe_thread_;                      //!< its thread, never waited for unboundedly
    std::shared_ptr<ProbeFlight> probe_awaited_;    //!< the probe whose answer the indicator still waits for
    std::unique_ptr<app::IUiTimer> probe_timer_;
    std::unique_ptr<app::IUiTimer> probe_wait_timer_;
    bool window_active_ = true;
    std::set<std::string, common::OrdinalIgnoreCaseLess> switch_offered_endpoints_;

    app::Command* run_command_;
    app::Command* cancel_command_;
    app::Command* show_run_details_command_;
    app::Command* retry_load_firms_command_;
    app::Command* toggle_all_firms_command_;
    app::Command* toggle_all_reports_command_;
    app::Command* open_about_command_;
    app::Command* send_by_email_command_;
    app::Command* open_output_folder_command_;
    app::Command* open_download_page_command_;
    app::Command* dismiss_first_run_guidance_command_;
    app::Command* create_diagnostic_command_;
    app::Command* dismiss_telemetry_notice_command_;
    app::Command* open_saga_web_command_;
    app::Command* open_settings_command_;
    app::Command* dismiss_saga_web_banner_command_;
};

}  // namespace tallyvane::ui
