#pragma once

// Test support: a UI dispatcher whose posted jobs and timer ticks the test runs by hand.

#include <chrono>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include "app/viewmodel/ui_dispatcher.h"

namespace tallyvane::testing {

class ManualUiDispatcher final : public app::IUiDispatcher {
public:
    class Timer final : public app::IUiTimer {
    public:
        Timer(std::chrono::milliseconds interval, std::function<void()> tick)
            : interval(interval), tick(std::move(tick)) {}
        void Start() override { active = true; }
        void Stop() override { active = false; }
        bool IsActive() const override { return active; }

        std::chrono::milliseconds interval;
        std::function<void()> tick;
        bool active = false;
    };

    void Post(std::function<void()> job) override {
        std::lock_guard lock(mutex_);
        jobs_.push_back(std::move(job));
    }
    std::unique_ptr<app::IUiTimer> CreateTimer(std::chrono::milliseconds interval,
                                               std::function<void()> tick) override {
        auto timer = std::make_unique<Timer>(interval, std::move(tick));
        timers_.push_back(timer.get());
        return timer;
    }

    //! Runs the jobs posted so far, and those they post, in order; gives how many ran.
    int RunPosted() {
        int ran = 0;
        while (true) {
            std::function<void()> job;
            {
                std::lock_guard lock(mutex_);
                if (jobs_.empty()) return ran;
                job = std::move(jobs_.front());
                jobs_.pop_front();
            }
            job();
            ++ran;
        }
    }
    //! Runs posted jobs until `done` holds, waiting for workers to post more; false when `limit` passed first.
    bool RunPostedUntil(const std::function<bool()>& done,
                        std::chrono::milliseconds limit = std::chrono::milliseconds(5000)) {
        const auto deadline = std::chrono::steady_clock::now() + limit;
        while (!done()) {
            if (std::chrono::steady_clock::now() > deadline) return false;
            if (RunPosted() == 0) std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return true;
    }
    std::size_t PendingCount() const {
        std::lock_guard lock(mutex_);
        return jobs_.size();
    }
    //! The timers made so far (owned by whoever asked for them).
    const std::vector<Timer*>& Timers() const { return timers_; }

private:
    mutable std::mutex mutex_;
    std::deque<std::function<void()>> jobs_;
    std::vector<Timer*> timers_;
};

}  // namespace tallyvane::testing
