#pragma once

#include <memory>

#include "platform/process_priority.h"

namespace tallyvane::app {

//! Lowers a priority to below normal for the length of a run and puts back the one it found.
//!
//! A run makes its scope over CurrentThreadPriority on the run's own thread, first thing, so the
//! run and every worker it starts run lowered while the window keeps its priority. Unprivileged
//! processes on Linux may not raise a priority back, so the run's thread should end with the run.
class ProcessPriorityScope {
public:
    //! Reads the priority, sets below normal and gives the scope that restores it; none when either
    //! step failed (the run then goes on at the priority it has).
    static std::unique_ptr<ProcessPriorityScope> BelowNormal(std::shared_ptr<platform::IProcessPriority> priority);

    //! Restores the remembered priority once; a failure is ignored.
    void Dispose() noexcept;
    ~ProcessPriorityScope() { Dispose(); }
    ProcessPriorityScope(const ProcessPriorityScope&) = delete;
    ProcessPriorityScope& operator=(const ProcessPriorityScope&) = delete;

private:
    ProcessPriorityScope(std::shared_ptr<platform::IProcessPriority> priority, platform::PriorityClass previous)
        : priority_(std::move(priority)), previous_(previous) {}

    std::shared_ptr<platform::IProcessPriority> priority_;
    platform::PriorityClass previous_;
    bool disposed_ = false;
};

}  // namespace tallyvane::app
