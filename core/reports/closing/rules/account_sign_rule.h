#pragma once

#include <string_view>
#include <vector>

#include "core/reports/closing/rules/closing_check_context.h"
#include "core/repositories/operations/finding.h"

namespace tallyvane::reports {

//! Check "sign" (A3): stock accounts with a credit balance (a negative stock)
//! and share-capital accounts with a debit balance, as information: either
//! can be normal for a while.
struct AccountSignRule {
    //! The stock contra accounts, whose credit balance is their nature:
    //! provisions 39x and the price differences 308, 348, 378, 388.
    static bool IsStockContra(std::string_view code);
    static std::vector<repositories::Finding> Evaluate(const ClosingCheckContext& context);
};

}  // namespace tallyvane::reports
