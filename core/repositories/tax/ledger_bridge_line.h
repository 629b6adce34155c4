#pragma once

#include <string>

#include "core/common/decimal.h"

namespace tallyvane::repositories {

//! One line of the sales journal's reconciliation with the trial balance.
struct LedgerBridgeLine {
    std::string label;
    common::Decimal amount;
    bool is_subtotal = false;

    bool operator==(const LedgerBridgeLine&) const = default;
};

}  // namespace tallyvane::repositories
