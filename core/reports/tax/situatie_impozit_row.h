#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "core/common/decimal.h"

namespace tallyvane::reports {

//! One numbered line of the income-tax statement of a single-entry firm,
//! from the deductible expenses (1) down to the tax (9). Only the expense
//! lines 2 to 4 carry a percentage and a deductible split.
struct SituatieImpozitRow {
    std::int32_t line = 0;
    std::string label;
    std::optional<common::Decimal> amount;                 //!< lei
    std::optional<common::Decimal> rate_percent;           //!< the percentage that applies to the line
    std::optional<common::Decimal> deductible_amount;      //!< its deductible part
    std::optional<common::Decimal> non_deductible_amount;  //!< its non-deductible part

    bool operator==(const SituatieImpozitRow&) const = default;
};

}  // namespace tallyvane::reports
