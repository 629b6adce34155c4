#pragma once

#include <vector>

#include "core/reports/closing/rules/cash_account_ledger.h"
#include "core/reports/closing/rules/closing_check_context.h"
#include "core/repositories/operations/finding.h"

namespace tallyvane::reports {

//! Check "cash" (A1): days on which a petty-cash account ended below zero,
//! critical even at −0,01 lei, since cash cannot be negative; and, as
//! information, days on which it dipped below zero during the day but ended
//! positive, which is most likely the order of documents of one date.
struct NegativeCashRule {
    //! Every ledger's findings, in the context's ledger order.
    static std::vector<repositories::Finding> Evaluate(const ClosingCheckContext& context);
    //! One ledger's critical days in day order, then one note on its dips.
    static std::vector<repositories::Finding> EvaluateLedger(const CashAccountLedger& ledger);
};

}  // namespace tallyvane::reports
