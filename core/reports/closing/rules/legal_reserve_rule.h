#pragma once

#include <string>
#include <vector>

#include "core/common/decimal.h"
#include "core/reports/closing/rules/closing_check_context.h"
#include "core/repositories/operations/finding.h"

namespace tallyvane::reports {

//! Check "reserve" (A11): the legal reserve (1061) receives at least 5 % of
//! the gross profit every year until it reaches 20 % of the share capital
//! (Legea 31/1990, art. 183); a shortfall against this year's minimum.
struct LegalReserveRule {
    //! The year's profit before income tax: revenues less expenses without the
    //! profit and income taxes (691, 698); when classes 6 and 7 are already
    //! closed, the year's movement on 121.
    static common::Decimal GrossProfit(const ClosingCheckContext& context);
    //! A sentence on the ceiling by a differing settings capital, or nothing.
    static std::string SettingsCaveat(const ClosingCheckContext& context, const common::Decimal& capital);
    static std::vector<repositories::Finding> Evaluate(const ClosingCheckContext& context);
};

}  // namespace tallyvane::reports
