#include "ui/main/main_window_view_model.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include "app/viewmodel/command.h"
#include "core/common/operation_canceled.h"
#include "core/reports/framework/i_report_generator.h"
#include "core/reports/framework/report_registry.h"
#include "testing/ui/manual_ui_dispatcher.h"
#include "testing/ui/scripted_message_boxes.h"
#include "ui/main/firm_row_view_model.h"
#include "ui/main/report_item_view_model.h"
#include "ui/settings/settings_window_view_model.h"

namespace tallyvane::ui {
namespace {

using namespace std::chrono;
using models::FailureReason;
using models::FirmInfo;
using models::FirmInfoPtr;
using models::FirmKinds;
using models::SagaProduct;
using reports::ReportResult;
using reports::ReportStatus;

//! A report of the list; the journal register, the trial balance and the two VAT journals start ticked.
class ListedGenerator : public reports::IReportGenerator {
public:
    ListedGenerator(std::string key, std::string label, FirmKinds kinds = FirmKinds::Both, bool document = false,
                    bool accounts = false)
        : descriptor_{.key = key,
                      .label = std::move(label),
                      .applies_to = kinds,
                      .ticked_by_default = key == "rj" || key == "balVerS" || key == "jc" || key == "facturi",
                      .uses_account_filter = accounts,
                      .is_document = document} {}
    const reports::ReportDescriptor& Descriptor() const override { return descriptor_; }
    ReportResult Generate(const reports::ReportRequest&, const std::string&, std::stop_token) override { return {}; }

private:
    reports::ReportDescriptor descriptor_;
};

FirmInfoPtr Firm(std::string name, SagaProduct product = SagaProduct::ContabilitateFinanciara, bool blocked = false) {
    auto firm = std::make_shared<FirmInfo>();
    firm->code = name;
    firm->name = name;
    firm->cif = "RO" + std::to_string(name.size() * 1000 + name[0]);
    firm->install_root = "C:\\SAGA";
    firm->product = product;
    firm->is_blocked = blocked;
    return firm;
}

//! One result of a scripted run and the pause before it.
struct Step {
    milliseconds delay{0};
    std::function<ReportResult(const reports::ReportRequest&)> make;
};

class MainWindowViewModelTest : public ::testing::Test {
protected:
    MainWindowViewModelTest() {
        registry_ = std::make_shared<reports::ReportRegistry>(std::vector<std::shared_ptr<reports::IReportGenerator>>{
            std::make_shared<ListedGenerator>("rj", "Registru jurnal"),
            std::make_shared<ListedGenerator>("nir", "Note de recepție", FirmKinds::ContabilitateFinanciara, true),
            std::make_shared<ListedGenerator>("jc", "Jurnal de cumpărări", FirmKinds::ContabilitateFinanciara),
            std::make_shared<ListedGenerator>("balVerS", "Balanță de verificare", FirmKinds::ContabilitateFinanciara),
            std::make_shared<ListedGenerator>("facturi", "Jurnal de vânzări"),
            std::make_shared<ListedGenerator>("fisa", "Fișe de cont", FirmKinds::Both, false, true),
            std::make_shared<ListedGenerator>("ri", "Registru încasări", FirmKinds::PartidaSimpla),
            std::make_shared<ListedGenerator>("op", "Ordine de plată", FirmKinds::Both, true),
        });
        firms_ = {Firm("GAMA SRL"), Firm("alfa srl"), Firm("BETA PFA", SagaProduct::PartidaSimpla),
                  Firm("DELTA", SagaProduct::ContabilitateFinanciara, true)};
    }

    std::unique_ptr<MainWindowViewModel> Make() {
        MainWindowServices services;
        services.list_firms = [this](std::stop_token) { return repositories::FirmListing{.firms = firms_}; };
        services.registry = registry_;
        services.run = [this](const run::RunOptions& options, std::stop_token stop,
                              const std::function<bool(const ReportResult&)>& on_result) {
            run_options_ = options;
            for (const Step& step : script_) {
                std::this_thread::sleep_for(step.delay);
                common::ThrowIfStopRequested(stop);
                reports::ReportRequest request{
                    .firm = firms_[delivered_ % 3], .from = options.from, .to = options.to, .report_key = "jc"};
                ++delivered_;
                if (!on_result(step.make(request))) return;
            }
        };
        services.message_boxes = &boxes_;
        services.dispatcher = &dispatcher_;
        services.saga_port = 3050;
        services.enabled_formats = [] { return std::vector<std::string>{"Xlsx", "pdf"}; };
        services.default_output_folder = "/srv/rapoarte";
        services.today = [] { return 2025y / March / 15; };
        services.processor_count = 6;
        services.send_by_email = send_by_email_;
        services.open_settings = open_settings_;
        services.open_email_settings = open_email_settings_;
        auto vm = std::make_unique<MainWindowViewModel>(std::move(services));
        QObject::connect(vm.get(), &MainWindowViewModel::PropertyChanged, [this, raw = vm.get()](const QString& name) {
            if (name == "StatusText") statuses_.push_back(raw->StatusText());
        });
        return vm;
    }

    //! Runs the posted jobs until `done` holds (at most five seconds).
    bool PumpUntil(const std::function<bool()>& done) { return dispatcher_.RunPostedUntil(done); }

    std::unique_ptr<MainWindowViewModel> Loaded() {
        auto vm = Make();
        vm->OnLoaded();
        EXPECT_TRUE(PumpUntil([&] { return !vm->AllFirmRows().empty(); }));
        return vm;
    }

    void RunToEnd(MainWindowViewModel& vm) {
        vm.RunCommand()->Execute();
        EXPECT_TRUE(PumpUntil([&] { return !vm.IsRunning(); }));
    }

    static std::vector<std::string> Keys(const std::vector<ReportItemViewModel*>& rows, bool ticked_only = false) {
        std::vector<std::string> keys;
        for (auto* row : rows) {
            if (!ticked_only || row->IsSelected()) keys.push_back(row->Key());
        }
        return keys;
    }

    static Step Ok(milliseconds delay = {}, std::optional<std::string> warning = std::nullopt) {
        return {delay, [warning](const reports::ReportRequest& request) {
                    return ReportResult{.request = request, .files = {"/srv/rapoarte/x.pdf"}, .warning = warning};
                }};
    }
    static Step Fail(FailureReason reason, std::optional<std::string> server = std::nullopt) {
        return {{}, [reason, server](const reports::ReportRequest& request) {
                    ReportResult r{.request = request, .error = "nu se poate conecta", .status = ReportStatus::Failed};
                    r.reason = reason;
                    r.failed_server = server;
                    return r;
                }};
    }

    std::shared_ptr<reports::ReportRegistry> registry_;
    std::vector<FirmInfoPtr> firms_;
    std::vector<Step> script_;
    std::atomic<int> delivered_{0};
    run::RunOptions run_options_;
    testing::ManualUiDispatcher dispatcher_;
    testing::ScriptedMessageBoxes boxes_;
    std::vector<std::string> statuses_;
    MainWindowServices::SendByEmail send_by_email_;
    MainWindowServices::OpenSettings open_settings_;
    std::shared_ptr<std::function<void()>> open_email_settings_ = std::make_shared<std::function<void()>>();
};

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
        EXPECT_EQ(output_folder, opened_on_email.size() == 1 ? "/srv/rapoarte" : "/srv/noi");
        return opened_on_email.size() == 1 ? saved : nullptr;
    };
    auto vm = Loaded();
    const std::size_t shown = vm->AllFirmRows().size();
    vm->OpenSettingsCommand()->Execute();
    EXPECT_EQ(vm->OutputFolder(), "/srv/noi");
    ASSERT_FALSE(boxes_.shown.empty());
    EXPECT_EQ(boxes_.shown.back().text,
              "Instalările Saga au fost modificate. Reporniți aplicația pentru ca modificările să aibă efect.");
    // The blocked firm comes back once the list reloads.
    EXPECT_TRUE(PumpUntil([&] { return vm->AllFirmRows().size() == shown + 1; }));

    // The send window's "Deschide Setări › E-mail" opens the e-mail tab; nothing saved changes nothing.
    ASSERT_TRUE(*open_email_settings_);
    (*open_email_settings_)();
    EXPECT_EQ(opened_on_email, (std::vector<bool>{false, true}));
    EXPECT_EQ(firms_handed.front(), shown);
    EXPECT_EQ(vm->OutputFolder(), "/srv/noi");
    vm.reset();
    EXPECT_FALSE(*open_email_settings_);
}

TEST_F(MainWindowViewModelTest, LoadsTheListsWithTheDefaultSelection) {
    auto vm = Loaded();
    // Registers by label first, then the documents; the four default reports ticked.
    EXPECT_EQ(Keys(vm->AllReportRows()),
              (std::vector<std::string>{"balVerS", "fisa", "jc", "facturi", "ri", "rj", "nir", "op"}));
    EXPECT_EQ(Keys(vm->AllReportRows(), true), (std::vector<std::string>{"balVerS", "jc", "facturi", "rj"}));
    EXPECT_TRUE(vm->AllReportRows()[6]->StartsDocuments());
    EXPECT_FALSE(vm->AllReportRows()[7]->StartsDocuments());
    EXPECT_EQ(vm->ReportCountsText(), "Rapoarte: 4/6");
    EXPECT_EQ(vm->AllReportsSelected(), std::nullopt);
    EXPECT_FALSE(vm->IsAccountFilterEnabled());

    // Firms by name, the blocked one hidden; all visible rows ticked.
    ASSERT_EQ(vm->AllFirmRows().size(), 3u);
    EXPECT_EQ(vm->AllFirmRows()[0]->DisplayName(), "alfa srl");
    EXPECT_EQ(vm->AllFirmRows()[1]->DisplayName(), "BETA PFA");
    EXPECT_EQ(vm->StatusText(), "S-au încărcat 3 firme (1 blocate în Saga, ascunse).");
    EXPECT_EQ(vm->CountsText(), "Firme: 3/3");
    EXPECT_EQ(vm->AllFirmsSelected(), true);
    EXPECT_TRUE(vm->IsKindFilterVisible());
    EXPECT_FALSE(vm->FirmLoadFailed());

    EXPECT_EQ(vm->FirmConcurrency(), 3);
    EXPECT_EQ(vm->OutputFormatsText(), "Formate: PDF, Excel");
    EXPECT_EQ(vm->OutputLinkText(), "Locație rapoarte: /srv/rapoarte");
    EXPECT_EQ(vm->SelectedMonthIndex(), 2);
    EXPECT_EQ(vm->SelectedEndYear(), 2025);
    EXPECT_EQ(vm->StatusText(), statuses_.back());
    EXPECT_EQ(statuses_.front(), "Se încarcă firmele...");
}

TEST_F(MainWindowViewModelTest, FailedListingKeepsTheSagaWebCopiesAndExplains) {
    auto web = std::make_shared<FirmInfo>(*Firm("WEB SRL"));
    web->snapshot_taken_at = local_days{2025y / February / 3} + hours{9};
    firms_ = {web, Firm("ALFA")};
    MainWindowServices services;
    services.list_firms = [&](std::stop_token) {
        return repositories::FirmListing{.firms = firms_,
                                         .install_failure = std::make_exception_ptr(std::runtime_error("blocat"))};
    };
    services.registry = registry_;
    services.message_boxes = &boxes_;
    services.dispatcher = &dispatcher_;
    services.saga_folder = "C:\\SAGA C.3.0";
    services.enabled_formats = []() -> std::vector<std::string> { throw std::runtime_error("unreadable"); };
    MainWindowViewModel vm(std::move(services));
    vm.OnLoaded();
    ASSERT_TRUE(PumpUntil([&] { return vm.FirmLoadFailed(); }));
    EXPECT_FALSE(vm.HasOutputFormatsText());
    EXPECT_EQ(vm.StatusText(), "Firmele din Saga nu au putut fi încărcate; sunt listate doar copiile Saga Web (2).");
    EXPECT_EQ(vm.AllFirmRows()[1]->DisplayName(), "WEB SRL (Saga Web, 03.02.2025)");
    ASSERT_EQ(boxes_.shown.size(), 2u);  // the failure's details, then the offer of a diagnostic
    EXPECT_EQ(boxes_.shown[0].what, "details");
    EXPECT_EQ(boxes_.shown[1].what, "confirm");
    EXPECT_TRUE(
        boxes_.shown[0].text.starts_with("Firmele nu au putut fi încărcate.\nFolderul Saga configurat: C:\\SAGA "
                                         "C.3.0\nEroare: blocat\n\nCauze frecvente:"));
}

TEST_F(MainWindowViewModelTest, FiltersTogglesAndDimming) {
    auto vm = Loaded();
    // The firm search looks at names and tax ids; the toggle changes only the rows shown.
    vm->SetFirmFilterText("  SRL ");
    ASSERT_EQ(vm->Firms().size(), 2u);
    vm->AllFirmRows()[0]->SetIsSelected(false);
    EXPECT_EQ(vm->AllFirmsSelected(), std::nullopt);
    vm->ToggleAllFirmsCommand()->Execute();
    EXPECT_EQ(vm->AllFirmsSelected(), true);
    vm->ToggleAllFirmsCommand()->Execute();
    EXPECT_EQ(vm->AllFirmsSelected(), false);
    EXPECT_TRUE(vm->AllFirmRows()[1]->IsSelected());  // BETA PFA, hidden by the search, keeps its tick
    EXPECT_EQ(vm->CountsText(), "Firme: 1/3");

    // Only the single-entry firm ticked: the double-entry-only reports fade, and stay ticked.
    vm->SetFirmFilterText("");
    for (auto* row : vm->AllReportRows()) {
        if (row->Key() == "jc") {
            EXPECT_TRUE(row->IsDimmed());
            EXPECT_TRUE(row->IsSelected());
        }
        if (row->Key() == "rj" || row->Key() == "ri") EXPECT_FALSE(row->IsDimmed());
    }
    vm->AllFirmRows()[0]->SetIsSelected(true);  // a double-entry firm as well: nothing fades
    for (auto* row : vm->AllReportRows()) EXPECT_FALSE(row->IsDimmed()) << row->Key();

    vm->SetFirmKindFilter(KindFilter::Options()[1]);
    ASSERT_EQ(vm->Firms().size(), 1u);
    EXPECT_EQ(vm->Firms()[0]->DisplayName(), "BETA PFA");

    // The report search moves the documents heading to the first document still shown.
    vm->SetReportFilterText("ordine");
    EXPECT_EQ(Keys(vm->Reports()), (std::vector<std::string>{"op"}));
    EXPECT_TRUE(vm->Reports()[0]->StartsDocuments());
    vm->SetReportFilterText("");
    vm->SetReportKindFilter(KindFilter::Options()[1]);
    EXPECT_EQ(Keys(vm->Reports()), (std::vector<std::string>{"fisa", "facturi", "ri", "rj", "op"}));
    EXPECT_TRUE(vm->Reports()[0]->HasKindBadge());

    // The report toggle leaves the documents alone; ticking the account-sheet report enables its box.
    vm->SetReportKindFilter(KindFilter::Options()[0]);
    vm->ToggleAllReportsCommand()->Execute();
    EXPECT_EQ(vm->ReportCountsText(), "Rapoarte: 6/6");
    EXPECT_TRUE(vm->IsAccountFilterEnabled());
    EXPECT_FALSE(vm->AllReportRows()[6]->IsSelected());
    vm->ToggleAllReportsCommand()->Execute();
    EXPECT_EQ(vm->ReportCountsText(), "Rapoarte: 0/6");
}

TEST_F(MainWindowViewModelTest, TheEndFollowsTheStartUntilTheUserMovesIt) {
    auto vm = Make();
    vm->SetSelectedMonthIndex(5);
    EXPECT_EQ(vm->SelectedEndMonthIndex(), 5);
    vm->SetSelectedYear(2024);
    EXPECT_EQ(vm->SelectedEndYear(), 2024);
    vm->SetSelectedEndPeriod(2025y / February / 1);
    EXPECT_FALSE(vm->EndFollowsStart());
    vm->SetSelectedMonthIndex(7);
    EXPECT_EQ(vm->SelectedEndMonthIndex(), 1);
    EXPECT_EQ(vm->SelectedEndYear(), 2025);

    vm->SetSelectedGranularity(MainWindowViewModel::GranularityChoices()[1]);  // August 2024 -> Q3 2024
    EXPECT_EQ(vm->SelectedMonthIndex(), 6);
    EXPECT_EQ(vm->SelectedEndMonthIndex(), 6);
    EXPECT_EQ(vm->SelectedEndYear(), 2024);
    EXPECT_TRUE(vm->EndFollowsStart());
    EXPECT_TRUE(vm->IsFileGroupingVisible());
    EXPECT_FALSE(vm->SplitIntoMonthlyFiles());
    vm->SetSelectedFileGrouping(MainWindowViewModel::FileGroupingChoices()[1]);
    EXPECT_TRUE(vm->SplitIntoMonthlyFiles());
    EXPECT_EQ(vm->SelectedStartPeriod(), 2024y / July / 1);
}

TEST_F(MainWindowViewModelTest, GuardsAndPeriodRefusalsStartNothing) {
    auto vm = Loaded();
    for (auto* row : vm->AllReportRows()) row->SetIsSelected(false);
    vm->RunCommand()->Execute();
    for (auto* row : vm->AllFirmRows()) row->SetIsSelected(false);
    vm->AllReportRows()[6]->SetIsSelected(true);  // a ticked document is enough to run
    vm->RunCommand()->Execute();
    vm->AllFirmRows()[2]->SetIsSelected(true);
    vm->SetOutputFolder("  ");
    vm->RunCommand()->Execute();
    vm->SetOutputFolder("/srv/rapoarte");
    vm->SetSelectedYear(2023);
    vm->SetSelectedEndPeriod(2025y / January / 1);  // March 2023 to January 2025: 23 months
    vm->SetSelectedMonthIndex(1);                   // February 2023: 24 months
    vm->SetSelectedYear(2022);                      // February 2022: 36 months
    vm->RunCommand()->Execute();
    vm->SetSelectedYear(2026);
    vm->RunCommand()->Execute();

    std::vector<std::string> texts;
    for (const auto& shown : boxes_.shown) texts.push_back(shown.text);
    EXPECT_EQ(
        texts,
        (std::vector<std::string>{
            "Alegeți cel puțin un raport.",
            "Alegeți cel puțin o firmă.",
            "Folderul de destinație nu este setat (Output → DefaultFolder în fișierul de setări appsettings.json).",
            "Perioada selectată acoperă 36 luni, peste limita de 24. Restrângeți intervalul.",
            "Perioada de sfârșit este înaintea celei de început. Alegeți o perioadă de sfârșit egală "
            "sau ulterioară celei de început.",
        }));
    EXPECT_EQ(delivered_, 0);
    EXPECT_FALSE(vm->IsRunning());
    EXPECT_EQ(vm->StatusText(), "S-au încărcat 3 firme (1 blocate în Saga, ascunse).");
}

TEST_F(MainWindowViewModelTest, TwoUnreachableFirmsBeforeAnySuccessStopTheRun) {
    auto vm = Loaded();
    script_ = {Fail(FailureReason::ConnectionRefused), Fail(FailureReason::HostUnreachable, "HOST"), Ok(), Ok()};
    RunToEnd(*vm);
    EXPECT_EQ(delivered_, 2);
    EXPECT_EQ(vm->LastOutcome(), "cancelled");
    EXPECT_EQ(vm->StatusText(), "Serverul Saga HOST:3050 este inaccesibil.");
    EXPECT_EQ(vm->ErrorCount(), 2);
    EXPECT_TRUE(vm->HasRunIssues());
    EXPECT_TRUE(vm->RunIssues().empty());  // the connectivity failures are told by the banner alone
    EXPECT_TRUE(boxes_.shown.empty());     // a cancelled run does not open its details by itself

    vm->ShowRunDetailsCommand()->Execute();
    ASSERT_EQ(boxes_.shown.size(), 1u);
    EXPECT_EQ(boxes_.shown[0].title, "Rezultatul rulării");
    EXPECT_TRUE(boxes_.shown[0].text.starts_with("Nu s-a putut contacta serverul Saga (HOST:3050)."));
    EXPECT_TRUE(boxes_.shown[0].text.ends_with(
        "\nPentru suport, folosiți butonul „Diagnostic” și trimiteți fișierul .zip rezultat."));
}

TEST_F(MainWindowViewModelTest, OneFirmFailingRepeatedlyOrASuccessFirstDoesNotStopTheRun) {
    struct Case {
        const char* name;
        std::vector<Step> script;
    };
    const std::vector<Case> cases = {
        {"a success first", {Ok(), Fail(FailureReason::ConnectionRefused), Fail(FailureReason::ConnectionRefused)}},
        {"another failure first",
         {Fail(FailureReason::AuthFailed), Fail(FailureReason::ConnectionRefused),
          Fail(FailureReason::HostUnreachable)}},
    };
    for (const Case& c : cases) {
        auto vm = Loaded();
        script_ = c.script;
        delivered_ = 0;
        RunToEnd(*vm);
        EXPECT_EQ(delivered_, 3) << c.name;
        EXPECT_NE(vm->LastOutcome(), "cancelled") << c.name;
    }
    // Local resources exhausted: stops at once, even after successes.
    auto vm = Loaded();
    script_ = {Ok(), Fail(FailureReason::LocalPortsExhausted), Ok()};
    delivered_ = 0;
    RunToEnd(*vm);
    EXPECT_EQ(delivered_, 2);
    EXPECT_EQ(vm->StatusText(), "Resursele de rețea ale calculatorului s-au epuizat în timpul rulării.");
}

TEST_F(MainWindowViewModelTest, ProgressPostsAreThrottledAndTheFinalCountsExact) {
    auto vm = Loaded();
    vm->SetFisaAccounts(" 401, ,5121 ,");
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

TEST_F(MainWindowViewModelTest, SendingByEmailOpensTheSendWindowOverTheRunAndShowsItsResult) {
    std::vector<std::string> opened;
    std::optional<std::string> answer;
    std::optional<run::ExpectedRun> expected;
    send_by_email_ = [&](const std::vector<ReportResult>& results, const std::string& root,
                         std::optional<sys_time<nanoseconds>> ended, const std::optional<run::ExpectedRun>& run) {
        opened.push_back(std::to_string(results.size()) + " " + root + (ended ? " ended" : ""));
        expected = run;
        return answer;
    };
    auto vm = Loaded();
    vm->SendByEmailCommand()->Execute();  // before a run: nothing to send
    EXPECT_TRUE(opened.empty());

    script_ = {Ok(), Ok()};
    RunToEnd(*vm);
    ASSERT_TRUE(vm->CanSendByEmail());
    const std::string status = vm->StatusText();
    vm->SendByEmailCommand()->Execute();  // closed without sending: the status stays
    EXPECT_EQ(vm->StatusText(), status);
    answer = "E-mail: 2 mesaje trimise.";
    vm->SendByEmailCommand()->Execute();
    EXPECT_EQ(opened, (std::vector<std::string>(2, "2 /srv/rapoarte ended")));
    EXPECT_EQ(vm->StatusText(), "E-mail: 2 mesaje trimise.");
    // What the run was asked for: the three ticked firms, each ticked report over March.
    ASSERT_TRUE(expected.has_value());
    EXPECT_EQ(expected->firms.size(), 3u);
    ASSERT_EQ(expected->cells.size(), 4u);
    EXPECT_EQ(expected->cells[0].from, 2025y / March / 1);
    EXPECT_EQ(expected->cells[0].to, 2025y / March / 31);
}

TEST_F(MainWindowViewModelTest, AFailedReportOpensTheDetailsByItself) {
    auto vm = Loaded();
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

TEST_F(MainWindowViewModelTest, ClosingDuringARunStopsItWithoutWaitingForTheWindow) {
    auto vm = Loaded();
    script_ = {Ok(), Ok(), Ok()};
    vm->RunCommand()->Execute();
    ASSERT_TRUE(vm->IsRunning());
    EXPECT_TRUE(vm->CancelCommand()->CanExecute());
    // Nothing is pumped: the run waits for the window to apply its first post until it is stopped.
    const auto started = steady_clock::now();
    EXPECT_TRUE(vm->OnClosed());
    EXPECT_LT(steady_clock::now() - started, MainWindowViewModel::kCloseWait);
    EXPECT_LE(delivered_, 2);
    dispatcher_.RunPosted();  // what the run posted meanwhile finds a closed window
    EXPECT_TRUE(boxes_.shown.empty());
}

TEST_F(MainWindowViewModelTest, CancelStopsTheRunAndSaysHowFarItGot) {
    auto vm = Loaded();
    EXPECT_FALSE(vm->CancelCommand()->CanExecute());
    vm->CancelCommand()->Execute();  // nothing runs: nothing happens
    script_ = {Ok(), Ok(milliseconds(200)), Ok()};
    vm->RunCommand()->Execute();
    EXPECT_FALSE(vm->RunCommand()->CanExecute());
    ASSERT_TRUE(PumpUntil([&] { return vm->OkCount() == 1; }));
    vm->CancelCommand()->Execute();
    ASSERT_TRUE(PumpUntil([&] { return !vm->IsRunning(); }));
    EXPECT_EQ(vm->LastOutcome(), "cancelled");
    EXPECT_EQ(vm->StatusText(), "Anulat — 1 rapoarte procesate înainte de oprire.");
    EXPECT_TRUE(vm->RunCommand()->CanExecute());
}

}  // namespace
}  // namespace tallyvane::ui
