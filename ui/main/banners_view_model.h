#pragma once

#include <chrono>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <thread>

#include "core/common/text_case.h"
#include "ui/main/main_window_part.h"

namespace tallyvane::app {
class Command;
class IUiTimer;
}  // namespace tallyvane::app

namespace tallyvane::ui {

//! The one-line banners above the lists (the settings files' warnings, a newer release, the
//! telemetry notice, the first-run guidance, the nudge to give the accountant's name, the Saga Web
//! backups not imported yet), the Saga status
//! indicator with its probe, and the offer to switch to the Saga server that the Saga folder names.
class BannersViewModel final : public MainWindowPart {
    Q_OBJECT

public:
    //! Reads whether the notice was read and whether a switch to the server awaits its outcome; the
    //! probe timer is made here and started by ApplyProbeSchedule.
    explicit BannersViewModel(std::shared_ptr<MainWindowServices> services, QObject* parent = nullptr);
    ~BannersViewModel() override;

    //! The window has opened: the update check and the downloads scan start on their workers.
    void OnLoaded();
    //! The window is closing: the timers stop and the update check is asked to end.
    void OnClosing();
    //! The window has closed: nothing is probed or checked any more, and the services they use are let go of.
    void Close();

    bool IsTelemetryNoticeVisible() const { return telemetry_notice_visible_; }
    const std::string& UpdateBannerText() const { return update_banner_text_; }
    bool IsUpdateBannerVisible() const { return update_banner_visible_; }
    bool IsFirstRunGuidanceVisible() const { return first_run_guidance_visible_; }
    //! Shows the guidance while the firms are listed, no run has produced a report yet and the user
    //! has not closed it since the window opened.
    void UpdateFirstRunGuidance(bool firms_listed);
    //! What the host found wrong with the settings files at the start, one line each; empty when
    //! all is well (the warning banner then stays hidden).
    const std::string& SettingsWarningText() const { return settings_warning_text_; }
    bool IsSettingsWarningVisible() const { return !settings_warning_text_.empty(); }
    //! The user closed the guidance since the window opened.
    bool FirstRunGuidanceDismissed() const { return first_run_guidance_dismissed_; }
    bool IsAccountantNudgeVisible() const { return accountant_nudge_visible_; }
    //! Shows the nudge once a run has completed when neither the name that run resolved for its
    //! "Întocmit" lines (`run_preparer`) nor the office in the settings file names an accountant, unless
    //! the user asked never to see it again; its usage event goes once.
    void UpdateAccountantNudge(bool has_completed_run, const std::optional<std::string>& run_preparer);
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
    //! The window was activated: the probe timer runs again and, when no run goes, the status is probed.
    void OnWindowActivated();
    void OnWindowDeactivated();
    //! A run started or ended: the probe timer pauses for its length.
    void SetRunGoing(bool going);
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
    //! The first firm load after a switch to the server accepted before the restart says whether the switch worked.
    void EmitAutoswitchResultIfPending(bool loaded);
    //! The first firm load that ever succeeded: the "setup_completed" usage event, once.
    void ReportSetupCompleted(int firm_count);

    //! Hides the Saga Web banner until the window opens again.
    void HideSagaWebBanner();

    app::Command* DismissFirstRunGuidanceCommand() const { return dismiss_first_run_guidance_command_; }
    app::Command* DismissTelemetryNoticeCommand() const { return dismiss_telemetry_notice_command_; }
    app::Command* DismissSagaWebBannerCommand() const { return dismiss_saga_web_banner_command_; }
    //! "Nu mai afișa": hides the nudge for good.
    app::Command* DismissAccountantNudgeCommand() const { return dismiss_accountant_nudge_command_; }

    //! How long the indicator waits for a probe's answer before it shows unknown.
    static constexpr std::chrono::seconds kProbeWait{4};
    static constexpr std::chrono::seconds kProbeInterval{5};

signals:
    //! A line for the window's status line (a switch to the server stored).
    void StatusReported(const std::string& text);

private:
    struct ProbeFlight;

    void OnProbeAnswered(const std::shared_ptr<ProbeFlight>& flight, std::optional<bool> answer);
    void OnProbeWaitOver();
    void CheckForUpdate();
    void ScanSagaWebDownloads();
    void DismissFirstRunGuidance();
    void DismissAccountantNudge();
    bool ShouldShowTelemetryNotice() const;
    void DismissTelemetryNotice();
    void MarkAutoswitchPending();
    bool FlagIsSet(const std::string& flag) const;

    std::string update_banner_text_;
    bool update_banner_visible_ = false;
    std::string settings_warning_text_;
    bool first_run_guidance_visible_ = false;
    bool first_run_guidance_dismissed_ = false;
    bool telemetry_notice_visible_ = false;
    bool accountant_nudge_visible_ = false;
    bool autoswitch_awaiting_result_ = false;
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
    bool run_going_ = false;
    bool closed_ = false;
    std::set<std::string, common::OrdinalIgnoreCaseLess> switch_offered_endpoints_;

    app::Command* dismiss_first_run_guidance_command_;
    app::Command* dismiss_telemetry_notice_command_;
    app::Command* dismiss_saga_web_banner_command_;
    app::Command* dismiss_accountant_nudge_command_;
};

}  // namespace tallyvane::ui
