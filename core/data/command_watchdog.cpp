/*
 * Keeps pending actions ordered by deadline and runs each due one on a single background thread.
 * Schedule and Withdraw change the map under the mutex, and Run sleeps on the condition variable
 * until the earliest deadline or a change. running_ tells Withdraw whether its action has left the
 * map but not yet finished.
 */
#include "core/data/command_watchdog.h"

#include <algorithm>

namespace tallyvane::data {

CommandWatchdog& CommandWatchdog::Instance() {
    static CommandWatchdog watchdog;
    return watchdog;
}

CommandWatchdog::CommandWatchdog() : thread_([this](std::stop_token stop) { Run(stop); }) {}

CommandWatchdog::~CommandWatchdog() {
    thread_.request_stop();
    changed_.notify_all();
}

CommandWatchdog::Id CommandWatchdog::Schedule(Clock::time_point deadline, std::function<void()> action) {
    std::lock_guard lock(mutex_);
    const Id id = next_id_++;
    pending_.emplace(deadline, Entry{id, std::move(action)});
    changed_.notify_all();
    return id;
}

void CommandWatchdog::Withdraw(Id id) {
    std::unique_lock lock(mutex_);
    const auto it =
        std::find_if(pending_.begin(), pending_.end(), [id](const auto& item) { return item.second.id == id; });
    if (it != pending_.end()) {
        pending_.erase(it);
        return;
    }
    // Not pending: either finished or running now. An action must not withdraw itself, since it
    // would wait here for its own end.
    changed_.wait(lock, [this, id] { return running_ != id; });
}

void CommandWatchdog::Run(std::stop_token stop) {
    std::unique_lock lock(mutex_);
    while (!stop.stop_requested()) {
        if (pending_.empty()) {
            changed_.wait(lock, stop, [this] { return !pending_.empty(); });
            continue;
        }
        const auto first = pending_.begin();
        if (first->first > Clock::now()) {
            const auto deadline = first->first;
            changed_.wait_until(lock, stop, deadline,
                                [this, deadline] { return pending_.empty() || pending_.begin()->first < deadline; });
            continue;
        }
        Entry entry = std::move(first->second);
        pending_.erase(first);
        running_ = entry.id;
        // Unlocked so the action may take time or schedule others without blocking callers.
        lock.unlock();
        entry.action();
        lock.lock();
        running_ = 0;
        changed_.notify_all();
    }
}

}  // namespace tallyvane::data
