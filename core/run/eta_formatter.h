#pragma once

#include <chrono>
#include <cstdint>
#include <string>

namespace tallyvane::run {

//! The progress texts shown while a run is under way and after it.
class EtaFormatter {
public:
    //! "ETA --:--" before the first cell, "ETA 00:00" once all are done,
    //! otherwise "ETA " and the remaining time at the average pace so far.
    static std::string FormatEta(std::chrono::nanoseconds elapsed, std::int64_t done, std::int64_t total);
    //! "mm:ss" under an hour, else "h:mm:ss" with at least two digits each (fractions dropped).
    static std::string FormatDuration(std::chrono::nanoseconds span);
};

}  // namespace tallyvane::run
