/*
 * Drives the settings view model the way its window would, over real files in a temporary folder.
 * The fixture supplies valid inputs and replaces the window's services with recorders, so a test
 * changes one value, saves, then reads back the messages shown, the close results, the settings
 * file and Saved. A refused save must leave all of these but the message untouched, and one shared
 * helper checks that. Worker results reach the view model only when the test runs the manual
 * dispatcher. The last tests use the per-firm folder list alone, without the fixture or any file.
 */
#include "ui/settings/settings_window_view_model.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>

#include "app/settings/user_config.h"
#include "app/telemetry/analytics_consent_store.h"
#include "app/viewmodel/command.h"
#include "core/email/email_config_store.h"
#include "core/email/email_trust_store.h"
#include "core/email/protected_email_folder.h"
#include "core/reports/ledger/ledger_options.h"
#include "core/reports/payroll/payroll_options.h"
#include "testing/files/temp_folder_test.h"
#include "testing/ui/manual_ui_dispatcher.h"
#include "testing/ui/scripted_message_boxes.h"
#include "ui/saga/saga_install_list_view_model.h"
#include "ui/saga/saga_install_row_view_model.h"
#include "ui/settings/file_name_template_editor_view_model.h"
#include "ui/settings/firm_output_list_view_model.h"
#include "ui/settings/firm_output_row_view_model.h"

namespace tallyvane::ui {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono;

// Every firm gets the same fiscal code and, by default, the same root, so tests tell firms apart
// by code, name or root alone.
models::FirmInfoPtr Firm(std::string code, std::string name, std::string root = "/srv/saga") {
    return std::make_shared<const models::FirmInfo>(models::FirmInfo{
        .code = std::move(code), .install_root = std::move(root), .name = std::move(name), .cif = "RO1"});
}

//! A settings window's view model over settings and an e-mail folder in the test's folder.
class SettingsWindowViewModelTest : public testing::TempFolderTest {
protected:
    // Leaves the user's settings file uncreated: the refusal tests take its absence as proof that
    // nothing was written.
    void SetUp() override {
        TempFolderTest::SetUp();
        ::chmod(dir_.c_str(), 0755);
        // The Saga folder must exist or a save is refused. Of the output path only "out" is made,
        // since "Rapoarte" below it may still be missing when the user saves.
        fs::create_directories(dir_ / "saga");
        fs::create_directories(dir_ / "out");
        settings_ = std::make_unique<app::UserConfig>(app::UserConfig::Paths{std::nullopt, UserFile()});
        consent_ = std::make_shared<app::AnalyticsConsentStore>(std::nullopt, dir_ / "home" / "analytics.json");
        email_folder_ = dir_ / "machine" / "email";
    }

    fs::path UserFile() const { return dir_ / "user" / "appsettings.json"; }

    // Inputs that save without any message, so a refusal in a test comes from the one value that
    // test changed.
    SettingsWindowInputs Inputs() const {
        SettingsWindowInputs inputs;
        inputs.saga_folder = (dir_ / "saga").string();
        inputs.output_folder = (dir_ / "out" / "Rapoarte").string();
        inputs.file_formats = std::vector<std::string>{"Pdf", "Xlsx"};
        inputs.office.name = "Cabinet Ionescu";
        inputs.firms = {Firm("0001", "Alfa SRL"), Firm("0002", "Beta SRL")};
        return inputs;
    }

    // Copies test_connection_ and reads email_folder_ now, so a test must set both before opening.
    // The view model also keeps pointers and a reference to fixture members, which outlive it
    // because tests hold it in a local.
    std::unique_ptr<SettingsWindowViewModel> Open(SettingsWindowInputs inputs) {
        SettingsWindowViewModel::Seams seams;
        seams.test_connection = test_connection_;
        seams.messages = &messages_;
        // Records every close: true after a complete save, false after Cancel, nothing while the
        // window stays open.
        seams.close = [this](bool result) { closed_.push_back(result); };
        seams.consent = consent_;
        // A fixed day keeps the file-name example stable: 14 September 2026 gives the period
        // 01.09.2026 - 30.09.2026.
        seams.today = [] { return 2026y / September / 14; };
        seams.dispatcher = &dispatcher_;
        email::ProtectedEmailFolder::Options options;
        options.path = email_folder_;
        options.trust = std::make_shared<email::EmailTrustStore>(dir_ / "home" / "email-trust.json", nullptr, "VM|1");
        EmailSettingsContext context;
        context.store = std::make_shared<email::EmailConfigStore>(
            nullptr, std::make_shared<email::ProtectedEmailFolder>(std::move(options)),
            [] { return std::string("0f4b2a1c9d8e7f6a5b4c3d2e1f0a9b8c"); });
        seams.email = context;
        return std::make_unique<SettingsWindowViewModel>(*settings_, std::move(inputs), std::move(seams));
    }
    std::unique_ptr<SettingsWindowViewModel> Open() { return Open(Inputs()); }

    // Expects exactly one message and no other effect. The settings file must be absent, closed_
    // empty and the view model never saved before the call, or the last three checks fail for
    // reasons unrelated to this save. A failed ASSERT leaves only this helper, and the calling
    // test goes on.
    void ExpectRefused(SettingsWindowViewModel& vm, const std::string& text) {
        messages_.shown.clear();
        vm.SaveCommand()->Execute();
        ASSERT_EQ(messages_.shown.size(), 1u);
        EXPECT_EQ(messages_.shown[0].what, "message");
        EXPECT_EQ(messages_.shown[0].title, "Setări");
        EXPECT_EQ(messages_.shown[0].text, text);
        EXPECT_EQ(messages_.shown[0].kind, 1);
        EXPECT_FALSE(fs::exists(UserFile()));
        EXPECT_TRUE(closed_.empty());
        EXPECT_FALSE(vm.Saved().has_value());
    }

    // The view model holds this by reference, so it may not be replaced while one is open.
    std::unique_ptr<app::UserConfig> settings_;
    std::shared_ptr<app::AnalyticsConsentStore> consent_;
    fs::path email_folder_;
    testing::ScriptedMessageBoxes messages_;
    testing::ManualUiDispatcher dispatcher_;
    std::vector<bool> closed_;
    // Left empty by most tests, in which case the view model reports that the connection cannot be
    // tested.
    std::function<connection::SagaFolderTestResult(const std::string&, std::stop_token)> test_connection_;
};

TEST_F(SettingsWindowViewModelTest, TheConnectionTestFillsTheRowTestedAndOnlyTriesUsablePaths) {
    // Declared before the view model and so destroyed after it: the worker thread is joined while
    // the vector it appends to is still alive.
    std::vector<std::string> tested;
    test_connection_ = [&](const std::string& path, std::stop_token) {
        tested.push_back(path);
        return connection::SagaFolderTestResult{.ok = true, .firm_count = 3};
    };
    auto vm = Open();
    ASSERT_TRUE(vm->CanTestConnection());
    EXPECT_EQ(vm->TestResultText(), "");
    vm->TestConnectionCommand()->Execute();
    // Nothing posted has run yet, so the line still says the test is in progress even if the
    // worker has already finished.
    EXPECT_EQ(vm->TestResultText(), "Se testează...");
    // Runs posted work on this thread until the result is applied. Only after that is it sound to
    // read what the worker wrote to the vector.
    ASSERT_TRUE(dispatcher_.RunPostedUntil([&] { return !vm->IsTesting(); }));
    EXPECT_EQ(tested, std::vector<std::string>{(dir_ / "saga").string()});
    EXPECT_EQ(vm->TestResultText(), "Conexiune reușită — 3 firme găsite.");
    EXPECT_EQ(vm->TestResultBrush(), "SuccessFgBrush");
    EXPECT_EQ(vm->Installs().SelectedRow()->FirmCountText(), "3 firme");

    vm->Installs().SelectedRow()->SetPath("   ");
    vm->TestConnection();
    ASSERT_TRUE(dispatcher_.RunPostedUntil([&] { return !vm->IsTesting(); }));
    // Still one call: a path of blanks is refused with the danger colour and never handed to the
    // connection test.
    EXPECT_EQ(tested.size(), 1u);
    EXPECT_EQ(vm->TestResultBrush(), "DangerFgBrush");
    EXPECT_TRUE(vm->TestResultText().starts_with("Alegeți un folder Saga existent (care conține config.fdb)"));
}

TEST_F(SettingsWindowViewModelTest, NoFormatTickedIsRefusedBeforeTheSharedFolderQuestionAndWritesNothing) {
    auto inputs = Inputs();
    // Two firms of one name sharing a folder would be asked about; the format refusal comes first.
    inputs.firms = {Firm("0001", "Alfa SRL"), Firm("0002", "Alfa SRL")};
    // The entries are tied to their firms by identity key, since the names are equal. The parent
    // of "comun" exists, so a missing folder cannot be what stops the save.
    inputs.firm_output_folders = {{inputs.firms[0]->IdentityKey(), "Alfa SRL", (dir_ / "out" / "comun").string()},
                                  {inputs.firms[1]->IdentityKey(), "Alfa SRL", (dir_ / "out" / "comun").string()}};
    auto vm = Open(std::move(inputs));
    // The inputs tick PDF and Excel, so clearing these two leaves no format at all.
    vm->SetPdfChecked(false);
    vm->SetXlsxChecked(false);
    // With nothing ticked the example falls back to ".pdf". Once JSON is the only tick, it ends in
    // ".json".
    EXPECT_EQ(vm->FileName().Example(), "DEMO SRL_JurnalVanzari_01.09.2026 - 30.09.2026.pdf");
    ExpectRefused(*vm, "Alegeți cel puțin un format de export (PDF, Excel, CSV sau JSON).");

    // With a format ticked the question comes; "Nu" ends the save silently.
    vm->SetJsonChecked(true);
    EXPECT_EQ(vm->FileName().Example(), "DEMO SRL_JurnalVanzari_01.09.2026 - 30.09.2026.json");
    messages_.shown.clear();
    // The scripted answer declines the shared-destination question; the save then stops with no
    // second message and no file.
    messages_.confirm_answers = {false};
    vm->Save();
    ASSERT_EQ(messages_.shown.size(), 1u);
    EXPECT_EQ(messages_.shown[0].what, "confirm");
    EXPECT_TRUE(messages_.shown[0].text.starts_with(
        "Firmele \u201EAlfa SRL (cod 0001)\u201D și \u201EAlfa SRL (cod 0002)\u201D au aceeași destinație: "))
        << messages_.shown[0].text;
    EXPECT_FALSE(fs::exists(UserFile()));
}

TEST_F(SettingsWindowViewModelTest, AnOutputFolderNeedsItsFixedPartOrItsParentToExist) {
    struct Case {
        std::string folder;
        std::optional<std::string> missing;  //!< none: the save goes through
    };
    const std::string out = (dir_ / "out").string();
    const std::string gone = (dir_ / "lipsa").string();
    // With a placeholder, the part before it must exist: "lipsa/{firma}/rapoarte" needs "lipsa",
    // and "out/Noi/{cod}" needs "out/Noi" itself. Without one, only the parent must exist, so
    // "out/Noi" passes. Keep a refused case last: the check after the loop needs the settings file
    // absent and no close recorded.
    for (const auto& c : std::vector<Case>{
             {gone + "/{firma}", gone},
             {gone + "/{firma}/rapoarte", gone},
             {gone + "/Noi", gone},
             {out + "/Noi", std::nullopt},
             {out + "/{firma}", std::nullopt},
             {out + "/Noi/{cod}", out + "/Noi"},
         }) {
        SCOPED_TRACE(c.folder);
        // A case that saves leaves a file and a close result behind, which would make the next
        // refusal check fail.
        fs::remove(UserFile());
        closed_.clear();
        auto vm = Open();
        // The padding must be gone from both the message and the stored value, which are compared
        // with the bare folder.
        vm->SetOutputFolder("  " + c.folder + " ");
        if (c.missing) {
            ExpectRefused(*vm, "Folderul părinte nu există:\n\n" + *c.missing);
        } else {
            messages_.shown.clear();
            vm->Save();
            EXPECT_TRUE(messages_.shown.empty()) << messages_.shown[0].text;
            EXPECT_EQ(closed_, std::vector<bool>{true});
            EXPECT_EQ(settings_->ReadOutputFolder(), c.folder);
        }
    }
    auto vm = Open();
    vm->SetOutputFolder("   ");
    ExpectRefused(*vm, "Alegeți folderul de destinație pentru rapoarte.");
}

// The window's own output folder is valid here, so the refusal can only come from the firm's row.
// It names the fixed part before "{cod}", not the whole template.
TEST_F(SettingsWindowViewModelTest, AFirmFolderUnderAMissingFolderIsNamedWithTheFirm) {
    auto inputs = Inputs();
    inputs.firm_output_folders = {{inputs.firms[1]->IdentityKey(), "Beta SRL", (dir_ / "lipsa" / "{cod}").string()}};
    auto vm = Open(std::move(inputs));
    ExpectRefused(*vm, "Destinația firmei \u201EBeta SRL\" nu poate fi creată — folderul părinte nu există:\n\n" +
                           (dir_ / "lipsa").string());
}

TEST_F(SettingsWindowViewModelTest, ASaveWritesEveryValueAndHandsItBack) {
    // Formats written by hand, as the window opens on them.
    fs::create_directories(UserFile().parent_path());
    // The unusual letter case is deliberate: the ticks must recognise "pdf" and "CSV", yet an
    // unrelated save must not rewrite them.
    std::ofstream(UserFile()) << R"({"Output": {"FileFormats": ["pdf", "CSV"]}})";
    auto inputs = Inputs();
    inputs.file_formats = settings_->ReadFileFormats();
    // 45 opens as 30, while the 60 set further down is kept as it is.
    inputs.report_options.Set("ActivitySessionGapMinutes", std::int64_t{45});
    // 1 is the default first number, so it opens as an empty box and the save removes the option
    // from the file.
    inputs.report_options.Set(reports::PayrollOptions::kOpFirstNumberName, std::int64_t{1});
    // An option the window has no control for must survive the save unchanged.
    inputs.report_options.Set("AltaOptiune", std::string("pastrata"));
    inputs.file_name_template = "   ";
    auto vm = Open(std::move(inputs));
    EXPECT_TRUE(vm->PdfChecked());
    EXPECT_TRUE(vm->CsvChecked());
    EXPECT_FALSE(vm->XlsxChecked());
    EXPECT_EQ(vm->ActivitySessionGapMinutes(), 30);
    EXPECT_EQ(vm->OpFirstNumberText(), "");

    vm->SetAcctName("  Cabinet Popescu ");
    // The e-mail tab follows the text exactly as typed; the spaces are trimmed only in what the
    // save writes and hands back.
    EXPECT_EQ(vm->Email().Cabinet(), "  Cabinet Popescu ");
    vm->SetBalantaColumnLayout(repositories::BalantaLayout::SolduriInitiale);
    vm->SetActivitySessionGapMinutes(60);
    vm->SaveCommand()->Execute();
    EXPECT_TRUE(messages_.shown.empty()) << messages_.shown[0].text;
    EXPECT_EQ(closed_, std::vector<bool>{true});

    ASSERT_TRUE(vm->Saved().has_value());
    // Refers into the view model, so it must not be read after vm is replaced near the end of this
    // test.
    const SavedSettings& saved = *vm->Saved();
    // The blank template is handed back as the default one, ready for use, while the file gets no
    // template at all.
    EXPECT_EQ(saved.file_name_template, "{firma}_{raport}_{perioada}");
    // Handed back under the program's own names, unlike the file, which keeps "pdf" and "CSV".
    EXPECT_EQ(saved.file_formats, (std::vector<std::string>{"Pdf", "Csv"}));
    EXPECT_EQ(saved.op_first_number, 1);
    EXPECT_EQ(saved.activity_session_gap, 60);
    EXPECT_EQ(saved.office.name, "Cabinet Popescu");
    EXPECT_FALSE(saved.installs_changed);

    // The ticks left as they were: the file keeps the formats as it has them.
    EXPECT_EQ(settings_->ReadFileFormats(), (std::vector<std::string>{"pdf", "CSV"}));
    EXPECT_EQ(settings_->ReadFileNameTemplate(), std::nullopt);
    EXPECT_EQ(settings_->ReadAccountingCompany().name, "Cabinet Popescu");
    const auto options = settings_->ReadReportOptions();
    // What is handed back must equal what the next start reads, or the running program and the
    // file would disagree.
    EXPECT_EQ(options, saved.report_options);
    EXPECT_EQ(options.Number("ActivitySessionGapMinutes"), 60);
    EXPECT_EQ(options.Text("AltaOptiune"), "pastrata");
    EXPECT_EQ(reports::LedgerOptions::From(options).balanta_layout, repositories::BalantaLayout::SolduriInitiale);
    EXPECT_EQ(options.Find(reports::PayrollOptions::kOpFirstNumberName), nullptr);

    // A tick changed: the formats are written as the program names them.
    inputs = Inputs();
    inputs.file_formats = settings_->ReadFileFormats();
    vm = Open(std::move(inputs));
    vm->SetJsonChecked(true);
    vm->SaveCommand()->Execute();
    // One changed tick rewrites the whole list, so the earlier "pdf" and "CSV" become "Pdf" and
    // "Csv" too.
    EXPECT_EQ(settings_->ReadFileFormats(), (std::vector<std::string>{"Pdf", "Csv", "Json"}));
}

TEST_F(SettingsWindowViewModelTest, WhenTheEmailPartFailsTheWrittenSettingsAreStillHandedBack) {
    // The e-mail folder cannot be made: its parent is a file.
    fs::create_directories(dir_ / "machine");
    // A regular file stands where a folder is needed, so creating "sub" below it fails whatever
    // the user's permissions are.
    std::ofstream(dir_ / "machine" / "email") << "x";
    email_folder_ = dir_ / "machine" / "email" / "sub";
    auto vm = Open();
    vm->Email().SetHost("smtp.example.ro");
    vm->Email().SetFromAddress("birou@example.ro");
    vm->SaveCommand()->Execute();
    ASSERT_EQ(messages_.shown.size(), 1u);
    // Kind 2 here, against kind 1 for a refused save: by this point the settings file has already
    // been written.
    EXPECT_EQ(messages_.shown[0].kind, 2);
    EXPECT_TRUE(closed_.empty());
    EXPECT_TRUE(fs::exists(UserFile()));
    ASSERT_TRUE(vm->Saved().has_value());
    EXPECT_EQ(vm->Saved()->output_folder, (dir_ / "out" / "Rapoarte").string());
    vm->CancelCommand()->Execute();
    EXPECT_EQ(closed_, std::vector<bool>{false});
    // Cancel closes with false but does not clear Saved, so a caller has to look at Saved, not at
    // the close result, to learn whether settings changed.
    EXPECT_TRUE(vm->Saved().has_value());
}

TEST_F(SettingsWindowViewModelTest, OtherRefusalsOfTheSave) {
    {
        auto vm = Open();
        // Zero lies just below the accepted range of 1 to 999999999; only an empty box stands for
        // the default.
        vm->SetOpFirstNumberText("0");
        ExpectRefused(*vm,
                      "Primul număr de OP trebuie să fie un număr întreg între 1 și 999999999, sau gol (atunci "
                      "se începe de la 1).");
    }
    {
        auto inputs = Inputs();
        // Unlike an output folder, the Saga folder must exist itself: here its parent does, and
        // the save is still refused.
        inputs.saga_folder = (dir_ / "nu-exista").string();
        auto vm = Open(std::move(inputs));
        ExpectRefused(*vm,
                      "Alegeți un folder Saga existent. Aplicația va căuta config.fdb (Saga 3.x) în acest folder. "
                      "Pentru Saga Client-Server, folosiți formatul \u201Ehost:cale\" (ex: 192.168.1.10:C:\\SAGA "
                      "C.3.0).");
    }
}

TEST_F(SettingsWindowViewModelTest, BrandColoursAndTheLogo) {
    struct Case {
        std::string text;
        bool invalid;
        std::string swatch;
    };
    auto vm = Open();
    // A colour is "#" and exactly six hex digits, with outer spaces dropped and letter case kept.
    // Blank text is not marked invalid, yet its swatch shows the default, just as a malformed
    // colour's does.
    for (const auto& c : std::vector<Case>{{"#1d4773", false, "#1d4773"},
                                           {" #1D4773 ", false, "#1D4773"},
                                           {"1d4773", true, "#c69749"},
                                           {"#1d477", true, "#c69749"},
                                           {"#1d47733", true, "#c69749"},
                                           {"#abc", true, "#c69749"},
                                           {"#1d4773ff", true, "#c69749"},
                                           {"   ", false, "#c69749"},
                                           {"", false, "#c69749"}}) {
        SCOPED_TRACE(c.text);
        vm->SetAcctHighlightColor(c.text);
        EXPECT_EQ(vm->IsHighlightInvalid(), c.invalid);
        EXPECT_EQ(vm->HighlightSwatch(), c.swatch);
    }
    vm->SetAcctAccentColor("zzz");
    vm->ResetBrandColoursCommand()->Execute();
    EXPECT_FALSE(vm->IsAccentInvalid());
    EXPECT_EQ(vm->AccentSwatch(), "#1d4773");
    EXPECT_EQ(vm->InkSwatch(), "#16263f");

    EXPECT_TRUE(vm->IsAccountantNameMissing());
    vm->SetAcctAccountantName("Ana Pop");
    EXPECT_FALSE(vm->IsAccountantNameMissing());
    vm->SetAcctLogoDataUri("data:image/png;base64,!!!");
    // Any logo text counts as a logo, even when it does not decode, so having a logo does not
    // guarantee that there are PNG bytes.
    EXPECT_TRUE(vm->HasLogo());
    EXPECT_EQ(vm->LogoPng(), std::nullopt);
    vm->RemoveLogoCommand()->Execute();
    EXPECT_FALSE(vm->HasLogo());
}

TEST_F(SettingsWindowViewModelTest, TheUsageStatisticsChoiceIsWrittenAtOnceKeepingTheNoticeFlag) {
    consent_->Write(true, true);
    auto vm = Open();
    EXPECT_TRUE(vm->AnalyticsEnabled());
    vm->SetAnalyticsEnabled(false);
    // The first value is the choice and the second the notice flag, which has to stay true when
    // only the choice is switched off.
    EXPECT_EQ(consent_->Read(), (app::AnalyticsConsentStore::Consent{false, true}));
    vm->CancelCommand()->Execute();
    EXPECT_EQ(consent_->Read(), (app::AnalyticsConsentStore::Consent{false, true}));
}

// ---- Per-firm output folders ----------------------------------------------------------------------

TEST(FirmOutputListViewModelTest, AFirmPartThatWouldClimbOrVanishBecomesAnUnderscoreUnderTheFixedPart) {
    // A firm folder that would end in a dot ("Alfa.") or be "." is "_": these firms share /srv/rapoarte/_
    // under the fixed part.
    const std::vector<models::FirmInfoPtr> firms{Firm("A", "Alfa"), Firm("B", "Beta"), Firm(".", ""), Firm("D", "..")};
    std::vector<output::FirmOutputFolder> entries;
    for (const auto& firm : firms) entries.push_back({firm->IdentityKey(), firm->name, "/srv/rapoarte/{firma}."});
    FirmOutputListViewModel list(entries, firms);
    // All four rows land in one folder, but "{cod}" gives each firm its own file names, so the
    // folder is shared without any file being overwritten.
    const auto shared = list.DuplicateDestinations("{cod}_{raport}");
    ASSERT_EQ(shared.size(), 1u);
    EXPECT_EQ(shared[0].folder, "/srv/rapoarte/_");
    EXPECT_EQ(shared[0].rows.size(), 4u);
    EXPECT_FALSE(shared[0].files_overwrite);
    EXPECT_TRUE(list.OverwritingDestinations("{cod}_{raport}").empty());
}

TEST(FirmOutputListViewModelTest, RowsPickerAndStoredEntries) {
    const auto alfa = Firm("0001", "Alfa SRL");
    const auto beta = Firm("0002", "Beta SRL");
    // The first key differs from the firm's root in letter case and still matches it. The second
    // matches no firm and has a blank name, so the key is shown instead. The third has a blank
    // folder: it gets a row but is left out of the stored entries.
    FirmOutputListViewModel list(
        {{"/SRV/SAGA|0001", "Alfa", "  /srv/a  "}, {"/old|0009", " ", "/srv/x"}, {"/old|0010", "Z", " "}},
        {alfa, beta});
    ASSERT_EQ(list.Rows().size(), 3u);
    EXPECT_EQ(list.Rows()[0]->StatusText(), "");
    EXPECT_EQ(list.Rows()[1]->StatusText(), "(instalare indisponibilă)");
    EXPECT_EQ(list.Rows()[1]->DisplayName(), "/old|0009");
    EXPECT_EQ(list.AvailableFirms(), std::vector<models::FirmInfoPtr>{beta});
    EXPECT_EQ(list.ToEntries(), (std::vector<output::FirmOutputFolder>{{"/SRV/SAGA|0001", "Alfa", "/srv/a"},
                                                                       {"/old|0009", " ", "/srv/x"}}));
    list.SetSelectedRow(list.Rows()[2]);
    list.RemoveCommand()->Execute();
    // With the last row removed, the selection moves to the row before it.
    EXPECT_EQ(list.SelectedRow(), list.Rows()[1]);
    list.SetFirmToAdd(beta);
    list.AddCommand()->Execute();
    EXPECT_EQ(list.SelectedRow(), list.Rows().back());
    EXPECT_TRUE(list.AvailableFirms().empty());
    // Both firms now have a row, so none is left to add and the command is disabled.
    EXPECT_FALSE(list.AddCommand()->CanExecute());
    // A key with no separator, or with nothing before it, gives "/" rather than an empty root.
    EXPECT_EQ(FirmOutputListViewModel::RootOf("0001"), "/");
    EXPECT_EQ(FirmOutputListViewModel::RootOf("|0001"), "/");
}

TEST(FirmOutputListViewModelTest, ManyOverwritingDestinationsAreCountedAtTheEnd) {
    struct Case {
        int destinations;
        std::string closing;
    };
    // Six destinations are listed and the rest counted: 7 leaves 1, 8 leaves 2, 26 leaves 20 and
    // 107 leaves 101. Romanian puts "de" after 20 but not after 101, because the last two digits
    // decide, so a plain "20 or more" test would get the last case wrong.
    for (const auto& c : std::vector<Case>{{7, "  … și încă o destinație în aceeași situație."},
                                           {8, "  … și încă 2 destinații în aceeași situație."},
                                           {26, "  … și încă 20 de destinații în aceeași situație."},
                                           {107, "  … și încă 101 destinații în aceeași situație."}}) {
        SCOPED_TRACE(c.destinations);
        std::vector<models::FirmInfoPtr> firms;
        std::vector<output::FirmOutputFolder> entries;
        // Dividing by two pairs the firms: codes 1000 and 1001 are both "Firma 0" in "/srv/r/0",
        // so 7 destinations need 14 firms. The equal names are what makes their files collide.
        for (int i = 0; i < c.destinations * 2; ++i) {
            firms.push_back(Firm(std::to_string(1000 + i), "Firma " + std::to_string(i / 2)));
            entries.push_back({firms.back()->IdentityKey(), firms.back()->name, "/srv/r/" + std::to_string(i / 2)});
        }
        FirmOutputListViewModel list(entries, firms);
        const std::string text = FirmOutputListViewModel::DescribeAll(list.OverwritingDestinations(std::nullopt));
        EXPECT_TRUE(text.starts_with("Mai multe firme împart aceeași destinație"));
        EXPECT_TRUE(text.ends_with("\r\n" + c.closing + "\r\n\r\nDoriți să salvați setările așa?")) << text;
    }
}

}  // namespace
}  // namespace tallyvane::ui
