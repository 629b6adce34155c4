/*
 * Carries jobs and timer ticks to the thread of the context object through Qt's event loop.
 */
#include "app/viewmodel/ui_dispatcher.h"

#include <QMetaObject>
#include <QObject>
#include <QTimer>

namespace tallyvane::app {

namespace {

class QtUiTimer final : public IUiTimer {
public:
    QtUiTimer(QObject* context, std::chrono::milliseconds interval, std::function<void()> tick) {
        timer_.setInterval(interval);
        // With context as receiver, ticks run on its thread and end when it is destroyed.
        QObject::connect(&timer_, &QTimer::timeout, context, std::move(tick));
    }
    void Start() override { timer_.start(); }
    void Stop() override { timer_.stop(); }
    bool IsActive() const override { return timer_.isActive(); }

private:
    QTimer timer_;
};

}  // namespace

QtUiDispatcher::QtUiDispatcher(QObject* context) : context_(context) {}

void QtUiDispatcher::Post(std::function<void()> job) {
    // Queued even when posted from the UI thread; a direct call would run the job inside Post.
    QMetaObject::invokeMethod(context_, std::move(job), Qt::QueuedConnection);
}

std::unique_ptr<IUiTimer> QtUiDispatcher::CreateTimer(std::chrono::milliseconds interval, std::function<void()> tick) {
    return std::make_unique<QtUiTimer>(context_, interval, std::move(tick));
}

}  // namespace tallyvane::app
