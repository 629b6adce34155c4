/*
 * Drives the view model through whole runs, with a script of steps or a hand-written source in
 * place of the run engine, and checks the status line, counters, outcome, message boxes and the
 * options handed down. The run works on its own thread and posts to a manual dispatcher, which
 * holds the jobs until a test pumps it, so a test has to pump before it reads an outcome. Make()
 * takes the run source, the flags and the analytics as they stand, so these are set before it; the
 * choices and the script are read later and may be set after it.
 */
#include "ui/main/run_view_model.h"

#include <gtest/gtest.h>

#include <thread>

#include <fmt/format.h>

#include "app/settings/analytics_flags.h"
#include "app/viewmodel/command.h"
#include "core/common/operation_canceled.h"
#include "core/reports/framework/report_registry.h"
#include "core/run/last_run_store.h"
#include "core/run/run_options.h"
#include "testing/memory/peak_allocation.h"
#include "testing/saga/temp_folder.h"
#include "testing/ui/manual_ui_dispatcher.h"
#include "testing/ui/scripted_message_boxes.h"
#include "ui/main/main_window_parts_test.h"
#include "ui/main/main_window_services.h"

namespace tallyvane::ui {
namespace {

using namespace std::chrono;
using models::FailureReason;
using reports::ReportResult;
using Step = RunStep;

//! The run alone, over what the lists would hand it: the three firms shown ticked, the four reports
//! ticked by default, March 2025.
class RunViewModelTest : public ::testing::Test {
protected:
    RunViewModelTest() {
        registry_ = std::make_shared<reports::ReportRegistry>(ListedReports());
        firms_ = ListedFirms();
        choices_.report_keys = {"balVerS", "jc", "facturi", "rj"};
        choices_.firms = {firms_[1], firms_[2], firms_[0]};
        choices_.start_year = choices_.end_year = 2025;
        // Month indexes start at 0, so 2 is March; with the same month at both ends the run spans
        // 1 to 31 March 2025.
        choices_.start_month_index = choices_.end_month_index = 2;
    }

    std::unique_ptr<RunViewModel> Make() {
        auto services = std::make_shared<MainWindowServices>();
        services->registry = registry_;
        // A test's own source wins over the script. The choice is made here, once: setting
        // run_source_ after Make() does not reach this view model, while a new script_ does.
        services->run = run_source_ ? run_source_ : ScriptedRun(script_, firms_, delivered_, run_options_);
        services->message_boxes = &boxes_;
        services->dispatcher = &dispatcher_;
        services->saga_port = 3050;
        services->default_output_folder = "/srv/rapoarte";
        services->processor_count = 6;
        services->flags = flags_;
        services->analytics = analytics_;
        auto vm =
            std::make_unique<RunViewModel>(services, RunViewModel::Sources{.choices = [this] { return choices_; }});
        // Keeps each status as it is announced, since StatusText() alone holds just the latest and
        // could not show how many progress lines came before the outcome. The raw pointer is used
        // by a connection that goes away with the view model it points to.
        QObject::connect(vm.get(), &RunViewModel::PropertyChanged, [this, raw = vm.get()](const QString& name) {
            if (name == "StatusText") statuses_.push_back(raw->StatusText());
        });
        return vm;
    }

    //! Runs the posted jobs until `done` holds (at most five seconds).
    bool PumpUntil(const std::function<bool()>& done) { return dispatcher_.RunPostedUntil(done); }

    // Execute() returns while the worker still goes; the jobs it posts run inside the pump, on the
    // test's thread, and one of them ends the running state. A run that does not end in time fails
    // the expectation but lets the test go on.
    void RunToEnd(RunViewModel& vm) {
        vm.RunCommand()->Execute();
        EXPECT_TRUE(PumpUntil([&] { return !vm.IsRunning(); }));
    }

    static Step Ok(milliseconds delay = {}, std::optional<std::string> warning = std::nullopt) {
        return RunStep::Ok(delay, std::move(warning));
    }
    static Step Fail(FailureReason reason, std::optional<std::string> server = std::nullopt) {
        return RunStep::Fail(reason, std::move(server));
    }

    std::shared_ptr<reports::ReportRegistry> registry_;
    std::vector<models::FirmInfoPtr> firms_;
    RunChoices choices_;
    std::vector<Step> script_;
    // Atomic because the run counts on its worker while the test resets and reads it from its own
    // thread.
    std::atomic<int> delivered_{0};
    run::RunOptions run_options_;
    MainWindowServices::RunSource run_source_;  //!< none: the script plays
    std::shared_ptr<app::AnalyticsFlags> flags_;
    std::shared_ptr<RecordingAnalytics> analytics_;
    testing::ManualUiDispatcher dispatcher_;
    testing::ScriptedMessageBoxes boxes_;
    // Gathers over the whole test: a second run or a second view model adds to the same list.
    std::vector<std::string> statuses_;
};

TEST_F(RunViewModelTest, TwoUnreachableFirmsBeforeAnySuccessStopTheRun) {
    auto vm = Make();
    // The second connectivity failure with no success before it ends the run, so two of the four
    // steps are delivered and both Ok() steps stay unplayed. The status joins the server named by
    // the second failure with the port from the services: HOST:3050.
    script_ = {Fail(FailureReason::ConnectionRefused), Fail(FailureReason::HostUnreachable, "HOST"), Ok(), Ok()};
    RunToEnd(*vm);
    EXPECT_EQ(delivered_, 2);
    EXPECT_EQ(vm->LastOutcome(), "cancelled");
    EXPECT_EQ(vm->StatusText(), "Serverul Saga HOST:3050 este inaccesibil.");
    EXPECT_EQ(vm->ErrorCount(), 2);
    EXPECT_TRUE(vm->HasRunIssues());
    EXPECT_TRUE(vm->RunIssues().empty());  // the connectivity failures are told by the banner alone
    EXPECT_TRUE(boxes_.shown.empty());     // a cancelled run does not open its details by itself

    // The details stay available after a cancelled run, but have to be asked for. With no issue to
    // list, the text opens with the connectivity banner and closes with the support hint.
    vm->ShowRunDetailsCommand()->Execute();
    ASSERT_EQ(boxes_.shown.size(), 1u);
    EXPECT_EQ(boxes_.shown[0].title, "Rezultatul rulării");
    EXPECT_TRUE(boxes_.shown[0].text.starts_with("Nu s-a putut contacta serverul Saga (HOST:3050)."));
    EXPECT_TRUE(boxes_.shown[0].text.ends_with(
        "\nPentru suport, folosiți butonul „Diagnostic” și trimiteți fișierul .zip rezultat."));
}

TEST_F(RunViewModelTest, OneFirmFailingRepeatedlyOrASuccessFirstDoesNotStopTheRun) {
    struct Case {
        const char* name;
        std::vector<Step> script;
    };
    // Both scripts hold two connectivity failures, as many as stop a run elsewhere, but something
    // else comes first: a success, or a refused login, which shows that a server answered. All
    // three steps must then be delivered.
    const std::vector<Case> cases = {
        {"a success first", {Ok(), Fail(FailureReason::ConnectionRefused), Fail(FailureReason::ConnectionRefused)}},
        {"another failure first",
         {Fail(FailureReason::AuthFailed), Fail(FailureReason::ConnectionRefused),
          Fail(FailureReason::HostUnreachable)}},
    };
    for (const Case& c : cases) {
        auto vm = Make();
        script_ = c.script;
        // The counter belongs to the fixture and not to the view model, so it is set back for each
        // case; otherwise the second case would start from the first one's 3.
        delivered_ = 0;
        RunToEnd(*vm);
        EXPECT_EQ(delivered_, 3) << c.name;
        EXPECT_NE(vm->LastOutcome(), "cancelled") << c.name;
    }
    // Local resources exhausted: stops at once, even after successes.
    auto vm = Make();
    script_ = {Ok(), Fail(FailureReason::LocalPortsExhausted), Ok()};
    delivered_ = 0;
    RunToEnd(*vm);
    EXPECT_EQ(delivered_, 2);
    EXPECT_EQ(vm->StatusText(), "Resursele de rețea ale calculatorului s-au epuizat în timpul rulării.");
}

TEST_F(RunViewModelTest, ProgressPostsAreThrottledAndTheFinalCountsExact) {
    auto vm = Make();
    // Codes are trimmed and empty ones dropped, so this gives "401" and "5121"; the blank between
    // the commas and the trailing comma add nothing.
    choices_.accounts = " 401, ,5121 ,";
    // The first result is posted at once. The second comes about 50 ms later, inside the 100 ms of
    // kPostInterval, so it gets no progress line of its own; the post at the end carries no line
    // but brings the counts up to 2.
    script_ = {Ok(), Ok(milliseconds(50), "registrul nu este actualizat")};
    RunToEnd(*vm);

    int progress_lines = 0;
    for (const auto& status : statuses_) progress_lines += status.starts_with("Procesat: ") ? 1 : 0;
    EXPECT_EQ(progress_lines, 1);
    EXPECT_EQ(vm->OkCount(), 2);
    EXPECT_EQ(vm->WarningCount(), 1);
    EXPECT_EQ(vm->ProgressValue(), 2);
    // 3 firms x 4 reports of one month.
    EXPECT_EQ(vm->ProgressMaximum(), 12);
    // The script ends after two results, and the bar stays at what was really processed instead of
    // jumping to 12; the outcome is still "completed", as nothing failed or stopped the run.
    EXPECT_EQ(vm->ProgressFractionText(), "2/12");
    EXPECT_EQ(vm->StatusText(), "Finalizat — 1 avertisment.");
    EXPECT_TRUE(vm->EtaText().starts_with("Durată: 00:0")) << vm->EtaText();
    EXPECT_EQ(vm->LastOutcome(), "completed");
    EXPECT_TRUE(vm->CanSendByEmail());
    EXPECT_TRUE(vm->CanCreateDiagnostic());
    EXPECT_TRUE(boxes_.shown.empty());  // a warning alone does not open the details

    EXPECT_EQ(run_options_.from, 2025y / March / 1);
    EXPECT_EQ(run_options_.to, 2025y / March / 31);
    EXPECT_EQ(run_options_.accounts, (std::vector<std::string>{"401", "5121"}));
    EXPECT_EQ(run_options_.report_keys, (std::vector<std::string>{"balVerS", "jc", "facturi", "rj"}));
    EXPECT_EQ(run_options_.firm_filter->size(), 3u);
    EXPECT_EQ(run_options_.output_root, "/srv/rapoarte");
    EXPECT_EQ(run_options_.firm_concurrency, 3);
}

TEST_F(RunViewModelTest, AFailedReportOpensTheDetailsByItself) {
    auto vm = Make();
    // One success beside the failure makes the outcome "partial". No test step asks for the
    // details here, so the single box must come from the end of the run itself.
    script_ = {Ok(), Fail(FailureReason::QueryError)};
    RunToEnd(*vm);
    EXPECT_EQ(vm->LastOutcome(), "partial");
    EXPECT_EQ(vm->StatusText(), "Finalizat cu 1 eroare.");
    ASSERT_EQ(boxes_.shown.size(), 1u);
    EXPECT_EQ(boxes_.shown[0].title, "Rezultatul rulării");
    EXPECT_NE(boxes_.shown[0].text.find("Erori:\r\n  ✗ alfa srl — Jurnal de cumpărări: nu se poate conecta"),
              std::string::npos)
        << boxes_.shown[0].text;
}

//! A run refused before its first result never started, and says so once; a
//! run that fails after its first result is an export stopped by the error.
TEST_F(RunViewModelTest, ARefusedRunSaysOnceThatItDidNotStart) {
    const std::string refusal = "Rularea nu pornește: firmele „A (cod 1)” și „B (cod 2)” scriu în același folder.";
    // This step throws out of the run instead of returning a failed result. The view model has to
    // catch it on the worker, because an exception that leaves a thread's function ends the
    // process.
    const Step refused{{},
                       [&](const reports::ReportRequest&) -> ReportResult { throw std::invalid_argument(refusal); }};
    struct Case {
        std::vector<Step> script;
        std::string status;
    };
    const Case cases[] = {
        {{refused}, refusal},
        {{Ok(), refused}, "Export oprit din cauza unei erori: " + refusal},
    };
    for (const Case& c : cases) {
        auto vm = Make();
        script_ = c.script;
        RunToEnd(*vm);
        EXPECT_EQ(vm->LastOutcome(), "error");
        EXPECT_EQ(vm->StatusText(), c.status);
    }
}

TEST_F(RunViewModelTest, CancelStopsTheRunAndSaysHowFarItGot) {
    auto vm = Make();
    EXPECT_FALSE(vm->CancelCommand()->CanExecute());
    vm->CancelCommand()->Execute();  // nothing runs: nothing happens
    // The 200 ms of the second step leave time to cancel between the first result and the second.
    script_ = {Ok(), Ok(milliseconds(200)), Ok()};
    vm->RunCommand()->Execute();
    EXPECT_FALSE(vm->RunCommand()->CanExecute());
    // Waiting for the first result before cancelling fixes the count in the final status at one
    // report; an earlier cancel could find none processed.
    ASSERT_TRUE(PumpUntil([&] { return vm->OkCount() == 1; }));
    vm->CancelCommand()->Execute();
    ASSERT_TRUE(PumpUntil([&] { return !vm->IsRunning(); }));
    EXPECT_EQ(vm->LastOutcome(), "cancelled");
    EXPECT_EQ(vm->StatusText(), "Anulat — 1 raport procesat înainte de oprire.");
    EXPECT_TRUE(vm->RunCommand()->CanExecute());
}

TEST_F(RunViewModelTest, TheLastRunGoesToTheStoreWithWhatItWasAskedToMake) {
    auto vm = Make();
    script_ = {Ok(), Fail(FailureReason::QueryError), Ok()};
    RunToEnd(*vm);
    const auto last = vm->LastRun();
    EXPECT_EQ(last->results.Size(), 3u);
    EXPECT_EQ(last->run_root, vm->LastRunRoot());
    EXPECT_TRUE(last->run_root.starts_with("/srv/rapoarte")) << last->run_root;
    EXPECT_TRUE(last->completed_utc.has_value());
    ASSERT_TRUE(last->expected_run.has_value());
    EXPECT_EQ(last->expected_run->firms, choices_.firms);
    // The cells are counted without the firms: four reports for one month give 4, which the three
    // firms would turn into 12 expected results.
    EXPECT_EQ(last->expected_run->cells.size(), 4u);
    // The next run forgets it from its start; what was read stays as it was.
    script_ = {};
    // No job is pumped before the next two checks, so the old results must be dropped within
    // Execute() itself. The store has to move on to another object and not empty this one, since
    // `last` still holds its three results at the end.
    vm->RunCommand()->Execute();
    EXPECT_TRUE(vm->LastRun()->results.Empty());
    EXPECT_FALSE(vm->CanSendByEmail());
    ASSERT_TRUE(PumpUntil([&] { return !vm->IsRunning(); }));
    EXPECT_EQ(last->results.Size(), 3u);
    EXPECT_FALSE(vm->CanSendByEmail());  // a run that kept no file has nothing to send
}

//! The end of a large office's run (200 firms, a year by months, 19 reports: 45,600 results, a few of
//! them failed, warned or skipped) reads the results one at a time as the kept results make them
//! again: its issues, its banner and its usage event hold a small fraction of what all the results
//! made again at once would.
TEST_F(RunViewModelTest, TheEndOfALargeRunReadsItsResultsOneAtATime) {
    const testing::TempFolder scratch("tallyvane-run-end");
    flags_ = std::make_shared<app::AnalyticsFlags>(std::nullopt, scratch.Path() / "analytics-flags.json");
    analytics_ = std::make_shared<RecordingAnalytics>();
    std::vector<models::FirmInfoPtr> office;
    for (int i = 1; i <= 200; ++i) office.push_back(ListedFirm(fmt::format("FIRMA {:03} SRL", i)));
    const std::vector<std::string> keys = {"rj",  "balVerS", "jc",     "facturi",   "fisa",    "nir",    "op",
                                           "ri",  "d300",    "d394",   "d390",      "statsal", "pontaj", "cfc",
                                           "rcs", "stocuri", "mijfix", "fluturasi", "sinteza"};
    std::optional<::tallyvane::testing::PeakAllocation> end_of_run;
    int failed = 0, warned = 0, skipped = 0;
    // The source ignores the options, the stop token and the answer of on_result, so the whole
    // office is delivered although the choices still name three firms and four reports. It
    // captures the locals by reference and runs on the worker; the test reads them after the run
    // has ended.
    run_source_ = [&](const run::RunOptions&, std::stop_token,
                      const std::function<bool(const ReportResult&)>& on_result) {
        int made = 0;
        for (const auto& firm : office) {
            for (unsigned month = 1; month <= 12; ++month) {
                for (const std::string& key : keys) {
                    const year_month_day from = 2025y / std::chrono::month(month) / 1;
                    ReportResult result{
                        .request = {.firm = firm,
                                    .from = from,
                                    .to = year_month_day(2025y / std::chrono::month(month) / last),
                                    .report_key = key},
                        .files = {
                            fmt::format("/srv/rapoarte/{}/2025-{:02}/{}_{}.pdf", firm->code, month, firm->code, key),
                            fmt::format("/srv/rapoarte/{}/2025-{:02}/{}_{}.xlsx", firm->code, month, firm->code, key)}};
                    // Each special kind comes once in 5,000 results: failures at 1,000, 6,000 and
                    // so on to 41,000, which makes 9 among 45,600. Warnings and skips also come to
                    // 9 each, so 27 issues are expected, while the status line counts the errors
                    // and warnings alone.
                    switch (++made % 5000) {
                        case 1000:
                            result.status = reports::ReportStatus::Failed;
                            result.error = "Interogarea a eșuat.";
                            result.reason = FailureReason::QueryError;
                            result.files.clear();
                            ++failed;
                            break;
                        case 2000:
                            result.warning = "registrul nu este actualizat";
                            ++warned;
                            break;
                        case 3000:
                            result.status = reports::ReportStatus::Skipped;
                            result.skip = reports::SkipReason::NoPayrollInPeriod;
                            result.skip_note = "Firma nu are salarii în perioadă.";
                            result.files.clear();
                            ++skipped;
                            break;
                    }
                    on_result(result);
                }
            }
        }
        // Measuring starts after the last result is delivered, so the peak leaves out the cost of
        // making and storing the results and covers what the view model does at the end.
        end_of_run.emplace();
    };
    auto vm = Make();
    RunToEnd(*vm);
    ASSERT_TRUE(end_of_run.has_value());
    // The peak is read before anything below touches the results, and the measure is closed before
    // the second one opens.
    const std::size_t end_peak = end_of_run->Peak();
    end_of_run.reset();

    const auto last = vm->LastRun();
    ASSERT_EQ(last->results.Size(), 45'600u);
    EXPECT_EQ(vm->RunIssues().size(), static_cast<std::size_t>(failed + warned + skipped));
    EXPECT_EQ(vm->StatusText(), "Finalizat cu 9 erori · 9 avertismente.");
    ASSERT_EQ(analytics_->Names().front(), "report_run");
    const app::AnalyticsValue* reason = analytics_->events.front().second.Find("failure_reason");
    ASSERT_NE(reason, nullptr);
    EXPECT_EQ(*reason, app::AnalyticsValue("query_error"));
    std::size_t every_result = 0;
    {
        // Opened before All() and read while `all` is still alive, so it takes in every result
        // held at once. The end of the run must stay under a twentieth of that, 5%.
        const ::tallyvane::testing::PeakAllocation made_again;
        const auto all = last->results.All();
        every_result = made_again.Peak();
    }
    EXPECT_LT(end_peak, every_result / 20) << "the end of the run held " << end_peak << " bytes at once; "
                                           << "every result made again takes " << every_result;
}

}  // namespace
}  // namespace tallyvane::ui
