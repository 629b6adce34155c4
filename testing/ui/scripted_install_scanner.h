#pragma once

// Test support: an installation scanner that answers from a script, optionally holding its answer
// until the test lets it go.

#include <condition_variable>
#include <exception>
#include <mutex>
#include <optional>

#include "core/common/operation_canceled.h"
#include "core/discovery/saga_install_scanner.h"

namespace tallyvane::testing {

class ScriptedInstallScanner final : public discovery::ISagaInstallScanner {
public:
    explicit ScriptedInstallScanner(std::vector<discovery::SagaInstallCandidate> found = {}, bool hold = false)
        : found_(std::move(found)), hold_(hold) {}

    std::vector<discovery::SagaInstallCandidate> Scan(std::stop_token stop) override {
        std::unique_lock lock(mutex_);
        ++scans_;
        started_.notify_all();
        // Woken by Release or by the stop request itself.
        released_.wait(lock, stop, [&] { return !hold_ || release_; });
        const bool stopped = stop.stop_requested();
        finished_ = true;
        started_.notify_all();
        if (failure_) std::rethrow_exception(failure_);
        if (stopped) throw common::OperationCanceled();
        return found_;
    }

    //! Lets a held scan answer.
    void Release() {
        std::lock_guard lock(mutex_);
        release_ = true;
        released_.notify_all();
    }
    void FailWith(std::exception_ptr failure) { failure_ = std::move(failure); }
    //! Waits until a scan has returned (or thrown).
    bool WaitFinished() {
        std::unique_lock lock(mutex_);
        return started_.wait_for(lock, std::chrono::seconds(10), [&] { return finished_; });
    }
    int Scans() const {
        std::lock_guard lock(mutex_);
        return scans_;
    }

private:
    std::vector<discovery::SagaInstallCandidate> found_;
    bool hold_;
    bool release_ = false;
    bool finished_ = false;
    int scans_ = 0;
    std::exception_ptr failure_;
    mutable std::mutex mutex_;
    std::condition_variable_any released_;
    std::condition_variable started_;
};

}  // namespace tallyvane::testing
