#pragma once

#include <cstdint>
#include <string>

#include "core/common/decimal.h"

namespace tallyvane::repositories {

//! The base and full VAT of a purchase invoice's lines at one rate and one
//! deductibility code: what the split of VAT on receipt works on when the
//! journal has no column codes for the invoice.
struct PurchaseDeductibilitySlice {
    std::int32_t rate = 0;
    std::string tip_ded;  //!< trimmed; empty when the lines carry no code
    common::Decimal baza;
    common::Decimal tva;

    bool operator==(const PurchaseDeductibilitySlice&) const = default;
};

}  // namespace tallyvane::repositories
