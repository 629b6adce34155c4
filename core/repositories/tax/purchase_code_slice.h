#pragma once

#include <cstdint>
#include <string>

#include "core/common/decimal.h"

namespace tallyvane::repositories {

//! The base and VAT of one purchase invoice under one column code of Saga's
//! purchase journal.
struct PurchaseCodeSlice {
    std::string code;       //!< a purchase-journal code ("2-3", "11-12" ...), possibly empty
    std::int32_t rate = 0;  //!< the rate of the first line that gave the code
    common::Decimal baza;
    common::Decimal tva;

    //! The code, "=" and the base in the invariant form: "2-3=100.00".
    std::string ToString() const { return code + "=" + baza.ToString(); }

    bool operator==(const PurchaseCodeSlice&) const = default;
};

}  // namespace tallyvane::repositories
