// The banners, the Saga status indicator and the offer to switch to the Saga server, on their view
// model alone (no display): a hand-run dispatcher and scripted message boxes.

#include "ui/main/banners_view_model.h"

#include <gtest/gtest.h>

#include <fstream>
#include <thread>

#include "app/settings/analytics_flags.h"
#include "app/settings/user_config.h"
#include "app/telemetry/analytics_consent_store.h"
#include "app/viewmodel/command.h"
#include "testing/files/temp_folder_test.h"
#include "testing/ui/manual_ui_dispatcher.h"
#include "testing/ui/scripted_message_boxes.h"
#include "ui/main/client_server_offer.h"
#include "ui/main/main_window_parts_test.h"
#include "ui/main/main_window_services.h"

namespace tallyvane::ui {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono;

// Fixture for the tests below. Its stores live on files in the temporary folder and outlast a view
// model, so a second Make() over the same flags, settings and consent behaves like a later window
// or a restart. What one view model remembers for itself is lost with it; what it stored is still
// there for the next.
class BannersViewModelTest : public testing::TempFolderTest {
protected:
    // The base SetUp runs first because the paths below are built from dir_. Neither JSON file is
    // written here, so a test that needs appsettings.json writes it, and another can check that
    // none was created.
    void SetUp() override {
        TempFolderTest::SetUp();
        saga_folder_ = dir_ / "SAGA C.3.0";
        fs::create_directories(saga_folder_);
        flags_ = std::make_shared<app::AnalyticsFlags>(std::nullopt, dir_ / "analytics-flags.json");
        config_ = std::make_shared<app::UserConfig>(app::UserConfig::Paths{std::nullopt, dir_ / "appsettings.json"});
    }

    // Builds a view model over the fixture's current members. probe_, analytics_ and consent_ are
    // copied into the services at this moment, so a test must set them before the call; a later
    // assignment does not reach a view model already made. The message boxes and the dispatcher
    // are passed as plain pointers into the fixture, which outlives the view models local to a
    // test body.
    std::unique_ptr<BannersViewModel> Make() {
        auto services = std::make_shared<MainWindowServices>();
        services->message_boxes = &boxes_;
        services->dispatcher = &dispatcher_;
        services->user_config = config_;
        services->flags = flags_;
        services->saga_folder = saga_folder_.string();
        services->probe_saga_open = probe_;
        services->analytics = analytics_;
        services->consent = consent_;
        return std::make_unique<BannersViewModel>(std::move(services));
    }

    bool PumpUntil(const std::function<bool()>& done) { return dispatcher_.RunPostedUntil(done); }

    // Finds a timer by its interval, so a test can fire its tick by hand instead of waiting out
    // the real time.
    testing::ManualUiDispatcher::Timer* TimerOf(seconds interval) { return DispatcherTimer(dispatcher_, interval); }

    // The stream is a temporary, so the file is flushed and closed by the end of the statement and
    // is complete before anything reads it.
    void WriteConfigCs(const std::string& text) { std::ofstream(saga_folder_ / "configcs.txt") << text; }

    fs::path saga_folder_;
    std::shared_ptr<app::AnalyticsFlags> flags_;
    std::shared_ptr<app::UserConfig> config_;
    // Empty unless a test assigns it, which is how the case without a probe service arises.
    std::function<std::optional<bool>()> probe_;
    std::shared_ptr<RecordingAnalytics> analytics_;
    std::shared_ptr<app::AnalyticsConsentStore> consent_;
    testing::ManualUiDispatcher dispatcher_;
    testing::ScriptedMessageBoxes boxes_;
};

TEST_F(BannersViewModelTest, TheIndicatorShowsEachAnswerAndUnknownWithoutAConnectionLayer) {
    auto vm = Make();
    // The text before the first probe, which the wait in the loop below uses as its sign that no
    // answer has arrived yet.
    EXPECT_EQ(vm->SagaStatusText(), "● Se verifică starea Saga...");
    vm->ProbeSagaStatus();  // no probe service
    EXPECT_EQ(vm->SagaStatusText(), "● Starea Saga: necunoscută");
    EXPECT_EQ(vm->SagaStatusBrushKey(), "NeutralSubtleFgBrush");

    // The answer has three states: false for closed, true for open and nullopt for not known.
    struct Case {
        std::optional<bool> answer;
        std::string text, brush;
    };
    const Case cases[] = {
        {false, "● Saga este închis — export rapid disponibil", "SuccessFgBrush"},
        {true, "● Saga este deschis — închideți-l pentru export mai rapid", "WarningFgBrush"},
        {std::nullopt, "● Starea Saga: necunoscută", "NeutralSubtleFgBrush"},
    };
    for (const Case& c : cases) {
        probe_ = [answer = c.answer] { return answer; };
        auto probed = Make();
        probed->ProbeSagaStatus();
        // The wait watches the text and not LastSagaProbe(), because the third answer is nullopt
        // and could not be told from no answer, while the text leaves its first wording in all
        // three cases.
        ASSERT_TRUE(PumpUntil([&] { return probed->SagaStatusText() != "● Se verifică starea Saga..."; }));
        EXPECT_EQ(probed->SagaStatusText(), c.text);
        EXPECT_EQ(probed->SagaStatusBrushKey(), c.brush);
        EXPECT_EQ(probed->LastSagaProbe(), c.answer);
    }
}

TEST_F(BannersViewModelTest, AHungProbeShowsUnknownAfterTheWaitAndBlocksNewProbesUntilItEnds) {
    // The probe function shares ownership of the gate, so the gate stays alive for as long as a
    // copy of that function exists.
    auto gate = std::make_shared<GatedProbe>();
    probe_ = [gate] { return (*gate)(); };
    auto vm = Make();
    vm->ProbeSagaStatus();
    // Waits until the probe has really been entered; otherwise the count of 1 checked further down
    // could depend on thread timing.
    ASSERT_TRUE(PumpUntil([&] { return gate->calls == 1; }));
    EXPECT_TRUE(vm->IsSagaProbeInFlight());
    auto* wait = TimerOf(BannersViewModel::kProbeWait);
    ASSERT_NE(wait, nullptr);
    ASSERT_TRUE(wait->active);
    wait->tick();  // four seconds without an answer
    EXPECT_EQ(vm->SagaStatusText(), "● Starea Saga: necunoscută");
    // The wait is over after one tick; a timer left running would report the same silence again.
    EXPECT_FALSE(wait->active);

    // Both ways of asking are tried, the direct call and the window's activation, since either
    // could start a second call beside the hung one.
    vm->ProbeSagaStatus();  // the hung probe still runs: no second one
    vm->OnWindowActivated();
    // Nothing can be pumped for when the expected result is that nothing happens, so a short real
    // pause gives a wrongly started probe time to raise the count.
    std::this_thread::sleep_for(milliseconds(20));
    EXPECT_EQ(gate->calls, 1);

    // Its late answer changes nothing; once it has ended the next probe starts and is heard.
    gate->Release(false);
    // Both conditions are needed: the probe has ended, and whatever it posted has been run.
    // Without the second, the check that the late answer was ignored could pass merely because the
    // answer was still queued.
    ASSERT_TRUE(PumpUntil([&] { return !vm->IsSagaProbeInFlight() && dispatcher_.PendingCount() == 0; }));
    EXPECT_EQ(vm->SagaStatusText(), "● Starea Saga: necunoscută");
    vm->ProbeSagaStatus();
    ASSERT_TRUE(PumpUntil([&] { return vm->LastSagaProbe() == false; }));
    // A count of 2 shows that the answer came from a new call and not from the first one's late
    // result.
    EXPECT_EQ(gate->calls, 2);
}

TEST_F(BannersViewModelTest, TheTelemetryNoticeShowsOnceWhenEventsAreSentAndRemembersItWasRead) {
    consent_ = std::make_shared<app::AnalyticsConsentStore>(std::nullopt, dir_ / "analytics.json");
    // No telemetry service, or the null one: no notice.
    EXPECT_FALSE(Make()->IsTelemetryNoticeVisible());
    analytics_ = std::make_shared<RecordingAnalytics>();
    // Telemetry is switched off here and the notice is still expected, so its visibility depends
    // on whether it was read and not on the user's choice.
    consent_->Write(false, false);
    auto vm = Make();
    EXPECT_TRUE(vm->IsTelemetryNoticeVisible());
    vm->DismissTelemetryNoticeCommand()->Execute();
    EXPECT_FALSE(vm->IsTelemetryNoticeVisible());
    // The user's choice stays as it was; only the notice is remembered.
    EXPECT_EQ(consent_->Read(), (app::AnalyticsConsentStore::Consent{.enabled = false, .notice_shown = true}));
    // A new view model knows of the dismissal through the consent store alone.
    EXPECT_FALSE(Make()->IsTelemetryNoticeVisible());
}

TEST_F(BannersViewModelTest, TheAccountantNudgeShowsAfterARunThatNamedNoAccountantUntilDismissedForGood) {
    analytics_ = std::make_shared<RecordingAnalytics>();
    // Each call truncates and rewrites the whole settings file, so no office name carries over
    // from the case before.
    const auto office_names = [this](const std::string& accountant) {
        std::ofstream(dir_ / "appsettings.json")
            << R"({"Saga": {"SagaFolder": "/srv/saga"}, "AccountingCompany": {"Name": "Cabinet Delta", )"
            << R"("AccountantName": ")" << accountant << R"("}})";
    };
    struct Case {
        const char* name;
        bool completed_run;
        std::optional<std::string> run_preparer;
        std::string office_accountant;
        bool visible;
    };
    // The nudge needs three things together: a completed run, no preparer named by the run and no
    // accountant named by the office. The rows break one condition at a time, and the third row
    // shows that a name made of spaces or tabs counts as missing.
    const Case cases[] = {
        {"no run has completed yet", false, std::nullopt, "", false},
        {"neither the run nor the office names one", true, std::nullopt, "", true},
        {"blank names are none", true, " ", "\t ", true},
        {"the run's Saga operator signed", true, "Ion Popa", "", false},
        {"the office names one since the run", true, std::nullopt, "Ana Pop", false},
    };
    // The view models are new for each case but share analytics_ and flags_, which is what lets
    // the check after the loop count events across them.
    for (const Case& c : cases) {
        office_names(c.office_accountant);
        auto vm = Make();
        vm->UpdateAccountantNudge(c.completed_run, c.run_preparer);
        EXPECT_EQ(vm->IsAccountantNudgeVisible(), c.visible) << c.name;
    }
    // Shown twice, told once.
    EXPECT_EQ(analytics_->Names(), std::vector<std::string>{"accountant_signature_missing"});
    EXPECT_TRUE(flags_->IsSet("accountant_signature_missing"));

    // No settings file: no office name either.
    fs::remove(dir_ / "appsettings.json");
    auto vm = Make();
    vm->UpdateAccountantNudge(true, std::nullopt);
    // The event's flag is already set by now, so this also shows that it limits the event and not
    // the nudge itself.
    ASSERT_TRUE(vm->IsAccountantNudgeVisible());
    // "Nu mai afișa" hides it now and after every later run, in every later window.
    vm->DismissAccountantNudgeCommand()->Execute();
    EXPECT_FALSE(vm->IsAccountantNudgeVisible());
    EXPECT_TRUE(flags_->IsSet("accountant_signature_nudge_dismissed"));
    vm->UpdateAccountantNudge(true, std::nullopt);
    EXPECT_FALSE(vm->IsAccountantNudgeVisible());
    // The dismissal reaches this view model through flags_, the store it shares with the one
    // before.
    auto later = Make();
    later->UpdateAccountantNudge(true, std::nullopt);
    EXPECT_FALSE(later->IsAccountantNudgeVisible());
}

// Needs no fixture, as these functions judge the text alone and touch no file.
TEST(ClientServerOfferTest, OnlyAWellFormedEndpointIsAcceptable) {
    // The last two rows pass the length limits: 300 letters after the drive exceed the 260 bytes
    // allowed for a path, and a host of 254 characters is one over the limit of 253.
    const std::pair<std::string, bool> cases[] = {
        {"192.168.1.10:C:\\SAGA C.3.0", true},
        {"server-01.birou.local:D:\\Saga\\SAGA C.3.0", true},
        {"SERVER:C:\\Program Files\\Sagă", true},
        {"C:\\SAGA C.3.0", false},                      // a local folder
        {"bad_host!:C:\\SAGA", false},                  // no host name
        {"-server:C:\\SAGA", false},                    // a label starting with a hyphen
        {"server:C:\\SAGA\x07", false},                 // a control character
        {"server:C:\\SAGA\xC2\x85", false},             // a C1 control
        {"server:C:\\SAGA\xE2\x80\xAEtxt.exe", false},  // a right-to-left override
        {"server:C:\\SAGA\xFF", false},                 // not UTF-8
        {"server:C:\\" + std::string(300, 'a'), false},
        {std::string(254, 'a') + ":C:\\SAGA", false},
    };
    for (const auto& [endpoint, acceptable] : cases) {
        EXPECT_EQ(ClientServerOffer::IsAcceptableEndpoint(endpoint), acceptable) << endpoint;
    }
    // The host ends at the first colon; the drive's own colon belongs to the path.
    EXPECT_EQ(ClientServerOffer::ServerOf("192.168.1.10:C:\\SAGA"), "192.168.1.10");
}

TEST_F(BannersViewModelTest, TheMismatchOfferAsksOncePerEndpointAndNeverAgainAfterTheThirdChoice) {
    // The file starts with a byte order mark and two spaces, ends its lines with CRLF and has a
    // second line. None of these may end up in the endpoint, since its text becomes part of the
    // dismissal flag's name.
    WriteConfigCs("\xEF\xBB\xBF  SERVER:C:\\SAGA C.3.0\r\nignored\r\n");
    EXPECT_EQ(ClientServerOffer::ReadEndpoint(saga_folder_.string()), "SERVER:C:\\SAGA C.3.0");
    auto vm = Make();
    // The second choice, "Nu acum", is remembered by this view model alone, so the repeated call
    // below shows no box, while the next view model asks again.
    boxes_.three_answers = {app::ThreeChoice::Second};
    EXPECT_FALSE(vm->TryOfferClientServerSwitch("config_mismatch"));
    ASSERT_EQ(boxes_.shown.size(), 1u);
    EXPECT_EQ(boxes_.shown[0].what, "three");
    EXPECT_EQ(boxes_.shown[0].title, "Instalare Saga client-server detectată");
    EXPECT_EQ(boxes_.shown[0].labels,
              (std::vector<std::string>{"Comută la server", "Nu acum", "Nu întreba pentru acest server"}));
    EXPECT_NE(boxes_.shown[0].text.find("cu baza de date pe serverul SERVER.\n\n"), std::string::npos);
    EXPECT_FALSE(vm->TryOfferClientServerSwitch("config_mismatch"));  // offered already
    EXPECT_EQ(boxes_.shown.size(), 1u);

    auto next = Make();
    boxes_.three_answers = {app::ThreeChoice::Third};
    EXPECT_FALSE(next->TryOfferClientServerSwitch("config_mismatch"));
    // The flag's name carries the endpoint, so a refusal holds for this server path and not for
    // another.
    EXPECT_TRUE(flags_->IsSet("conn_autoswitch_dismissed:SERVER:C:\\SAGA C.3.0"));
    auto after_restart = Make();
    EXPECT_FALSE(after_restart->TryOfferClientServerSwitch("config_mismatch"));
    // Two boxes so far, one for each of the first two view models; the third found the flag and
    // showed none.
    EXPECT_EQ(boxes_.shown.size(), 2u);
    // A failed firm load still offers it, as a yes/no question; "Nu" changes nothing.
    boxes_.confirm_answers = {false};
    EXPECT_FALSE(after_restart->TryOfferClientServerSwitch("firm_load_failed"));
    ASSERT_EQ(boxes_.shown.size(), 3u);
    EXPECT_EQ(boxes_.shown[2].what, "confirm");
    // Switching would have to be stored in the settings, so the missing file shows that no answer
    // given here changed them.
    EXPECT_FALSE(fs::exists(dir_ / "appsettings.json"));
}

}  // namespace
}  // namespace tallyvane::ui
