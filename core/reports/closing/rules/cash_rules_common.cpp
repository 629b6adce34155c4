/*
 * Folds a register's lines into one entry per day and formats the account's code and label for the
 * cash rules' texts.
 */
#include "core/reports/closing/rules/cash_rules_common.h"

#include "core/common/text.h"

namespace tallyvane::reports {

std::vector<CashDay> CashRegisterDays::Of(const CashAccountLedger& ledger) {
    std::vector<CashDay> days;
    for (const repositories::CashBankRow& row : ledger.rows) {
        const std::chrono::year_month_day day{std::chrono::floor<std::chrono::days>(row.date)};
        // Only the last entry is compared, so the lines must arrive in date order; a date that
        // returned after another one would open a second entry.
        if (days.empty() || days.back().day != day) days.push_back({.day = day});
        CashDay& current = days.back();
        // This points into ledger.rows, so the ledger must outlive the returned days and its rows
        // must stay put.
        if (!current.first_negative && row.closing_balance < 0) current.first_negative = &row;
        current.end_balance = row.closing_balance;
    }
    return days;
}

std::string CashRegisterDays::Code(const CashAccountLedger& ledger) { return common::Trim(ledger.account_code); }

std::string CashRegisterDays::Label(const CashAccountLedger& ledger) {
    std::string label = Code(ledger);
    if (!common::IsBlank(ledger.account_name)) label += " «" + common::Trim(ledger.account_name) + "»";
    return label;
}

}  // namespace tallyvane::reports
