#pragma once

#include <memory>
#include <optional>
#include <vector>

#include "core/common/decimal.h"
#include "core/repositories/tax/micro_quarter_tax.h"

namespace tallyvane::repositories {

//! The micro-enterprise tax estimate of a period. MicroTaxCalculator::Compute
//! is its only builder.
//!
//! The quarters are shared, never copied, and equality compares them as one
//! list object: two estimates over different lists are different estimates
//! even when the lists hold equal quarters.
struct MicroTaxEstimate {
    common::Decimal total_revenue;     //!< sum of every row's revenue
    common::Decimal excluded_revenue;  //!< sum of the revenue that stays out of the base
    //! Favourable exchange differences added to the base; none when no
    //! December lies in the period.
    std::optional<common::Decimal> fx_add_back;
    //! total − excluded + add-back, less the profit-tax quarters' base when regimes are mixed.
    common::Decimal taxable_base;
    std::shared_ptr<const std::vector<MicroQuarterTax>> quarters;  //!< one per estimated segment, in date order
    common::Decimal estimated_tax;                                 //!< sum of the quarters' NetTax

    //! The quarters; an empty list when there are none.
    const std::vector<MicroQuarterTax>& Quarters() const;
    //! Sum of the quarters' tax before credits.
    common::Decimal GrossTax() const;
    //! At least one quarter under profit tax and at least one that is not.
    bool MixedRegimes() const;
    //! The base of the profit-tax quarters when regimes are mixed; 0 otherwise.
    common::Decimal ProfitQuartersBase() const;

    bool operator==(const MicroTaxEstimate&) const = default;
};

}  // namespace tallyvane::repositories
