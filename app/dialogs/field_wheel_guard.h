#pragma once

#include <QObject>

class QEvent;
class QWheelEvent;
class QWidget;

namespace tallyvane::app {

//! Keeps a drop-down or a spin box from changing under a wheel that only meant to scroll the page:
//! such a field takes the wheel only while it has the focus (a click or Tab gives it the focus, the
//! wheel alone never does); otherwise the wheel goes to the scrolling areas around it, innermost
//! first. One guard watches the whole application, so every window gets it, fields made later too.
class FieldWheelGuard final : public QObject {
public:
    //! Puts the guard on the running application; later calls do nothing.
    static void Install();

    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    using QObject::QObject;
    //! Hands the wheel to the scrolling areas that hold `field`, innermost first, until one scrolls.
    static void PassToPage(QWidget* field, const QWheelEvent& wheel);
};

}  // namespace tallyvane::app
