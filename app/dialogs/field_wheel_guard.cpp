#include "app/dialogs/field_wheel_guard.h"

#include <QAbstractScrollArea>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QComboBox>
#include <QPointer>
#include <QWheelEvent>

namespace tallyvane::app {

namespace {

//! The fields whose value a wheel changes: drop-downs, spin boxes and date or time boxes.
QWidget* AsField(QObject* object) {
    if (auto* combo = qobject_cast<QComboBox*>(object)) return combo;
    if (auto* spin = qobject_cast<QAbstractSpinBox*>(object)) return spin;
    return nullptr;
}

}  // namespace

void FieldWheelGuard::Install() {
    // The guard goes with its application, and a later application gets one of its own.
    static QPointer<FieldWheelGuard> installed;
    auto* application = QCoreApplication::instance();
    if (application == nullptr || installed) return;
    installed = new FieldWheelGuard(application);
    application->installEventFilter(installed);
}

bool FieldWheelGuard::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() != QEvent::Polish && event->type() != QEvent::Wheel) return false;
    QWidget* field = AsField(watched);
    if (field == nullptr) return false;
    if (event->type() == QEvent::Polish) {
        // Qt would give such a field the focus on a wheel over it, and with the focus the value.
        if (field->focusPolicy() == Qt::WheelFocus) field->setFocusPolicy(Qt::StrongFocus);
        return false;
    }
    if (field->hasFocus()) return false;
    auto* wheel = static_cast<QWheelEvent*>(event);
    PassToPage(field, *wheel);
    // Taken here, so neither the field nor Qt's own passing up reaches it again.
    wheel->accept();
    return true;
}

void FieldWheelGuard::PassToPage(QWidget* field, const QWheelEvent& wheel) {
    // Up to the field's own window: a dialog's parent is its opener, whose page is not under the wheel.
    for (QWidget* above = field; above != nullptr && !above->isWindow();) {
        above = above->parentWidget();
        auto* area = qobject_cast<QAbstractScrollArea*>(above);
        if (area == nullptr) continue;
        QWidget* viewport = area->viewport();
        QWheelEvent passed(viewport->mapFromGlobal(wheel.globalPosition()), wheel.globalPosition(), wheel.pixelDelta(),
                           wheel.angleDelta(), wheel.buttons(), wheel.modifiers(), wheel.phase(), wheel.inverted(),
                           wheel.source());
        passed.ignore();
        QCoreApplication::sendEvent(viewport, &passed);
        if (passed.isAccepted()) return;
    }
}

}  // namespace tallyvane::app
