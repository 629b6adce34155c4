/*
 * Drives the real setup window with a scripted scanner and scripted message boxes, writing
 * settings to a temporary folder. ShowDialog blocks until the window closes, so each modal test
 * hands RunScript its steps beforehand: a condition to wait for, then the action to take. The
 * results are checked after the dialog returns. The last test shows the window without a modal
 * loop, because it only measures the layout.
 */
#include "ui/setup/setup_window.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include "app/dialogs/window_extensions.h"
#include "app/settings/user_config.h"
#include "testing/files/temp_folder_test.h"
#include "testing/ui/scripted_install_scanner.h"
#include "testing/ui/scripted_message_boxes.h"
#include "testing/ui/test_application.h"
#include "testing/ui/ui_script.h"
#include "ui/saga/saga_install_scan_view_model.h"
#include "ui/saga/saga_install_scan_window.h"
#include "ui/setup/setup_window_view_model.h"

namespace tallyvane::ui {
namespace {

namespace fs = std::filesystem;

class SetupWindowTest : public testing::TempFolderTest {
protected:
    // The base SetUp runs first because dir_ is used below, and the application has to exist
    // before a test creates its first widget. With the first settings path absent, the file in
    // dir_ is the one the tests look at.
    void SetUp() override {
        TempFolderTest::SetUp();
        testing::TestApplication();
        settings_ = std::make_unique<app::UserConfig>(app::UserConfig::Paths{std::nullopt, dir_ / "appsettings.json"});
    }
    std::unique_ptr<app::UserConfig> settings_;
    testing::ScriptedMessageBoxes messages_;
};

// Covers the whole successful path: automatic scan, Escape out of it, typing a folder, Enter to
// save.
TEST_F(SetupWindowTest, TheScanOpensOverItAtOnceAndEnterSavesTheTypedFolder) {
    auto scanner = std::make_shared<testing::ScriptedInstallScanner>(std::vector<discovery::SagaInstallCandidate>{
        {"/srv/SAGA C.3.0", 4, discovery::SagaCandidateKind::Local, std::nullopt, {}}});
    SetupWindow window(*settings_, "Saga:SagaFolder is required.", scanner, &messages_);
    EXPECT_EQ(window.windowTitle(), "Tallyvane — Configurare inițială");
    EXPECT_EQ(window.size(), QSize(640, 320));
    auto* field = window.findChild<QLineEdit*>("sagaFolder");
    auto* error = window.findChild<QLabel*>("error");
    // Noted while the scan window is open, since that window is destroyed before the final checks
    // run.
    QWidget* scan_owner = nullptr;
    testing::RunScript({
        {[] { return testing::ActiveModal<SagaInstallScanWindow>() != nullptr; },
         [&] {
             scan_owner = testing::ActiveModal<SagaInstallScanWindow>()->parentWidget();
             // Checked inside the script because a child widget counts as visible only while its
             // window is shown.
             EXPECT_TRUE(error->isVisible());
             EXPECT_EQ(error->text(), "Saga:SagaFolder is required.");
             // Differs from the fallback colour in ErrorLabel (0xB2, 0x22, 0x22), so it shows that
             // the theme's brush was found.
             EXPECT_EQ(error->palette().color(QPalette::WindowText), QColor(0xB3, 0x26, 0x1E));
             QTest::keyClick(testing::ActiveModal<SagaInstallScanWindow>(), Qt::Key_Escape);
         }},
        {[] { return testing::ActiveModal<SagaInstallScanWindow>() == nullptr; },
         [&] {
             EXPECT_TRUE(window.isVisible());
             // A cancelled scan must leave the field untouched.
             EXPECT_EQ(field->text(), "");
             field->setFocus();
             // The two leading spaces exercise the trimming in Save; the path read back at the end
             // has none.
             QTest::keyClicks(field, QString::fromStdString("  " + dir_.string()));
             QTest::keyClick(field, Qt::Key_Return);
         }},
    });
    EXPECT_TRUE(app::WindowExtensions::ShowDialog(window));
    EXPECT_EQ(scan_owner, &window);
    EXPECT_TRUE(messages_.shown.empty());
    EXPECT_EQ(settings_->ReadInstalls().at(0).path, dir_.string());
}

// The candidate is a host location, so it reaches the field without having to exist on this
// machine.
TEST_F(SetupWindowTest, AChosenInstallationFillsTheFieldAndEscapeCancels) {
    auto scanner = std::make_shared<testing::ScriptedInstallScanner>(std::vector<discovery::SagaInstallCandidate>{
        {"SRV:C:\\SAGA", 9, discovery::SagaCandidateKind::Server, "SRV", {}}});
    SetupWindow window(*settings_, "", scanner, &messages_);
    auto* field = window.findChild<QLineEdit*>("sagaFolder");
    testing::RunScript({
        {[] {
             auto* scan = testing::ActiveModal<SagaInstallScanWindow>();
             // Return is useful only once a candidate is listed, so an open scan window alone is
             // not enough.
             return scan != nullptr && scan->ViewModel().HasResults();
         },
         [&] {
             // An empty error text hides the label altogether.
             EXPECT_FALSE(window.findChild<QLabel*>("error")->isVisible());
             QTest::keyClick(testing::ActiveModal<SagaInstallScanWindow>(), Qt::Key_Return);
         }},
        {[&] { return field->text() == "SRV:C:\\SAGA"; }, [&] { QTest::keyClick(&window, Qt::Key_Escape); }},
    });
    EXPECT_FALSE(app::WindowExtensions::ShowDialog(window));
    // Cancelling writes nothing, even though a folder had been filled in.
    EXPECT_FALSE(fs::exists(dir_ / "appsettings.json"));
}

TEST_F(SetupWindowTest, ClosingByTheTitleBarCountsAsCancel) {
    auto scanner = std::make_shared<testing::ScriptedInstallScanner>();
    SetupWindow window(*settings_, "", scanner, &messages_);
    // Any text that is not blank makes AutoScanIfEmpty skip the scan, which the zero count below
    // confirms.
    window.ViewModel().SetSagaFolder("typed");  // nothing to scan for
    testing::RunScript({{[&] { return window.isVisible(); }, [&] { window.close(); }}});
    EXPECT_FALSE(app::WindowExtensions::ShowDialog(window));
    EXPECT_EQ(scanner->Scans(), 0);
}

TEST_F(SetupWindowTest, EveryFailureLineStaysReadableAsTheWindowGrowsToIt) {
    // Five failures, the first long enough to wrap, so the needed height depends on the label's
    // width as well as on the line breaks.
    const std::string failures =
        "Saga:SagaFolder '/home/contabil/Documente/Saga C.3.0 copie veche' does not exist or is not a directory.\n"
        "Saga:Port 70000 is outside the valid range 1-65535.\nSaga:FallbackPort 0 is outside the valid range "
        "1-65535.\nSaga:User is required.\nSaga:Password is required.";
    SetupWindow window(*settings_, failures, std::make_shared<testing::ScriptedInstallScanner>(), &messages_);
    window.ViewModel().SetSagaFolder("typed");  // nothing to scan for
    window.show();
    // Lets the pending show and layout events run; the sizes below are not final before that.
    testing::ProcessEvents();
    auto* error = window.findChild<QLabel*>("error");
    EXPECT_EQ(window.width(), 640);
    EXPECT_GT(window.height(), 320);
    // heightForWidth is the height the wrapped text needs at the label's actual width; anything
    // less would cut off lines.
    EXPECT_GE(error->height(), error->heightForWidth(error->width()));
    for (const QPushButton* button : window.findChildren<QPushButton*>()) {
        EXPECT_EQ(button->height(), 38) << button->text().toStdString();
        // The button's bottom edge in window coordinates must stay above the 16-pixel margin: in a
        // window 400 high, at 384 or less. The fixed height checked before it shows that the
        // buttons were not squeezed to make room.
        EXPECT_LE(button->mapTo(&window, QPoint(0, button->height())).y(), window.height() - 16);
    }
    window.close();
}

}  // namespace
}  // namespace tallyvane::ui
