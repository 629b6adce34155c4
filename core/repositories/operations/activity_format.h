#pragma once

#include <chrono>
#include <string>

#include "core/common/decimal.h"

namespace tallyvane::repositories {

//! The two ways the activity reports write a working time.
struct ActivityFormat {
    //! Whole minutes, halves away from zero, as "h:mm": 65 minutes give
    //! "1:05", 25 hours "25:00" (hours are neither limited nor grouped).
    static std::string HoursMinutes(std::chrono::microseconds duration);
    //! Hours with two places, halves away from zero: 1 h 20 min give 1.33,
    //! 30 s give 0.01. Worked out exactly, without floating point.
    static common::Decimal DecimalHours(std::chrono::microseconds duration);
    //! The duration in whole minutes, halves away from zero.
    static std::chrono::minutes RoundToMinutes(std::chrono::microseconds duration) noexcept;
};

}  // namespace tallyvane::repositories
