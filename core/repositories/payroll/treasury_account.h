#pragma once

#include <cstdint>

namespace tallyvane::repositories {

//! The State Treasury accounts a D112 declaration is paid into, in the order
//! their payment orders are made.
enum class TreasuryAccount : std::uint8_t {
    ContUnic = 0,        //!< the single account of the social contributions and the income tax
    Cam = 1,             //!< the work-insurance contribution
    CamConstructii = 2,  //!< the work-insurance contribution of the construction sector
};

}  // namespace tallyvane::repositories
