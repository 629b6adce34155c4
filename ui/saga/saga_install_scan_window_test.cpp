/*
 * Drives the real window with a scripted scanner in place of a disk search. Each test queues a
 * zero timer before the blocking ShowDialog call, so its lambda runs inside the dialog's own event
 * loop, waits for the scan, checks the widgets and presses the key that closes the dialog. The
 * dialog's result and the chosen path are checked after that.
 */
#include "ui/saga/saga_install_scan_window.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include "app/dialogs/window_extensions.h"
#include "testing/ui/scripted_install_scanner.h"
#include "testing/ui/test_application.h"
#include "ui/saga/saga_install_scan_view_model.h"

namespace tallyvane::ui {
namespace {

using discovery::SagaInstallCandidate;

// Finds a button by its exact caption, at any depth; nullptr when none matches.
QPushButton* Button(QWidget& window, const QString& text) {
    for (QPushButton* button : window.findChildren<QPushButton*>()) {
        if (button->text() == text) return button;
    }
    return nullptr;
}

//! Runs the event loop until `done` or 10 seconds.
template <typename Done>
void RunUntil(Done done) {
    // A timeout is not reported here: the loop simply ends, and the expectations after it fail.
    QElapsedTimer clock;
    clock.start();
    while (!done() && clock.elapsed() < 10000) QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
}

TEST(SagaInstallScanWindowTest, ScansWhenShownListsTheFindsAndReturnsTheChoice) {
    testing::TestApplication();
    auto scanner = std::make_shared<testing::ScriptedInstallScanner>(std::vector<SagaInstallCandidate>{
        {"/srv/SAGA C.3.0", 12, discovery::SagaCandidateKind::Local, std::nullopt, {}},
        {"/srv/SAGA PS", 1, discovery::SagaCandidateKind::Local, std::nullopt, models::SagaProduct::PartidaSimpla}});
    SagaInstallScanWindow window(scanner, "");
    EXPECT_EQ(window.windowTitle(), "Detectare instalări Saga");
    EXPECT_EQ(window.size(), QSize(540, 420));
    auto* list = window.findChild<QListWidget*>("candidates");
    QPushButton* select = Button(window, "Selectează");
    QTimer::singleShot(0, [&] {
        RunUntil([&] { return list->count() == 2; });
        EXPECT_EQ(list->item(1)->text(), "/srv/SAGA PS \u2014 1 firmă \u00B7 partidă simplă");
        // The test has selected nothing yet: the first find is preselected.
        EXPECT_EQ(list->currentRow(), 0);
        EXPECT_TRUE(list->isVisible());
        EXPECT_TRUE(select->isEnabled());
        // The new row reaches the view model through currentRowChanged, so Return, which presses
        // the default button, accepts the second path.
        list->setCurrentRow(1);
        QTest::keyClick(&window, Qt::Key_Return);
    });
    EXPECT_TRUE(app::WindowExtensions::ShowDialog(window));
    EXPECT_EQ(window.ViewModel().ChosenPath(), "/srv/SAGA PS");
    EXPECT_EQ(scanner->Scans(), 1);
}

TEST(SagaInstallScanWindowTest, NothingFoundShowsWhyAndEscapeCancels) {
    testing::TestApplication();
    auto scanner = std::make_shared<testing::ScriptedInstallScanner>();
    SagaInstallScanWindow window(scanner, "/srv/x");
    QTimer::singleShot(0, [&] {
        RunUntil([&] { return window.ViewModel().HasNoResults(); });
        bool hint_shown = false;
        // The labels of all pages are found, shown or not, so visibility is what proves that the
        // empty page is the current one.
        for (QLabel* label : window.findChildren<QLabel*>()) {
            if (label->text() == "Folosiți butonul \u201ERăsfoiește…\" pentru a alege manual.")
                hint_shown = label->isVisible();
        }
        EXPECT_TRUE(hint_shown);
        EXPECT_FALSE(Button(window, "Selectează")->isEnabled());
        QTest::keyClick(&window, Qt::Key_Escape);
    });
    EXPECT_FALSE(app::WindowExtensions::ShowDialog(window));
    // Cancelling leaves no choice, even though the window was opened with a current path.
    EXPECT_EQ(window.ViewModel().ChosenPath(), std::nullopt);
}

}  // namespace
}  // namespace tallyvane::ui
