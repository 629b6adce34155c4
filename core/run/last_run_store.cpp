/*
 * Keeps the last run as an immutable object behind a shared pointer, which Start and Finish
 * replace under the mutex and Last copies.
 */
#include "core/run/last_run_store.h"

namespace tallyvane::run {

bool LastRun::KeptOutput() const { return results.KeptOutput(); }

std::optional<std::string> LastRun::Preparer() const {
    // Every request of a run carries the one name the run resolved.
    return results.Empty() ? std::nullopt : results.At(0).request.preparer;
}

void LastRunStore::Start(std::string run_root, std::optional<ExpectedRun> expected_run) {
    // Built before the lock is taken, so readers do not wait for the allocation.
    auto started = std::make_shared<const LastRun>(LastRun{
        .run_root = std::move(run_root), .expected_run = std::move(expected_run), .results = {}, .completed_utc = {}});
    std::lock_guard lock(mutex_);
    last_ = std::move(started);
}

void LastRunStore::Finish(KeptResults results, std::chrono::sys_time<std::chrono::nanoseconds> completed_utc) {
    std::lock_guard lock(mutex_);
    // Copies the root and the expected run into a new object, because readers may still hold the
    // started one. Start has to come first for these to be filled.
    last_ = std::make_shared<const LastRun>(LastRun{.run_root = last_->run_root,
                                                    .expected_run = last_->expected_run,
                                                    .results = std::move(results),
                                                    .completed_utc = completed_utc});
}

std::shared_ptr<const LastRun> LastRunStore::Last() const {
    std::lock_guard lock(mutex_);
    return last_;
}

}  // namespace tallyvane::run
