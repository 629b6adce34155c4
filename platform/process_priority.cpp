/*
 * Translates between priority classes and Linux nice values, and applies them to one thread. The
 * constructor records the id of the calling thread; Get and Set address that id from whichever
 * thread they are called. Both directions of the translation use the kNice table.
 */
#include "platform/process_priority.h"

#include <sys/resource.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <cstdlib>
#include <system_error>
#include <utility>

namespace tallyvane::platform {

namespace {

// Lowest priority first, so that a tie in ClassOf goes to the lower priority.
constexpr std::array<std::pair<PriorityClass, int>, 6> kNice = {{
    {PriorityClass::Idle, 19},
    {PriorityClass::BelowNormal, 10},
    {PriorityClass::Normal, 0},
    {PriorityClass::AboveNormal, -5},
    {PriorityClass::High, -10},
    {PriorityClass::RealTime, -20},
}};

}  // namespace

CurrentThreadPriority::CurrentThreadPriority() : thread_id_(static_cast<std::int64_t>(::syscall(SYS_gettid))) {}

PriorityClass CurrentThreadPriority::Get() {
    // -1 is a valid nice value, so only errno tells a failure apart.
    errno = 0;
    // On Linux, PRIO_PROCESS with a thread id concerns that single thread, not its whole process.
    const int nice = ::getpriority(PRIO_PROCESS, static_cast<id_t>(thread_id_));
    if (nice == -1 && errno != 0) throw std::system_error(errno, std::generic_category(), "getpriority");
    return ClassOf(nice);
}

void CurrentThreadPriority::Set(PriorityClass priority) {
    if (::setpriority(PRIO_PROCESS, static_cast<id_t>(thread_id_), NiceOf(priority)) != 0) {
        throw std::system_error(errno, std::generic_category(), "setpriority");
    }
}

int CurrentThreadPriority::NiceOf(PriorityClass priority) noexcept {
    for (const auto& [known, nice] : kNice) {
        if (known == priority) return nice;
    }
    // A value outside the table is treated as Normal.
    return 0;
}

PriorityClass CurrentThreadPriority::ClassOf(int nice) noexcept {
    PriorityClass best = PriorityClass::Normal;
    int best_distance = -1;
    for (const auto& [known, known_nice] : kNice) {
        const int distance = std::abs(nice - known_nice);
        // The strict comparison keeps the earlier entry on a tie. A nice value of 5 is 5 away from
        // both BelowNormal and Normal, and BelowNormal comes first. A best_distance of -1 means
        // nothing has been compared yet.
        if (best_distance < 0 || distance < best_distance) {
            best = known;
            best_distance = distance;
        }
    }
    return best;
}

}  // namespace tallyvane::platform
