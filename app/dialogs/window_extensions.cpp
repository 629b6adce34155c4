/*
 * Finds an owner for a secondary window, shows the window and waits in a nested event loop until
 * it closes. The result travels through the window itself: CloseWithResult stores it, and the show
 * functions read it once the loop ends.
 */
#include "app/dialogs/window_extensions.h"

#include <QApplication>
#include <QEventLoop>
#include <QPointer>
#include <QWidget>

#include "app/dialogs/app_dialog.h"

namespace tallyvane::app {

namespace {

// A QPointer, so the slot becomes null when the main window is destroyed.
QPointer<QWidget>& MainWindowSlot() {
    static QPointer<QWidget> main_window;
    return main_window;
}

// False when the window was destroyed meanwhile or closed without a stored result.
bool ResultOf(const QPointer<AppDialog>& window) { return window && window->ResultValue().value_or(false); }

}  // namespace

void WindowExtensions::SetMainWindow(QWidget* window) { MainWindowSlot() = window; }

QWidget* WindowExtensions::MainWindow() { return MainWindowSlot().data(); }

QWidget* WindowExtensions::TryGetActiveWindow(const QWidget* window) {
    for (QWidget* candidate : QApplication::topLevelWidgets()) {
        if (candidate == window || !candidate->isWindow() || !candidate->isVisible()) continue;
        const Qt::WindowType type = candidate->windowType();
        // These windows are short-lived and cannot sensibly own a dialog.
        if (type == Qt::Popup || type == Qt::ToolTip || type == Qt::SplashScreen) continue;
        return candidate;
    }
    QWidget* main_window = MainWindow();
    return main_window == window ? nullptr : main_window;
}

bool WindowExtensions::ShowDialog(AppDialog& window) {
    QWidget* owner = TryGetActiveWindow(&window);
    if (owner == nullptr) return ShowAsTopLevel(window);
    window.setParent(owner, window.windowFlags() | Qt::Dialog);
    window.setWindowModality(Qt::WindowModal);
    // Events run during exec() and may delete the window, so the result is read through the guard.
    QPointer<AppDialog> guard(&window);
    window.exec();
    return ResultOf(guard);
}

bool WindowExtensions::ShowAsTopLevel(AppDialog& window) {
    QPointer<AppDialog> guard(&window);
    QEventLoop loop;
    QObject::connect(&window, &QDialog::finished, &loop, &QEventLoop::quit);
    QObject::connect(&window, &QObject::destroyed, &loop, &QEventLoop::quit);
    window.show();
    // If show() already led to the window closing, finished has been emitted and a loop started
    // now would never quit.
    if (guard && guard->isVisible()) loop.exec();
    return ResultOf(guard);
}

void WindowExtensions::CloseWithResult(AppDialog& window, bool result) {
    // Stored before done(), which ends the wait and lets the opener read the value.
    window.SetResultValue(result);
    window.done(result ? QDialog::Accepted : QDialog::Rejected);
}

}  // namespace tallyvane::app
