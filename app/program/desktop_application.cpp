#include "app/program/desktop_application.h"

#include <exception>

#include "app/logging/crash_handler.h"

namespace tallyvane::app {

DesktopApplication::DesktopApplication(int& argc, char** argv) : QApplication(argc, argv) {}

bool DesktopApplication::notify(QObject* receiver, QEvent* event) {
    try {
        return QApplication::notify(receiver, event);
    } catch (...) {
        CrashHandler::HandleDispatcherFailure(std::current_exception());
        return false;
    }
}

}  // namespace tallyvane::app
