#pragma once

#include <chrono>
#include <cstdint>

namespace tallyvane::common {

//! A date in four bytes, for tables that keep one or two an entry for a whole
//! run: the year, month and day as they are, an unset or impossible date
//! included, so that it reads back as it was given.
struct PackedDate {
    std::int16_t year = 0;
    std::uint8_t month = 0;
    std::uint8_t day = 0;

    static PackedDate Of(std::chrono::year_month_day date) {
        return {static_cast<std::int16_t>(static_cast<int>(date.year())),
                static_cast<std::uint8_t>(static_cast<unsigned>(date.month())),
                static_cast<std::uint8_t>(static_cast<unsigned>(date.day()))};
    }
    std::chrono::year_month_day Date() const {
        return {std::chrono::year{year}, std::chrono::month{month}, std::chrono::day{day}};
    }

    bool operator==(const PackedDate&) const = default;
};

}  // namespace tallyvane::common
