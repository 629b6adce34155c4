/*
 * Decides from amount and rate alone whether a posting is a currency leg.
 */
#include "core/repositories/ledger/cash_bank_row.h"

namespace tallyvane::repositories {

bool CashBankRow::IsCurrencyLeg(const std::optional<common::Decimal>& currency_amount,
                                const std::optional<common::Decimal>& exchange_rate) {
    // Presence is tested before each dereference, so a missing value gives false.
    return currency_amount && !currency_amount->IsZero() && exchange_rate && !exchange_rate->IsZero() &&
           *exchange_rate != common::Decimal(1);
}

}  // namespace tallyvane::repositories
