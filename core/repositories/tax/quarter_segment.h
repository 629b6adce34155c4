#pragma once

#include <chrono>
#include <cstdint>
#include <vector>

namespace tallyvane::repositories {

//! The part of one calendar quarter that lies inside a period; the first and
//! last segments of a period may be partial quarters.
struct QuarterSegment {
    std::int32_t year = 0;
    std::int32_t quarter = 0;  //!< 1 to 4
    std::chrono::year_month_day from{};
    std::chrono::year_month_day to{};

    //! The period cut at quarter ends: contiguous segments covering it exactly,
    //! in date order; none when `first` is after `last`. 15.02.2025 to
    //! 10.08.2025 gives (2025, 1, 15.02, 31.03), (2025, 2, 01.04, 30.06),
    //! (2025, 3, 01.07, 10.08).
    static std::vector<QuarterSegment> Split(std::chrono::year_month_day first, std::chrono::year_month_day last);

    bool operator==(const QuarterSegment&) const = default;
};

}  // namespace tallyvane::repositories
