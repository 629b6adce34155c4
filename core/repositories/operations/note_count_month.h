#pragma once

#include <cstdint>

namespace tallyvane::repositories {

//! One month's accounting-note count of a firm.
struct NoteCountMonth {
    std::int32_t year = 0;
    std::int32_t month = 0;
    std::int32_t notes = 0;  //!< distinct accounting notes of the month
    std::int32_t lines = 0;  //!< ledger lines of the month

    bool operator==(const NoteCountMonth&) const = default;
};

}  // namespace tallyvane::repositories
