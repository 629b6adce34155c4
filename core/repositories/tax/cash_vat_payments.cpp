/*
 * Gathers the settlements of a period into a map by invoice id, so that later lookups need no
 * connection.
 */
#include "core/repositories/tax/cash_vat_payments.h"

namespace tallyvane::repositories {

CashVatPayments CashVatPayments::Load(connection::IConnectionProvider& provider, const models::FirmInfo& firm,
                                      std::chrono::year_month_day from, std::chrono::year_month_day to,
                                      JurnalPlatiTable table, std::stop_token stop,
                                      connection::FirmConnectionScope* scope, BalanceAggregateCache* cache) {
    std::unordered_map<std::int32_t, CashVatGross> paid;
    // Should an id come twice, emplace would keep the first entry and not add the amounts up.
    for (const auto& [invoice, payments] :
         JurnalPlatiRepository(provider).Load(firm, from, to, table, stop, scope, cache))
        paid.emplace(invoice, CashVatGross{payments.paid_before, payments.paid_in_period});
    return CashVatPayments(std::move(paid));
}

CashVatGross CashVatPayments::Of(std::int32_t invoice) const {
    const auto found = paid_.find(invoice);
    // Using find keeps the lookup const and adds no entry for an unpaid invoice.
    return found == paid_.end() ? CashVatGross{} : found->second;
}

}  // namespace tallyvane::repositories
