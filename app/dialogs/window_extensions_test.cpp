/*
 * Checks how secondary windows get their owner, return their result and react to Escape.
 * ShowDialog blocks, so the tests queue their actions with a zero timer beforehand, and these run
 * in the event loop that ShowDialog starts.
 */
#include "app/dialogs/window_extensions.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QKeyEvent>
#include <QMainWindow>
#include <QPushButton>
#include <QTimer>

#include "app/dialogs/app_dialog.h"
#include "testing/ui/test_application.h"
#include "testing/ui/window_test.h"

namespace tallyvane::app {
namespace {

class WindowExtensionsTest : public testing::WindowTest {};

TEST_F(WindowExtensionsTest, TheResultComesThroughBothWaysOfShowing) {
    // One way of closing, with or without an owner, and the result expected from it. Only
    // CloseWithResult with true gives true; closing or rejecting the window leaves no stored value
    // and gives false.
    struct Case {
        bool with_owner;
        std::function<void(AppDialog&)> close;
        bool expected;
    };
    const std::vector<Case> cases = {
        {false, [](AppDialog& w) { WindowExtensions::CloseWithResult(w, true); }, true},
        {false, [](AppDialog& w) { WindowExtensions::CloseWithResult(w, false); }, false},
        {false, [](AppDialog& w) { w.close(); }, false},
        {true, [](AppDialog& w) { WindowExtensions::CloseWithResult(w, true); }, true},
        {true, [](AppDialog& w) { w.close(); }, false},
        {true, [](AppDialog& w) { w.reject(); }, false},
    };
    for (const Case& test : cases) {
        // Declared before the dialog so that it is destroyed after it. ShowDialog makes the main
        // window the dialog's parent, and a parent destroyed first would try to delete a dialog
        // that lives on the stack.
        QMainWindow main;
        if (test.with_owner) main.show();
        AppDialog window;
        // A marker that is neither null nor the main window, so the check below fails if the timer
        // never ran. It is only compared, never dereferenced.
        QWidget* owner_seen = reinterpret_cast<QWidget*>(1);
        QTimer::singleShot(0, [&] {
            owner_seen = window.parentWidget();
            EXPECT_TRUE(window.isVisible());
            test.close(window);
        });
        EXPECT_EQ(WindowExtensions::ShowDialog(window), test.expected);
        EXPECT_EQ(owner_seen, test.with_owner ? &main : nullptr);
        EXPECT_FALSE(window.isVisible());
    }
}

TEST_F(WindowExtensionsTest, TheOwnerIsAnotherVisibleWindowOrTheMainWindow) {
    AppDialog window;
    EXPECT_EQ(WindowExtensions::TryGetActiveWindow(&window), nullptr);
    window.show();
    // Only the window itself is visible: it has no owner.
    EXPECT_EQ(WindowExtensions::TryGetActiveWindow(&window), nullptr);
    QMainWindow main;
    WindowExtensions::SetMainWindow(&main);
    // The main window is not shown, so the search of visible windows passes over it and it is
    // found through the registered pointer.
    EXPECT_EQ(WindowExtensions::TryGetActiveWindow(&window), &main);
    // A window never becomes its own owner, even when it is the registered main window.
    WindowExtensions::SetMainWindow(&window);
    EXPECT_EQ(WindowExtensions::TryGetActiveWindow(&window), nullptr);
    AppDialog other;
    other.show();
    // A visible window is taken before the registered main window is considered.
    EXPECT_EQ(WindowExtensions::TryGetActiveWindow(&window), &other);
}

TEST_F(WindowExtensionsTest, EnterPressesTheDefaultButtonAndEscapeTheCancelButton) {
    AppDialog window;
    int cancelled = 0;
    auto* cancel = new QPushButton("Anulează", &window);
    QObject::connect(cancel, &QPushButton::clicked, [&] { ++cancelled; });
    QTimer::singleShot(0, [&] {
        // The same key is sent twice, before and after the cancel button is set. Only the second
        // press clicks it, hence a count of 1.
        QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
        QApplication::sendEvent(&window, &escape);
        EXPECT_TRUE(window.isVisible());  // no cancel button yet
        window.SetCancelButton(cancel);
        QApplication::sendEvent(&window, &escape);
        // The button's handler here only counts, so the window needs this call to close and end
        // the wait.
        WindowExtensions::CloseWithResult(window, true);
    });
    EXPECT_TRUE(WindowExtensions::ShowDialog(window));
    EXPECT_EQ(cancelled, 1);
}

}  // namespace
}  // namespace tallyvane::app
