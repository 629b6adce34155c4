/*
 * Reduces an account's stored currency code to a usable one or to none, leaving the account
 * unchanged.
 */
#include "core/repositories/ledger/chart_account.h"

#include "core/common/text.h"

namespace tallyvane::repositories {

std::optional<std::string> ChartAccount::ForeignCurrency() const {
    if (!currency_code || common::IsBlank(*currency_code)) return std::nullopt;
    return common::Trim(*currency_code);
}

}  // namespace tallyvane::repositories
