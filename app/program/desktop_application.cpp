#include "app/program/desktop_application.h"

#include <exception>

#include "app/logging/crash_handler.h"
#include "platform/utf8_character_type.h"

namespace tallyvane::app {

DesktopApplication::DesktopApplication(int& argc, char** argv) : QApplication(argc, argv) {
    // The toolkit sets the locale the environment gives; file names still reach the Firebird client
    // as UTF-8, and are set so before any worker starts.
    platform::Utf8CharacterType::Ensure();
}

bool DesktopApplication::notify(QObject* receiver, QEvent* event) {
    try {
        return QApplication::notify(receiver, event);
    } catch (...) {
        CrashHandler::HandleDispatcherFailure(std::current_exception());
        return false;
    }
}

}  // namespace tallyvane::app
