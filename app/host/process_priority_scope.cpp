/*
 * Reads a priority, lowers it and hands out the scope that puts it back.
 */
#include "app/host/process_priority_scope.h"

namespace tallyvane::app {

std::unique_ptr<ProcessPriorityScope> ProcessPriorityScope::BelowNormal(
    std::shared_ptr<platform::IProcessPriority> priority) {
    try {
        if (!priority) return nullptr;
        const platform::PriorityClass previous = priority->Get();
        priority->Set(platform::PriorityClass::BelowNormal);
        // The constructor is private, so std::make_unique could not call it.
        return std::unique_ptr<ProcessPriorityScope>(new ProcessPriorityScope(std::move(priority), previous));
    } catch (...) {
        return nullptr;
    }
}

void ProcessPriorityScope::Dispose() noexcept {
    // The destructor calls this too, after any explicit call.
    if (disposed_) return;
    // Marked first, so that a restore that fails is never tried again.
    disposed_ = true;
    try {
        // An exception that left this noexcept function would end the program.
        priority_->Set(previous_);
    } catch (...) {
    }
}

}  // namespace tallyvane::app
