/*
 * Answers the reads of the extended synthesis by forwarding each one to a repository, adding the
 * firm and connection scope given at construction. Dates and stop token pass through unchanged and
 * results come back as the repository returned them. The aggregate cache goes only to the trial
 * balance. The state obligations repository is the one that may be absent, so HasStateObligations
 * has to be asked before StateObligations.
 */
#include "core/reports/synthesis/sinteza_extinsa_repository_reads.h"

#include <stdexcept>

#include "core/models/firm_info.h"
#include "core/repositories/ledger/balance_aggregate_cache.h"
#include "core/repositories/ledger/monthly_pnl_repository.h"
#include "core/repositories/ledger/open_items_repository.h"
#include "core/repositories/ledger/open_payables_repository.h"
#include "core/repositories/ledger/trial_balance_repository.h"

namespace tallyvane::reports {

using std::chrono::year_month_day;
namespace repo = repositories;

// Nothing is read here. The scope is kept as a pointer and handed on without a null check, and it
// has to stay valid for as long as reads are made.
SintezaExtinsaRepositoryReads::SintezaExtinsaRepositoryReads(const SintezaExtinsaRepositories& repositories,
                                                             const models::FirmInfo& firm,
                                                             repo::BalanceAggregateCache& cache,
                                                             connection::FirmConnectionScope* scope)
    : repositories_(repositories), firm_(firm), cache_(cache), scope_(scope) {}

repo::MonthlyPnl SintezaExtinsaRepositoryReads::Monthly(year_month_day from, year_month_day to, std::stop_token stop) {
    return repositories_.monthly_pnl.Get(firm_, from, to, stop, scope_);
}

std::vector<repo::DividendsRepository::Leg> SintezaExtinsaRepositoryReads::DividendLegs(year_month_day to,
                                                                                        std::stop_token stop) {
    return repositories_.dividends.GetLegs(firm_, to, stop, scope_);
}

repo::BalanceSheetFormulaRepository::Data SintezaExtinsaRepositoryReads::Formulas(std::stop_token stop) {
    return repositories_.formulas.Get(firm_, stop, scope_);
}

repo::ResultOn121 SintezaExtinsaRepositoryReads::Result121(year_month_day date, std::stop_token stop) {
    // Uses the same repository as Monthly, but for a single day.
    return repositories_.monthly_pnl.GetResultOn121(firm_, date, stop, scope_);
}

std::vector<repo::BalantaRow> SintezaExtinsaRepositoryReads::TrialBalance(year_month_day from, year_month_day to,
                                                                          std::stop_token stop) {
    // The empty braces stand in the place of the account filter, so the rows are not narrowed to
    // chosen accounts.
    return repositories_.trial_balance.Get(firm_, from, to, {}, stop, &cache_, scope_);
}

common::Decimal SintezaExtinsaRepositoryReads::Purchases(year_month_day from, year_month_day to, std::stop_token stop) {
    return repositories_.open_payables.GetPurchases(firm_, from, to, stop, scope_);
}

std::vector<repo::OpenItemRow> SintezaExtinsaRepositoryReads::OpenItems(year_month_day as_of, std::stop_token stop) {
    return repositories_.open_items.GetOpenItems(firm_, as_of, stop, scope_);
}

std::vector<repo::OpenItemRow> SintezaExtinsaRepositoryReads::Payables(year_month_day as_of, std::stop_token stop) {
    // The supplier side comes from open_payables, whose method has the same name as the one
    // OpenItems calls on open_items. Both return the same row type, so swapping the two would
    // still compile.
    return repositories_.open_payables.GetOpenItems(firm_, as_of, stop, scope_);
}

bool SintezaExtinsaRepositoryReads::HasStateObligations() const { return repositories_.state_obligations != nullptr; }

repo::StateObligationsRepository::Data SintezaExtinsaRepositoryReads::StateObligations(year_month_day as_of,
                                                                                       std::stop_token stop) {
    // Calling this without the repository is a programming error, so it throws before the pointer
    // is dereferenced and does not return empty data that could pass for "nothing owed".
    if (repositories_.state_obligations == nullptr)
        throw std::logic_error("the state obligations are read only where the report has them");
    return repositories_.state_obligations->Get(firm_, as_of, stop, scope_);
}

}  // namespace tallyvane::reports
