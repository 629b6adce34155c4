/*
 * Drives the import view model against temporary folders, with a hand-run dispatcher, scripted
 * message boxes and pickers that return what the test stored beforehand. Work that the view model
 * posts back runs only when a test pumps the dispatcher, so a test starts an action, pumps until a
 * condition holds, and then reads the properties. One test restores real backups on a Firebird
 * server and is skipped without one. Those that need control over timing replace the import with a
 * function that blocks until it is released or stopped. The last test covers a candidate row on
 * its own.
 */
#include "ui/saga/saga_web_import_view_model.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <condition_variable>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <set>

#include "app/viewmodel/command.h"
#include "core/common/operation_canceled.h"
#include "core/sagaweb/import/saga_web_importer.h"
#include "core/sagaweb/private_store_folder.h"
#include "core/sagaweb/snapshot_store.h"
#include "testing/connection/saga_test_server.h"
#include "testing/files/temp_folder_test.h"
#include "testing/saga/saga_fixture.h"
#include "testing/saga/win1250_text.h"
#include "testing/sagaweb/saga_web_backup.h"
#include "testing/ui/manual_ui_dispatcher.h"
#include "testing/ui/scripted_message_boxes.h"
#include "testing/ui/test_application.h"

namespace tallyvane::ui {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono;
using sagaweb::SagaWebImportOutcome;
using sagaweb::SagaWebImportResult;
using testing::SagaWebBackup;

// The fixture is a function static, so it is generated on the first call and then shared by the
// tests of this process; the returned reference stays valid between tests. It holds three firms,
// so firm indexes run from 0 to 2.
const testing::SagaInstallation& Books() {
    static const testing::SagaFixture fixture({.seed = 65, .firms = 3, .months = 1});
    return fixture.Installation();
}

// Splits at line feeds and keeps empty pieces: "a\nb" gives "a" and "b", and "a\n" gives "a" and
// "". An empty text gives one empty line, not none, so a size of 1 does not prove that there is
// any text.
std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    std::size_t start = 0;
    while (start <= text.size()) {
        const std::size_t end = text.find('\n', start);
        lines.push_back(text.substr(start, end == std::string::npos ? std::string::npos : end - start));
        if (end == std::string::npos) break;
        start = end + 1;
    }
    return lines;
}

class SagaWebImportViewModelTest : public testing::TempFolderTest {
protected:
    // The base class goes first because the lines below it already use dir_. The importer is built
    // last, since it takes the store made just before it.
    void SetUp() override {
        TempFolderTest::SetUp();
        testing::TestApplication();
        // Sets the mode explicitly, so that it does not depend on the umask of the account running
        // the tests.
        fs::permissions(dir_, fs::perms(0755));
        downloads_ = dir_ / "downloads";
        fs::create_directories(downloads_);
        store_ = sagaweb::SnapshotStore::ForLocation((dir_ / "store").string(), {}, 0, std::nullopt, nullptr);
        // The importer is only called when a test imports for real (it needs the test server).
        connection::SagaOptions options;
        // Without a server the options keep their defaults. That is enough for the tests that pass
        // their own import function or never import.
        if (const auto server = connection::TestServerOptions(Books().root.string())) options = *server;
        importer_ = std::make_shared<sagaweb::SagaWebImporter>(store_, options, nullptr);
    }

    // Builds a view model whose outside contacts all lead back to this fixture. The lambdas
    // capture the fixture and read picked_folder_ and picked_files_ when called, so a test may set
    // those after Make. With no import function given, the work goes to importer_.
    std::unique_ptr<SagaWebImportViewModel> Make(SagaWebImportViewModel::ImportFunction import = {}) {
        SagaWebImportViewModel::Seams seams;
        seams.messages = &messages_;
        seams.close = [this] { ++closed_; };
        seams.pick_folder = [this](const std::string& title) {
            asked_.push_back(title);
            return picked_folder_;
        };
        // Title, filter name and patterns are joined into one entry, so a single comparison checks
        // them together. The at() calls throw if fewer than two patterns are passed.
        seams.pick_files = [this](const std::string& title, const std::string& filter,
                                  const std::vector<std::string>& patterns) {
            asked_.push_back(title + " | " + filter + " | " + patterns.at(0) + " " + patterns.at(1));
            return picked_files_;
        };
        seams.dispatcher = &dispatcher_;
        seams.import = std::move(import);
        return std::make_unique<SagaWebImportViewModel>(
            importer_, [this]() -> std::optional<std::string> { return downloads_.string(); }, std::move(seams));
    }

    // Runs one scan to its end. The listener is connected before the scan starts, so the
    // announcement cannot be missed, and "Candidates" is what marks the new list as ready. A
    // failed ASSERT here leaves only this helper; the calling test goes on with the failure
    // recorded.
    void Scan(SagaWebImportViewModel& vm) {
        bool scanned = false;
        const auto connection = QObject::connect(&vm, &SagaWebImportViewModel::PropertyChanged, [&](const QString& n) {
            if (n == "Candidates") scanned = true;
        });
        vm.ScanDownloads();
        ASSERT_TRUE(dispatcher_.RunPostedUntil([&] { return scanned; }));
        // The listener holds a reference to the local flag, and the view model outlives this call.
        QObject::disconnect(connection);
    }

    // Allows 120 seconds because real restores run on the server. The scan afterwards makes the
    // candidate list and its headline reflect the files that the batch has just imported.
    void WaitIdle(SagaWebImportViewModel& vm) {
        ASSERT_TRUE(dispatcher_.RunPostedUntil([&] { return !vm.IsBusy(); }, seconds(120)));
        // The closing scan of the batch.
        Scan(vm);
    }

    // Writes the firm's backup into the downloads folder as its code plus ".zip", so a second call
    // for the same firm aims at the same path. The taken_at argument replaces the one in options,
    // and a firm index above 2 throws.
    fs::path Zip(std::size_t firm, local_seconds taken_at, testing::SagaWebBackupOptions options = {}) {
        options.taken_at = taken_at;
        const auto& saga_firm = Books().data.firms.at(firm);
        return SagaWebBackup::MakeZip(Books(), saga_firm, downloads_ / (saga_firm.code + ".zip"), options);
    }

    fs::path downloads_;
    // Shared with importer_, so a test can read here what an import wrote. A test that replaces
    // the store must also rebuild the importer, or the two would work on different folders.
    std::shared_ptr<sagaweb::SnapshotStore> store_;
    std::shared_ptr<sagaweb::SagaWebImporter> importer_;
    // Holds posted work until RunPosted or RunPostedUntil is called, which lets a test look at the
    // state in between.
    testing::ManualUiDispatcher dispatcher_;
    testing::ScriptedMessageBoxes messages_;
    int closed_ = 0;
    std::vector<std::string> asked_;
    // The answers of the two pickers. Left empty, they stand for a picker closed without a choice.
    std::optional<std::string> picked_folder_;
    std::vector<std::string> picked_files_;
};

TEST_F(SagaWebImportViewModelTest, ThreeDownloadsAreImportedNamedAndRemoved) {
    // The real import needs both a reachable test server and the means to make backups, so the
    // test is skipped, not failed, when either is missing.
    if (!connection::TestServerOptions("") || !SagaWebBackup::ServerAvailable()) {
        GTEST_SKIP() << "no test Firebird server";
    }
    const auto day = local_days{2025y / 3 / 5};
    const fs::path first = Zip(0, day + 10h);
    // The second copy is made without the firm's name, which is why it is later shown as "CUI"
    // plus its number and can be renamed.
    const fs::path second = Zip(1, day + 11h, {.with_du = false});
    const fs::path third = Zip(2, day + 12h, {.empty_registru = true});
    // A download older than the listing's 60 days is only counted.
    const fs::path old = downloads_ / "old.zip";
    SagaWebBackup::MakeZip(Books(), Books().data.firms.at(0), old, {.taken_at = day, .entry_name = "OLD_1_FB3.FBK"});
    // Only the file time is moved back, to 24 * 90 hours or 90 days, past the 60-day limit. The
    // date inside this copy is the same day as in the other three, which are listed, so the age is
    // judged by the file and not by its contents.
    fs::last_write_time(old, fs::file_time_type::clock::now() - hours(24 * 90));

    auto vm = Make();
    EXPECT_FALSE(vm->HasImported());
    Scan(*vm);
    EXPECT_EQ(vm->FolderText(), downloads_.string());
    EXPECT_FALSE(vm->IsFolderChosen());
    EXPECT_EQ(vm->DownloadsText(), "Copii Saga Web neimportate (3):");
    EXPECT_EQ(vm->OlderHiddenText(),
              "1 copie mai veche de 60 de zile nu este arătată; o puteți importa cu „Alege fișiere…”.");
    ASSERT_EQ(vm->Candidates().size(), 3U);
    for (const auto* row : vm->Candidates()) EXPECT_TRUE(row->IsSelected()) << row->FileName();

    // Every progress text of the running files passes through the status area.
    std::set<std::string> shown;
    QObject::connect(vm.get(), &SagaWebImportViewModel::PropertyChanged, [&](const QString& name) {
        if (name == "StatusText" && vm->IsBusy()) {
            // The prefix "[1/3] " is six characters long, blank included, so the set keeps one
            // entry per file however many progress texts pass by.
            for (const auto& line : Lines(vm->StatusText())) shown.insert(line.substr(0, 6));
        }
    });
    vm->ImportFiles({first.string(), second.string(), third.string()});
    EXPECT_TRUE(vm->IsBusy());
    // These are read before the dispatcher is pumped, so the batch cannot have been reported as
    // finished yet.
    EXPECT_FALSE(vm->PickFilesCommand()->CanExecute());
    EXPECT_TRUE(vm->CancelCommand()->CanExecute());
    WaitIdle(*vm);
    EXPECT_TRUE(shown.contains("[1/3] "));

    const auto& firms = Books().data.firms;
    // The expected texts use the names as folded to Windows-1250, because that is the form in
    // which they come back from the backup.
    const std::string name0 = testing::FoldToWin1250(firms.at(0).name);
    const std::string name2 = testing::FoldToWin1250(firms.at(2).name);
    const std::string cui1 = sagaweb::SnapshotStore::NormalizeCui(firms.at(1).cif);
    const auto lines = Lines(vm->StatusText());
    // Three files give five lines: one for the first, and two each for the second and third, whose
    // results are followed by a caution. For the cautions only the beginning is compared; rfind
    // with position 0 returns 0 exactly when the line starts with that text.
    ASSERT_EQ(lines.size(), 5U) << vm->StatusText();
    EXPECT_EQ(lines[0],
              "[1/3] " + first.filename().string() + ": importată — „" + name0 + "”, copie din 05.03.2025, 10:00.");
    EXPECT_EQ(lines[1],
              "[2/3] " + second.filename().string() + ": importată — „CUI " + cui1 +
                  "”, copie din 05.03.2025, 11:00. Copia nu conține denumirea firmei; o puteți scrie mai jos.");
    // A copy without entries: its result, then the importer's caution, with the same prefix.
    EXPECT_EQ(lines[2].rfind("[2/3] " + second.filename().string() + ": Atenție: copia firmei „CUI " + cui1, 0), 0U);
    EXPECT_EQ(lines[3],
              "[3/3] " + third.filename().string() + ": importată — „" + name2 + "”, copie din 05.03.2025, 12:00.");
    EXPECT_EQ(lines[4].rfind("[3/3] " + third.filename().string() + ": Atenție: copia firmei „" + name2, 0), 0U);
    EXPECT_TRUE(vm->HasChanges());

    // Imported: listed by name; nothing left to import but the old download.
    ASSERT_EQ(vm->Imported().size(), 3U);
    EXPECT_EQ(vm->DownloadsText(), "Nicio copie Saga Web neimportată în acest folder (ultimele 60 de zile).");
    EXPECT_FALSE(vm->HasCandidates());
    // Only the copy without a name should allow renaming. The loop would keep the last such row,
    // and the checks below confirm that it is the second firm's.
    SagaWebFirmRow* unnamed = nullptr;
    for (SagaWebFirmRow* row : vm->Imported()) {
        if (row->CanRename()) unnamed = row;
    }
    ASSERT_NE(unnamed, nullptr);
    EXPECT_EQ(unnamed->Name(), "CUI " + cui1);
    EXPECT_EQ(unnamed->Detail(), "CUI " + cui1 + " · Saga C · copie din 05.03.2025, 11:00");

    // A blank name is ignored; a typed one is kept.
    const std::string results = vm->StatusText();
    unnamed->SetName("   ");
    unnamed->SaveNameCommand()->Execute();
    EXPECT_EQ(vm->StatusText(), results);
    EXPECT_EQ(store_->Load().size(), 3U);
    // The blanks around the name must be dropped; both the message and the stored record are
    // compared with the trimmed text.
    unnamed->SetName("  Firma Fără Nume SRL ");
    unnamed->SaveNameCommand()->Execute();
    EXPECT_EQ(vm->StatusText(), "Denumirea a fost salvată: „Firma Fără Nume SRL”.");
    bool renamed = false;
    // Reads the records back from the store, which shows that the name was saved and not merely
    // changed in the row.
    for (const auto& record : store_->Load()) renamed |= record.name == "Firma Fără Nume SRL";
    EXPECT_TRUE(renamed);

    // A window opened afterwards: the same file again is already there and changes nothing.
    auto again = Make();
    again->ImportFiles({first.string()});
    ASSERT_TRUE(dispatcher_.RunPostedUntil([&] { return !again->IsBusy(); }, seconds(120)));
    // A batch of one file carries no "[1/1]" prefix.
    EXPECT_EQ(again->StatusText(), first.filename().string() + ": este deja importată („" + name0 + "”).");
    EXPECT_FALSE(again->HasChanges());

    // Removing: "Nu" keeps the copy, "Da" removes it and only it.
    messages_.confirm_answers = {false, true};
    SagaWebFirmRow* row = again->Imported().front();
    // Copied before the removal, because the row belongs to a list that is about to be replaced.
    const std::string removed_name = row->Record().name;
    row->RemoveCommand()->Execute();
    // Runs whatever the declined removal may have posted, so that a deletion wrongly set going
    // would show in the next check.
    dispatcher_.RunPosted();
    EXPECT_EQ(store_->Load().size(), 3U);
    EXPECT_FALSE(again->HasChanges());
    row->RemoveCommand()->Execute();
    ASSERT_TRUE(dispatcher_.RunPostedUntil([&] { return again->Imported().size() == 2U; }));
    EXPECT_TRUE(again->HasChanges());
    ASSERT_EQ(messages_.shown.size(), 2U);
    EXPECT_EQ(messages_.shown[1].title, "Saga Web");
    EXPECT_EQ(messages_.shown[1].text, "Ștergeți copia importată a firmei „" + removed_name +
                                           "”? Fișierul descărcat din Saga Web nu este atins.");
    EXPECT_TRUE(fs::exists(first));
}

//! An import that waits for the test: it reports one progress text, then holds until the test
//! lets its file finish or the batch is stopped.
class HeldImports {
public:
    // The returned function captures this object, so it must outlive the view model that calls it;
    // the tests declare it first for that reason. The file name picks the outcome: "bad" fails
    // with a full disk, "odd" with a plain runtime error, "same" reports a copy already there, and
    // other names count as added.
    SagaWebImportViewModel::ImportFunction Function() {
        return [this](const std::string& path, const std::function<void(std::string_view)>& progress,
                      std::stop_token stop) {
            const std::string name = fs::path(path).filename().string();
            {
                std::lock_guard lock(mutex_);
                started_.push_back(name);
            }
            changed_.notify_all();
            // Called without holding the mutex, since the callback runs the view model's code and
            // must not block Release or Started meanwhile.
            progress("Se restaurează copia…");
            std::unique_lock lock(mutex_);
            // Wakes when the file is released or a stop is requested. The set is then checked
            // again to tell the two apart, so a file that was released still finishes even if a
            // stop came as well.
            changed_.wait(lock, stop, [&] { return released_.contains(name); });
            if (!released_.contains(name)) throw common::OperationCanceled();
            if (name.starts_with("bad")) {
                throw std::filesystem::filesystem_error("write", std::make_error_code(std::errc::no_space_on_device));
            }
            if (name.starts_with("odd")) throw std::runtime_error("basic_ios::clear: iostream error");
            SagaWebImportResult result;
            result.record.name = name;
            result.record.name_source = "du";
            result.record.taken_at = sagaweb::LocalClock::Time(local_days{2025y / 3 / 5} + 9h);
            result.record.registru_rows = 12;
            result.outcome =
                name.starts_with("same") ? SagaWebImportOutcome::AlreadyImported : SagaWebImportOutcome::Added;
            return result;
        };
    }
    // May also be called before the file has started: the name stays in the set, and the later
    // wait returns at once. All waiters are woken because they share one condition variable, and
    // each looks for its own name.
    void Release(const std::string& name) {
        std::lock_guard lock(mutex_);
        released_.insert(name);
        changed_.notify_all();
    }
    // Counts the imports started so far, including those already finished, and gives up after ten
    // seconds with false. A test can thus wait for the third start once a slot is free.
    bool WaitStarted(std::size_t count) {
        std::unique_lock lock(mutex_);
        return changed_.wait_for(lock, seconds(10), [&] { return started_.size() >= count; });
    }
    // Returns a copy made under the lock, as import threads may still be adding names.
    std::vector<std::string> Started() {
        std::lock_guard lock(mutex_);
        return started_;
    }

private:
    std::mutex mutex_;
    // The _any variant is needed because it has a wait that takes a stop token;
    // std::condition_variable has none.
    std::condition_variable_any changed_;
    std::vector<std::string> started_;
    std::set<std::string> released_;
};

TEST_F(SagaWebImportViewModelTest, TwoRunAtOnceAndTheLinesKeepTheSelectionsOrder) {
    std::vector<std::string> paths;
    for (const char* name : {"a.zip", "bad.fbk", "c.ZIP", "same.zip"}) {
        paths.push_back((downloads_ / name).string());
        // The content does not matter, since the held import looks only at the file's name.
        std::ofstream(paths.back()) << "not a backup";
    }
    HeldImports held;
    auto vm = Make(held.Function());
    // The same file twice counts once; other files are left out.
    vm->ImportFiles({paths[0], paths[1], (downloads_ / "notes.txt").string(), paths[2], paths[3], paths[0]});
    ASSERT_TRUE(held.WaitStarted(2));
    ASSERT_TRUE(dispatcher_.RunPostedUntil([&] { return Lines(vm->StatusText()).size() == 2U; }));
    EXPECT_EQ(vm->StatusText(), "[1/4] a.zip: Se restaurează copia…\n[2/4] bad.fbk: Se restaurează copia…");
    // The first two hold the two slots (which of them starts first is the threads' affair).
    const std::vector<std::string> started = held.Started();
    EXPECT_EQ((std::set<std::string>{started.begin(), started.end()}), (std::set<std::string>{"a.zip", "bad.fbk"}));

    // Busy: a second batch and the start commands are refused.
    vm->ImportFiles({paths[0]});
    EXPECT_FALSE(vm->RefreshCommand()->CanExecute());
    EXPECT_FALSE(vm->ImportSelectedCommand()->CanExecute());

    // The later files finish first; the lines still come in the selection's order.
    held.Release("bad.fbk");
    ASSERT_TRUE(held.WaitStarted(3));
    held.Release("c.ZIP");
    ASSERT_TRUE(held.WaitStarted(4));
    held.Release("same.zip");
    held.Release("a.zip");
    ASSERT_TRUE(dispatcher_.RunPostedUntil([&] { return !vm->IsBusy(); }));
    EXPECT_EQ(Lines(vm->StatusText()), (std::vector<std::string>{
                                           "[1/4] a.zip: importată — „a.zip”, copie din 05.03.2025, 09:00.",
                                           "[2/4] bad.fbk: importul a eșuat: discul este plin.",
                                           "[3/4] c.ZIP: importată — „c.ZIP”, copie din 05.03.2025, 09:00.",
                                           "[4/4] same.zip: este deja importată („same.zip”).",
                                       }));
    // Two of the four files were added; a failed one and one already there do not undo that.
    EXPECT_TRUE(vm->HasChanges());
    EXPECT_TRUE(vm->RefreshCommand()->CanExecute());
}

TEST_F(SagaWebImportViewModelTest, StoppingLeavesTheWaitingFilesUntouched) {
    std::vector<std::string> paths;
    for (const char* name : {"1.zip", "2.zip", "3.zip", "4.zip", "5.zip"}) {
        paths.push_back((downloads_ / name).string());
        std::ofstream(paths.back()) << "x";
    }
    HeldImports held;
    auto vm = Make(held.Function());
    vm->ImportFiles(paths);
    ASSERT_TRUE(held.WaitStarted(2));
    // Nothing has been released, so the two running imports leave their wait through the stop
    // token and throw OperationCanceled. The other three never start, which gives the two
    // different texts expected below.
    vm->CancelCommand()->Execute();
    ASSERT_TRUE(dispatcher_.RunPostedUntil([&] { return !vm->IsBusy(); }));
    const std::string stopped =
        "oprit. Copia nu a fost importată; serverul Firebird poate continua restaurarea în fundal încă puțin timp "
        "(fișierul temporar se șterge la următorul import).";
    const std::string waiting = "nu a mai fost importată (oprit înainte de a începe).";
    EXPECT_EQ(Lines(vm->StatusText()),
              (std::vector<std::string>{"[1/5] 1.zip: " + stopped, "[2/5] 2.zip: " + stopped, "[3/5] 3.zip: " + waiting,
                                        "[4/5] 4.zip: " + waiting, "[5/5] 5.zip: " + waiting}));
    EXPECT_EQ(held.Started().size(), 2U);
    EXPECT_FALSE(vm->HasChanges());
}

TEST_F(SagaWebImportViewModelTest, NothingToImportShowsTheDropHint) {
    HeldImports held;
    auto vm = Make(held.Function());
    const std::string hint = "Trageți aici fișiere .zip descărcate din Saga Web (sau fișierul .FBK din ele).";
    // Neither path is accepted: one ends in .txt, and the other is a file called "zip" with no
    // extension at all.
    vm->ImportFiles({(downloads_ / "notes.txt").string(), (downloads_ / "zip").string()});
    EXPECT_EQ(vm->StatusText(), hint);
    EXPECT_FALSE(vm->IsBusy());

    // No candidate ticked.
    vm->ImportSelectedCommand()->Execute();
    EXPECT_EQ(vm->StatusText(), hint);
    // A picker closed without a choice starts nothing; its title and filter are the window's.
    vm->PickFilesCommand()->Execute();
    EXPECT_EQ(asked_, std::vector<std::string>{"Alegeți copiile de siguranță Saga Web | Copii Saga Web (.zip, .fbk) | "
                                               "*.zip *.fbk"});
    EXPECT_FALSE(vm->IsBusy());
    EXPECT_TRUE(held.Started().empty());
    vm->CloseCommand()->Execute();
    EXPECT_EQ(closed_, 1);
}

TEST_F(SagaWebImportViewModelTest, AChosenFolderThatIsGoneAndBackToDownloads) {
    auto vm = Make();
    Scan(*vm);
    EXPECT_EQ(vm->DownloadsText(), "Nicio copie Saga Web neimportată în acest folder (ultimele 60 de zile).");

    const fs::path chosen = dir_ / "copii";
    fs::create_directories(chosen);
    // Set after Make, which works because the picker reads the field only when it is called.
    picked_folder_ = chosen.string();
    vm->ChooseFolderCommand()->Execute();
    ASSERT_TRUE(dispatcher_.RunPostedUntil([&] { return vm->IsFolderChosen(); }));
    EXPECT_EQ(asked_, std::vector<std::string>{"Alegeți folderul în care descărcați copiile Saga Web"});
    EXPECT_EQ(vm->FolderText(), chosen.string());

    fs::remove(chosen);
    // The choice survives the loss of the folder: the path stays on display and is still marked as
    // chosen, and only the headline changes.
    Scan(*vm);
    EXPECT_EQ(vm->FolderText(), chosen.string());
    EXPECT_TRUE(vm->IsFolderChosen());
    EXPECT_EQ(vm->DownloadsText(), "Folderul ales nu există acum. Alegeți alt folder sau folosiți Descărcări.");
    EXPECT_FALSE(vm->HasOlderHidden());

    vm->UseDownloadsCommand()->Execute();
    ASSERT_TRUE(dispatcher_.RunPostedUntil([&] { return !vm->IsFolderChosen(); }));
    EXPECT_EQ(vm->FolderText(), downloads_.string());
    // Going back to the downloads removes the saved choice from the store. Choosing a folder does
    // not count as a change of the imported firms, hence the check after it.
    EXPECT_EQ(store_->ReadDownloadFolder(), std::nullopt);
    EXPECT_FALSE(vm->HasChanges());
}

TEST_F(SagaWebImportViewModelTest, AStoreThatCannotBeWrittenSaysSo) {
    // The store's folder cannot be made: a file stands where its parent would be.
    std::ofstream(dir_ / "file") << "x";
    // A directory cannot be created below a regular file, so this fails for any account, even one
    // that ignores permission bits.
    store_ = sagaweb::SnapshotStore::ForLocation((dir_ / "file" / "store").string(), {}, 0, std::nullopt, nullptr);
    importer_ = std::make_shared<sagaweb::SagaWebImporter>(store_, connection::SagaOptions{}, nullptr);
    auto vm = Make();
    // The picked folder itself exists, so the only thing that can fail is saving the choice.
    picked_folder_ = downloads_.string();
    vm->ChooseFolderCommand()->Execute();
    // Only the start of the message is compared, since what follows depends on the error reported.
    EXPECT_EQ(vm->StatusText().rfind("Folderul nu a putut fi salvat: ", 0), 0U) << vm->StatusText();
    dispatcher_.RunPosted();
    EXPECT_FALSE(vm->IsFolderChosen());
}

TEST_F(SagaWebImportViewModelTest, AStoreThatIsRefusedSaysWhyInPlaceOfTheList) {
    store_ = sagaweb::SnapshotStore::ForLocation(std::nullopt, dir_ / "tallyvane", ::geteuid(), std::vector<unsigned>{},
                                                 nullptr);
    importer_ = std::make_shared<sagaweb::SagaWebImporter>(store_, connection::SagaOptions{}, nullptr);
    // Writes one record while the folder is still accepted, so there is something to list first
    // and something to withhold later.
    store_->Upsert(sagaweb::SnapshotRecord{.code = "0001", .cui = "1", .name = "Alfa SRL"});
    // Each Make here builds a temporary view model that reads the store afresh.
    EXPECT_EQ(Make()->Imported().size(), 1u);
    EXPECT_EQ(Make()->EmptyImportedText(), "Nicio firmă importată încă.");

    // Opened to every account: the copies are not listed, and the window says why.
    fs::permissions(store_->Root(), fs::perms(0707));
    auto vm = Make();
    EXPECT_TRUE(vm->Imported().empty());
    // Verify yields the reason for a refusal, or nothing when the folder is accepted. The
    // substitute text makes a wrong acceptance readable in the failure output.
    EXPECT_EQ(vm->EmptyImportedText(), store_->PrivateFolder()->Verify().value_or("(accepted)"));
    EXPECT_EQ(vm->EmptyImportedText().rfind("Folderul copiilor Saga Web (" + store_->Root().string() +
                                                ") poate fi accesat și de orice alt cont al calculatorului",
                                            0),
              0u)
        << vm->EmptyImportedText();
}

}  // namespace
}  // namespace tallyvane::ui

namespace tallyvane::ui {
namespace {

// Checks how a row takes its first tick from the candidate: not_newer_than leaves it unticked,
// while supersedes leaves it ticked and fills the text with both dates, here 01.03.2025 for the
// imported copy and 09.03.2025 for the download.
TEST(SagaWebCandidateRowTest, ADownloadNoNewerThanTheImportedCopyStartsUnticked) {
    sagaweb::SnapshotRecord imported;
    imported.name = "Firma SRL";
    imported.taken_at = sagaweb::LocalClock::Time(std::chrono::local_days{std::chrono::year{2025} / 3 / 1});
    sagaweb::DownloadCandidate older;
    older.file_name = "a.zip";
    older.not_newer_than = imported;
    sagaweb::DownloadCandidate newer;
    newer.file_name = "b.zip";
    newer.taken_at = std::chrono::local_days{std::chrono::year{2025} / 3 / 9};
    newer.supersedes = imported;

    const SagaWebCandidateRow not_newer_row(older);
    EXPECT_FALSE(not_newer_row.IsSelected());
    EXPECT_TRUE(not_newer_row.IsNotNewer());
    EXPECT_FALSE(not_newer_row.IsNewer());
    SagaWebCandidateRow newer_row(newer);
    EXPECT_TRUE(newer_row.IsSelected());
    EXPECT_EQ(newer_row.Newer(), "Copie mai nouă pentru „Firma SRL” (01.03.2025 → 09.03.2025)");
    newer_row.SetIsSelected(false);
    EXPECT_FALSE(newer_row.IsSelected());
}

}  // namespace
}  // namespace tallyvane::ui
