#pragma once

#include <cstdint>

namespace tallyvane::repositories {

//! A calendar month that holds at least one ledger register row.
struct PostedMonth {
    std::int32_t year = 0;
    std::int32_t month = 0;  //!< 1 to 12

    bool operator==(const PostedMonth&) const = default;
};

}  // namespace tallyvane::repositories
