#pragma once

#include <vector>

#include "core/reports/closing/rules/closing_check_context.h"
#include "core/repositories/operations/finding.h"

namespace tallyvane::reports {

//! Check "advances" (A10): treasury advances (542) left with a balance, to be
//! justified by an expense report or returned; a warning per analytic.
struct AdvanceSettlementRule {
    static std::vector<repositories::Finding> Evaluate(const ClosingCheckContext& context);
};

}  // namespace tallyvane::reports
