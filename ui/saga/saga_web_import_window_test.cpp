/*
 * Runs the real import window against a temporary folder and checks its widgets, with scripted
 * message boxes and imports that last until they are stopped. Whatever a test needs in the
 * downloads folder or the store goes there before Open, which shows the window and waits until the
 * view model has a text for the folder. Background work shows up only as events are processed, so
 * it is awaited with RunUntil, while the direct effect of a click, drop or close is checked at
 * once. Widgets are found by object name or exact Romanian caption, so rewording a caption means
 * changing it here too.
 */
#include "ui/saga/saga_web_import_window.h"

#include <gtest/gtest.h>

#include <QAccessible>
#include <QApplication>
#include <QCheckBox>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QElapsedTimer>
#include <QLabel>
#include <QLineEdit>
#include <QMimeData>
#include <QPushButton>
#include <QScrollArea>
#include <QTest>
#include <QUrl>
#include <algorithm>
#include <condition_variable>
#include <fstream>
#include <mutex>

#include "core/common/operation_canceled.h"
#include "core/connection/saga_options.h"
#include "core/sagaweb/import/saga_web_importer.h"
#include "core/sagaweb/snapshot_store.h"
#include "testing/files/temp_folder_test.h"
#include "testing/sagaweb/saga_web_backup.h"
#include "testing/ui/scripted_message_boxes.h"
#include "testing/ui/test_application.h"

namespace tallyvane::ui {
namespace {

namespace fs = std::filesystem;

// Hidden buttons are found as well, so a test can tell a button that is hidden from one that does
// not exist (null).
QPushButton* Button(QWidget& window, const QString& text) {
    for (QPushButton* button : window.findChildren<QPushButton*>()) {
        if (button->text() == text) return button;
    }
    return nullptr;
}

QLabel* Label(QWidget& window, const QString& text) {
    for (QLabel* label : window.findChildren<QLabel*>()) {
        if (label->text() == text) return label;
    }
    return nullptr;
}

// Handles events in slices of about 20 ms until `done` holds or 10 seconds have passed. `done` is
// asked once more at the end, so it must be repeatable and free of side effects.
template <typename Done>
bool RunUntil(Done done) {
    QElapsedTimer clock;
    clock.start();
    while (!done() && clock.elapsed() < 10000) QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    return done();
}

//! Imports that run until the batch is stopped, telling the test which files they were given.
struct EndlessImports {
    // Guards `given`, which import threads append to while the test thread reads it.
    std::mutex mutex;
    // The _any variant is needed because only it has a wait that takes a stop token. Nothing
    // notifies it; the stop request itself ends the wait.
    std::condition_variable_any stopped;
    std::vector<std::string> given;

    SagaWebImportViewModel::ImportFunction Function() {
        return [this](const std::string& path, const std::function<void(std::string_view)>& progress,
                      std::stop_token stop) -> sagaweb::SagaWebImportResult {
            {
                // The inner scope releases the mutex before `progress` runs and before the same
                // non-recursive mutex is locked again below.
                std::lock_guard lock(mutex);
                given.push_back(fs::path(path).filename().string());
            }
            progress("Se restaurează copia…");
            std::unique_lock lock(mutex);
            // The predicate is never true, so the wait ends only on a stop request, at once if one
            // was already made. The exception then reports the import as cancelled, not finished.
            stopped.wait(lock, stop, [] { return false; });
            throw common::OperationCanceled();
        };
    }
    std::vector<std::string> Given() {
        std::lock_guard lock(mutex);
        return given;
    }
};

class SagaWebImportWindowTest : public testing::TempFolderTest {
protected:
    void SetUp() override {
        TempFolderTest::SetUp();
        // Qt needs the application object before a test creates its first widget.
        testing::TestApplication();
        fs::create_directories(dir_ / "downloads");
        store_ = sagaweb::SnapshotStore::ForLocation((dir_ / "store").string(), {}, 0, std::nullopt, nullptr);
        // The importer works on the same store object as the tests, so records they put in
        // `store_` are the ones the window lists.
        importer_ = std::make_shared<sagaweb::SagaWebImporter>(store_, connection::SagaOptions{}, nullptr);
    }

    // Only the message boxes and the import are replaced. Closing stays the window's own, so tests
    // can check that it is refused or carried out.
    std::unique_ptr<SagaWebImportWindow> Open() {
        SagaWebImportViewModel::Seams seams;
        seams.messages = &messages_;
        seams.import = imports_.Function();
        auto window = std::make_unique<SagaWebImportWindow>(
            importer_, [this]() -> std::optional<std::string> { return (dir_ / "downloads").string(); },
            std::move(seams));
        // Children of a window that is not shown report isVisible() as false, so the visibility
        // checks depend on this call.
        window->show();
        EXPECT_TRUE(RunUntil([&] { return !window->ViewModel().DownloadsText().empty(); }));
        return window;
    }

    //! Sends the drag and the drop of `data` to the window; whether the drop was taken.
    static bool Drop(QWidget& window, QMimeData& data) {
        const QPoint at(100, 100);
        QDragEnterEvent enter(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(&window, &enter);
        // The drop is sent even if the drag was refused, which a real drag would not do, so that
        // both handlers are seen to give the same verdict.
        QDropEvent drop(QPointF(at), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(&window, &drop);
        EXPECT_EQ(enter.isAccepted(), drop.isAccepted());
        return drop.isAccepted();
    }

    static QList<QUrl> Files(const std::vector<fs::path>& paths) {
        QList<QUrl> urls;
        for (const auto& path : paths) urls << QUrl::fromLocalFile(QString::fromStdString(path.string()));
        return urls;
    }

    std::shared_ptr<sagaweb::SnapshotStore> store_;
    std::shared_ptr<sagaweb::SagaWebImporter> importer_;
    // The window keeps a pointer to the boxes and its import function one to `imports_`. Both are
    // fixture members and so outlive the windows, which are locals of the tests.
    testing::ScriptedMessageBoxes messages_;
    EndlessImports imports_;
};

// Qt takes a single & in a check box's text for a shortcut marker and drops it. The accessible
// name is read with such markers resolved, so it matches the file name only if the ampersand
// survived.
TEST_F(SagaWebImportWindowTest, ADownloadNamedWithAnAmpersandShowsItOnItsTick) {
    const std::string name = "Bălan & Fiii SRL_2025-03-05.zip";
    // The temporary stream closes at the end of the statement, so the byte is on disk before the
    // file is zipped.
    std::ofstream(dir_ / "BALAN_1_FB3.FBK") << "x";
    testing::SagaWebBackup::Zip(dir_ / "downloads" / name, {{"BALAN_1_FB3.FBK", dir_ / "BALAN_1_FB3.FBK"}});
    auto window = Open();
    // Open waits only for the folder's text, so the row gets a wait of its own.
    ASSERT_TRUE(RunUntil([&] { return window->findChild<QCheckBox*>("CandidateCheck") != nullptr; }));
    auto* tick = window->findChild<QCheckBox*>("CandidateCheck");
    EXPECT_EQ(QAccessible::queryAccessibleInterface(tick)->text(QAccessible::Name).toStdString(), name);
}

TEST_F(SagaWebImportWindowTest, AnEmptyFolderAndStoreShowOnlyWhatCanBeDone) {
    auto window = Open();
    EXPECT_EQ(window->windowTitle(), "Firme Saga Web — copii de siguranță");
    EXPECT_EQ(window->minimumSize(), QSize(560, 480));
    EXPECT_NE(Label(*window, "Nicio copie Saga Web neimportată în acest folder (ultimele 60 de zile)."), nullptr);
    EXPECT_FALSE(Button(*window, "Importă copiile bifate")->isVisible());
    EXPECT_FALSE(window->findChild<QScrollArea*>("Candidates")->isVisible());
    EXPECT_FALSE(Button(*window, "Folosește Descărcări")->isVisible());
    EXPECT_TRUE(Button(*window, "Alege fișiere…")->isVisible());
    EXPECT_TRUE(Label(*window, "sau trageți fișierele .zip în această fereastră")->isVisible());
    EXPECT_TRUE(window->findChild<QLabel*>("NoImported")->isVisible());
    EXPECT_EQ(window->findChild<QLabel*>("NoImported")->text(), "Nicio firmă importată încă.");
    EXPECT_FALSE(Button(*window, "Oprește")->isVisible());
    EXPECT_TRUE(Button(*window, "Închide")->isEnabled());
    window->close();
}

TEST_F(SagaWebImportWindowTest, DroppedFilesAreImportedAndTheWindowStaysOpenUntilStopped) {
    // The contents do not matter because the import is replaced; only the extensions count, and
    // the upper-case .FBK checks that letter case is ignored.
    for (const char* name : {"a.zip", "b.FBK", "c.txt"}) std::ofstream(dir_ / "downloads" / name) << "x";
    auto window = Open();
    SagaWebImportViewModel& vm = window->ViewModel();

    // Text carries no files: no drop.
    QMimeData text;
    text.setText("a.zip");
    EXPECT_FALSE(Drop(*window, text));
    // Only other files: the hint, nothing imported.
    QMimeData other;
    other.setUrls(Files({dir_ / "downloads" / "c.txt"}));
    // The drop is taken because it carries files; their extensions are judged afterwards, which is
    // what lets the window answer with a hint.
    EXPECT_TRUE(Drop(*window, other));
    EXPECT_EQ(window->findChild<QLabel*>("StatusText")->text(),
              "Trageți aici fișiere .zip descărcate din Saga Web (sau fișierul .FBK din ele).");
    EXPECT_FALSE(vm.IsBusy());

    // A mix: the .zip and the .fbk only.
    QMimeData mix;
    mix.setUrls(Files({dir_ / "downloads" / "a.zip", dir_ / "downloads" / "b.FBK", dir_ / "downloads" / "c.txt"}));
    EXPECT_TRUE(Drop(*window, mix));
    // The first import does not return by itself, so a count of two proves that the second did not
    // wait for it.
    ASSERT_TRUE(RunUntil([&] { return imports_.Given().size() == 2U; }));
    // Both run at once, in whichever order their threads start.
    std::vector<std::string> given = imports_.Given();
    std::sort(given.begin(), given.end());
    EXPECT_EQ(given, (std::vector<std::string>{"a.zip", "b.FBK"}));
    ASSERT_TRUE(RunUntil([&] { return Button(*window, "Oprește")->isVisible(); }));
    EXPECT_FALSE(Button(*window, "Închide")->isEnabled());
    EXPECT_FALSE(Button(*window, "Alege fișiere…")->isEnabled());

    // While the batch runs: another drop and closing are refused.
    EXPECT_TRUE(Drop(*window, mix));
    window->close();
    EXPECT_TRUE(window->isVisible());

    // The stop request wakes both waiting imports, and the batch is over once they have thrown.
    Button(*window, "Oprește")->click();
    ASSERT_TRUE(RunUntil([&] { return !vm.IsBusy(); }));
    // Still two: the drop made during the batch was accepted as an event but started no import.
    EXPECT_EQ(imports_.Given().size(), 2U);
    EXPECT_TRUE(Button(*window, "Închide")->isEnabled());
    Button(*window, "Închide")->click();
    EXPECT_FALSE(window->isVisible());
}

TEST_F(SagaWebImportWindowTest, AFirmWithoutANameGetsABoxAndItsCopyCanBeRemoved) {
    sagaweb::SnapshotRecord named;
    named.code = "0001";
    named.cui = "12345678";
    named.name = "Construct Vest SRL";
    named.name_source = "du";
    // Copied from the named record, then given its own code and CUI. Its name is only the CUI with
    // a prefix and its source is "cui", so it alone gets a name box.
    sagaweb::SnapshotRecord unnamed = named;
    unnamed.code = "0002";
    unnamed.cui = "23456789";
    unnamed.name = "CUI 23456789";
    unnamed.name_source = "cui";
    store_->Upsert(named);
    store_->Upsert(unnamed);
    auto window = Open();
    EXPECT_FALSE(window->findChild<QLabel*>("NoImported")->isVisible());
    const auto boxes = window->findChildren<QLineEdit*>("FirmName");
    ASSERT_EQ(boxes.size(), 1);
    EXPECT_EQ(boxes[0]->placeholderText(), "Denumirea firmei (copia nu o conține)");
    EXPECT_NE(Label(*window, "Construct Vest SRL"), nullptr);

    // The box already holds "CUI 23456789" and the keys are added after it; the leading space
    // separates the two parts in the saved name.
    QTest::keyClicks(boxes[0], " Logistic Nord");
    Button(*window, "Salvează denumirea")->click();
    EXPECT_EQ(window->findChild<QLabel*>("StatusText")->text(),
              "Denumirea a fost salvată: „CUI 23456789 Logistic Nord”.");
    EXPECT_TRUE(window->ViewModel().HasChanges());

    // Removing one copy, after the question.
    messages_.confirm_answers = {true};
    // Both firms have this button and the first one found is clicked, so the checks below count
    // what is left without saying which firm went.
    Button(*window, "Șterge copia")->click();
    ASSERT_TRUE(RunUntil([&] { return window->ViewModel().Imported().size() == 1U; }));
    EXPECT_EQ(store_->Load().size(), 1U);
    // One box in all: the removal asked its question, while saving the name reported only in the
    // status line.
    ASSERT_EQ(messages_.shown.size(), 1U);
    EXPECT_EQ(messages_.shown[0].title, "Saga Web");
    window->close();
}

}  // namespace
}  // namespace tallyvane::ui
