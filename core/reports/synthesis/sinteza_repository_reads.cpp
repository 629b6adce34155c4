/*
 * Answers the synthesis reads by passing the firm, the stop token and the connection scope to the
 * repository that holds the figure. Invoiced totals, stock variation and treasury figures go
 * through one helper that keeps their result in the scope under a label and the two dates; the
 * other reads call their repository directly. Trial balances alone also use the aggregate cache,
 * which the constructor settles before the first read: the caller's if there is one, otherwise one
 * owned by the object.
 */
#include "core/reports/synthesis/sinteza_repository_reads.h"

#include <fmt/format.h>

#include <string>
#include <string_view>

#include "core/common/ro_culture.h"
#include "core/connection/firm_connection_scope.h"
#include "core/models/firm_info.h"
#include "core/repositories/ledger/balance_aggregate_cache.h"
#include "core/repositories/ledger/flux_trezorerie_repository.h"
#include "core/repositories/ledger/monthly_pnl_repository.h"
#include "core/repositories/ledger/partner_balance_repository.h"
#include "core/repositories/ledger/trial_balance_repository.h"
#include "core/repositories/ledger/variatie_stocuri_repository.h"
#include "core/repositories/tax/facturi_vanzare_repository.h"
#include "core/repositories/tax/tax_regime_repository.h"
#include "core/repositories/tax/vat_registration_repository.h"

namespace tallyvane::reports {

using std::chrono::year_month_day;
namespace repo = repositories;

namespace {

//! What `read` gives for the span, read once per firm run: the twelve
//! months of every period's window, and both syntheses of a month, read the
//! same months again and again.
template <class T, class Read>
T OncePerRun(connection::FirmConnectionScope* scope, std::string_view what, year_month_day from, year_month_day to,
             std::stop_token stop, Read read) {
    // The key is built from the label and the two dates and does not name the firm, so a scope
    // must serve one firm. Each label must stay tied to one result type and one query. Treasury
    // for 1 to 31 March and treasury for 1 January to 31 March are two keys, so a month and its
    // year to date do not mix.
    return connection::FirmConnectionScope::Remembered<T>(
        scope,
        fmt::format("synthesis: {} {} {}", what, common::RoCulture::ShortDate(from), common::RoCulture::ShortDate(to)),
        read, stop);
}

}  // namespace

// Stores references and pointers and reads nothing yet. The span is used for an own cache and is
// not kept, so later reads may ask for other dates.
SintezaRepositoryReads::SintezaRepositoryReads(const SintezaRepositories& repositories, const models::FirmInfo& firm,
                                               year_month_day from, year_month_day to,
                                               repo::BalanceAggregateCache* cache,
                                               connection::FirmConnectionScope* scope)
    : repositories_(repositories), firm_(firm), cache_(cache), scope_(scope) {
    // A cache from the caller wins, and `from` and `to` then have no effect.
    if (cache_ == nullptr) {
        own_cache_ = std::make_unique<repo::BalanceAggregateCache>(
            repo::BalanceAggregateCache::RunSpan{.from = from, .to = to, .several_periods = true});
        // Reads go through the raw pointer whoever owns the cache, so none of them has to tell the
        // two cases apart.
        cache_ = own_cache_.get();
    }
}

// Defaulted here, where the cache's header is included: the unique_ptr needs the complete type to
// delete it, and the class header has just a forward declaration.
SintezaRepositoryReads::~SintezaRepositoryReads() = default;

std::vector<repo::BalantaRow> SintezaRepositoryReads::TrialBalance(year_month_day from, year_month_day to,
                                                                   std::stop_token stop) {
    // The empty braces stand for the account filter. `cache_` is not null here, because the
    // constructor fills it in either case.
    return repositories_.trial_balance.Get(firm_, from, to, {}, stop, cache_, scope_);
}

std::vector<repo::PartnerBalanceRow> SintezaRepositoryReads::PartnerBalances(year_month_day from, year_month_day to,
                                                                             repo::PartnerSide side,
                                                                             std::stop_token stop) {
    // The flag asks for the analytic accounts that the interface promises beside the listed
    // partners.
    return repositories_.partner_balances.Get(firm_, from, to, side, stop, scope_, /*include_unlisted=*/true);
}

std::vector<repo::FacturaVanzareRow> SintezaRepositoryReads::IssuedSales(year_month_day from, year_month_day to,
                                                                         std::stop_token stop) {
    return repositories_.sales.GetIssued(firm_, from, to, stop, scope_);
}

std::vector<repo::FacturaVanzareRow> SintezaRepositoryReads::ExportIssuedSales(year_month_day from, year_month_day to,
                                                                               std::stop_token stop) {
    return repositories_.sales.GetExportIssued(firm_, from, to, stop, scope_);
}

// The base class does the summing from the two invoice lists, and this override adds the
// remembering. The call inside the lambda must keep its `SintezaReads::` qualifier: without it,
// virtual dispatch would come back to this method and recurse.
InvoicedSalesTotals SintezaRepositoryReads::IssuedSalesTotals(year_month_day from, year_month_day to,
                                                              std::stop_token stop) {
    // Only the sums are kept for the firm's run: a busy firm's invoices of the
    // windows' months and years to date would take megabytes for two figures.
    return OncePerRun<InvoicedSalesTotals>(scope_, "issued sales totals", from, to, stop,
                                           [&] { return SintezaReads::IssuedSalesTotals(from, to, stop); });
}

repo::VatRegistration SintezaRepositoryReads::VatRegistrationOn(year_month_day date, std::stop_token stop) {
    return repositories_.vat_registration.Get(firm_, date, stop, scope_);
}

repo::VariatieStocuri SintezaRepositoryReads::StockVariation(year_month_day from, year_month_day to,
                                                             std::stop_token stop) {
    // The span's variation and its year to date arrive in one result, so both are remembered under
    // the span's own key.
    return OncePerRun<repo::VariatieStocuri>(scope_, "stock variation", from, to, stop, [&] {
        return repositories_.stock_variation.Get(firm_, from, to, stop, scope_);
    });
}

repo::FluxTrezorerie SintezaRepositoryReads::Treasury(year_month_day from, year_month_day to, std::stop_token stop) {
    return OncePerRun<repo::FluxTrezorerie>(scope_, "treasury", from, to, stop,
                                            [&] { return repositories_.treasury.Get(firm_, from, to, stop, scope_); });
}

repo::TaxRegime SintezaRepositoryReads::Regime(std::stop_token stop) {
    // No date goes into this read or the next one, so their answers do not depend on the period of
    // the synthesis.
    return repositories_.tax_regime.Get(firm_, stop, scope_);
}

std::optional<std::string> SintezaRepositoryReads::SocietCif(std::stop_token stop) {
    return repositories_.tax_regime.GetSocietCif(firm_, stop, scope_);
}

std::vector<repo::AccountMonth> SintezaRepositoryReads::Storno(year_month_day from, year_month_day to,
                                                               std::stop_token stop) {
    return repositories_.monthly_pnl.GetStorno(firm_, from, to, stop, scope_);
}

std::vector<repo::AccountMonth> SintezaRepositoryReads::TakeOver(year_month_day from, year_month_day to,
                                                                 std::stop_token stop) {
    return repositories_.monthly_pnl.GetTakeOver(firm_, from, to, stop, scope_);
}

repo::VatLegs SintezaRepositoryReads::VatLegs(year_month_day from, year_month_day to, std::stop_token stop) {
    return repositories_.monthly_pnl.GetVatLegs(firm_, from, to, stop, scope_);
}

std::optional<year_month_day> SintezaRepositoryReads::LastPosting(year_month_day from, year_month_day to,
                                                                  std::stop_token stop) {
    return repositories_.monthly_pnl.GetLastPosting(firm_, from, to, stop, scope_);
}

repo::RecurringEntries SintezaRepositoryReads::RecurringEntries(year_month_day anchor, int months,
                                                                std::stop_token stop) {
    return repositories_.monthly_pnl.GetRecurringEntries(firm_, anchor, months, stop, scope_);
}

}  // namespace tallyvane::reports
