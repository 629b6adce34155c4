#pragma once

#include <cstdint>

namespace tallyvane::repositories {

//! How a firm is registered for VAT on a day, as Saga's GETTVA answers.
enum class VatRegistration : std::int32_t {
    Unknown = 0,      //!< no answer, or one other than 1 to 3
    Lunar = 1,        //!< a VAT payer filing monthly
    Trimestrial = 2,  //!< a VAT payer filing quarterly
    Neplatitor = 3,   //!< not registered for VAT
};

}  // namespace tallyvane::repositories
