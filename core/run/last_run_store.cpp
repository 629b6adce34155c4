#include "core/run/last_run_store.h"

#include <algorithm>

namespace tallyvane::run {

bool LastRun::KeptOutput() const {
    return std::ranges::any_of(results, [](const reports::ReportResult& result) {
        return result.status == reports::ReportStatus::Succeeded && !result.files.empty();
    });
}

std::optional<std::string> LastRun::Preparer() const {
    // Every request of a run carries the one name the run resolved.
    return results.empty() ? std::nullopt : results.front().request.preparer;
}

void LastRunStore::Start(std::string run_root, std::optional<ExpectedRun> expected_run) {
    auto started = std::make_shared<const LastRun>(LastRun{
        .run_root = std::move(run_root), .expected_run = std::move(expected_run), .results = {}, .completed_utc = {}});
    std::lock_guard lock(mutex_);
    last_ = std::move(started);
}

void LastRunStore::Finish(std::vector<reports::ReportResult> results,
                          std::chrono::sys_time<std::chrono::nanoseconds> completed_utc) {
    std::lock_guard lock(mutex_);
    LastRun ended = *last_;
    ended.results = std::move(results);
    for (reports::ReportResult& result : ended.results) result.request.ReleaseRunResources();
    ended.completed_utc = completed_utc;
    last_ = std::make_shared<const LastRun>(std::move(ended));
}

std::shared_ptr<const LastRun> LastRunStore::Last() const {
    std::lock_guard lock(mutex_);
    return last_;
}

}  // namespace tallyvane::run
