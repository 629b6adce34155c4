/*
 * Keeps the state of the main window's banners and of the Saga status indicator, and asks the user
 * about switching to a Saga server. Slow work (update check, downloads scan, status probe) runs on
 * its own threads, which take copies of the service functions and hand results back through
 * post_box_, so members change only in posted calls. The two scans run at most once and are
 * joined; a probe may hang, so it is followed through a shared ProbeFlight and can be left behind.
 * OnLoaded, OnClosing and Close are meant to come in that order.
 */
#include "ui/main/banners_view_model.h"

#include <atomic>
#include <condition_variable>
#include <mutex>

#include <spdlog/spdlog.h>

#include "app/settings/analytics_flags.h"
#include "app/settings/user_config.h"
#include "app/telemetry/analytics_consent_store.h"
#include "app/telemetry/i_analytics_service.h"
#include "app/telemetry/usage_events.h"
#include "app/viewmodel/command.h"
#include "app/viewmodel/message_boxes.h"
#include "app/viewmodel/ui_dispatcher.h"
#include "app/viewmodel/ui_post_box.h"
#include "ui/main/client_server_offer.h"
#include "ui/main/main_window_services.h"

namespace tallyvane::ui {

//! One Saga status probe; `done` is set on the probe's own thread when it has answered, `ended`
//! once that thread has also let go of what it used.
struct BannersViewModel::ProbeFlight {
    // Atomic because IsSagaProbeInFlight reads it without taking the mutex; `ended` is read and
    // written only under the mutex.
    std::atomic<bool> done{false};
    std::mutex mutex;
    std::condition_variable ended_cv;
    bool ended = false;

    void End() {
        std::lock_guard lock(mutex);
        ended = true;
        ended_cv.notify_all();
    }
    // The predicate covers an End() that came before the wait, and wake-ups without cause. A limit
    // of 0 simply asks whether the thread has ended. False means the limit ran out first.
    bool AwaitEnd(std::chrono::milliseconds limit) {
        std::unique_lock lock(mutex);
        return ended_cv.wait_for(lock, limit, [this] { return ended; });
    }
};

BannersViewModel::BannersViewModel(std::shared_ptr<MainWindowServices> services, QObject* parent)
    : MainWindowPart(std::move(services), parent) {
    // Joins the warnings with line breaks and no trailing one: "a" and "b" give "a\nb". No
    // warnings leave the text empty, which is what keeps the banner hidden.
    for (const std::string& warning : services_->settings_warnings) {
        settings_warning_text_ += (settings_warning_text_.empty() ? "" : "\n") + warning;
    }
    dismiss_first_run_guidance_command_ = new app::Command([this] { DismissFirstRunGuidance(); }, {}, false, this);
    dismiss_telemetry_notice_command_ = new app::Command([this] { DismissTelemetryNotice(); }, {}, false, this);
    dismiss_saga_web_banner_command_ = new app::Command([this] { HideSagaWebBanner(); }, {}, false, this);
    dismiss_accountant_nudge_command_ = new app::Command([this] { DismissAccountantNudge(); }, {}, false, this);
    telemetry_notice_visible_ = ShouldShowTelemetryNotice();
    // A switch to the Saga server accepted before the restart: this start's first firm load tells
    // whether it worked.
    if (services_->flags) {
        // The mark is taken off and saved before the outcome is known, so one accepted switch is
        // counted at one start only, even if the program ends before firms load. From here on only
        // autoswitch_awaiting_result_ remembers it.
        std::set<std::string> flags = services_->flags->Load();
        if (flags.erase("conn_autoswitch_pending") > 0) {
            services_->flags->Save(flags);
            autoswitch_awaiting_result_ = true;
        }
    }

    // Made here, started by the window's activation (ApplyProbeSchedule).
    probe_timer_ = dispatcher_->CreateTimer(kProbeInterval, [this] { ProbeSagaStatus(); });
    // One-shot in use: ProbeSagaStatus starts it for each probe, and the answer or the timeout
    // stops it.
    probe_wait_timer_ = dispatcher_->CreateTimer(kProbeWait, [this] { OnProbeWaitOver(); });
}

// Works whether or not Close() ran before: the joinable() tests skip threads already joined. The
// post box closes first because posted calls capture `this`. A probe that has ended is joined by
// AwaitProbe; one still running must be detached, since destroying a joinable std::thread
// terminates the program.
BannersViewModel::~BannersViewModel() {
    // Nothing posted may reach this object once it goes, and no worker may outlive it.
    post_box_->Close();
    update_checker_.request_stop();
    if (update_checker_.joinable()) update_checker_.join();
    if (saga_web_scanner_.joinable()) saga_web_scanner_.join();
    // A probe stuck in a connection attempt never holds up the window: it ends on its own.
    if (!AwaitProbe(std::chrono::milliseconds(0))) probe_thread_.detach();
}

void BannersViewModel::OnLoaded() {
    CheckForUpdate();
    ScanSagaWebDownloads();
}

// Clearing window_active_ keeps a later ApplyProbeSchedule from starting the timer again. The stop
// is only requested here; the join is left to Close(), so the check has that time to wind down.
void BannersViewModel::OnClosing() {
    window_active_ = false;
    probe_timer_->Stop();
    probe_wait_timer_->Stop();
    update_checker_.request_stop();
}

// Expects OnClosing to have run: the join below lasts until the update check returns, and only
// OnClosing has asked it to stop. Each worker is joined before its service function is dropped, so
// its copy is gone by then too. Clearing the functions also keeps a later OnLoaded from starting
// anything.
void BannersViewModel::Close() {
    closed_ = true;
    post_box_->Close();
    // A probe still running keeps its own copy of what it uses; nobody waits for it.
    services_->probe_saga_open = nullptr;
    if (update_checker_.joinable()) update_checker_.join();
    services_->check_for_update = nullptr;
    if (saga_web_scanner_.joinable()) saga_web_scanner_.join();
    services_->saga_web_banner = nullptr;
}

bool BannersViewModel::FlagIsSet(const std::string& flag) const {
    return services_->flags && services_->flags->IsSet(flag);
}

// ---- Banners -----------------------------------------------------------------------------------

void BannersViewModel::CheckForUpdate() {
    // A finished std::jthread stays joinable until it is joined, so this test also bars a second
    // check after the first has ended, not just one running alongside it.
    if (!services_->check_for_update || update_checker_.joinable()) return;
    update_checker_ = std::jthread([check = services_->check_for_update, box = post_box_, this](std::stop_token stop) {
        std::optional<std::string> text;
        try {
            text = check(stop);
        } catch (...) {
            // The update check never disturbs the user.
        }
        if (!text || stop.stop_requested()) return;
        // The text is set before the visibility, so the banner never appears with an old or empty
        // text.
        box->Post([this, text = *text] {
            Set(update_banner_text_, text, "UpdateBannerText");
            Set(update_banner_visible_, true, "IsUpdateBannerVisible");
        });
    });
}

void BannersViewModel::ScanSagaWebDownloads() {
    if (!services_->saga_web_banner || saga_web_scanner_.joinable()) return;
    // The scan takes no stop token, so Close() and the destructor wait for it to run to its end.
    saga_web_scanner_ = std::jthread([scan = services_->saga_web_banner, box = post_box_, logger = logger_, this] {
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

void BannersViewModel::HideSagaWebBanner() { Set(saga_web_banner_visible_, false, "IsSagaWebBannerVisible"); }

// All three conditions must hold: firms listed, no "first_report" flag, not dismissed. The usage
// event needs the flags as well, because they are what ReportShownOnce is given to keep it to one.
void BannersViewModel::UpdateFirstRunGuidance(bool firms_listed) {
    const bool visible = firms_listed && !FlagIsSet("first_report") && !first_run_guidance_dismissed_;
    Set(first_run_guidance_visible_, visible, "IsFirstRunGuidanceVisible");
    if (visible && services_->flags) {
        Telemetry([&](app::IAnalyticsService& analytics) {
            app::FirstRunGuidance::ReportShownOnce(analytics, *services_->flags);
        });
    }
}

// Remembered in this object only, so the guidance can return with a new one; the accountant nudge,
// by contrast, stores its dismissal as a flag.
void BannersViewModel::DismissFirstRunGuidance() {
    Set(first_run_guidance_dismissed_, true, "FirstRunGuidanceDismissed");
    Set(first_run_guidance_visible_, false, "IsFirstRunGuidanceVisible");
}

// Brings together three sources: the last run's preparer, the office's accountant from the
// settings and the stored dismissal. ShouldShow makes the decision; this method only gathers and
// publishes.
void BannersViewModel::UpdateAccountantNudge(bool has_completed_run, const std::optional<std::string>& run_preparer) {
    std::optional<std::string> office_accountant;
    if (services_->user_config) {
        try {
            office_accountant = services_->user_config->ReadAccountingCompany().accountant_name;
        } catch (const std::exception& e) {
            // A failed read leaves office_accountant empty, so the decision goes on as if the
            // office named nobody.
            if (logger_) logger_->debug("The office's accountant could not be read for the nudge. {}", e.what());
        }
    }
    const bool visible = app::AccountantSignatureNudge::ShouldShow(has_completed_run, run_preparer, office_accountant,
                                                                   FlagIsSet("accountant_signature_nudge_dismissed"));
    Set(accountant_nudge_visible_, visible, "IsAccountantNudgeVisible");
    if (visible && services_->flags) {
        Telemetry([&](app::IAnalyticsService& analytics) {
            app::AccountantSignatureNudge::ReportShownOnce(analytics, *services_->flags);
        });
    }
}

void BannersViewModel::DismissAccountantNudge() {
    Set(accountant_nudge_visible_, false, "IsAccountantNudgeVisible");
    // For good: the user signs by hand or will give the name when ready.
    if (services_->flags) services_->flags->TrySetOnce("accountant_signature_nudge_dismissed");
}

bool BannersViewModel::ShouldShowTelemetryNotice() const {
    // The notice has a point only when events are really sent and there is a store to record that
    // it was read.
    if (!services_->analytics || !services_->analytics->SendsEvents() || !services_->consent) return false;
    try {
        return !services_->consent->Read().notice_shown;
    } catch (...) {
        // When the consent cannot be read, the notice stays hidden rather than claim something
        // unknown.
        return false;
    }
}

void BannersViewModel::DismissTelemetryNotice() {
    // Hidden before the write, so a store that fails does not keep the notice on screen.
    Set(telemetry_notice_visible_, false, "IsTelemetryNoticeVisible");
    if (!services_->consent) return;
    try {
        // The stored choice is read and written back unchanged; only notice_shown becomes true.
        // Closing the notice must not turn telemetry on or off.
        services_->consent->Write(services_->consent->Read().enabled, true);
    } catch (...) {
        // The notice comes back at the next start; nothing else is lost.
    }
}

// ---- The Saga status -------------------------------------------------------------------------

bool BannersViewModel::IsSagaProbeInFlight() const { return probe_in_flight_ && !probe_in_flight_->done; }

bool BannersViewModel::IsProbeTimerActive() const { return probe_timer_->IsActive(); }

// Called by the timer and on activation. Suppose a probe hangs from second 0: at second 4 the
// indicator turns to unknown, and the tick at second 5 returns at the first line because the
// flight is not done. Ticks go on being skipped until that probe answers, so hung probes never
// pile up.
void BannersViewModel::ProbeSagaStatus() {
    if (closed_ || IsSagaProbeInFlight()) return;
    if (!services_->probe_saga_open) {
        UpdateSagaIndicator(std::nullopt);
        return;
    }
    // The last probe has answered: its thread only had to let go of what it used.
    if (probe_thread_.joinable()) probe_thread_.join();
    auto flight = std::make_shared<ProbeFlight>();
    // Two pointers to one flight, with different lives: probe_in_flight_ tells whether a thread
    // still runs and stays set after a timeout, while probe_awaited_ is cleared as soon as the
    // indicator has its answer or gives up.
    probe_in_flight_ = probe_awaited_ = flight;
    probe_wait_timer_->Start();
    // Never waited for without a bound: a probe stuck in a connection attempt must not hold up the
    // window or the exit.
    probe_thread_ = std::thread([flight, probe = services_->probe_saga_open, box = post_box_, this]() mutable {
        std::optional<bool> answer;
        try {
            answer = probe();
        } catch (...) {
            // A probe that throws counts as one without an answer, and the indicator shows
            // unknown.
            answer.reset();
        }
        // Its share of the services goes first: the connections it may be the last to close are
        // closed before anyone hears that the probe has ended.
        probe = nullptr;
        // Set before the post, so that a new probe may already start when the answer is handled.
        // End() comes last, after the post box share is released: whoever sees AwaitEnd succeed
        // knows that the thread holds none of the services any more.
        flight->done = true;
        box->Post([this, flight, answer] { OnProbeAnswered(flight, answer); });
        box.reset();
        flight->End();
    });
}

// With no joinable thread there is nothing to wait for. A joinable one always has its flight in
// probe_in_flight_, as ProbeSagaStatus sets both. After End() the thread has almost nothing left
// to do, so the join is short. On false the thread is left as it was, and the call can be
// repeated.
bool BannersViewModel::AwaitProbe(std::chrono::milliseconds limit) {
    if (!probe_thread_.joinable()) return true;
    if (!probe_in_flight_->AwaitEnd(limit)) return false;
    probe_thread_.join();
    return true;
}

void BannersViewModel::OnProbeAnswered(const std::shared_ptr<ProbeFlight>& flight, std::optional<bool> answer) {
    // An answer that came after the wait gave up changes nothing: the indicator already says unknown.
    if (flight != probe_awaited_) return;
    // The test above compares flights, not answers: if a newer probe started while this answer was
    // still queued, the awaited flight is the newer one, and the older answer is dropped.
    probe_awaited_.reset();
    probe_wait_timer_->Stop();
    UpdateSagaIndicator(answer);
}

void BannersViewModel::OnProbeWaitOver() {
    // probe_in_flight_ is left alone on purpose: the thread may still run, and it must go on
    // blocking a second probe.
    probe_wait_timer_->Stop();
    if (!probe_awaited_) return;
    probe_awaited_.reset();
    UpdateSagaIndicator(std::nullopt);
}

// Three states: none is unknown, false is Saga closed, true is Saga open. In each branch the
// fallback colour is set before the brush key, because only the key's change is announced and a
// listener then reads both.
void BannersViewModel::UpdateSagaIndicator(std::optional<bool> answer) {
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

// Probes at once instead of leaving an old status on screen until the first tick, 5 seconds later.
// During a run neither the timer nor this call probes.
void BannersViewModel::OnWindowActivated() {
    window_active_ = true;
    ApplyProbeSchedule();
    if (!run_going_) ProbeSagaStatus();
}

void BannersViewModel::OnWindowDeactivated() {
    window_active_ = false;
    ApplyProbeSchedule();
}

// When a run ends, the timer starts afresh, so the next probe comes one interval later unless the
// window is activated sooner.
void BannersViewModel::SetRunGoing(bool going) {
    run_going_ = going;
    ApplyProbeSchedule();
}

// The one place that starts the probe timer; callers change their own condition and then come
// here. A timer already running is not started again, so its countdown is not disturbed.
void BannersViewModel::ApplyProbeSchedule() {
    if (window_active_ && !run_going_ && !closed_) {
        if (!probe_timer_->IsActive()) probe_timer_->Start();
    } else {
        probe_timer_->Stop();
    }
}

// ---- The client-server switch ----------------------------------------------------------------

bool BannersViewModel::TryOfferClientServerSwitch(const std::string& trigger) {
    // Nothing to offer where the answer could not be kept or asked.
    if (!services_->user_config || services_->message_boxes == nullptr) return false;
    // The endpoint is read from the Saga folder at each call, so the offer follows the folder's
    // present contents.
    const std::optional<std::string> endpoint = ClientServerOffer::ReadEndpoint(services_->saga_folder);
    if (!endpoint) return false;
    const bool mismatch = trigger == "config_mismatch";
    if (mismatch) {
        // These two checks apply only to "config_mismatch". After a failed firm load the question
        // may come again, even for an endpoint refused for good. The stored refusal is tested
        // first, so such an endpoint never enters the offered set.
        if (FlagIsSet(ClientServerOffer::DismissalKey(*endpoint))) return false;
        // insert() gives false when the endpoint is already there. The set ignores letter case, so
        // "SRV:C:\Saga" and "srv:c:\saga" count as one.
        if (!switch_offered_endpoints_.insert(*endpoint).second) return false;
    }
    // Sent only once every check has passed, so each offer counted is a question about to be
    // asked, and each is followed by one Decision.
    Telemetry([&](app::IAnalyticsService& analytics) { app::AutoswitchTelemetry::Offered(analytics, trigger); });
    const std::string server = ClientServerOffer::ServerOf(*endpoint);
    const std::string title = "Instalare Saga client-server detectată";
    app::IMessageBoxes& boxes = *services_->message_boxes;
    bool accepted = false;
    if (mismatch) {
        const app::ThreeChoice choice =
            boxes.ShowThreeChoice(title, ClientServerOffer::MismatchQuestion(server, *endpoint), "Comută la server",
                                  "Nu acum", "Nu întreba pentru acest server");
        if (choice == app::ThreeChoice::Third) {
            // The refusal is stored under a key made from the endpoint, so another server can
            // still be offered later.
            if (services_->flags) services_->flags->TrySetOnce(ClientServerOffer::DismissalKey(*endpoint));
            Telemetry([&](app::IAnalyticsService& analytics) {
                app::AutoswitchTelemetry::Decision(analytics, false, trigger);
            });
            return false;
        }
        // Only the first choice accepts; "Nu acum" is a refusal without a stored flag, and the set
        // alone keeps the question away until a new window.
        accepted = choice == app::ThreeChoice::First;
    } else {
        accepted = boxes.ShowConfirm(title, ClientServerOffer::FailedLoadQuestion(server, *endpoint));
    }
    Telemetry(
        [&](app::IAnalyticsService& analytics) { app::AutoswitchTelemetry::Decision(analytics, accepted, trigger); });
    if (!accepted) return false;
    try {
        // Saved before anything is announced. On failure the user sees the reason, and no restart
        // is asked for.
        services_->user_config->UpdateSagaFolder(*endpoint);
    } catch (const std::exception& e) {
        if (logger_) logger_->error("Failed to persist client-server Saga folder '{}'. {}", *endpoint, e.what());
        boxes.Show("Setări", std::string("Nu s-a putut salva setarea:\n\n") + e.what(), app::MessageKind::kError);
        return false;
    }
    // Marked only after the folder is stored; otherwise the next start would report the outcome of
    // a switch that never took place.
    MarkAutoswitchPending();
    emit StatusReported("Reporniți aplicația pentru a folosi serverul.");
    boxes.Show("Setări",
               "Aplicația a fost configurată să folosească serverul " + server +
                   ".\n\nReporniți aplicația pentru ca modificarea să aibă efect.",
               app::MessageKind::kNeutral);
    return true;
}

void BannersViewModel::MarkAutoswitchPending() {
    if (services_->flags) services_->flags->TrySetOnce("conn_autoswitch_pending");
}

// Cleared before reporting, so only the first load counts, whether it worked or not: a failure
// followed by a successful retry is reported as a failure.
void BannersViewModel::EmitAutoswitchResultIfPending(bool loaded) {
    if (!autoswitch_awaiting_result_) return;
    autoswitch_awaiting_result_ = false;
    Telemetry([&](app::IAnalyticsService& analytics) { app::AutoswitchTelemetry::Result(analytics, loaded); });
}

// May be called after every successful load: the flags passed along are what limits the event to
// one. Without flags nothing is sent, as repeats could not be told apart.
void BannersViewModel::ReportSetupCompleted(int firm_count) {
    Telemetry([&](app::IAnalyticsService& analytics) {
        if (services_->flags) app::SetupTelemetry::ReportSetupCompleted(analytics, *services_->flags, firm_count);
    });
}

}  // namespace tallyvane::ui
