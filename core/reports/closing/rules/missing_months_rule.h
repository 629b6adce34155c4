#pragma once

#include <vector>

#include "core/reports/closing/rules/closing_check_context.h"
#include "core/repositories/operations/finding.h"

namespace tallyvane::reports {

//! Check "months" (A5): months of the span's last year without any posting,
//! inside the range in which the firm posts at all; information when the gap
//! is mostly emptiness, else a warning.
struct MissingMonthsRule {
    static std::vector<repositories::Finding> Evaluate(const ClosingCheckContext& context);
};

}  // namespace tallyvane::reports
