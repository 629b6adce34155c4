#pragma once

#include <chrono>
#include <cstdint>

namespace tallyvane::repositories {

//! One uninterrupted stretch of work of an operator. Times are Saga's local
//! wall-clock times kept as std::chrono::local_seconds (no time zone attached).
struct ActivitySession {
    std::chrono::local_seconds start{};  //!< moment of the session's first write
    std::chrono::local_seconds end{};    //!< moment of its last write
    std::int32_t writes = 0;             //!< number of writes in the session

    std::chrono::seconds Duration() const noexcept { return end - start; }

    bool operator==(const ActivitySession&) const = default;
};

}  // namespace tallyvane::repositories
