#pragma once

#include <cstdint>

namespace tallyvane::repositories {

//! Which partners a balance is asked for.
enum class PartnerSide : std::int32_t {
    Client = 0,    //!< clients: what they owe the firm
    Supplier = 1,  //!< suppliers: what the firm owes them
};

}  // namespace tallyvane::repositories
