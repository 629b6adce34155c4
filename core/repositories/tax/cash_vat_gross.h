#pragma once

#include "core/common/decimal.h"

namespace tallyvane::repositories {

//! What has been paid on one invoice under VAT on receipt, as the treasury
//! reading delivers it: gross amounts, VAT included.
struct CashVatGross {
    common::Decimal prior_gross;      //!< settled before the first day of the period
    common::Decimal in_period_gross;  //!< settled within the period

    bool operator==(const CashVatGross&) const = default;
};

}  // namespace tallyvane::repositories
