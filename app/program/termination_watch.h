#pragma once

#include <QObject>
#include <optional>

class QSocketNotifier;

namespace tallyvane::app {

//! Ends the desktop program in order on SIGINT or SIGTERM: once the UI thread hears of the signal,
//! every window is closed (the main window cancels its run and waits for it as when the user closes
//! it; an open dialog hands back to what opened it), every event loop is left, and the exit code
//! becomes 128 plus the signal's number, as a shell reports a program a signal ended. The log says
//! why the program ended. Further signals while it ends change nothing.
class TerminationWatch final : public QObject {
public:
    //! Installs the process's signal handlers (platform::TerminationSignals) and watches them.
    explicit TerminationWatch(QObject* parent = nullptr);
    ~TerminationWatch() override;

    //! The first signal heard, none before one arrived.
    std::optional<int> Signal() const { return signal_; }
    //! 128 plus the signal's number once one arrived, else `otherwise`.
    int ExitCode(int otherwise) const { return signal_ ? 128 + *signal_ : otherwise; }

private:
    void OnReadable();

    QSocketNotifier* notifier_;
    std::optional<int> signal_;
};

}  // namespace tallyvane::app
