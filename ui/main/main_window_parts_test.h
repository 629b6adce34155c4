#pragma once

// Test support for the tests of the main window's state (no production code includes it): the reports
// and firms of the lists, a scripted run, a Saga status probe that answers when the test lets it, the
// dispatcher's timers, and usage events kept instead of sent.

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "app/telemetry/i_analytics_service.h"
#include "core/common/operation_canceled.h"
#include "core/models/firm_info.h"
#include "core/reports/framework/i_report_generator.h"
#include "core/reports/framework/report_result.h"
#include "core/run/run_options.h"
#include "testing/ui/manual_ui_dispatcher.h"
#include "ui/main/main_window_services.h"

namespace tallyvane::ui {

//! A report of the list; the journal register, the trial balance and the two VAT journals start ticked.
class ListedGenerator : public reports::IReportGenerator {
public:
    ListedGenerator(std::string key, std::string label, models::FirmKinds kinds = models::FirmKinds::Both,
                    bool document = false, bool accounts = false)
        : descriptor_{.key = key,
                      .label = std::move(label),
                      .applies_to = kinds,
                      .ticked_by_default = key == "rj" || key == "balVerS" || key == "jc" || key == "facturi",
                      .uses_account_filter = accounts,
                      .is_document = document} {}
    const reports::ReportDescriptor& Descriptor() const override { return descriptor_; }
    reports::ReportResult Generate(const reports::ReportRequest&, const std::string&, std::stop_token) override {
        return {};
    }

private:
    reports::ReportDescriptor descriptor_;
};

//! The registry of the list tests: registers of both kinds and two documents.
inline std::vector<std::shared_ptr<reports::IReportGenerator>> ListedReports() {
    using models::FirmKinds;
    return {
        std::make_shared<ListedGenerator>("rj", "Registru jurnal"),
        std::make_shared<ListedGenerator>("nir", "Note de recepție", FirmKinds::ContabilitateFinanciara, true),
        std::make_shared<ListedGenerator>("jc", "Jurnal de cumpărări", FirmKinds::ContabilitateFinanciara),
        std::make_shared<ListedGenerator>("balVerS", "Balanță de verificare", FirmKinds::ContabilitateFinanciara),
        std::make_shared<ListedGenerator>("facturi", "Jurnal de vânzări"),
        std::make_shared<ListedGenerator>("fisa", "Fișe de cont", FirmKinds::Both, false, true),
        std::make_shared<ListedGenerator>("ri", "Registru încasări", FirmKinds::PartidaSimpla),
        std::make_shared<ListedGenerator>("op", "Ordine de plată", FirmKinds::Both, true),
    };
}

inline models::FirmInfoPtr ListedFirm(std::string name,
                                      models::SagaProduct product = models::SagaProduct::ContabilitateFinanciara,
                                      bool blocked = false) {
    auto firm = std::make_shared<models::FirmInfo>();
    firm->code = name;
    firm->name = name;
    firm->cif = "RO" + std::to_string(name.size() * 1000 + name[0]);
    firm->install_root = "C:\\SAGA";
    firm->product = product;
    firm->is_blocked = blocked;
    return firm;
}

//! The firms of the list tests, as the listing returns them: two double-entry firms, a single-entry
//! one and a blocked one.
inline std::vector<models::FirmInfoPtr> ListedFirms() {
    return {ListedFirm("GAMA SRL"), ListedFirm("alfa srl"), ListedFirm("BETA PFA", models::SagaProduct::PartidaSimpla),
            ListedFirm("DELTA", models::SagaProduct::ContabilitateFinanciara, true)};
}

//! One result of a scripted run and the pause before it.
struct RunStep {
    std::chrono::milliseconds delay{0};
    std::function<reports::ReportResult(const reports::ReportRequest&)> make;

    static RunStep Ok(std::chrono::milliseconds delay = {}, std::optional<std::string> warning = std::nullopt) {
        return {delay, [warning](const reports::ReportRequest& request) {
                    return reports::ReportResult{
                        .request = request, .files = {"/srv/rapoarte/x.pdf"}, .warning = warning};
                }};
    }
    static RunStep Fail(models::FailureReason reason, std::optional<std::string> server = std::nullopt) {
        return {{}, [reason, server](const reports::ReportRequest& request) {
                    reports::ReportResult r{
                        .request = request, .error = "nu se poate conecta", .status = reports::ReportStatus::Failed};
                    r.reason = reason;
                    r.failed_server = server;
                    return r;
                }};
    }
};

//! A run engine that plays `script`, one result a step, each for the next of the first three of
//! `firms` in turn (a purchase journal over the run's range); `seen` keeps the options it was given.
inline MainWindowServices::RunSource ScriptedRun(const std::vector<RunStep>& script,
                                                 const std::vector<models::FirmInfoPtr>& firms,
                                                 std::atomic<int>& delivered, run::RunOptions& seen) {
    return [&script, &firms, &delivered, &seen](const run::RunOptions& options, std::stop_token stop,
                                                const std::function<bool(const reports::ReportResult&)>& on_result) {
        seen = options;
        for (const RunStep& step : script) {
            std::this_thread::sleep_for(step.delay);
            common::ThrowIfStopRequested(stop);
            reports::ReportRequest request{
                .firm = firms[delivered % 3], .from = options.from, .to = options.to, .report_key = "jc"};
            ++delivered;
            if (!on_result(step.make(request))) return;
        }
    };
}

//! The hand-run timer of that interval; none when no part made one.
inline testing::ManualUiDispatcher::Timer* DispatcherTimer(testing::ManualUiDispatcher& dispatcher,
                                                           std::chrono::seconds interval) {
    for (auto* timer : dispatcher.Timers()) {
        if (timer->interval == interval) return timer;
    }
    return nullptr;
}

//! A probe that answers only when the test lets it.
struct GatedProbe {
    std::mutex mutex;
    std::condition_variable cv;
    bool open = false;
    std::optional<bool> answer;
    std::atomic<int> calls{0};

    std::optional<bool> operator()() {
        ++calls;
        std::unique_lock lock(mutex);
        cv.wait(lock, [this] { return open; });
        return answer;
    }
    void Release(std::optional<bool> value) {
        std::lock_guard lock(mutex);
        answer = value;
        open = true;
        cv.notify_all();
    }
};

//! Keeps every usage event instead of sending it.
class RecordingAnalytics final : public app::IAnalyticsService {
public:
    void Capture(std::string_view event, const app::AnalyticsProps& properties,
                 const std::optional<app::AnalyticsProps>&) noexcept override {
        events.emplace_back(std::string(event), properties);
    }
    void Flush(std::stop_token) noexcept override {}
    bool SendsEvents() const noexcept override { return true; }

    std::vector<std::string> Names() const {
        std::vector<std::string> names;
        for (const auto& [name, properties] : events) names.push_back(name);
        return names;
    }
    std::vector<std::pair<std::string, app::AnalyticsProps>> events;
};

}  // namespace tallyvane::ui
