#pragma once

class QWidget;

namespace tallyvane::app {

class AppDialog;

//! Opens the program's secondary windows and hands their boolean result back to the opener. UI
//! thread only. The call returns when the window has closed; the program's events go on meanwhile.
class WindowExtensions {
public:
    //! The main window, once the program has one (none during start-up); it owns a secondary
    //! window when no other window is visible.
    static void SetMainWindow(QWidget* window);
    static QWidget* MainWindow();

    //! Shows `window` modally over TryGetActiveWindow(window), or on its own when there is none,
    //! and gives its result: the value passed to CloseWithResult, false when it closed otherwise.
    static bool ShowDialog(AppDialog& window);
    //! Shows `window` as a top-level window of its own and waits until it closes.
    static bool ShowAsTopLevel(AppDialog& window);
    //! The first visible top-level window other than `window`; else the main window unless that is
    //! none or `window`; else none.
    static QWidget* TryGetActiveWindow(const QWidget* window);
    //! Records `result` as the window's result and closes it.
    static void CloseWithResult(AppDialog& window, bool result);
};

}  // namespace tallyvane::app
