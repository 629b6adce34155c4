#include "testing/ui/test_application.h"

#include <QApplication>
#include <QCoreApplication>
#include <QEvent>
#include <cstdlib>

#include "app/theme/theme.h"

namespace tallyvane::testing {

QApplication& TestApplication(bool themed) {
    static QApplication* application = [] {
        // A test that made the program's own application object uses that one.
        if (auto* existing = qobject_cast<QApplication*>(QCoreApplication::instance())) return existing;
        if (std::getenv("QT_QPA_PLATFORM") == nullptr) setenv("QT_QPA_PLATFORM", "offscreen", 1);
        static int argc = 1;
        static char name[] = "tallyvane-tests";
        static char* argv[] = {name, nullptr};
        return new QApplication(argc, argv);
    }();
    static bool theme_applied = false;
    if (themed && !theme_applied) {
        app::Theme::Apply(*application);
        theme_applied = true;
    }
    return *application;
}

void ProcessEvents() {
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCoreApplication::processEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

}  // namespace tallyvane::testing
