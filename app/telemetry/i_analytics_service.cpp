/*
 * Flushes on the calling thread while a second thread requests a stop once the limit has passed.
 */
#include "app/telemetry/i_analytics_service.h"

#include <condition_variable>
#include <mutex>
#include <thread>

namespace tallyvane::app {

void FlushWithin(IAnalyticsService& analytics, std::chrono::milliseconds limit) noexcept {
    try {
        std::stop_source give_up;
        std::mutex mutex;
        std::condition_variable_any done_signal;
        bool done = false;
        // Declared last, so it is joined before the mutex and signal it uses are destroyed. If
        // Flush ends early, `done` wakes it at once.
        std::jthread watch([&](std::stop_token stop) {
            std::unique_lock lock(mutex);
            if (!done_signal.wait_for(lock, stop, limit, [&] { return done; })) give_up.request_stop();
        });
        analytics.Flush(give_up.get_token());
        {
            const std::lock_guard lock(mutex);
            done = true;
        }
        done_signal.notify_all();
    } catch (...) {
    }
}

}  // namespace tallyvane::app
