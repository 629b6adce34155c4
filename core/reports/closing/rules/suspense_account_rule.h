#pragma once

#include <vector>

#include "core/reports/closing/rules/closing_check_context.h"
#include "core/repositories/operations/finding.h"

namespace tallyvane::reports {

//! Check "suspense" (A4): balances on 473 (operations being clarified),
//! normal during the year and a warning in a span ending on 31 December, and
//! on 581 (internal transfers in transit), always a warning. Every analytic
//! on its own, in the trial balance's order.
struct SuspenseAccountRule {
    static std::vector<repositories::Finding> Evaluate(const ClosingCheckContext& context);
};

}  // namespace tallyvane::reports
