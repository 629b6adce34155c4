#pragma once

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <map>
#include <mutex>
#include <thread>

namespace tallyvane::data {

//! Runs an action when a deadline passes unless it was withdrawn first: the
//! time-out of running statements. One background thread serves every
//! statement of the process, started on first use.
class CommandWatchdog {
public:
    using Clock = std::chrono::steady_clock;
    using Id = std::uint64_t;

    static CommandWatchdog& Instance();

    CommandWatchdog();
    ~CommandWatchdog();
    CommandWatchdog(const CommandWatchdog&) = delete;
    CommandWatchdog& operator=(const CommandWatchdog&) = delete;

    //! Runs `action` on the watchdog's thread at `deadline`.
    Id Schedule(Clock::time_point deadline, std::function<void()> action);
    //! Withdraws the action. When it is running at that moment, waits until
    //! it has finished, so that nothing it uses is torn down under it.
    void Withdraw(Id id);

private:
    struct Entry {
        Id id;
        std::function<void()> action;
    };

    void Run(std::stop_token stop);

    std::mutex mutex_;
    std::condition_variable_any changed_;
    std::multimap<Clock::time_point, Entry> pending_;
    Id next_id_ = 1;
    Id running_ = 0;  //!< the action being run now, 0 for none
    std::jthread thread_;
};

}  // namespace tallyvane::data
