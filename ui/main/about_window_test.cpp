/*
 * Checks the About texts on the view model alone, then the real dialog: its title, size, shown
 * version and the result that each way of closing gives. The window tests call
 * testing::TestApplication() first, since Qt needs an application object before a widget is made.
 */
#include "ui/main/about_window.h"

#include <gtest/gtest.h>

#include <QLabel>
#include <QTest>
#include <QTimer>

#include "app/dialogs/window_extensions.h"
#include "core/common/build_version.h"
#include "testing/ui/test_application.h"
#include "ui/main/about_window_view_model.h"

namespace tallyvane::ui {
namespace {

TEST(AboutWindowViewModelTest, Texts) {
    const auto close = [](bool) {};
    EXPECT_EQ(AboutWindowViewModel(close, "1.4.2").VersionText(), "Versiunea 1.4.2");
    EXPECT_EQ(AboutWindowViewModel(close, std::nullopt).VersionText(), "Versiunea (necunoscută)");
    EXPECT_EQ(AboutWindowViewModel(close, "  ").VersionText(), "Versiunea (necunoscută)");
    const AboutWindowViewModel vm(close, "1.0.0");
    EXPECT_EQ(vm.VendorContactText(), "Suport: suport@tallyvane.ro");
    EXPECT_NE(vm.DisclaimerIndependence().find("nu este afiliată"), std::string::npos);
    EXPECT_TRUE(vm.DisclaimerTrademark().starts_with("SAGA este marcă înregistrată a SAGA SOFTWARE S.R.L.; "));
}

TEST(AboutWindowTest, TheButtonEnterAndEscapeCloseWithTrueTheTitleBarWithFalse) {
    testing::TestApplication();
    struct Case {
        std::function<void(AboutWindow&)> close;
        bool result;
    };
    // Both keys end in the close command, which passes true; close() goes round the command, and
    // the dialog gives false.
    const std::vector<Case> cases = {
        {[](AboutWindow& w) { QTest::keyClick(&w, Qt::Key_Return); }, true},
        {[](AboutWindow& w) { QTest::keyClick(&w, Qt::Key_Escape); }, true},
        {[](AboutWindow& w) { w.close(); }, false},
    };
    for (const Case& test : cases) {
        // The outer optional is set and the inner one is empty, so the window shows the
        // unknown-version text instead of asking AppVersion::Whole().
        AboutWindow window(std::optional<std::string>{});
        EXPECT_EQ(window.windowTitle(), "Despre Tallyvane");
        EXPECT_EQ(window.size(), QSize(560, 500));
        bool version_shown = false;
        for (QLabel* label : window.findChildren<QLabel*>())
            version_shown |= label->text() == "Versiunea (necunoscută)";
        EXPECT_TRUE(version_shown);
        // ShowDialog returns only when the window has closed, so the closing step is queued first
        // and runs once the dialog's event loop turns. What it captures by reference outlives it,
        // as the dialog ends within the same pass.
        QTimer::singleShot(0, [&] { test.close(window); });
        EXPECT_EQ(app::WindowExtensions::ShowDialog(window), test.result);
    }
}

//! The running program's version, whole as `tallyvane --version` prints it: every commit's build
//! carries its own after "+", so two builds are told apart.
TEST(AboutWindowTest, TheRunningProgramsVersionIsShownWhole) {
    testing::TestApplication();
    const AboutWindow window;
    const auto informational = common::BuildVersion::Informational();
    // Ends the test when the build has no version, since the next line dereferences it.
    ASSERT_TRUE(informational.has_value());
    EXPECT_EQ(window.ViewModel().VersionText(), "Versiunea " + *informational);
}

}  // namespace
}  // namespace tallyvane::ui
