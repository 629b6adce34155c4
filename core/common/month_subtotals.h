#pragma once

#include <chrono>
#include <functional>
#include <ranges>
#include <type_traits>
#include <vector>

#include "core/common/month_slice.h"

namespace tallyvane::common {

//! Cuts a row list into calendar months.
class MonthSubtotals {
public:
    //! One slice per (year, month) that occurs, in order of first occurrence
    //! (not sorted); each row lands in its month's slice in input order, even
    //! when the rows of a month are not adjacent. `date_of` gives a row's date
    //! (std::chrono::year_month_day) or date and time (a sys_time or local_time).
    template <std::ranges::input_range Rows, class DateOf>
    static std::vector<MonthSlice<std::ranges::range_value_t<Rows>>> Split(const Rows& rows, DateOf date_of) {
        std::vector<MonthSlice<std::ranges::range_value_t<Rows>>> slices;
        for (const auto& row : rows) {
            const std::chrono::year_month_day date = DateOnly(std::invoke(date_of, row));
            const int year = static_cast<int>(date.year());
            const int month = static_cast<int>(static_cast<unsigned>(date.month()));
            // Rows mostly come sorted by date, so the newest slice is tried first.
            auto slice = slices.rbegin();
            while (slice != slices.rend() && !(slice->Year == year && slice->Month == month)) ++slice;
            if (slice == slices.rend()) {
                slices.push_back({year, month, {}});
                slice = slices.rbegin();
            }
            slice->Rows.push_back(row);
        }
        return slices;
    }

private:
    static std::chrono::year_month_day DateOnly(const std::chrono::year_month_day& date) { return date; }

    template <class Clock, class Duration>
    static std::chrono::year_month_day DateOnly(const std::chrono::time_point<Clock, Duration>& time) {
        return std::chrono::year_month_day(std::chrono::floor<std::chrono::days>(time));
    }
};

}  // namespace tallyvane::common
