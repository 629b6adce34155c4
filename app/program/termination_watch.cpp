#include "app/program/termination_watch.h"

#include <spdlog/spdlog.h>

#include <QApplication>
#include <QSocketNotifier>
#include <QWidget>

#include "core/common/log.h"
#include "platform/termination_signals.h"

namespace tallyvane::app {

TerminationWatch::TerminationWatch(QObject* parent)
    : QObject(parent),
      notifier_(new QSocketNotifier(platform::TerminationSignals::Install(), QSocketNotifier::Read, this)) {
    connect(notifier_, &QSocketNotifier::activated, this, &TerminationWatch::OnReadable);
}

TerminationWatch::~TerminationWatch() = default;

void TerminationWatch::OnReadable() {
    const auto signals_heard = platform::TerminationSignals::Take();
    if (signals_heard.empty() || signal_) return;
    signal_ = signals_heard.front();
    common::GetLogger("Tallyvane.App.Program")
        ->info("{Signal} received: the run is cancelled, the windows close and the program ends.",
               fmt::arg("Signal", platform::TerminationSignals::Name(*signal_)));
    // Closing a window never asks the user here: the main window cancels its run and waits for it,
    // a dialog hands back to the code that opened it.
    QApplication::closeAllWindows();
    QCoreApplication::exit(128 + *signal_);
}

}  // namespace tallyvane::app
