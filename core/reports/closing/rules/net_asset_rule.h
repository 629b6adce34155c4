#pragma once

#include <string>
#include <vector>

#include "core/common/decimal.h"
#include "core/reports/closing/rules/closing_check_context.h"
#include "core/repositories/operations/finding.h"

namespace tallyvane::reports {

//! A firm's net assets against its share capital, in lei.
struct NetAssetFigures {
    common::Decimal net_assets;  //!< net credit of accounts 10, 11, 12 and 14, plus `result`
    common::Decimal capital;     //!< net credit of accounts 101, paid and unpaid
    common::Decimal result;      //!< net credit of classes 6 and 7: the result not yet closed

    bool operator==(const NetAssetFigures&) const = default;
};

//! Check "activnet" (A13): the accounting net assets must stay at no less than
//! half of the subscribed share capital (Legea 31/1990, art. 153²⁴). The
//! figures are public: the financial synthesis reads them too.
struct NetAssetRule {
    //! The figures at the span's end.
    static NetAssetFigures Compute(const ClosingCheckContext& context);
    //! The figures at the end of the prior year.
    static NetAssetFigures ComputeAtPriorYearEnd(const ClosingCheckContext& context);
    //! Some line carries prior-year totals.
    static bool HasPriorYear(const ClosingCheckContext& context);
    //! Net assets below −0,01 lei.
    static bool IsNegative(const NetAssetFigures& figures);
    //! A share capital above 0,01 lei.
    static bool HasCapital(const NetAssetFigures& figures);
    //! Negative, or below half the capital by more than 0,01 lei.
    static bool BelowThreshold(const NetAssetFigures& figures);
    //! "a revenit peste prag", "a coborât sub prag", "în creștere", "în scădere" or "neschimbat".
    static std::string Direction(const NetAssetFigures& current, const NetAssetFigures& prior);
    //! "31.12." and the year before the span's first year.
    static std::string PriorLabel(const ClosingCheckContext& context);
    //! "Activ net 1.234,56 lei", with the prior year end when there is one.
    static std::string Measure(const ClosingCheckContext& context);
    //! The sentence on the prior year end, or nothing in a first year.
    static std::string PriorSentence(const ClosingCheckContext& context, const NetAssetFigures& current);
    static std::vector<repositories::Finding> Evaluate(const ClosingCheckContext& context);
};

}  // namespace tallyvane::reports
