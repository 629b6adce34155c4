#pragma once

#include <chrono>
#include <span>
#include <vector>

#include "core/common/decimal.h"
#include "core/repositories/tax/ledger_bridge_line.h"

namespace tallyvane::repositories {

struct FacturaVanzareRow;

//! How the sales journal's base comes to the credit turnover of the revenue
//! accounts (class 7) in the trial balance: the journal's base, less what
//! is in it but not revenue of the period (invoices under VAT on receipt
//! issued earlier, self-invoices of reverse-charge purchases, lines that
//! credit no revenue account), plus the revenue of sales documents the
//! journal leaves out, is the revenue from sales documents; the rest of the
//! turnover comes from elsewhere (notes, financial revenue).
struct JurnalLedgerBridge {
    common::Decimal journal_base;         //!< the journal's base, all rows
    common::Decimal prior_period_base;    //!< rows dated before the period, self-invoices aside
    common::Decimal reverse_charge_base;  //!< the self-invoices' base
    common::Decimal non_revenue_base;     //!< journal lines that credit no class-7 account
    common::Decimal held_out_base;        //!< class-7 base of sales documents the journal leaves out
    common::Decimal ledger_credit;        //!< credit turnover of class 7 in the period

    //! journal − prior periods − reverse charge − non-revenue + held out.
    common::Decimal SalesRevenue() const;
    //! The turnover that sales documents do not explain.
    common::Decimal OtherCredits() const;
    //! Nothing in the journal and nothing credited to class 7.
    bool IsEmpty() const;

    static JurnalLedgerBridge From(std::span<const FacturaVanzareRow> rows, std::chrono::year_month_day period_start,
                                   const common::Decimal& non_revenue, const common::Decimal& held_out,
                                   const common::Decimal& ledger_credit);

    //! The reconciliation as printed: the three subtotals always, the five
    //! lines between them only when not zero, deductions negated.
    std::vector<LedgerBridgeLine> Lines() const;

    bool operator==(const JurnalLedgerBridge&) const = default;
};

}  // namespace tallyvane::repositories
