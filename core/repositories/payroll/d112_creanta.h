#pragma once

#include <cstdint>
#include <string>

#include "core/common/decimal.h"

namespace tallyvane::repositories {

//! One claim of a month's D112 declaration, as Saga computed it (a row of DU_A).
struct D112Creanta {
    std::int32_t cod = 0;     //!< the claim's code in the declaration
    std::string cod_bug;      //!< its budget code, trimmed
    std::string denumire;     //!< its name, trimmed
    common::Decimal datorat;  //!< owed
    common::Decimal ded;      //!< deducted
    common::Decimal scutit;   //!< exempted
    bool preluat = false;     //!< ticked "Preluat" in Saga's D112 window: taken into payment orders

    //! What is to be paid: owed less deducted less exempted.
    common::Decimal Net() const { return datorat - ded - scutit; }

    bool operator==(const D112Creanta&) const = default;
};

}  // namespace tallyvane::repositories
