/*
 * Runs the setup window's commands without a real window and checks what they ask of it and what
 * reaches the disk. The fixture's Make() builds a view model whose message box, close, scan and
 * picker calls are recorded and answered from the fixture's fields. A test sets the location or a
 * scripted answer, executes a command, then compares the records, the location text and the
 * settings file. Settings go under the test's own folder, so a missing file there proves that
 * nothing was saved.
 */
#include "ui/setup/setup_window_view_model.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>

#include "app/settings/user_config.h"
#include "app/viewmodel/command.h"
#include "testing/files/temp_folder_test.h"
#include "testing/ui/scripted_message_boxes.h"

namespace tallyvane::ui {
namespace {

namespace fs = std::filesystem;

// Compared as a whole, so a change of wording, quotes or backslashes in the view model must be
// repeated here.
constexpr const char* kWarning =
    "Alegeți un folder existent. Aplicația va căuta config.fdb (Saga 3.x) în acest folder. Pentru Saga "
    "Client-Server, folosiți formatul \u201Ehost:cale\" (ex: 192.168.1.10:C:\\SAGA C.3.0).";

//! A setup window's view model over settings in the test's folder, with scripted pickers.
class SetupWindowViewModelTest : public testing::TempFolderTest {
protected:
    void SetUp() override {
        // UserFile() builds on the base class's dir_, so the base set-up comes first.
        TempFolderTest::SetUp();
        settings_ = std::make_unique<app::UserConfig>(app::UserConfig::Paths{std::nullopt, UserFile()});
    }

    // The "user" folder is not created here: a successful save has to create it, and a test can
    // block the save by putting a plain file in its place.
    fs::path UserFile() const { return dir_ / "user" / "appsettings.json"; }

    // The view model keeps a reference to *settings_ and its seams capture this fixture, so it
    // must be gone before settings_ is replaced or the fixture ends.
    std::unique_ptr<SetupWindowViewModel> Make(std::string error = "") {
        SetupWindowViewModel::Seams seams;
        seams.messages = &messages_;
        seams.close = [this](bool result) { closed_.push_back(result); };
        // The answer is read when the scan is opened, so a test may set or change scan_answer_
        // after Make().
        seams.pick_installation = [this](const std::string& current) {
            scans_.push_back(current);
            return scan_answer_;
        };
        seams.pick_folder = [this](const std::string& title, const std::optional<std::string>& start) {
            picker_calls_.push_back({title, start});
            return picker_answer_;
        };
        return std::make_unique<SetupWindowViewModel>(*settings_, std::move(error), std::move(seams));
    }

    std::unique_ptr<app::UserConfig> settings_;
    testing::ScriptedMessageBoxes messages_;
    // One entry per close: empty means the window stayed open, {true} a single close with success.
    std::vector<bool> closed_;
    std::vector<std::string> scans_;
    std::optional<connection::SagaInstall> scan_answer_;
    std::vector<std::pair<std::string, std::optional<std::string>>> picker_calls_;
    std::optional<std::string> picker_answer_;
};

// The refused forms include a host with an empty or blank path, a missing folder and a path that
// names a plain file. "C:\SAGA C.3.0 nu exista" also has text after a colon, yet a drive letter
// does not pass as a host.
TEST_F(SetupWindowViewModelTest, ABlankOrUnusableLocationGetsTheWarningAndNothingIsSaved) {
    std::ofstream(dir_ / "a-file") << "x";
    for (const std::string& location : std::vector<std::string>{
             "", "   ", "srv:", "srv:   ", "C:\\SAGA C.3.0 nu exista", "/nu/exista", (dir_ / "a-file").string()}) {
        SCOPED_TRACE(location);
        messages_.shown.clear();
        auto vm = Make();
        vm->SetSagaFolder(location);
        vm->SaveCommand()->Execute();
        ASSERT_EQ(messages_.shown.size(), 1u);
        EXPECT_EQ(messages_.shown[0].title, "Configurare");
        EXPECT_EQ(messages_.shown[0].text, kWarning);
        EXPECT_EQ(messages_.shown[0].kind, 1);
        // Refused text stays exactly as typed, blanks included; it is not trimmed.
        EXPECT_EQ(vm->SagaFolder(), location);
        EXPECT_TRUE(closed_.empty());
        EXPECT_FALSE(fs::exists(UserFile()));
    }
}

TEST_F(SetupWindowViewModelTest, AnAcceptableLocationIsSavedTrimmedAndTheWindowClosesWithSuccess) {
    struct Case {
        std::string typed;
        std::string saved;
    };
    fs::create_directory(dir_ / "SAGA C.3.0");
    // The local folder has to exist, the server forms need not. ":D:\SAGA" has nothing before its
    // first colon and is still accepted.
    const std::vector<Case> cases = {
        {"  " + (dir_ / "SAGA C.3.0").string() + "  ", (dir_ / "SAGA C.3.0").string()},
        // A server form is taken without asking the server.
        {"192.168.1.10:C:\\SAGA C.3.0", "192.168.1.10:C:\\SAGA C.3.0"},
        {":D:\\SAGA", ":D:\\SAGA"},
    };
    for (const Case& test : cases) {
        closed_.clear();
        auto vm = Make("Saga:SagaFolder is required.");
        vm->SetSagaFolder(test.typed);
        vm->SaveCommand()->Execute();
        // The streamed text is evaluated only when the check fails, so front() is never called on
        // an empty list.
        EXPECT_TRUE(messages_.shown.empty()) << messages_.shown.front().text;
        EXPECT_EQ(closed_, std::vector<bool>{true});
        // Read back as the next start-up reads it: the Saga folder is the one installation.
        const auto installs = app::UserConfig(app::UserConfig::Paths{std::nullopt, UserFile()}).ReadInstalls();
        // The rounds share one settings file, so a count of one also shows that a save replaces
        // the earlier location instead of adding to it.
        ASSERT_EQ(installs.size(), 1u);
        EXPECT_EQ(installs[0].path, test.saved);
    }
}

TEST_F(SetupWindowViewModelTest, ASettingsFileThatCannotBeWrittenIsReportedAndTheWindowStaysOpen) {
    // The user's settings folder is a file: nothing can be written under it.
    std::ofstream(dir_ / "user") << "not a folder";
    auto vm = Make();
    // An existing folder passes the location check, which leaves the write as the step that fails.
    vm->SetSagaFolder(dir_.string());
    vm->SaveCommand()->Execute();
    ASSERT_EQ(messages_.shown.size(), 1u);
    EXPECT_EQ(messages_.shown[0].kind, 2);
    EXPECT_TRUE(messages_.shown[0].text.starts_with("Nu s-a putut salva fișierul de setări:\n\n"))
        << messages_.shown[0].text;
    // Longer than the fixed opening, so some reason follows it.
    EXPECT_GT(messages_.shown[0].text.size(), std::string("Nu s-a putut salva fișierul de setări:\n\n").size());
    EXPECT_TRUE(closed_.empty());
}

TEST_F(SetupWindowViewModelTest, SaveCannotRunTwiceWhileItsMessageIsOpen) {
    auto vm = Make();
    // Starts as true so that the test fails if the hook never runs. The blank location makes Save
    // show its warning, and the hook looks at the command while Execute() is still under way.
    bool could_save_again = true;
    messages_.on_show = [&] { could_save_again = vm->SaveCommand()->CanExecute(); };
    vm->SaveCommand()->Execute();
    EXPECT_FALSE(could_save_again);
    EXPECT_TRUE(vm->SaveCommand()->CanExecute());
}

TEST_F(SetupWindowViewModelTest, TheErrorTextShowsOnlyWhenItSaysSomething) {
    auto vm = Make("Saga:SagaFolder is required.");
    EXPECT_TRUE(vm->HasError());
    int changes = 0;
    QObject::connect(vm.get(), &SetupWindowViewModel::ErrorMessageChanged, [&] { ++changes; });
    vm->SetErrorMessage(" \n\t");
    EXPECT_FALSE(vm->HasError());
    vm->SetErrorMessage(" \n\t");
    // The first call changes the text and signals; the second sets the same text and does not.
    EXPECT_EQ(changes, 1);
    EXPECT_FALSE(Make("")->HasError());
}

TEST_F(SetupWindowViewModelTest, TheScanOpensOnlyForAnEmptyLocationAndReplacesItOnlyWithAChoice) {
    auto vm = Make();
    vm->AutoScanIfEmpty();
    EXPECT_EQ(scans_, std::vector<std::string>{""});
    EXPECT_EQ(vm->SagaFolder(), "");  // cancelled: nothing chosen

    scan_answer_ = connection::SagaInstall{"SRV:C:\\SAGA"};
    vm->AutodetectCommand()->Execute();
    EXPECT_EQ(vm->SagaFolder(), "SRV:C:\\SAGA");
    vm->AutoScanIfEmpty();
    EXPECT_EQ(scans_.size(), 2u);  // not blank: no scan
    // An installation with an empty path counts as no choice, so the earlier location stays.
    scan_answer_ = connection::SagaInstall{""};
    vm->AutodetectCommand()->Execute();
    EXPECT_EQ(scans_.back(), "SRV:C:\\SAGA");
    EXPECT_EQ(vm->SagaFolder(), "SRV:C:\\SAGA");
}

TEST_F(SetupWindowViewModelTest, AScannedInstallationIsSavedWithItsProductATypedOneWithout) {
    fs::create_directory(dir_ / "SAGA PS");
    const std::string scanned = (dir_ / "SAGA PS").string();
    const struct {
        std::string saved;  // what the location holds when saved
        std::optional<models::SagaProduct> product;
    } cases[] = {
        {scanned, models::SagaProduct::PartidaSimpla},
        {"  " + scanned + "/ ", models::SagaProduct::PartidaSimpla},  // the same root
        // Changed after the scan: its master is asked at the next start.
        {dir_.string(), std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.saved);
        // Removes the previous round's settings, so the product read back comes from this save.
        fs::remove_all(dir_ / "user");
        auto vm = Make();
        scan_answer_ = connection::SagaInstall{scanned, models::SagaProduct::PartidaSimpla};
        vm->AutodetectCommand()->Execute();
        vm->SetSagaFolder(c.saved);
        vm->SaveCommand()->Execute();
        const auto installs = settings_->ReadSavedInstalls();
        ASSERT_EQ(installs.size(), 1u);
        EXPECT_EQ(installs[0].product, c.product);
    }
}

TEST_F(SetupWindowViewModelTest, ThePickerStartsAtAnExistingFolderAndItsChoiceReplacesTheText) {
    auto vm = Make();
    vm->SetSagaFolder("typed by hand");
    vm->BrowseCommand()->Execute();
    ASSERT_EQ(picker_calls_.size(), 1u);
    EXPECT_EQ(picker_calls_[0].first, "Alegeți folderul de instalare Saga (conține config.fdb)");
    // The typed text names no existing folder, so the picker gets no start folder; its empty
    // answer then leaves the text alone.
    EXPECT_EQ(picker_calls_[0].second, std::nullopt);
    EXPECT_EQ(vm->SagaFolder(), "typed by hand");

    vm->SetSagaFolder(dir_.string());
    picker_answer_ = "/srv/SAGA C.3.0";
    vm->BrowseCommand()->Execute();
    EXPECT_EQ(picker_calls_[1].second, dir_.string());
    EXPECT_EQ(vm->SagaFolder(), "/srv/SAGA C.3.0");
}

TEST_F(SetupWindowViewModelTest, TheIntroSaysWhereTheSettingsGo) {
    EXPECT_EQ(Make()->IntroText(),
              "Indicați folderul de instalare Saga. Setările sunt salvate doar pentru "
              "dumneavoastră, în " +
                  UserFile().string() + " — directorul de instalare nu este modificat.");
    // The view model made above was a temporary and is already destroyed, so nothing still refers
    // to the settings replaced here.
    settings_ =
        std::make_unique<app::UserConfig>(app::UserConfig::Paths{dir_ / "machine" / "appsettings.json", UserFile()});
    const std::string intro = Make()->IntroText();
    EXPECT_NE(
        intro.find("pentru toate conturile calculatorului, în " + (dir_ / "machine" / "appsettings.json").string()),
        std::string::npos);
    EXPECT_NE(intro.find("doar pentru dumneavoastră, în " + UserFile().string()), std::string::npos);
}

TEST_F(SetupWindowViewModelTest, CancelClosesWithoutSaving) {
    auto vm = Make();
    // An acceptable location, so the missing file is due to Cancel and not to a refused folder.
    vm->SetSagaFolder(dir_.string());
    vm->CancelCommand()->Execute();
    EXPECT_EQ(closed_, std::vector<bool>{false});
    EXPECT_FALSE(fs::exists(UserFile()));
}

}  // namespace
}  // namespace tallyvane::ui
