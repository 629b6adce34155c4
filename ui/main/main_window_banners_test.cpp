// The main window's banners, Saga status, client-server offer and doors to other windows, on the
// view model alone (no display): a hand-run dispatcher and scripted message boxes.

#include <gtest/gtest.h>

#include <atomic>
#include <condition_variable>
#include <fstream>
#include <mutex>
#include <thread>

#include "app/settings/analytics_flags.h"
#include "app/settings/settings_update.h"
#include "app/settings/user_config.h"
#include "app/telemetry/analytics_consent_store.h"
#include "app/telemetry/i_analytics_service.h"
#include "app/viewmodel/command.h"
#include "core/diagnostics/diagnostic_bundle_options.h"
#include "core/reports/framework/i_report_generator.h"
#include "core/reports/framework/report_registry.h"
#include "platform/shell_launcher.h"
#include "testing/files/temp_folder_test.h"
#include "testing/files/xlsx_test_reader.h"
#include "testing/ui/manual_ui_dispatcher.h"
#include "testing/ui/scripted_message_boxes.h"
#include "ui/main/banners_view_model.h"
#include "ui/main/firm_list_view_model.h"
#include "ui/main/firm_row_view_model.h"
#include "ui/main/main_window_parts_test.h"
#include "ui/main/main_window_services.h"
#include "ui/main/main_window_view_model.h"
#include "ui/main/run_view_model.h"
#include "ui/settings/settings_window_view_model.h"

namespace tallyvane::ui {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono;
using reports::ReportResult;

// Drives the main window's view model through loading, probing, running and opening things, with
// doubles standing in for Saga, the shell and the user. A test fills the fixture's service fields,
// calls Make() to copy them into a view model, then executes commands and pumps dispatcher_: what
// worker threads post back takes effect only when the test runs it. Outcomes are read from the
// view model, from boxes_ and from files in the temporary folder. The flags and the settings are
// shared by the view models of one test, so a second Make() plays the next start of the program.
class OneGenerator : public reports::IReportGenerator {
public:
    const reports::ReportDescriptor& Descriptor() const override { return descriptor_; }
    // Runs here go through the scripted services.run, so this generator's part is to give the
    // registry a descriptor.
    ReportResult Generate(const reports::ReportRequest&, const std::string&, std::stop_token) override { return {}; }

private:
    // Ticked by default, so a test can start a run without choosing a report first. The key is the
    // one the scripted run puts in its result.
    reports::ReportDescriptor descriptor_{
        .key = "balVerS", .label = "Balanță de verificare", .ticked_by_default = true};
};

//! Remembers what it was asked to open.
class RecordingShell final : public platform::IShellLauncher {
public:
    bool OpenUrl(std::string_view url) override {
        // URLs and paths go into one list in call order. Answering true means the caller sees a
        // success and has no failure to show.
        opened.emplace_back(url);
        return true;
    }
    bool OpenPath(const std::filesystem::path& path) override {
        opened.push_back(path.string());
        return true;
    }
    std::vector<std::string> opened;
};

// One field per service that a test may replace. The fields are copied by Make(), so changing one
// later reaches only the view models made afterwards. The exception is run_status_, which the
// scripted run reads through the fixture each time it runs.
class MainWindowBannersTest : public testing::TempFolderTest {
protected:
    // The base goes first, because everything below is built on dir_.
    void SetUp() override {
        TempFolderTest::SetUp();
        saga_folder_ = dir_ / "SAGA C.3.0";
        fs::create_directories(saga_folder_);
        // The flags and the settings live as long as the fixture, so what one view model stores is
        // there for the next one made in the same test.
        flags_ = std::make_shared<app::AnalyticsFlags>(std::nullopt, dir_ / "analytics-flags.json");
        config_ = std::make_shared<app::UserConfig>(app::UserConfig::Paths{std::nullopt, dir_ / "appsettings.json"});
    }

    // Builds a view model from the fields as they are now. With fail_listing the firm listing
    // throws instead of giving its single firm, which leads to the failed-load state.
    std::unique_ptr<MainWindowViewModel> Make(bool fail_listing = false) {
        MainWindowServices services;
        // The listing runs on a worker, so it captures copies of the shared pointers rather than
        // this: one that is still held at the gate keeps its gate and counter alive by itself.
        services.list_firms = [fail_listing, gate = listing_gate_, listings = listings_](std::stop_token) {
            // Counted before the gate and before the throw, so a listing that is held or that
            // fails counts as well.
            ++*listings;
            if (gate) (*gate)();
            if (fail_listing) throw std::runtime_error("Saga nu răspunde");
            auto firm = std::make_shared<models::FirmInfo>();
            firm->code = "ALFA";
            firm->name = "ALFA SRL";
            firm->install_root = "C:\\SAGA";
            return repositories::FirmListing{.firms = {firm}};
        };
        services.registry = std::make_shared<reports::ReportRegistry>(
            std::vector<std::shared_ptr<reports::IReportGenerator>>{std::make_shared<OneGenerator>()});
        // Captures this so that run_status_ is read at run time and one view model can have a
        // failed run and then a successful one. A test must let the run end before it changes the
        // status. Whatever the options say, the run reports exactly one result.
        services.run = [this](const run::RunOptions&, std::stop_token,
                              const std::function<bool(const ReportResult&)>& on_result) {
            auto firm = std::make_shared<models::FirmInfo>();
            firm->name = "ALFA SRL";
            on_result(ReportResult{
                .request = {.firm = firm, .report_key = "balVerS"}, .files = {"/x.pdf"}, .status = run_status_});
        };
        // The view model gets raw pointers to the boxes and the dispatcher. Both are fixture
        // members and so outlive a view model held by a test body.
        services.message_boxes = &boxes_;
        services.dispatcher = &dispatcher_;
        services.user_config = config_;
        services.flags = flags_;
        services.saga_folder = saga_folder_.string();
        services.default_output_folder = (dir_ / "rapoarte").string();
        services.probe_saga_open = probe_;
        services.shell = shell_;
        services.download_page = "https://tallyvane.ro/";
        services.check_for_update = check_;
        services.analytics = analytics_;
        services.consent = consent_;
        services.diagnostic_folder = (dir_ / "Desktop").string();
        services.log_folder = dir_ / "logs";
        services.app_version = "1.35.0";
        services.saga_install_roots = {saga_folder_.string()};
        services.probe_saga_install = probe_install_;
        services.describe_settings = describe_settings_;
        services.enabled_formats = enabled_formats_;
        services.open_saga_web = open_saga_web_;
        services.saga_web_banner = saga_web_banner_;
        services.open_settings = open_settings_;
        return std::make_unique<MainWindowViewModel>(std::move(services));
    }

    // Meant for ASSERT_TRUE: when the state does not arrive, the test stops there instead of going
    // on to read rows or paths that do not exist.
    bool PumpUntil(const std::function<bool()>& done) { return dispatcher_.RunPostedUntil(done); }

    testing::ManualUiDispatcher::Timer* TimerOf(seconds interval) { return DispatcherTimer(dispatcher_, interval); }

    // The stream is a temporary, closed at the end of the statement, so the whole text is on disk
    // when this returns. Call it before OnLoaded(), as the tests do.
    void WriteConfigCs(const std::string& text) { std::ofstream(saga_folder_ / "configcs.txt") << text; }

    fs::path saga_folder_;
    std::shared_ptr<app::AnalyticsFlags> flags_;
    std::shared_ptr<app::UserConfig> config_;
    // A function field left empty reaches the view model as an empty function, which is how a test
    // leaves that service out.
    std::function<std::optional<bool>()> probe_;
    std::shared_ptr<GatedProbe> listing_gate_;  //!< when set, the firm listing waits for it
    std::shared_ptr<platform::IShellLauncher> shell_;
    std::function<std::optional<std::string>(std::stop_token)> check_;
    // Read at each run and not at Make(), unlike the service fields around it.
    reports::ReportStatus run_status_ = reports::ReportStatus::Succeeded;
    std::shared_ptr<RecordingAnalytics> analytics_;
    std::shared_ptr<app::AnalyticsConsentStore> consent_;
    std::function<std::string(const std::vector<std::string>&)> probe_install_;
    std::function<std::vector<std::pair<std::string, std::string>>()> describe_settings_;
    std::function<std::vector<std::string>()> enabled_formats_;
    std::function<bool()> open_saga_web_;
    std::function<std::optional<std::string>()> saga_web_banner_;
    MainWindowServices::OpenSettings open_settings_;
    // Atomic because the listing's worker adds to it while the test reads it; shared so that the
    // worker has its own hold on it.
    std::shared_ptr<std::atomic<int>> listings_ = std::make_shared<std::atomic<int>>(0);
    testing::ManualUiDispatcher dispatcher_;
    testing::ScriptedMessageBoxes boxes_;
};

TEST_F(MainWindowBannersTest, ClosingTheWindowNeverWaitsForAHungProbe) {
    auto gate = std::make_shared<GatedProbe>();
    // The probe holds its own share of the gate, since it goes on running after the view model is
    // destroyed.
    probe_ = [gate] { return (*gate)(); };
    auto vm = Make();
    vm->Banners().ProbeSagaStatus();
    // Waits until the probe is inside the gate. Closing earlier could come before the probe had
    // started, and the test would then show nothing about a hung one.
    ASSERT_TRUE(PumpUntil([&] { return gate->calls == 1; }));
    const auto started = steady_clock::now();
    EXPECT_TRUE(vm->OnClosed());
    vm.reset();
    // The gate is still shut here, so a close that waited for the answer would overrun the second.
    EXPECT_LT(steady_clock::now() - started, seconds(1));

    // The probe ends after the view model has gone: its answer goes nowhere.
    gate->Release(true);
    // The pause lets the freed probe reach the point where it would post its answer. A count of 0
    // then means that nothing was queued for the UI thread.
    std::this_thread::sleep_for(milliseconds(50));
    EXPECT_EQ(dispatcher_.RunPosted(), 0);
}

TEST_F(MainWindowBannersTest, AwaitingTheProbeIsBoundedAndEndsOnlyOnceItHasLetGoOfTheServices) {
    auto gate = std::make_shared<GatedProbe>();
    auto services = std::make_shared<int>(0);  // stands for the services the probe keeps alive
    // A weak pointer tells when the last share has gone without being a share itself.
    const std::weak_ptr<int> kept = services;
    probe_ = [gate, services] { return (*gate)(); };
    // The shares are dropped one by one: the test's here, the fixture's when probe_ is cleared,
    // the window's in OnClosed(). What remains is the share held by the running probe, so kept
    // expires exactly when that one lets go.
    services.reset();
    auto vm = Make();
    probe_ = nullptr;
    EXPECT_TRUE(vm->Banners().AwaitProbe(milliseconds(0)));  // none started
    vm->Banners().ProbeSagaStatus();
    ASSERT_TRUE(PumpUntil([&] { return gate->calls == 1; }));
    EXPECT_TRUE(vm->OnClosed());  // the window's own share goes
    // The probe is still at the gate after 50 ms, so the wait gives up with false, and the
    // services must still be alive.
    EXPECT_FALSE(vm->Banners().AwaitProbe(milliseconds(50)));
    EXPECT_FALSE(kept.expired());

    // The probe thread holds the last share: it is gone by the time the wait ends.
    gate->Release(false);
    // Ten seconds is a ceiling, not a delay: the wait ends as soon as the probe does.
    EXPECT_TRUE(vm->Banners().AwaitProbe(seconds(10)));
    EXPECT_TRUE(kept.expired());
    // With the probe finished, even a wait of zero succeeds, just as it did before one was
    // started.
    EXPECT_TRUE(vm->Banners().AwaitProbe(milliseconds(0)));
}

TEST_F(MainWindowBannersTest, TheStatusIsProbedOnceTheFirmsAreListedAtStartAndOnRetry) {
    // The listing holds until the test lets it go: no probe may read Saga's master meanwhile.
    listing_gate_ = std::make_shared<GatedProbe>();
    // Atomic because the probe counts on its own thread. The lambda refers to this local, so no
    // probe may still be running when the test body ends.
    std::atomic<int> probes{0};
    probe_ = [&probes] {
        ++probes;
        return std::optional<bool>(false);
    };
    auto vm = Make();
    vm->OnLoaded();
    ASSERT_TRUE(PumpUntil([&] { return listing_gate_->calls == 1; }));
    // Gives a probe started too early the time to be counted, and then runs whatever it posted, so
    // that the 0 below means something.
    std::this_thread::sleep_for(milliseconds(20));
    dispatcher_.RunPosted();
    EXPECT_EQ(probes, 0);
    EXPECT_EQ(vm->Banners().SagaStatusText(), "● Se verifică starea Saga...");
    // The value is of no interest: the listing calls the gate only to be held and ignores what it
    // returns.
    listing_gate_->Release(std::nullopt);
    ASSERT_TRUE(
        PumpUntil([&] { return !vm->FirmList().AllFirmRows().empty() && vm->Banners().LastSagaProbe() == false; }));
    EXPECT_EQ(probes, 1);

    // "Reîncearcă" lists again, then asks again.
    vm->RetryLoadFirmsCommand()->Execute();
    // The count goes 0 while the listing is held, 1 after the load and 2 after the retry, so each
    // listing is followed by one probe.
    ASSERT_TRUE(PumpUntil([&] { return probes == 2 && !vm->FirmList().AllFirmRows().empty(); }));
    EXPECT_TRUE(vm->OnClosed());
}

TEST_F(MainWindowBannersTest, TheProbeTimerRunsWhileTheWindowIsActiveAndIdle) {
    probe_ = [] { return std::optional<bool>(false); };
    auto vm = Make();
    vm->OnLoaded();
    ASSERT_TRUE(
        PumpUntil([&] { return !vm->FirmList().AllFirmRows().empty() && vm->Banners().LastSagaProbe() == false; }));
    EXPECT_TRUE(vm->Banners().IsProbeTimerActive());
    // The timer is looked up by the constant but compared with a literal, so a changed constant
    // fails here instead of passing unnoticed.
    EXPECT_EQ(TimerOf(BannersViewModel::kProbeInterval)->interval, seconds(5));
    vm->OnWindowDeactivated();
    EXPECT_FALSE(vm->Banners().IsProbeTimerActive());
    vm->OnWindowActivated();
    EXPECT_TRUE(vm->Banners().IsProbeTimerActive());

    // A run stops it and its end starts it again.
    vm->Run().RunCommand()->Execute();
    EXPECT_TRUE(vm->Run().IsRunning());
    EXPECT_FALSE(vm->Banners().IsProbeTimerActive());
    ASSERT_TRUE(PumpUntil([&] { return !vm->Run().IsRunning(); }));
    EXPECT_TRUE(vm->Banners().IsProbeTimerActive());
    EXPECT_TRUE(vm->OnClosed());
    EXPECT_FALSE(vm->Banners().IsProbeTimerActive());
}

TEST_F(MainWindowBannersTest, TheSagaWebBannerAndButtonOpenTheImportWindowAndAChangeListsTheFirmsAgain) {
    const std::string banner = "În Descărcări este o copie Saga Web neimportată: FIRMA_12345678_FB3.zip.";
    saga_web_banner_ = [&banner]() -> std::optional<std::string> { return banner; };
    int opened = 0;
    bool changed = false;
    // The result tells whether anything was imported. It is captured by reference, so setting
    // changed later also affects the view model already made.
    open_saga_web_ = [&] {
        ++opened;
        return changed;
    };
    auto vm = Make();
    // The banner belongs to loading: before OnLoaded() there is none, although the service would
    // give one.
    EXPECT_FALSE(vm->Banners().IsSagaWebBannerVisible());
    vm->OnLoaded();
    ASSERT_TRUE(
        PumpUntil([&] { return !vm->FirmList().AllFirmRows().empty() && vm->Banners().IsSagaWebBannerVisible(); }));
    EXPECT_EQ(vm->Banners().SagaWebBannerText(), banner);
    EXPECT_EQ(*listings_, 1);

    // Nothing imported: the banner goes, the firms stay as listed.
    vm->OpenSagaWebCommand()->Execute();
    EXPECT_EQ(opened, 1);
    EXPECT_FALSE(vm->Banners().IsSagaWebBannerVisible());
    // Runs anything the command may have posted before the count is checked, so that a needless
    // listing has its chance to start.
    dispatcher_.RunPosted();
    EXPECT_EQ(*listings_, 1);
    // A copy imported: the firms are listed again.
    changed = true;
    vm->OpenSagaWebCommand()->Execute();
    ASSERT_TRUE(PumpUntil([&] { return !vm->FirmList().AllFirmRows().empty(); }));
    EXPECT_EQ(opened, 2);
    // Listings go 1 at the load, still 1 after a visit that changed nothing, and 2 after the one
    // that imported a copy.
    EXPECT_EQ(*listings_, 2);

    // Not while a run goes.
    vm->Run().RunCommand()->Execute();
    ASSERT_TRUE(vm->Run().IsRunning());
    // During a run the command still executes but only explains itself: opened stays at 2 and a
    // message box appears instead of the import window.
    vm->OpenSagaWebCommand()->Execute();
    EXPECT_EQ(opened, 2);
    ASSERT_FALSE(boxes_.shown.empty());
    EXPECT_EQ(boxes_.shown.back().title, "Saga Web");
    EXPECT_EQ(boxes_.shown.back().text, "Copiile Saga Web se pot importa după ce se termină rularea.");
    ASSERT_TRUE(PumpUntil([&] { return !vm->Run().IsRunning(); }));
    EXPECT_TRUE(vm->OnClosed());
}

TEST_F(MainWindowBannersTest, TheSagaWebBannerWaitsForLaterAndAFailedScanShowsNone) {
    saga_web_banner_ = []() -> std::optional<std::string> {
        return "În Descărcări sunt 2 copii Saga Web neimportate.";
    };
    auto vm = Make();
    vm->OnLoaded();
    ASSERT_TRUE(PumpUntil([&] { return vm->Banners().IsSagaWebBannerVisible(); }));
    vm->Banners().DismissSagaWebBannerCommand()->Execute();
    EXPECT_FALSE(vm->Banners().IsSagaWebBannerVisible());

    // Reaches only the view model made next; the first one keeps the function it was given.
    saga_web_banner_ = []() -> std::optional<std::string> { throw std::runtime_error("Descărcări nu se poate citi"); };
    auto failed = Make();
    failed->OnLoaded();
    // A failed scan leaves no sign to wait for, so the test waits for the firms instead. That they
    // are listed also shows that the exception did not spoil the load.
    ASSERT_TRUE(PumpUntil([&] { return !failed->FirmList().AllFirmRows().empty(); }));
    EXPECT_TRUE(failed->OnClosed());
    EXPECT_FALSE(failed->Banners().IsSagaWebBannerVisible());
}

TEST_F(MainWindowBannersTest, TheFirstRunGuidanceShowsUntilDismissedOrUntilARunProducedSomething) {
    auto vm = Make();
    vm->OnLoaded();
    ASSERT_TRUE(PumpUntil([&] { return !vm->FirmList().AllFirmRows().empty(); }));
    EXPECT_TRUE(vm->Banners().IsFirstRunGuidanceVisible());
    vm->Banners().DismissFirstRunGuidanceCommand()->Execute();
    EXPECT_FALSE(vm->Banners().IsFirstRunGuidanceVisible());
    EXPECT_TRUE(vm->Banners().FirstRunGuidanceDismissed());

    // Dismissing keeps nothing: the next window shows it again. A failed run does not end it ...
    run_status_ = reports::ReportStatus::Failed;
    auto again = Make();
    again->OnLoaded();
    ASSERT_TRUE(PumpUntil([&] { return !again->FirmList().AllFirmRows().empty(); }));
    EXPECT_TRUE(again->Banners().IsFirstRunGuidanceVisible());
    again->Run().RunCommand()->Execute();
    ASSERT_TRUE(PumpUntil([&] { return !again->Run().IsRunning(); }));
    EXPECT_TRUE(again->Banners().IsFirstRunGuidanceVisible());
    // ... a run that produced a report does, for good.
    run_status_ = reports::ReportStatus::Succeeded;
    again->Run().RunCommand()->Execute();
    ASSERT_TRUE(PumpUntil([&] { return !again->Run().IsRunning(); }));
    EXPECT_FALSE(again->Banners().IsFirstRunGuidanceVisible());
    // The flag is what carries the end of the guidance over to other view models: flags_ is
    // shared, so the one made next finds it set and shows nothing.
    EXPECT_TRUE(flags_->IsSet("first_report"));
    auto later = Make();
    later->OnLoaded();
    ASSERT_TRUE(PumpUntil([&] { return !later->FirmList().AllFirmRows().empty(); }));
    EXPECT_FALSE(later->Banners().IsFirstRunGuidanceVisible());

    // A failed firm load shows no guidance.
    flags_->Save({});
    auto failed = Make(true);
    failed->OnLoaded();
    ASSERT_TRUE(PumpUntil([&] { return failed->FirmList().FirmLoadFailed(); }));
    EXPECT_FALSE(failed->Banners().IsFirstRunGuidanceVisible());
}

TEST_F(MainWindowBannersTest, TheAccountantNudgeOpensTheSettingsAndASaveNamingTheAccountantAnswersIt) {
    analytics_ = std::make_shared<RecordingAnalytics>();
    std::atomic<int> probes{0};
    probe_ = [&probes] {
        ++probes;
        return std::optional<bool>(false);
    };
    std::vector<bool> opened_on_email;
    // Null until the test fills it in, which stands for closing the settings window without
    // saving. Captured by reference, so the view model made before that sees the change too.
    std::shared_ptr<SavedSettings> saved;
    // The settings window writes the file, then hands back what it wrote.
    open_settings_ = [&](bool email_tab, const std::string&,
                         const std::vector<models::FirmInfoPtr>&) -> std::shared_ptr<const SavedSettings> {
        opened_on_email.push_back(email_tab);
        if (!saved) return nullptr;
        app::SettingsUpdate update;
        update.saga_folder = saga_folder_.string();
        update.accounting_company = saved->office;
        config_->WriteSettings(update);
        return saved;
    };
    auto vm = Make();
    vm->OnLoaded();
    // Waits for the first probe as well as the firms. A late first probe could otherwise be
    // mistaken for one caused by the settings window.
    ASSERT_TRUE(PumpUntil([&] { return !vm->FirmList().AllFirmRows().empty() && probes == 1; }));
    EXPECT_FALSE(vm->Banners().IsAccountantNudgeVisible());
    vm->Run().RunCommand()->Execute();
    ASSERT_TRUE(PumpUntil([&] { return !vm->Run().IsRunning(); }));
    // The load alone does not bring the nudge; a finished run does, as neither its result nor the
    // settings name an accountant.
    ASSERT_TRUE(vm->Banners().IsAccountantNudgeVisible());
    EXPECT_EQ(analytics_->Names().back(), "accountant_signature_missing");

    // "Deschide Setări" is the toolbar's "Setări". Closed without saving: neither the nudge nor the
    // Saga status is looked at again.
    vm->OpenSettingsCommand()->Execute();
    // A vector with one element: the window was opened once, and not on its e-mail tab.
    EXPECT_EQ(opened_on_email, std::vector<bool>{false});
    EXPECT_TRUE(vm->Banners().IsAccountantNudgeVisible());
    dispatcher_.RunPosted();
    EXPECT_EQ(probes, 1);

    // Saved with the accountant's name: the nudge goes and the status is probed again.
    saved = std::make_shared<SavedSettings>();
    saved->office = {.name = "Cabinet Delta", .accountant_name = "Ana Pop"};
    vm->OpenSettingsCommand()->Execute();
    EXPECT_FALSE(vm->Banners().IsAccountantNudgeVisible());
    // Probes go 1 at the load, still 1 after closing without a save, and 2 after the save.
    ASSERT_TRUE(PumpUntil([&] { return probes == 2; }));
    // Nor does it come back after the next run, which signs with that name.
    vm->Run().RunCommand()->Execute();
    ASSERT_TRUE(PumpUntil([&] { return !vm->Run().IsRunning(); }));
    EXPECT_FALSE(vm->Banners().IsAccountantNudgeVisible());
    EXPECT_TRUE(vm->OnClosed());
}

TEST_F(MainWindowBannersTest, TheUpdateBannerShowsANewerReleaseAndOpensTheDownloadPage) {
    check_ = [](std::stop_token) { return std::optional<std::string>("⬆  Versiune nouă disponibilă: 2.0.0"); };
    const fs::path log = dir_ / "opened.txt";
    const fs::path opener = dir_ / "opener.sh";
    // The script appends each argument followed by a bar. A target split at a space would give two
    // fields, so one bar per opening proves one argument.
    std::ofstream(opener) << "#!/bin/sh\nprintf '%s|' \"$@\" >> '" << log.string() << "'\n";
    // The owner's rights include execution, without which the script could not be started as a
    // program.
    fs::permissions(opener, fs::perms::owner_all);
    shell_ = std::make_shared<platform::ShellLauncher>(opener.string());
    auto vm = Make();
    vm->OnLoaded();
    ASSERT_TRUE(PumpUntil([&] { return vm->Banners().IsUpdateBannerVisible(); }));
    EXPECT_EQ(vm->Banners().UpdateBannerText(), "⬆  Versiune nouă disponibilă: 2.0.0");
    // The handler gets each target as one argument: the page, then the run's root folder.
    vm->OpenDownloadPageCommand()->Execute();
    // The script writes from a process of its own, so the log is polled. Waiting for the first
    // entry before opening the folder also fixes the order of the two.
    ASSERT_TRUE(PumpUntil([&] { return testing::ReadAll(log) == "https://tallyvane.ro/|"; })) << testing::ReadAll(log);
    vm->OpenOutputFolderCommand()->Execute();
    const std::string expected = "https://tallyvane.ro/|" + (dir_ / "rapoarte").string() + "|";
    ASSERT_TRUE(PumpUntil([&] { return testing::ReadAll(log) == expected; })) << testing::ReadAll(log);
    // Nothing in the test makes this folder and no run took place, so opening it must have created
    // it.
    EXPECT_TRUE(fs::is_directory(dir_ / "rapoarte"));
    EXPECT_TRUE(boxes_.shown.empty());
}

TEST_F(MainWindowBannersTest, OpeningFailuresAndABlankOutputFolderAreShown) {
    // A program that does not exist makes each launch fail. OnLoaded() is not called, so the boxes
    // counted below come from these commands alone.
    shell_ = std::make_shared<platform::ShellLauncher>((dir_ / "no-such-opener").string());
    auto vm = Make();
    vm->OpenDownloadPageCommand()->Execute();
    vm->OpenOutputFolderCommand()->Execute();
    // Two spaces count as no folder at all: the third box says that none is set, instead of
    // reporting a failed opening.
    vm->Run().SetOutputFolder("  ");
    vm->OpenOutputFolderCommand()->Execute();
    ASSERT_EQ(boxes_.shown.size(), 3u);
    EXPECT_TRUE(
        boxes_.shown[0].text.starts_with("Nu s-a putut deschide pagina de descărcare:\n\nhttps://tallyvane.ro/"));
    EXPECT_TRUE(boxes_.shown[1].text.starts_with("Nu s-a putut deschide folderul:\n\n"));
    EXPECT_EQ(boxes_.shown[2].text, "Nu este setat un folder de destinație.");
    for (const auto& shown : boxes_.shown) EXPECT_EQ(shown.kind, app::MessageKind::kWarning);
}

TEST_F(MainWindowBannersTest, AnAcceptedSwitchIsStoredAndAsksForARestart) {
    WriteConfigCs("192.168.1.10:C:\\SAGA C.3.0\n");
    auto vm = Make(true);
    // Must be in place before OnLoaded(), since the question is asked while the failed load is
    // being handled.
    boxes_.confirm_answers = {true};
    vm->OnLoaded();
    ASSERT_TRUE(PumpUntil([&] { return vm->FirmList().FirmLoadFailed(); }));
    EXPECT_EQ(vm->Run().StatusText(), "Reporniți aplicația pentru a folosi serverul.");
    ASSERT_EQ(boxes_.shown.size(), 2u);  // the question and the restart note; no failure details
    EXPECT_EQ(boxes_.shown[1].text,
              "Aplicația a fost configurată să folosească serverul 192.168.1.10.\n\nReporniți aplicația pentru ca "
              "modificarea să aibă efect.");
    // The raw string shows the file's own text: JSON escapes a backslash, so the single one in the
    // path is stored as two.
    EXPECT_NE(testing::ReadAll(dir_ / "appsettings.json").find(R"("SagaFolder": "192.168.1.10:C:\\SAGA C.3.0")"),
              std::string::npos);
}

TEST_F(MainWindowBannersTest, AnEndpointThatIsNotAcceptableIsNeitherShownNorStored) {
    // Shaped like the accepted line, a host and then a path, but the host contains a space and a
    // semicolon.
    WriteConfigCs("evil host;rm -rf:C:\\SAGA\n");
    auto vm = Make(true);
    vm->OnLoaded();
    ASSERT_TRUE(PumpUntil([&] { return vm->FirmList().FirmLoadFailed(); }));
    ASSERT_EQ(boxes_.shown.size(), 2u);  // the failure's details and the offer of a diagnostic
    EXPECT_EQ(boxes_.shown[0].what, "details");
    EXPECT_EQ(boxes_.shown[1].title, "Diagnostic");
    // The settings file does not exist when the test starts, so its absence here proves that
    // nothing was stored.
    EXPECT_FALSE(fs::exists(dir_ / "appsettings.json"));
}

TEST_F(MainWindowBannersTest, TheDiagnosticButtonWritesTheBundleToTheDesktopAndShowsIt) {
    // Before any run: no live results, the output folder's run root is searched for a manifest.
    fs::create_directories(dir_ / "logs");
    // The 13 digits must come out as "[13 cifre]" in the bundle, with the rest of the line
    // unchanged. The file beside it must be left out altogether.
    std::ofstream(dir_ / "logs" / "tallyvane-20261217.log") << "2026-12-17 10:00:00.000 [INF] CNP 1850101223344\n";
    std::ofstream(dir_ / "logs" / "smtp-20261217.log") << "never sent\n";
    std::vector<std::string> probed;
    probe_install_ = [&probed](const std::vector<std::string>& roots) {
        // Written by the probe and read only after the bundle has finished, so the two do not
        // overlap.
        probed = roots;
        return std::string("Saga install probe (saga-install.txt)\r\n");
    };
    describe_settings_ = [] {
        return std::vector<std::pair<std::string, std::string>>{
            {"Signature:SignPdfs", "(unknown: std::runtime_error)"}};
    };
    enabled_formats_ = [] { return std::vector<std::string>{"Pdf", "Xlsx"}; };
    auto shell = std::make_shared<RecordingShell>();
    shell_ = shell;
    auto vm = Make();
    ASSERT_TRUE(vm->CanCreateDiagnostic());
    vm->CreateDiagnosticCommand()->Execute();
    // The finish is applied by pumping, so the busy state can be checked here however quickly the
    // bundle is written.
    EXPECT_TRUE(vm->IsMakingDiagnostic());
    EXPECT_FALSE(vm->CreateDiagnosticCommand()->CanExecute());  // one bundle at a time
    ASSERT_TRUE(PumpUntil([&] { return !vm->IsMakingDiagnostic(); }));
    EXPECT_TRUE(vm->CreateDiagnosticCommand()->CanExecute());

    ASSERT_TRUE(vm->LastDiagnosticPath());
    const fs::path zip = *vm->LastDiagnosticPath();
    // The test never creates "Desktop"; making the bundle does.
    EXPECT_EQ(zip.parent_path(), dir_ / "Desktop");
    EXPECT_TRUE(zip.filename().string().starts_with("Tallyvane-diagnostic-")) << zip;
    EXPECT_EQ(zip.extension(), ".zip");
    EXPECT_EQ(vm->Run().StatusText(), "Diagnostic salvat: " + zip.string());
    // The folder is opened, not the archive, and only once.
    EXPECT_EQ(shell->opened, std::vector<std::string>{(dir_ / "Desktop").string()});
    EXPECT_EQ(probed, std::vector<std::string>{saga_folder_.string()});
    EXPECT_TRUE(boxes_.shown.empty());

    const std::string environment = testing::ReadZipEntry(zip, "environment.txt");
    EXPECT_NE(environment.find("App version : 1.35.0\r\n"), std::string::npos) << environment;
    EXPECT_NE(environment.find("Saga folder : " + saga_folder_.string() + "\r\n"), std::string::npos);
    // The run options first, then the window's output folder, then the program's settings.
    EXPECT_NE(environment.find("OpFirstNumber               : implicit 1\r\n"), std::string::npos) << environment;
    // Searching for the lines as one text checks their order and that nothing stands between them,
    // besides their values. The two formats are joined with a comma.
    EXPECT_NE(environment.find("OutputRootHasTokens         : False\r\nOutput:DefaultFolder set    : yes\r\n"
                               "Output:FileFormats          : Pdf,Xlsx\r\n"
                               "Signature:SignPdfs          : (unknown: std::runtime_error)"),
              std::string::npos)
        << environment;
    EXPECT_EQ(testing::ReadZipEntry(zip, "saga-install.txt"), "Saga install probe (saga-install.txt)\r\n");
    // No run has taken place, so there are no live results and the manifest is named as the
    // source, although the test wrote none.
    EXPECT_NE(testing::ReadZipEntry(zip, "failures.txt").find("# Source: _manifest.jsonl\r\n"), std::string::npos);
    EXPECT_EQ(testing::ReadZipEntry(zip, "logs/tallyvane-20261217.log"),
              "2026-12-17 10:00:00.000 [INF] CNP [13 cifre]\n");
    // Reading an entry that is not in the archive throws, which is how the omission is checked.
    EXPECT_THROW(testing::ReadZipEntry(zip, "logs/smtp-20261217.log"), std::runtime_error);
}

TEST_F(MainWindowBannersTest, AFailedFirmLoadOffersTheDiagnosticAndAFailedBundleIsShown) {
    // A failing probe still gives a bundle, saying so in saga-install.txt.
    probe_install_ = [](const std::vector<std::string>&) -> std::string { throw std::runtime_error("no drives"); };
    auto vm = Make(true);
    // There is no configcs.txt here, so no server is offered and this answer goes to the question
    // about the diagnostic.
    boxes_.confirm_answers = {true};
    vm->OnLoaded();
    ASSERT_TRUE(PumpUntil([&] { return vm->FirmList().FirmLoadFailed(); }));
    ASSERT_EQ(boxes_.shown.size(), 2u);
    EXPECT_EQ(boxes_.shown[1].what, "confirm");
    EXPECT_EQ(boxes_.shown[1].text,
              "Doriți să generați acum un pachet de diagnostic (.zip) pentru suport?\n\nVa fi salvat pe Desktop. Nu "
              "conține rapoarte sau parole.");
    ASSERT_TRUE(PumpUntil([&] { return vm->LastDiagnosticPath().has_value(); }));
    EXPECT_EQ(testing::ReadZipEntry(*vm->LastDiagnosticPath(), "saga-install.txt"),
              "(saga-install probe failed: no drives)");

    // A desktop that is a file: the bundle cannot be written and the user is told why.
    std::ofstream(dir_ / "Desktop-file") << "x";
    // Built by hand with just these three services, which shows that the command can run, and
    // report its failure, without any of the others.
    MainWindowServices services;
    services.message_boxes = &boxes_;
    services.dispatcher = &dispatcher_;
    services.diagnostic_folder = (dir_ / "Desktop-file").string();
    MainWindowViewModel blocked(std::move(services));
    blocked.CreateDiagnosticCommand()->Execute();
    ASSERT_TRUE(PumpUntil([&] { return !blocked.IsMakingDiagnostic(); }));
    EXPECT_FALSE(blocked.LastDiagnosticPath());
    // The boxes add up over the whole test: two from the failed load and one from this bundle.
    ASSERT_EQ(boxes_.shown.size(), 3u);
    EXPECT_EQ(boxes_.shown[2].title, "Tallyvane");
    EXPECT_EQ(boxes_.shown[2].kind, app::MessageKind::kWarning);
    EXPECT_TRUE(boxes_.shown[2].text.starts_with("Nu s-a putut crea pachetul de diagnostic:\n\n"))
        << boxes_.shown[2].text;
}

TEST_F(MainWindowBannersTest, TheDiagnosticWaitsForTheRunAndThenReportsItsCells) {
    run_status_ = reports::ReportStatus::Failed;
    auto vm = Make();
    vm->OnLoaded();
    ASSERT_TRUE(PumpUntil([&] { return !vm->FirmList().AllFirmRows().empty(); }));
    vm->FirmList().AllFirmRows()[0]->SetIsSelected(true);
    vm->Run().RunCommand()->Execute();
    EXPECT_FALSE(vm->CreateDiagnosticCommand()->CanExecute());
    ASSERT_TRUE(PumpUntil([&] { return !vm->Run().IsRunning(); }));
    ASSERT_TRUE(vm->CreateDiagnosticCommand()->CanExecute());
    // Asks for the options directly, to check values that the finished archive would not show.
    const auto options = vm->BuildDiagnosticOptions(dir_ / "d.zip");
    ASSERT_TRUE(options.results);
    // One cell, because the scripted run reports one result whatever is selected.
    EXPECT_EQ(options.results->Size(), 1u);
    EXPECT_EQ(options.output_root, fs::path(vm->Run().LastRunRoot()));
    EXPECT_EQ(options.log_file_count, 7);
    // 25 * 1024 * 1024 bytes, that is 25 MiB for the logs.
    EXPECT_EQ(options.log_byte_budget, 26214400);
    EXPECT_FALSE(options.redact);
    vm->CreateDiagnosticCommand()->Execute();
    ASSERT_TRUE(PumpUntil([&] { return vm->LastDiagnosticPath().has_value(); }));
    const std::string failures = testing::ReadZipEntry(*vm->LastDiagnosticPath(), "failures.txt");
    // The one failed cell comes from run_status_: 0 + 1 + 0 = 1. The source line differs from that
    // of a bundle made before any run.
    EXPECT_NE(failures.find("# Source: live run results\r\n# 0 ok, 1 failed, 0 skipped of 1 cell(s)."),
              std::string::npos)
        << failures;
}

TEST_F(MainWindowBannersTest, TheWindowSendsItsUsageEvents) {
    analytics_ = std::make_shared<RecordingAnalytics>();
    auto shell = std::make_shared<RecordingShell>();
    shell_ = shell;
    auto vm = Make();
    vm->OnLoaded();
    ASSERT_TRUE(PumpUntil([&] { return !vm->FirmList().AllFirmRows().empty(); }));
    EXPECT_EQ(analytics_->Names(), (std::vector<std::string>{"setup_completed", "first_run_guidance_shown"}));
    vm->FirmList().AllFirmRows()[0]->SetIsSelected(true);
    vm->Run().RunCommand()->Execute();
    ASSERT_TRUE(PumpUntil([&] { return !vm->Run().IsRunning(); }));
    // The list keeps growing: entries 0 and 1 came from the load, 2 to 4 from the run. The size is
    // asserted first because the lines below index into it.
    ASSERT_EQ(analytics_->events.size(), 5u);
    EXPECT_EQ(analytics_->events[2].first, "report_run");
    const app::AnalyticsProps& run = analytics_->events[2].second;
    EXPECT_EQ(run.Find("report_types")->Text(), "balVerS");
    EXPECT_EQ(run.Find("cells_ok")->Integer(), 1);
    EXPECT_EQ(run.Find("outcome")->Text(), "completed");
    EXPECT_EQ(analytics_->events[3].first, "first_report");
    // Neither the run nor the settings named an accountant.
    EXPECT_EQ(analytics_->events[4].first, "accountant_signature_missing");
    // The output folder opened twice after one run: one report_exported.
    vm->OpenOutputFolderCommand()->Execute();
    vm->OpenOutputFolderCommand()->Execute();
    EXPECT_EQ(shell->opened.size(), 2u);
    // The shell was called twice but the list grew only from 5 to 6, so the second opening sent
    // nothing.
    ASSERT_EQ(analytics_->events.size(), 6u);
    EXPECT_EQ(analytics_->events[5].first, "report_exported");
    EXPECT_EQ(analytics_->events[5].second.Find("format")->Text(), "pdf");

    // A switch to the Saga server accepted after a failed load is reported at the next start.
    analytics_->events.clear();
    WriteConfigCs("192.168.1.10:C:\\SAGA C.3.0\n");
    boxes_.confirm_answers = {true};
    auto failed = Make(true);
    failed->OnLoaded();
    ASSERT_TRUE(PumpUntil([&] { return failed->FirmList().FirmLoadFailed(); }));
    EXPECT_EQ(analytics_->Names(), (std::vector<std::string>{"conn_autoswitch_offered", "conn_autoswitch_accepted"}));
    // The outcome is known only after a restart, so the accepted switch is kept as a flag until
    // then.
    EXPECT_TRUE(flags_->IsSet("conn_autoswitch_pending"));
    analytics_->events.clear();
    auto restarted = Make();
    // Making the view model already takes the flag back, before anything is loaded. The result is
    // sent once the load has ended, so a later start does not report the same switch again.
    EXPECT_FALSE(flags_->IsSet("conn_autoswitch_pending"));
    restarted->OnLoaded();
    ASSERT_TRUE(PumpUntil([&] { return !restarted->FirmList().AllFirmRows().empty(); }));
    ASSERT_FALSE(analytics_->events.empty());
    EXPECT_EQ(analytics_->events[0].first, "conn_autoswitch_result");
    EXPECT_EQ(analytics_->events[0].second.Find("outcome")->Text(), "loaded");
}

}  // namespace
}  // namespace tallyvane::ui
