#pragma once

// Test support: the one QApplication of a widget test executable.

class QApplication;

namespace tallyvane::testing {

//! The process's application, made on first use on the offscreen platform unless QT_QPA_PLATFORM
//! names another. With `themed`, the program's theme is applied to it (once).
QApplication& TestApplication(bool themed = true);

//! Runs the application's pending events (posted jobs, deferred deletes, paints).
void ProcessEvents();

}  // namespace tallyvane::testing
