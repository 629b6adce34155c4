/*
 * Drives a MainWindowViewModel through its commands with scripted services, and checks what it
 * shows, what it hands to a run and which message boxes it raises. The fixture's fields feed the
 * services, so a test fills the callbacks and the office first, then builds the view model through
 * Make or Loaded. Work the view model posts back waits in a manual dispatcher until the test pumps
 * it, which lets a test look at the state in the middle of a run. The scripted run records the
 * options it was given and counts its deliveries, while the message boxes keep their texts in the
 * order shown.
 */
#include "ui/main/main_window_view_model.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include "app/viewmodel/command.h"
#include "core/common/operation_canceled.h"
#include "core/models/accounting_company_info.h"
#include "core/reports/framework/report_registry.h"
#include "core/run/last_run_store.h"
#include "core/run/run_options.h"
#include "testing/ui/manual_ui_dispatcher.h"
#include "testing/ui/scripted_message_boxes.h"
#include "ui/main/firm_list_view_model.h"
#include "ui/main/firm_row_view_model.h"
#include "ui/main/main_window_parts_test.h"
#include "ui/main/main_window_services.h"
#include "ui/main/report_item_view_model.h"
#include "ui/main/report_list_view_model.h"
#include "ui/main/run_period_view_model.h"
#include "ui/main/run_view_model.h"
#include "ui/settings/settings_window_view_model.h"

namespace tallyvane::ui {
namespace {

using namespace std::chrono;
using models::FailureReason;
using models::FirmInfo;
using models::FirmInfoPtr;
using models::FirmKinds;
using reports::ReportResult;
using reports::ReportStatus;

using Step = RunStep;

// Holds everything the services point to or capture, such as the dispatcher, the boxes and the
// run's script. Each test keeps its view model in a local variable, so the view model is destroyed
// before these fields are.
class MainWindowViewModelTest : public ::testing::Test {
protected:
    MainWindowViewModelTest() {
        registry_ = std::make_shared<reports::ReportRegistry>(ListedReports());
        firms_ = ListedFirms();
    }

    // Builds the view model without loading anything, so a test can still act before OnLoaded. The
    // services refer back to this fixture, so the returned object must not outlive it.
    std::unique_ptr<MainWindowViewModel> Make() {
        MainWindowServices services;
        // Reads firms_ again at each listing, so a reload caused by changed settings lists the
        // same firms and only the filtering differs. The stop token is ignored because the listing
        // returns at once.
        services.list_firms = [this](std::stop_token) { return repositories::FirmListing{.firms = firms_}; };
        services.registry = registry_;
        services.run = ScriptedRun(script_, firms_, delivered_, run_options_);
        services.message_boxes = &boxes_;
        services.dispatcher = &dispatcher_;
        services.saga_port = 3050;
        // The mixed case is deliberate input: the settings line repeats these names as given,
        // while the report list turns them into "PDF, Excel".
        services.enabled_formats = [] { return std::vector<std::string>{"Xlsx", "pdf"}; };
        services.default_output_folder = "/srv/rapoarte";
        // A fixed day keeps the default period stable: 15 March 2025 gives month index 2 and the
        // year 2025, and a monthly run covers 1 to 31 March.
        services.today = [] { return 2025y / March / 15; };
        services.processor_count = 6;
        // This callback, the settings callback and the office are copied here, so assigning those
        // fields after Make has no effect. A callback that captures a local by reference still
        // sees later changes to it, which is how tests vary the answer between two openings.
        services.send_by_email = send_by_email_;
        services.open_settings = open_settings_;
        services.open_email_settings = open_email_settings_;
        services.last_run = last_run_;
        services.office = office_;
        auto vm = std::make_unique<MainWindowViewModel>(std::move(services));
        // Connected before OnLoaded, so statuses_ also catches the loading text that the firm
        // count soon replaces. The signal carries only the property's name, so the text is read
        // back from the run at that moment.
        QObject::connect(&vm->Run(), &RunViewModel::PropertyChanged, [this, raw = &vm->Run()](const QString& name) {
            if (name == "StatusText") statuses_.push_back(raw->StatusText());
        });
        return vm;
    }

    //! Runs the posted jobs until `done` holds (at most five seconds).
    bool PumpUntil(const std::function<bool()>& done) { return dispatcher_.RunPostedUntil(done); }

    // Waits for the first firm row, so firms_ must hold at least one firm that is not hidden;
    // otherwise the wait runs out and the expectation fails. The wait is an EXPECT, not an ASSERT,
    // because a function that returns a value cannot use ASSERT.
    std::unique_ptr<MainWindowViewModel> Loaded() {
        auto vm = Make();
        vm->OnLoaded();
        EXPECT_TRUE(PumpUntil([&] { return !vm->FirmList().AllFirmRows().empty(); }));
        return vm;
    }

    // Starts a run and pumps until it is over. A refused run also leaves IsRunning false, so the
    // caller has to check the results to know that something ran.
    void RunToEnd(MainWindowViewModel& vm) {
        vm.Run().RunCommand()->Execute();
        EXPECT_TRUE(PumpUntil([&] { return !vm.Run().IsRunning(); }));
    }

    // Keeps the order of the rows, so comparing with a list of keys checks the sorting as well as
    // the content.
    static std::vector<std::string> Keys(const std::vector<ReportItemViewModel*>& rows, bool ticked_only = false) {
        std::vector<std::string> keys;
        for (auto* row : rows) {
            if (!ticked_only || row->IsSelected()) keys.push_back(row->Key());
        }
        return keys;
    }

    // Shortens the script lines: with no arguments the step has no delay and no warning.
    static Step Ok(milliseconds delay = {}, std::optional<std::string> warning = std::nullopt) {
        return RunStep::Ok(delay, std::move(warning));
    }

    std::shared_ptr<reports::ReportRegistry> registry_;
    std::vector<FirmInfoPtr> firms_;
    std::vector<Step> script_;
    // Atomic because the run's worker may count while the test's thread reads.
    std::atomic<int> delivered_{0};
    // What the last run was started with. It is a plain struct, so the tests read it only after
    // the run has ended.
    run::RunOptions run_options_;
    testing::ManualUiDispatcher dispatcher_;
    testing::ScriptedMessageBoxes boxes_;
    std::vector<std::string> statuses_;
    MainWindowServices::SendByEmail send_by_email_;
    MainWindowServices::OpenSettings open_settings_;
    // Starts as an empty function inside a shared holder. The view model puts its own opener there
    // and empties it again when destroyed, so whoever shares the holder can test it before
    // calling.
    std::shared_ptr<std::function<void()>> open_email_settings_ = std::make_shared<std::function<void()>>();
    // Shared with the view model, so a test's send callback can read the run that the window has
    // just left there.
    std::shared_ptr<run::LastRunStore> last_run_ = std::make_shared<run::LastRunStore>();
    // Null unless a test sets it before Make.
    std::shared_ptr<const models::AccountingCompanyInfo> office_;
};

// Opens the settings twice: the first opening returns saved values, the second returns null as if
// closed without saving. The folder and the restart notice are there at once, while the firm list
// needs the dispatcher to be pumped.
TEST_F(MainWindowViewModelTest, SettingsSavedInTheSettingsWindowApplyWithoutARestart) {
    std::vector<bool> opened_on_email;
    std::vector<std::size_t> firms_handed;
    auto saved = std::make_shared<SavedSettings>();
    saved->output_folder = "/srv/noi";
    saved->hide_blocked_firms = false;
    saved->installs_changed = true;
    open_settings_ = [&](bool email_tab, const std::string& output_folder,
                         const std::vector<models::FirmInfoPtr>& firms) -> std::shared_ptr<const SavedSettings> {
        opened_on_email.push_back(email_tab);
        firms_handed.push_back(firms.size());
        // The call has already been added to the vector above, so size 1 means the first opening.
        // The second opening must be handed the folder that the first one saved.
        EXPECT_EQ(output_folder, opened_on_email.size() == 1 ? "/srv/rapoarte" : "/srv/noi");
        return opened_on_email.size() == 1 ? saved : nullptr;
    };
    auto vm = Loaded();
    // Taken while the blocked firm is still hidden, so it is 3 here and the reload is expected to
    // reach 4.
    const std::size_t shown = vm->FirmList().AllFirmRows().size();
    vm->OpenSettingsCommand()->Execute();
    EXPECT_EQ(vm->Run().OutputFolder(), "/srv/noi");
    ASSERT_FALSE(boxes_.shown.empty());
    EXPECT_EQ(boxes_.shown.back().text,
              "Instalările Saga au fost modificate. Reporniți aplicația pentru ca modificările să aibă efect.");
    // The blocked firm comes back once the list reloads.
    EXPECT_TRUE(PumpUntil([&] { return vm->FirmList().AllFirmRows().size() == shown + 1; }));

    // The send window's "Deschide Setări › E-mail" opens the e-mail tab; nothing saved changes nothing.
    ASSERT_TRUE(*open_email_settings_);
    (*open_email_settings_)();
    EXPECT_EQ(opened_on_email, (std::vector<bool>{false, true}));
    // The settings window gets the firms listed at that time, without the hidden one.
    EXPECT_EQ(firms_handed.front(), shown);
    EXPECT_EQ(vm->Run().OutputFolder(), "/srv/noi");
    // Destroying the view model must empty the shared opener, or the holder would keep a function
    // that calls a dead object.
    vm.reset();
    EXPECT_FALSE(*open_email_settings_);
}

// Plays the same script through five runs and changes what the settings window answers between
// them. It checks that a run takes its options when it starts: a save made meanwhile changes the
// window's texts but not that run.
TEST_F(MainWindowViewModelTest, ASaveReachesTheNextRunWithItsFormatsSigningAndOfficeAndNotTheRunInProgress) {
    office_ = std::make_shared<const models::AccountingCompanyInfo>(
        models::AccountingCompanyInfo{.name = "Cabinet Vechi", .accountant_name = "Ion Vechi"});
    auto saved = std::make_shared<SavedSettings>();
    saved->output_folder = "/srv/rapoarte";
    saved->file_formats = {"Csv", "Json"};
    saved->sign_pdfs = true;
    saved->visible_stamp = true;
    saved->office = {.name = "Cabinet Nou", .accountant_name = "Ana Pop"};
    // Null stands for a window closed without saving. The callback captures it by reference, so
    // the test can switch the answer after the view model is built.
    std::shared_ptr<const SavedSettings> answer;
    open_settings_ = [&answer](bool, const std::string&, const std::vector<models::FirmInfoPtr>&) { return answer; };
    // Finds the formats line among the settings lines, or gives an empty string that fails the
    // comparison. The name has 18 characters and is padded to 28, hence the ten spaces before the
    // colon in the expected text.
    const auto formats_line = [](MainWindowViewModel& vm) {
        for (const std::string& line : vm.DescribeCurrentSettings()) {
            if (line.starts_with("Output:FileFormats")) return line;
        }
        return std::string();
    };
    // The delay keeps the run at work while the settings are saved in the middle of it.
    script_ = {Ok(milliseconds(50))};
    auto vm = Loaded();

    // As the program started: the file writer's formats, the signer as it is, the office it read.
    RunToEnd(*vm);
    EXPECT_FALSE(run_options_.file_formats);
    EXPECT_FALSE(run_options_.pdf_signing);
    // Compares the pointers, so the run must have been given the very office object that the
    // services carried, not an equal copy.
    EXPECT_EQ(run_options_.office, office_);
    EXPECT_EQ(formats_line(*vm), "Output:FileFormats          : Xlsx,pdf");
    // Closed without saving: nothing changes.
    vm->OpenSettingsCommand()->Execute();
    RunToEnd(*vm);
    EXPECT_FALSE(run_options_.file_formats);
    EXPECT_EQ(run_options_.office, office_);

    // Saved while a run goes: the window shows the new formats at once, the run keeps what it started with.
    vm->Run().RunCommand()->Execute();
    ASSERT_TRUE(vm->Run().IsRunning());
    // Set only once the run is going, so the save cannot slip into the options the run started
    // with.
    answer = saved;
    vm->OpenSettingsCommand()->Execute();
    EXPECT_EQ(vm->ReportList().OutputFormatsText(), "Formate: CSV, JSON");
    // This line keeps the names as saved, "Csv,Json", whereas the report list shows them as "CSV,
    // JSON".
    EXPECT_EQ(formats_line(*vm), "Output:FileFormats          : Csv,Json");
    ASSERT_TRUE(PumpUntil([&] { return !vm->Run().IsRunning(); }));
    EXPECT_FALSE(run_options_.file_formats);
    EXPECT_EQ(run_options_.office, office_);
    // The next run writes them, signs its PDFs with the stamp and names the saved office's accountant.
    RunToEnd(*vm);
    EXPECT_EQ(run_options_.file_formats, (std::vector<std::string>{"Csv", "Json"}));
    EXPECT_EQ(run_options_.pdf_signing, (run::PdfSigningChoice{.sign_pdfs = true, .visible_stamp = true}));
    ASSERT_TRUE(run_options_.office);
    EXPECT_EQ(run_options_.office->name, "Cabinet Nou");
    EXPECT_EQ(run_options_.office->accountant_name, "Ana Pop");

    // A saved empty list of formats leaves them as they were.
    auto no_formats = std::make_shared<SavedSettings>(*saved);
    // Starts from a copy of the first save, so only the formats and the signing differ. The empty
    // list must not wipe the formats, yet the signing choice from the same save must still apply:
    // false for signing, with the stamp left true.
    no_formats->file_formats.clear();
    no_formats->sign_pdfs = false;
    answer = no_formats;
    vm->OpenSettingsCommand()->Execute();
    RunToEnd(*vm);
    EXPECT_EQ(run_options_.file_formats, (std::vector<std::string>{"Csv", "Json"}));
    EXPECT_EQ(run_options_.pdf_signing, (run::PdfSigningChoice{.sign_pdfs = false, .visible_stamp = true}));
    EXPECT_EQ(vm->ReportList().OutputFormatsText(), "Formate: CSV, JSON");
}

// Checks the state right after loading, before the user touches anything: order, ticks, counts,
// period and texts.
TEST_F(MainWindowViewModelTest, LoadsTheListsWithTheDefaultSelection) {
    auto vm = Loaded();
    // Registers by label first, then the documents; the four default reports ticked.
    EXPECT_EQ(Keys(vm->ReportList().AllReportRows()),
              (std::vector<std::string>{"balVerS", "fisa", "jc", "facturi", "ri", "rj", "nir", "op"}));
    EXPECT_EQ(Keys(vm->ReportList().AllReportRows(), true),
              (std::vector<std::string>{"balVerS", "jc", "facturi", "rj"}));
    // Only the first document row carries the heading: "nir" at index 6 does, "op" at index 7 does
    // not.
    EXPECT_TRUE(vm->ReportList().AllReportRows()[6]->StartsDocuments());
    EXPECT_FALSE(vm->ReportList().AllReportRows()[7]->StartsDocuments());
    // The two documents are left out of both numbers: 8 rows less 2 give 6, and the 4 default
    // ticks are all on registers.
    EXPECT_EQ(vm->ReportList().ReportCountsText(), "Rapoarte: 4/6");
    // No value means a mixed state, as some reports are ticked and others are not.
    EXPECT_EQ(vm->ReportList().AllReportsSelected(), std::nullopt);
    // Off because "fisa", the report that uses the account filter, is not ticked by default.
    EXPECT_FALSE(vm->ReportList().IsAccountFilterEnabled());

    // Firms by name, the blocked one hidden; all visible rows ticked.
    ASSERT_EQ(vm->FirmList().AllFirmRows().size(), 3u);
    // The order ignores case; by plain character codes "BETA PFA" would come before "alfa srl".
    EXPECT_EQ(vm->FirmList().AllFirmRows()[0]->DisplayName(), "alfa srl");
    EXPECT_EQ(vm->FirmList().AllFirmRows()[1]->DisplayName(), "BETA PFA");
    EXPECT_EQ(vm->Run().StatusText(), "S-au încărcat 3 firme (1 blocată în Saga, ascunsă).");
    EXPECT_EQ(vm->FirmList().CountsText(), "Firme: 3/3");
    EXPECT_EQ(vm->FirmList().AllFirmsSelected(), true);
    EXPECT_TRUE(vm->FirmList().IsKindFilterVisible());
    EXPECT_FALSE(vm->FirmList().FirmLoadFailed());

    EXPECT_EQ(vm->Run().FirmConcurrency(), 3);
    EXPECT_EQ(vm->ReportList().OutputFormatsText(), "Formate: PDF, Excel");
    EXPECT_EQ(vm->Run().OutputLinkText(), "Locație rapoarte: /srv/rapoarte");
    EXPECT_EQ(vm->Period().SelectedMonthIndex(), 2);
    EXPECT_EQ(vm->Period().SelectedEndYear(), 2025);
    // The last text announced must be the one now shown, so the final status was not set without a
    // notification.
    EXPECT_EQ(vm->Run().StatusText(), statuses_.back());
    EXPECT_EQ(statuses_.front(), "Se încarcă firmele...");
}

// Fills the services by hand instead of through Make, because it needs a listing that carries a
// failure and a formats callback that throws. The members left out are not needed for loading
// alone.
TEST_F(MainWindowViewModelTest, FailedListingKeepsTheSagaWebCopiesAndExplains) {
    // A copy, so the snapshot time can be set without touching the firm that ListedFirm returned.
    // The time is a local one, and its day reappears in the row's name as 03.02.2025.
    auto web = std::make_shared<FirmInfo>(*ListedFirm("WEB SRL"));
    web->snapshot_taken_at = local_days{2025y / February / 3} + hours{9};
    firms_ = {web, ListedFirm("ALFA")};
    MainWindowServices services;
    services.list_firms = [&](std::stop_token) {
        // The failure travels beside the firms instead of being thrown, which lets the window list
        // what it has and still report the error.
        return repositories::FirmListing{.firms = firms_,
                                         .install_failure = std::make_exception_ptr(std::runtime_error("blocat"))};
    };
    services.registry = registry_;
    services.message_boxes = &boxes_;
    services.dispatcher = &dispatcher_;
    services.saga_folder = "C:\\SAGA C.3.0";
    // Formats that cannot be read only leave out the formats text; the firms are still listed.
    services.enabled_formats = []() -> std::vector<std::string> { throw std::runtime_error("unreadable"); };
    MainWindowViewModel vm(std::move(services));
    vm.OnLoaded();
    ASSERT_TRUE(PumpUntil([&] { return vm.FirmList().FirmLoadFailed(); }));
    EXPECT_FALSE(vm.ReportList().HasOutputFormatsText());
    EXPECT_EQ(vm.Run().StatusText(),
              "Firmele din Saga nu au putut fi încărcate; sunt listate doar copiile Saga Web (2).");
    // WEB SRL was given first but sorts after ALFA, so it is the row at index 1.
    EXPECT_EQ(vm.FirmList().AllFirmRows()[1]->DisplayName(), "WEB SRL (Saga Web, 03.02.2025)");
    ASSERT_EQ(boxes_.shown.size(), 2u);  // the failure's details, then the offer of a diagnostic
    EXPECT_EQ(boxes_.shown[0].what, "details");
    EXPECT_EQ(boxes_.shown[1].what, "confirm");
    EXPECT_TRUE(
        boxes_.shown[0].text.starts_with("Firmele nu au putut fi încărcate.\nFolderul Saga configurat: C:\\SAGA "
                                         "C.3.0\nEroare: blocat\n\nCauze frecvente:"));
}

// Follows one chain of changes, each building on the ticks left by the step before, so the order
// of the steps matters.
TEST_F(MainWindowViewModelTest, FiltersTogglesAndDimming) {
    auto vm = Loaded();
    // The firm search looks at names and tax ids; the toggle changes only the rows shown.
    vm->FirmList().SetFirmFilterText("  SRL ");
    ASSERT_EQ(vm->FirmList().Firms().size(), 2u);
    vm->FirmList().AllFirmRows()[0]->SetIsSelected(false);
    EXPECT_EQ(vm->FirmList().AllFirmsSelected(), std::nullopt);
    // From a mixed state the toggle ticks all the shown rows; the next toggle, from all ticked,
    // clears them.
    vm->FirmList().ToggleAllFirmsCommand()->Execute();
    EXPECT_EQ(vm->FirmList().AllFirmsSelected(), true);
    vm->FirmList().ToggleAllFirmsCommand()->Execute();
    EXPECT_EQ(vm->FirmList().AllFirmsSelected(), false);
    EXPECT_TRUE(vm->FirmList().AllFirmRows()[1]->IsSelected());  // BETA PFA, hidden by the search, keeps its tick
    // The count covers hidden rows too: only BETA PFA is still ticked, out of 3.
    EXPECT_EQ(vm->FirmList().CountsText(), "Firme: 1/3");

    // Only the single-entry firm ticked: the double-entry-only reports fade, and stay ticked.
    vm->FirmList().SetFirmFilterText("");
    for (auto* row : vm->ReportList().AllReportRows()) {
        if (row->Key() == "jc") {
            EXPECT_TRUE(row->IsDimmed());
            EXPECT_TRUE(row->IsSelected());
        }
        if (row->Key() == "rj" || row->Key() == "ri") EXPECT_FALSE(row->IsDimmed());
    }
    vm->FirmList().AllFirmRows()[0]->SetIsSelected(true);  // a double-entry firm as well: nothing fades
    for (auto* row : vm->ReportList().AllReportRows()) EXPECT_FALSE(row->IsDimmed()) << row->Key();

    vm->FirmList().SetFirmKindFilter(KindFilter::Options()[1]);
    ASSERT_EQ(vm->FirmList().Firms().size(), 1u);
    EXPECT_EQ(vm->FirmList().Firms()[0]->DisplayName(), "BETA PFA");

    // The report search moves the documents heading to the first document still shown.
    vm->ReportList().SetReportFilterText("ordine");
    EXPECT_EQ(Keys(vm->ReportList().Reports()), (std::vector<std::string>{"op"}));
    EXPECT_TRUE(vm->ReportList().Reports()[0]->StartsDocuments());
    vm->ReportList().SetReportFilterText("");
    vm->ReportList().SetReportKindFilter(KindFilter::Options()[1]);
    // The single-entry choice drops "balVerS", "jc" and "nir". The filter only hides rows, and the
    // ticks are left to the toggle below.
    EXPECT_EQ(Keys(vm->ReportList().Reports()), (std::vector<std::string>{"fisa", "facturi", "ri", "rj", "op"}));
    EXPECT_TRUE(vm->ReportList().Reports()[0]->HasKindBadge());

    // The report toggle leaves the documents alone; ticking the account-sheet report enables its box.
    vm->ReportList().SetReportKindFilter(KindFilter::Options()[0]);
    // Four of the six registers are ticked here, a mixed state, so the first toggle ticks all six
    // and the second clears them.
    vm->ReportList().ToggleAllReportsCommand()->Execute();
    EXPECT_EQ(vm->ReportList().ReportCountsText(), "Rapoarte: 6/6");
    EXPECT_TRUE(vm->ReportList().IsAccountFilterEnabled());
    EXPECT_FALSE(vm->ReportList().AllReportRows()[6]->IsSelected());
    vm->ReportList().ToggleAllReportsCommand()->Execute();
    EXPECT_EQ(vm->ReportList().ReportCountsText(), "Rapoarte: 0/6");
}

// Eight runs are tried and each must be refused with one box. Every step mends the fault before it
// and brings in the next, so each refusal comes from a single cause and the texts line up with the
// attempts.
TEST_F(MainWindowViewModelTest, GuardsAndPeriodRefusalsStartNothing) {
    auto vm = Loaded();
    for (auto* row : vm->ReportList().AllReportRows()) row->SetIsSelected(false);
    vm->Run().RunCommand()->Execute();
    for (auto* row : vm->FirmList().AllFirmRows()) row->SetIsSelected(false);
    vm->ReportList().AllReportRows()[6]->SetIsSelected(true);  // a ticked document is enough to run
    vm->Run().RunCommand()->Execute();
    vm->FirmList().AllFirmRows()[2]->SetIsSelected(true);
    // A folder made only of spaces counts as not set.
    vm->Run().SetOutputFolder("  ");
    vm->Run().RunCommand()->Execute();
    vm->Run().SetOutputFolder("/srv/rapoarte");
    // A stored template with a field the names do not know, as a hand-edited settings file may hold.
    vm->Run().SetFileNameTemplate("{firma}_{luna2}_{raport}");
    vm->Run().RunCommand()->Execute();
    // A stored template that names no month, for a quarter of monthly files: the months would share one name.
    vm->Run().SetFileNameTemplate("{firma}_{raport}");
    // A quarter with one file for each month. Only one report is ticked, so the missing month is
    // the only clash the template can cause.
    vm->Period().SetSelectedGranularity(RunPeriodViewModel::GranularityChoices()[1]);
    vm->Period().SetSelectedFileGrouping(RunPeriodViewModel::FileGroupingChoices()[1]);
    vm->Run().RunCommand()->Execute();
    // Back to a monthly period, so the next refusal can come only from the two reports sharing a
    // name.
    vm->Period().SetSelectedGranularity(RunPeriodViewModel::GranularityChoices()[0]);
    // A stored template that leaves the report out, for two reports: they would share one name.
    vm->ReportList().AllReportRows()[0]->SetIsSelected(true);
    vm->Run().SetFileNameTemplate("{firma}_{luna}");
    vm->Run().RunCommand()->Execute();
    vm->ReportList().AllReportRows()[0]->SetIsSelected(false);
    // No value returns to the default naming, so the refusals below are about the period alone.
    vm->Run().SetFileNameTemplate(std::nullopt);
    vm->Period().SetSelectedYear(2023);
    vm->Period().SetSelectedEndPeriod(2025y / January / 1);  // March 2023 to January 2025: 23 months
    vm->Period().SetSelectedMonthIndex(1);                   // February 2023: 24 months
    vm->Period().SetSelectedYear(2022);                      // February 2022: 36 months
    vm->Run().RunCommand()->Execute();
    // The start is now February 2026 and the end stays at January 2025: changing the start does
    // not drag the end along, so the order has to be checked when the run is asked for.
    vm->Period().SetSelectedYear(2026);
    vm->Run().RunCommand()->Execute();

    std::vector<std::string> texts;
    for (const auto& shown : boxes_.shown) texts.push_back(shown.text);
    EXPECT_EQ(texts, (std::vector<std::string>{
                         "Alegeți cel puțin un raport.",
                         "Alegeți cel puțin o firmă.",
                         "Folderul de destinație nu este setat (configurați din Setări).",
                         "Rularea nu pornește: șablonul de nume al fișierelor, din Setări › General, nu poate fi "
                         "folosit. Câmp necunoscut în șablon: {luna2}. Disponibile: {firma}, {cod}, {cif}, {raport}, "
                         "{perioada}, {an}, {luna}, {detaliu}.",
                         "Rularea nu pornește: șablonul de nume al fișierelor, din Setări › General, nu deosebește "
                         "lunile: „{firma}_{raport}” nu conține {luna} sau {perioada}. Raportul „Note de recepție” se "
                         "face lună de lună, iar lunile unui trimestru stau în același folder, așa că fișierele lor ar "
                         "ieși cu același nume și s-ar suprascrie unele pe altele. Adăugați {luna} sau {perioada} în "
                         "șablon, sau alegeți perioada „Lunar”.",
                         "Rularea nu pornește: șablonul de nume al fișierelor, din Setări › General, nu deosebește "
                         "rapoartele: „{firma}_{luna}” nu conține {raport}. Rularea face 2 rapoarte pentru fiecare "
                         "firmă, iar rapoartele unei firme și perioade stau în același folder, așa că fișierele lor ar "
                         "ieși cu același nume și s-ar suprascrie unele pe altele. Adăugați {raport} în șablon, sau "
                         "alegeți un singur raport.",
                         "Perioada selectată acoperă 36 luni, peste limita de 24. Restrângeți intervalul.",
                         "Perioada de sfârșit este înaintea celei de început. Alegeți o perioadă de sfârșit egală "
                         "sau ulterioară celei de început.",
                     }));
    // No step was delivered, and the status still shows the load's text, so a refusal leaves no
    // trace but its box.
    EXPECT_EQ(delivered_, 0);
    EXPECT_FALSE(vm->Run().IsRunning());
    EXPECT_EQ(vm->Run().StatusText(), "S-au încărcat 3 firme (1 blocată în Saga, ascunsă).");
}

// The callback stands for the send window: it reads the last run from the shared store and returns
// the status to show, or nothing when closed without sending.
TEST_F(MainWindowViewModelTest, SendingByEmailOpensTheSendWindowOverTheRunAndShowsItsResult) {
    std::vector<std::string> opened;
    std::optional<std::string> answer;
    std::optional<run::ExpectedRun> expected;
    // The send window reads the run where the window's run left it.
    send_by_email_ = [&] {
        // Read without a null check, so the command must not call this before a run has been
        // stored; the first Execute below checks that it does not.
        const auto run = last_run_->Last();
        opened.push_back(std::to_string(run->results.Size()) + " " + run->run_root +
                         (run->completed_utc ? " ended" : ""));
        expected = run->expected_run;
        return answer;
    };
    auto vm = Loaded();
    vm->SendByEmailCommand()->Execute();  // before a run: nothing to send
    EXPECT_TRUE(opened.empty());

    script_ = {Ok(), Ok()};
    RunToEnd(*vm);
    ASSERT_TRUE(vm->Run().CanSendByEmail());
    const std::string status = vm->Run().StatusText();
    vm->SendByEmailCommand()->Execute();  // closed without sending: the status stays
    EXPECT_EQ(vm->Run().StatusText(), status);
    answer = "E-mail: 2 mesaje trimise.";
    vm->SendByEmailCommand()->Execute();
    // Two openings, both on the same ended run with its 2 results. The parentheses matter: this is
    // the constructor that repeats one string twice.
    EXPECT_EQ(opened, (std::vector<std::string>(2, "2 /srv/rapoarte ended")));
    EXPECT_EQ(vm->Run().StatusText(), "E-mail: 2 mesaje trimise.");
    // What the run was asked for: the three ticked firms, each ticked report over March.
    ASSERT_TRUE(expected.has_value());
    EXPECT_EQ(expected->firms.size(), 3u);
    // One cell for each of the four ticked reports. The expected run says what was asked for, so
    // it does not shrink to the 2 results the script gave.
    ASSERT_EQ(expected->cells.size(), 4u);
    EXPECT_EQ(expected->cells[0].from, 2025y / March / 1);
    EXPECT_EQ(expected->cells[0].to, 2025y / March / 31);
}

// Closes the window while the dispatcher stands still, the case where waiting for the window to
// apply a post would never end.
TEST_F(MainWindowViewModelTest, ClosingDuringARunStopsItWithoutWaitingForTheWindow) {
    auto vm = Loaded();
    script_ = {Ok(), Ok(), Ok()};
    vm->Run().RunCommand()->Execute();
    ASSERT_TRUE(vm->Run().IsRunning());
    EXPECT_TRUE(vm->Run().CancelCommand()->CanExecute());
    // Nothing is pumped: the run waits for the window to apply its first post until it is stopped.
    const auto started = steady_clock::now();
    // True means that nothing runs any more. Taking less than kCloseWait shows that the run really
    // stopped, rather than the wait running out.
    EXPECT_TRUE(vm->OnClosed());
    EXPECT_LT(steady_clock::now() - started, RunViewModel::kCloseWait);
    // The script has three steps, so at most 2 delivered means the run was cut short.
    EXPECT_LE(delivered_, 2);
    // The view model still exists here, so the leftover posts reach it after OnClosed; they must
    // not raise a message box.
    dispatcher_.RunPosted();  // what the run posted meanwhile finds a closed window
    EXPECT_TRUE(boxes_.shown.empty());
}

}  // namespace
}  // namespace tallyvane::ui
