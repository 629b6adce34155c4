#pragma once

#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "core/common/decimal.h"
#include "core/reports/closing/rules/closing_check_context.h"
#include "core/repositories/operations/finding.h"

namespace tallyvane::reports {

//! Check "analitic" (A6): synthetic accounts broken down into analytics that
//! nevertheless have turnover of their own in the span. Such a posting is
//! missing from the analytic breakdown while the trial balance still
//! balances; one warning per synthetic account.
struct AnalyticRollupRule {
    //! The part of the code before its first "."; the code itself without one.
    static std::string_view Synthetic(std::string_view code);
    //! " «name»", or nothing for a blank name.
    static std::string NameSuffix(std::string_view name);
    //! "debit 500,00 lei", "credit 0,02 lei", both joined by " / ", or nothing.
    static std::string Movement(const common::Decimal& debit, const common::Decimal& credit);
    //! Up to three codes, then " și încă " and how many more.
    static std::string Listed(std::span<const std::string> codes);
    //! Findings in the trial balance's order.
    static std::vector<repositories::Finding> Evaluate(const ClosingCheckContext& context);
};

}  // namespace tallyvane::reports
