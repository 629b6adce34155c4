#pragma once

#include <string>

#include "core/common/decimal.h"

namespace tallyvane::repositories {

//! An operation type whose tax category Saga's catalogue gives but the
//! income-tax statement does not know: shown apart, counted in no total.
struct UnmappedTaxBucket {
    std::string tip;  //!< the category text as Saga stores it
    common::Decimal amount;

    bool operator==(const UnmappedTaxBucket&) const = default;
};

}  // namespace tallyvane::repositories
