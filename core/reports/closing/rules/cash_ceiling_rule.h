#pragma once

#include <chrono>
#include <optional>
#include <vector>

#include "core/common/decimal.h"
#include "core/reports/closing/rules/cash_account_ledger.h"
#include "core/reports/closing/rules/closing_check_context.h"
#include "core/repositories/operations/check_result.h"
#include "core/repositories/operations/finding.h"

namespace tallyvane::reports {

//! Check "plafon" (A9): days on which a petty-cash account ended above the
//! legal cash ceiling (Legea 70/2015), one warning per account. The check
//! does not apply to a span that ends before the ceiling existed.
struct CashCeilingRule {
    //! The ceiling in force on the day; none before it existed.
    static std::optional<common::Decimal> PlafonOn(std::chrono::year_month_day day);
    //! Every ledger's finding, in the context's ledger order.
    static std::vector<repositories::Finding> Evaluate(const ClosingCheckContext& context);
    //! One warning over all the ledger's days above the ceiling, or none.
    static std::vector<repositories::Finding> EvaluateLedger(const CashAccountLedger& ledger);
    //! The whole "plafon" check: titled with the ceiling in force on the last
    //! day, or not applicable with the day the ceiling exists from.
    static repositories::CheckResult Check(const ClosingCheckContext& context);
};

}  // namespace tallyvane::reports
