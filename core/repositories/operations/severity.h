#pragma once

#include <cstdint>

namespace tallyvane::repositories {

//! How serious a closing-check finding is, worst first: sorting and colouring
//! rely on this order.
enum class Severity : std::int32_t {
    Critical = 0,  //!< the books must be corrected before closing
    Warning = 1,   //!< to check before closing
    Info = 2,      //!< worth knowing, no action required
};

}  // namespace tallyvane::repositories
