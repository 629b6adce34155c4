/*
 * Adds up the register rows in one pass by account prefix, then derives profit, tax and the amount
 * still to book from those sums and the footer. Rows outside classes 6 and 7 are ignored.
 */
#include "core/repositories/tax/profit_tax_summary.h"

#include <algorithm>

namespace tallyvane::repositories {

using common::Decimal;
using common::RoundingMode;

ProfitTaxSummary ProfitTaxSummary::From(std::span<const RegistruFiscalRow> rows, const RegistruFiscalFooter& footer) {
    Decimal revenue, expense, taxed_revenue, taxed_expense, booked;
    for (const auto& row : rows) {
        if (row.account_code.starts_with("7")) {
            revenue += row.amount;
            taxed_revenue += row.taxable;
        } else if (row.account_code.starts_with("6")) {
            expense += row.amount;
            taxed_expense += row.taxable;
            // 691 is booked tax and also a class 6 expense, so it lowers the gross profit as well.
            // Its taxable column decides whether it lowers the taxable profit: 800 booked with 0
            // taxable leaves that profit unchanged.
            if (row.account_code.starts_with("691")) booked += row.amount;
        }
    }
    ProfitTaxSummary summary;
    summary.gross_profit = revenue - expense;
    summary.prior_year_loss = footer.prior_year_loss;
    summary.legal_reserve = footer.legal_reserve;
    summary.taxable_profit = taxed_revenue - taxed_expense - footer.prior_year_loss - footer.legal_reserve;
    summary.profit_tax = (summary.taxable_profit * Decimal::Parse("0.16")).Round(2, RoundingMode::ToEven);
    summary.deducted_from_tax = footer.bonus + footer.sponsorship_credit;
    summary.booked_tax = booked;
    const Decimal due = std::max(Decimal(), summary.profit_tax - summary.deducted_from_tax);
    summary.tax_to_record = due.Round(0, RoundingMode::AwayFromZero) - booked.Round(0, RoundingMode::AwayFromZero);
    return summary;
}

}  // namespace tallyvane::repositories
