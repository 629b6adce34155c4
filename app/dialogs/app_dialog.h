#pragma once

#include <QDialog>
#include <optional>

class QAbstractButton;

namespace tallyvane::app {

//! The base of the program's secondary windows and message dialogs. Escape presses the cancel
//! button when the window has one and does nothing otherwise; Enter presses the default button
//! (QPushButton::setDefault). The window's result is the boolean given to
//! WindowExtensions::CloseWithResult; closing it any other way (the title bar) leaves none, which
//! its opener reads as false.
class AppDialog : public QDialog {
public:
    explicit AppDialog(QWidget* parent = nullptr);

    //! The button Escape presses; null: Escape does nothing.
    void SetCancelButton(QAbstractButton* button) { cancel_button_ = button; }
    //! The result given to CloseWithResult, none before.
    std::optional<bool> ResultValue() const { return result_; }
    void SetResultValue(bool result) { result_ = result; }

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    QAbstractButton* cancel_button_ = nullptr;
    std::optional<bool> result_;
};

}  // namespace tallyvane::app
