#pragma once

#include <chrono>
#include <cstdint>

namespace tallyvane::repositories {

//! One uninterrupted stretch of work of an operator. Times are Saga's local
//! wall-clock times as the log stores them, to the microsecond (no time zone
//! attached): a pause is measured to the last fraction Saga kept.
struct ActivitySession {
    using Moment = std::chrono::local_time<std::chrono::microseconds>;

    Moment start{};           //!< moment of the session's first write
    Moment end{};             //!< moment of its last write
    std::int32_t writes = 0;  //!< number of writes in the session

    std::chrono::microseconds Duration() const noexcept { return end - start; }

    bool operator==(const ActivitySession&) const = default;
};

}  // namespace tallyvane::repositories
