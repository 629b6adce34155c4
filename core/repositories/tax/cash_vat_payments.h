#pragma once

#include <chrono>
#include <cstdint>
#include <stop_token>
#include <unordered_map>

#include "core/repositories/ledger/jurnal_plati_repository.h"
#include "core/repositories/tax/cash_vat_gross.h"

namespace tallyvane::repositories {

//! What was paid on each invoice of one document table before a period and
//! within it, as the split of VAT on receipt takes it.
class CashVatPayments {
public:
    //! The payments of `table`'s invoices for the period [from, to], read
    //! through the provider every other read of the firm uses: on the scope's
    //! connection, or on one of the provider's own for the call when there is
    //! no scope. With the firm's cache of a run of several periods, the
    //! settlements are read once for the run. Failures propagate.
    static CashVatPayments Load(connection::IConnectionProvider& provider, const models::FirmInfo& firm,
                                std::chrono::year_month_day from, std::chrono::year_month_day to,
                                JurnalPlatiTable table, std::stop_token stop, connection::FirmConnectionScope* scope,
                                BalanceAggregateCache* cache);

    CashVatPayments() = default;
    explicit CashVatPayments(std::unordered_map<std::int32_t, CashVatGross> paid) : paid_(std::move(paid)) {}

    //! What was paid on the invoice; nothing for one that has no settlement.
    CashVatGross Of(std::int32_t invoice) const;

private:
    std::unordered_map<std::int32_t, CashVatGross> paid_;
};

}  // namespace tallyvane::repositories
