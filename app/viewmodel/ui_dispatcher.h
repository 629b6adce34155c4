#pragma once

#include <chrono>
#include <functional>
#include <memory>

class QObject;

namespace tallyvane::app {

//! A repeating timer on the UI thread.
class IUiTimer {
public:
    virtual ~IUiTimer() = default;
    virtual void Start() = 0;
    virtual void Stop() = 0;
    virtual bool IsActive() const = 0;
};

//! How view models reach the UI thread: work finished on a worker thread posts its result here, and
//! repeating checks run on its timers. The program's is the Qt event loop; tests run the posted
//! jobs and the timer ticks by hand.
class IUiDispatcher {
public:
    virtual ~IUiDispatcher() = default;
    //! Runs `job` on the UI thread later, in posting order. Safe from any thread.
    virtual void Post(std::function<void()> job) = 0;
    //! A stopped timer that runs `tick` on the UI thread every `interval` once started. UI thread only.
    virtual std::unique_ptr<IUiTimer> CreateTimer(std::chrono::milliseconds interval, std::function<void()> tick) = 0;
};

//! The Qt event loop as a dispatcher. Jobs are delivered to `context` (an object of the UI thread,
//! normally the view model): a job still waiting when the context is destroyed is dropped. The
//! context must outlive every poster, so a view model joins its workers before it goes.
class QtUiDispatcher final : public IUiDispatcher {
public:
    explicit QtUiDispatcher(QObject* context);

    void Post(std::function<void()> job) override;
    std::unique_ptr<IUiTimer> CreateTimer(std::chrono::milliseconds interval, std::function<void()> tick) override;

private:
    QObject* context_;
};

}  // namespace tallyvane::app
