/*
 * Gives each dialog the program's icon and the application-wide wheel guard, and handles plain
 * Escape before QDialog can.
 */
#include "app/dialogs/app_dialog.h"

#include <QAbstractButton>
#include <QKeyEvent>

#include "app/dialogs/field_wheel_guard.h"
#include "app/theme/theme.h"

namespace tallyvane::app {

AppDialog::AppDialog(QWidget* parent) : QDialog(parent) {
    setWindowIcon(Theme::AppIcon());
    FieldWheelGuard::Install();
}

void AppDialog::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
        if (cancel_button_ != nullptr && cancel_button_->isEnabled()) cancel_button_->click();
        // Accepted even with no button to press, since QDialog would close the window on Escape.
        event->accept();
        return;
    }
    QDialog::keyPressEvent(event);
}

}  // namespace tallyvane::app
