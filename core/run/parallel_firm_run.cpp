#include "core/run/parallel_firm_run.h"

#include <algorithm>

#include "core/common/operation_canceled.h"
#include "platform/allocator_tuning.h"

namespace tallyvane::run {

ParallelFirmRun::ParallelFirmRun(std::vector<models::FirmInfoPtr> firms, int concurrency, ProcessFirm process,
                                 std::stop_token run_stop)
    : firms_(std::move(firms)),
      process_(std::move(process)),
      run_stop_link_(run_stop, [this] { loop_stop_.request_stop(); }) {
    const auto count = std::min<std::size_t>(static_cast<std::size_t>(std::max(concurrency, 1)), firms_.size());
    running_workers_ = count;
    workers_.reserve(count);
    try {
        for (std::size_t i = 0; i < count; ++i) workers_.emplace_back([this] { Work(); });
    } catch (...) {
        // No thread to be had: the workers already started stop before the error goes on.
        StopAndJoin();
        throw;
    }
    if (count == 0 && loop_stop_.stop_requested()) error_ = std::make_exception_ptr(common::OperationCanceled());
}

ParallelFirmRun::~ParallelFirmRun() { StopAndJoin(); }

void ParallelFirmRun::Work() {
    const std::stop_token stop = loop_stop_.get_token();
    while (!stop.stop_requested()) {
        const std::size_t index = next_firm_++;
        if (index >= firms_.size()) break;
        try {
            {
                FirmResultStream stream = process_(firms_[index], stop);
                while (auto result = stream.Next()) {
                    {
                        std::lock_guard lock(mutex_);
                        queue_.push_back(std::move(*result));
                        changed_.notify_all();
                    }
                    // A large firm's reports take minutes: what they free goes back as they go, not
                    // only once the firm ends.
                    platform::ReturnFreedMemoryWhenDue();
                }
            }
            // The firm's reads and caches are freed now: the next firm starts from the memory the run keeps.
            platform::ReturnFreedMemory();
        } catch (...) {
            Fail(std::current_exception());
            break;
        }
    }
    std::lock_guard lock(mutex_);
    if (--running_workers_ == 0 && !error_ && stop.stop_requested()) {
        // Stopped by the run's cancellation (or by the reader leaving), not by an error.
        error_ = std::make_exception_ptr(common::OperationCanceled());
    }
    changed_.notify_all();
}

void ParallelFirmRun::Fail(std::exception_ptr error) {
    {
        std::lock_guard lock(mutex_);
        if (!error_) error_ = std::move(error);
    }
    loop_stop_.request_stop();
}

std::optional<reports::ReportResult> ParallelFirmRun::Next(std::stop_token reader_stop) {
    std::unique_lock lock(mutex_);
    changed_.wait(lock, reader_stop, [this] { return !queue_.empty() || running_workers_ == 0; });
    common::ThrowIfStopRequested(reader_stop);
    if (!queue_.empty()) {
        auto result = std::move(queue_.front());
        queue_.pop_front();
        return result;
    }
    if (error_) std::rethrow_exception(error_);
    return std::nullopt;
}

void ParallelFirmRun::StopAndJoin() noexcept {
    loop_stop_.request_stop();
    for (auto& worker : workers_) {
        if (worker.joinable()) worker.join();
    }
}

}  // namespace tallyvane::run
