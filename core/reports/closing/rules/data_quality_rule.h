#pragma once

#include <span>
#include <string>
#include <vector>

#include "core/reports/closing/rules/closing_check_context.h"
#include "core/repositories/operations/finding.h"

namespace tallyvane::reports {

//! Check "dataquality" (A4): partners used on the span's documents but
//! missing from Saga's partner lists (a warning: their balances cannot be
//! reconciled and the partner declarations suffer), and accounts moved in the
//! span without a name in the chart (information).
struct DataQualityRule {
    //! The first eight items joined by ", ", then " …" when there are more.
    static std::string Join(std::span<const std::string> items);
    static std::vector<repositories::Finding> Evaluate(const ClosingCheckContext& context);
};

}  // namespace tallyvane::reports
