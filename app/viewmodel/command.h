#pragma once

#include <QObject>
#include <functional>

namespace tallyvane::app {

//! An action of a view model that a button, a key or a menu runs. A guarded command refuses a
//! second execution while one is running (a dialog it opened keeps the window's events going), so
//! its button stays disabled until it ends.
class Command final : public QObject {
    Q_OBJECT

public:
    explicit Command(std::function<void()> execute, std::function<bool()> can_execute = {}, bool guarded = false,
                     QObject* parent = nullptr);

    //! A command that refuses to run again while it runs.
    static Command* Guarded(std::function<void()> execute, QObject* parent = nullptr);

    //! False while a guarded command runs, or when its condition says no.
    bool CanExecute() const;
    bool IsRunning() const { return running_; }
    //! Runs the action when CanExecute; does nothing otherwise. A failure of the action is passed on.
    void Execute();
    //! Tells the bound buttons to ask CanExecute again (its condition changed).
    void RaiseCanExecuteChanged() { emit CanExecuteChanged(); }

signals:
    void CanExecuteChanged();

private:
    std::function<void()> execute_;
    std::function<bool()> can_execute_;
    bool guarded_;
    bool running_ = false;
};

}  // namespace tallyvane::app
