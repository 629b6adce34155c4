#pragma once

#include <cstdint>
#include <memory>

namespace tallyvane::platform {

//! The scheduling priority classes the program speaks of, numbered as Windows numbers them.
enum class PriorityClass : std::uint32_t {
    Idle = 0x40,
    BelowNormal = 0x4000,
    Normal = 0x20,
    AboveNormal = 0x8000,
    High = 0x80,
    RealTime = 0x100,
};

//! Reads and changes a scheduling priority.
class IProcessPriority {
public:
    virtual ~IProcessPriority() = default;

    //! The current priority class. Throws std::system_error when it cannot be read.
    virtual PriorityClass Get() = 0;
    //! Changes the priority class. Throws std::system_error when it cannot be changed.
    virtual void Set(PriorityClass priority) = 0;
};

//! The priority of the thread that made it, whichever thread later reads or changes it.
//!
//! A run lowers only its own threads: on Linux an unprivileged process may lower a priority but
//! never raise it back, so lowering the whole process would leave the window slow for the rest of
//! its life. Threads started by a lowered thread inherit its priority, so a run started on a fresh
//! thread that lowers itself first takes every worker it starts along. Classes map to nice values:
//! Idle 19, BelowNormal 10, Normal 0, AboveNormal -5, High -10, RealTime -20.
class CurrentThreadPriority final : public IProcessPriority {
public:
    CurrentThreadPriority();

    PriorityClass Get() override;
    void Set(PriorityClass priority) override;

    //! The nice value a class is set as.
    static int NiceOf(PriorityClass priority) noexcept;
    //! The class a nice value reads as: the class whose nice value is nearest, the lower priority
    //! on a tie.
    static PriorityClass ClassOf(int nice) noexcept;

private:
    std::int64_t thread_id_;
};

}  // namespace tallyvane::platform
