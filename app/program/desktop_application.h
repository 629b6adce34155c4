#pragma once

#include <QApplication>

namespace tallyvane::app {

//! The program's application object. A failure that escapes a job of the UI event loop (a button's
//! action, a posted result) is written to a crash report and shown, and the loop goes on.
class DesktopApplication final : public QApplication {
public:
    DesktopApplication(int& argc, char** argv);

    bool notify(QObject* receiver, QEvent* event) override;
};

}  // namespace tallyvane::app
