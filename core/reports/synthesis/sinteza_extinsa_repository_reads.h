#pragma once

#include "core/reports/synthesis/sinteza_extinsa_reads.h"

namespace tallyvane::models {
struct FirmInfo;
}
namespace tallyvane::connection {
class FirmConnectionScope;
}
namespace tallyvane::repositories {
class BalanceAggregateCache;
class BalanceSheetFormulaRepository;
class DividendsRepository;
class MonthlyPnlRepository;
class OpenItemsRepository;
class OpenPayablesRepository;
class StateObligationsRepository;
class TrialBalanceRepository;
}  // namespace tallyvane::repositories

namespace tallyvane::reports {

//! The repositories the extended synthesis reads through besides the
//! model's; each must outlive the reads made with it. The state obligations
//! may be missing: the report then shows no taxes.
struct SintezaExtinsaRepositories {
    const repositories::TrialBalanceRepository& trial_balance;
    const repositories::MonthlyPnlRepository& monthly_pnl;
    const repositories::OpenItemsRepository& open_items;
    const repositories::OpenPayablesRepository& open_payables;
    const repositories::BalanceSheetFormulaRepository& formulas;
    const repositories::DividendsRepository& dividends;
    const repositories::StateObligationsRepository* state_obligations = nullptr;
};

//! One firm's extended-synthesis reads from Saga's database: every read
//! passes the firm and its connection scope (possibly none), the trial
//! balances the aggregate cache, which the caller guarantees, and no
//! account filter.
class SintezaExtinsaRepositoryReads final : public SintezaExtinsaReads {
public:
    SintezaExtinsaRepositoryReads(const SintezaExtinsaRepositories& repositories, const models::FirmInfo& firm,
                                  repositories::BalanceAggregateCache& cache,
                                  connection::FirmConnectionScope* scope = nullptr);

    repositories::MonthlyPnl Monthly(std::chrono::year_month_day from, std::chrono::year_month_day to,
                                     std::stop_token stop) override;
    std::vector<repositories::DividendsRepository::Leg> DividendLegs(std::chrono::year_month_day to,
                                                                     std::stop_token stop) override;
    repositories::BalanceSheetFormulaRepository::Data Formulas(std::stop_token stop) override;
    repositories::ResultOn121 Result121(std::chrono::year_month_day date, std::stop_token stop) override;
    std::vector<repositories::BalantaRow> TrialBalance(std::chrono::year_month_day from, std::chrono::year_month_day to,
                                                       std::stop_token stop) override;
    common::Decimal Purchases(std::chrono::year_month_day from, std::chrono::year_month_day to,
                              std::stop_token stop) override;
    std::vector<repositories::OpenItemRow> OpenItems(std::chrono::year_month_day as_of, std::stop_token stop) override;
    std::vector<repositories::OpenItemRow> Payables(std::chrono::year_month_day as_of, std::stop_token stop) override;
    bool HasStateObligations() const override;
    repositories::StateObligationsRepository::Data StateObligations(std::chrono::year_month_day as_of,
                                                                    std::stop_token stop) override;

private:
    SintezaExtinsaRepositories repositories_;
    const models::FirmInfo& firm_;
    repositories::BalanceAggregateCache& cache_;
    connection::FirmConnectionScope* scope_;
};

}  // namespace tallyvane::reports
