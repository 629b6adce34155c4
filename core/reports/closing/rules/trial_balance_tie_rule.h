#pragma once

#include <vector>

#include "core/reports/closing/rules/closing_check_context.h"
#include "core/repositories/operations/finding.h"

namespace tallyvane::reports {

//! Check "balance" (A2): the four double-entry equalities of the trial
//! balance as read (brought forward, turnover, totals, closing balances),
//! each to within 0.01 lei. A failing one points at an incomplete span or at
//! lines read twice; one warning names every failing pair.
struct TrialBalanceTieRule {
    static std::vector<repositories::Finding> Evaluate(const ClosingCheckContext& context);
};

}  // namespace tallyvane::reports
