/*
 * Declares the synthesis reads that are answered from repositories, and the bundle of repositories
 * they are built from. A caller fills the bundle, constructs the object with a firm, a span and
 * optionally a cache and a scope, then reads through the SintezaReads interface. The object owns
 * at most an aggregate cache; the firm, the repositories, the scope and a cache passed in are
 * borrowed and must outlive it. Successive reads share that cache and scope.
 */
#pragma once

#include <memory>

#include "core/reports/synthesis/sinteza_reads.h"

namespace tallyvane::models {
// Forward declarations are enough here because the header holds these types by reference or
// pointer. Code that calls into them needs their own headers.
struct FirmInfo;
}
namespace tallyvane::connection {
class FirmConnectionScope;
}
namespace tallyvane::repositories {
class BalanceAggregateCache;
class FacturiVanzareRepository;
class FluxTrezorerieRepository;
class MonthlyPnlRepository;
class PartnerBalanceRepository;
class TaxRegimeRepository;
class TrialBalanceRepository;
class VariatieStocuriRepository;
class VatRegistrationRepository;
}  // namespace tallyvane::repositories

namespace tallyvane::reports {

//! The repositories the synthesis reads through; each must outlive the reads made with it.
struct SintezaRepositories {
    // Reference members have to be bound when the struct is initialised and cannot be rebound.
    // With positional initialisation the order below is the order of the arguments.
    const repositories::TrialBalanceRepository& trial_balance;
    const repositories::PartnerBalanceRepository& partner_balances;
    // Serves the domestic and the foreign-currency list, and through them the invoiced totals.
    const repositories::FacturiVanzareRepository& sales;
    const repositories::VatRegistrationRepository& vat_registration;
    const repositories::VariatieStocuriRepository& stock_variation;
    const repositories::FluxTrezorerieRepository& treasury;
    // Serves both the tax regime and the stored fiscal code.
    const repositories::TaxRegimeRepository& tax_regime;
    // Serves five reads: reversals, take-over legs, VAT closing legs, last posting and recurring
    // entries.
    const repositories::MonthlyPnlRepository& monthly_pnl;
};

//! One firm's synthesis reads from Saga's database: every read passes the
//! firm and its connection scope (possibly none), the trial balances the
//! firm's aggregate cache and no account filter. Without a cache of the
//! caller's, one is made for the reads of this object, spanning `from` to
//! `to`, so that the trial balances of the months of one year sum one
//! read of that year's postings.
class SintezaRepositoryReads final : public SintezaReads {
public:
    // A null `cache` makes the object create its own; a null `scope` is passed on to the
    // repositories as it is.
    SintezaRepositoryReads(const SintezaRepositories& repositories, const models::FirmInfo& firm,
                           std::chrono::year_month_day from, std::chrono::year_month_day to,
                           repositories::BalanceAggregateCache* cache = nullptr,
                           connection::FirmConnectionScope* scope = nullptr);
    ~SintezaRepositoryReads() override;

    std::vector<repositories::BalantaRow> TrialBalance(std::chrono::year_month_day from, std::chrono::year_month_day to,
                                                       std::stop_token stop) override;
    std::vector<repositories::PartnerBalanceRow> PartnerBalances(std::chrono::year_month_day from,
                                                                 std::chrono::year_month_day to,
                                                                 repositories::PartnerSide side,
                                                                 std::stop_token stop) override;
    std::vector<repositories::FacturaVanzareRow> IssuedSales(std::chrono::year_month_day from,
                                                             std::chrono::year_month_day to,
                                                             std::stop_token stop) override;
    std::vector<repositories::FacturaVanzareRow> ExportIssuedSales(std::chrono::year_month_day from,
                                                                   std::chrono::year_month_day to,
                                                                   std::stop_token stop) override;
    // The interface already has a working version of this read; it is overridden so that the sums
    // can be remembered for the span.
    InvoicedSalesTotals IssuedSalesTotals(std::chrono::year_month_day from, std::chrono::year_month_day to,
                                          std::stop_token stop) override;
    repositories::VatRegistration VatRegistrationOn(std::chrono::year_month_day date, std::stop_token stop) override;
    repositories::VariatieStocuri StockVariation(std::chrono::year_month_day from, std::chrono::year_month_day to,
                                                 std::stop_token stop) override;
    repositories::FluxTrezorerie Treasury(std::chrono::year_month_day from, std::chrono::year_month_day to,
                                          std::stop_token stop) override;
    repositories::TaxRegime Regime(std::stop_token stop) override;
    std::optional<std::string> SocietCif(std::stop_token stop) override;
    std::vector<repositories::AccountMonth> Storno(std::chrono::year_month_day from, std::chrono::year_month_day to,
                                                   std::stop_token stop) override;
    std::vector<repositories::AccountMonth> TakeOver(std::chrono::year_month_day from, std::chrono::year_month_day to,
                                                     std::stop_token stop) override;
    repositories::VatLegs VatLegs(std::chrono::year_month_day from, std::chrono::year_month_day to,
                                  std::stop_token stop) override;
    std::optional<std::chrono::year_month_day> LastPosting(std::chrono::year_month_day from,
                                                           std::chrono::year_month_day to,
                                                           std::stop_token stop) override;
    repositories::RecurringEntries RecurringEntries(std::chrono::year_month_day anchor, int months,
                                                    std::stop_token stop) override;

private:
    // A copy of the bundle, which copies references and no repository, so the caller's struct may
    // be a temporary.
    SintezaRepositories repositories_;
    // Kept by reference, so the firm must not be a temporary that ends with the constructor call.
    const models::FirmInfo& firm_;
    // Empty when the caller brought a cache. This member makes the class non-copyable, and the
    // declared destructor suppresses the implicit move, so `cache_` cannot end up pointing at the
    // cache of another object.
    std::unique_ptr<repositories::BalanceAggregateCache> own_cache_;
    // Points at the caller's cache or at `own_cache_`, and is not null once the constructor has
    // finished.
    repositories::BalanceAggregateCache* cache_;
    connection::FirmConnectionScope* scope_;
};

}  // namespace tallyvane::reports
