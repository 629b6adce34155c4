#pragma once

#include <array>
#include <chrono>
#include <functional>
#include <optional>
#include <span>
#include <stop_token>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "core/common/decimal.h"
#include "core/reports/synthesis/invoiced_sales_totals.h"
#include "core/reports/synthesis/sinteza_model.h"
#include "core/reports/synthesis/sinteza_open_period.h"
#include "core/repositories/ledger/account_month.h"
#include "core/repositories/ledger/balanta_row.h"
#include "core/repositories/ledger/partner_balance_row.h"
#include "core/repositories/ledger/sinteza_pnl.h"

namespace tallyvane::models {
struct AccountingCompanyInfo;
struct FirmInfo;
}  // namespace tallyvane::models
namespace tallyvane::connection {
class FirmConnectionScope;
}
namespace tallyvane::repositories {
class BalanceAggregateCache;
}

namespace tallyvane::reports {

class SintezaReads;
struct SintezaRepositories;

//! Builds the financial synthesis of one firm and one period from its Saga
//! ledger: the monthly chart series, the period's profit-and-loss basis, the
//! six headline tiles, the balances and top lists and the identity lines,
//! then marks what the open period leaves out. Static and stateless; the
//! reads run one after another on the firm's shared connection. Also the
//! Romanian names of periods, which the run's issue list and the e-mail
//! distribution use too.
class SintezaBuilder {
public:
    // ---- the build -------------------------------------------------------

    //! The synthesis of [from, to] with a chart series of `months` months
    //! (below 1 counts as 1) ending with the month of `to`. `anchor` is the
    //! report's reference day (today, or the day of the firm's Saga Web
    //! snapshot when earlier); absent, today. It only places the
    //! recurring-entry profile the open period is found from. Catches
    //! nothing: a failed read or a cancellation reaches the caller.
    static SintezaModel Build(SintezaReads& reads, const models::FirmInfo& firm,
                              const models::AccountingCompanyInfo& office, std::string client_name,
                              std::chrono::year_month_day from, std::chrono::year_month_day to, int months,
                              std::stop_token stop, std::optional<std::chrono::year_month_day> anchor = std::nullopt);
    //! The same over Saga's database: the reads share `scope` (none: each
    //! opens its own connection) and the trial balances `cache` (none: one
    //! made for this build).
    static SintezaModel Build(const SintezaRepositories& repositories, const models::FirmInfo& firm,
                              const models::AccountingCompanyInfo& office, std::string client_name,
                              std::chrono::year_month_day from, std::chrono::year_month_day to, int months,
                              std::stop_token stop, repositories::BalanceAggregateCache* cache = nullptr,
                              connection::FirmConnectionScope* scope = nullptr,
                              std::optional<std::chrono::year_month_day> anchor = std::nullopt);

    using InvoicedSalesTotals = reports::InvoicedSalesTotals;
    static InvoicedSalesTotals InvoicedSales(SintezaReads& reads, std::chrono::year_month_day from,
                                             std::chrono::year_month_day to, std::stop_token stop);

    //! The number of calendar months the span touches.
    static int MonthSpan(std::chrono::year_month_day from, std::chrono::year_month_day to);
    static std::chrono::year_month_day FirstOfMonth(std::chrono::year_month_day date);
    static std::chrono::year_month_day EndOfMonth(std::chrono::year_month_day date);
    //! The rows summed per trimmed account code, in the order of first appearance.
    static repositories::SintezaPnl::StornoMap StornoByAccount(std::span<const repositories::AccountMonth> rows);
    //! The take-over legs booked in the months from a's to b's that a
    //! profit-and-loss basis starting on `a` must drop: those of a year that
    //! began before `a` (a span starting on 1 January keeps its year's legs).
    static std::vector<repositories::AccountMonth> TakeOverOutside(std::span<const repositories::AccountMonth> rows,
                                                                   std::chrono::year_month_day a,
                                                                   std::chrono::year_month_day b);
    //! Cash in hand: 5311, 5314.
    static bool IsTill(std::string_view code);
    //! Cash in hand and bank: 5311, 5314, 5121, 5124.
    static bool IsCash(std::string_view code);

    // ---- period names and the open period --------------------------------

    enum class PeriodShape { Month, Quarter, HalfYear, Year, Other };

    //! "ian" … "dec".
    static const std::array<std::string_view, 12>& ShortMonthNames();
    //! "ianuarie" … "decembrie".
    static const std::array<std::string_view, 12>& LongMonthNames();
    //! "mar 25": the month's short name, a blank and the two-digit year.
    static std::string ShortMonthLabel(std::chrono::year_month_day month);

    //! Whole calendar months of one year that make a month, quarter, half-year or year; else other.
    static PeriodShape ShapeOf(std::chrono::year_month_day from, std::chrono::year_month_day to);
    //! "martie 2025", "trimestrul II 2025", "semestrul I 2025", "anul 2025"; any other span joins
    //! two month names with " – " ("februarie – aprilie 2025", "noiembrie 2024 – ianuarie 2025").
    //! Days never appear: a span within one month is named like the whole month.
    static std::string PeriodLabel(std::chrono::year_month_day from, std::chrono::year_month_day to);
    //! "luna trecută", "trimestrul trecut", "semestrul trecut", "anul trecut" or "perioada precedentă".
    static std::string PriorPeriodLabel(std::chrono::year_month_day from, std::chrono::year_month_day to);
    //! "I" to "IV"; any other number in digits.
    static std::string Roman(int n);

    //! The model with the open-period finding: when the period is not closed,
    //! the six tiles lose their comparison, the open months are marked
    //! unclosed and what is missing is said.
    static SintezaModel WithOpenPeriod(const SintezaModel& model,
                                       const std::optional<SintezaOpenPeriod::Result>& finding);
    //! The sales of an open period are not booked yet: the finding flags the
    //! sales and the sales figure is 0 in whole lei.
    static bool SalesMissing(const SintezaModel& model);

    //! The parts that are neither absent nor blank, joined with " · ".
    static std::string Join(std::span<const std::optional<std::string>> parts);
    //! "CUI …", registry number, "tel. …" and e-mail of the accounting office.
    static std::string CabinetSubLine(const std::optional<std::string>& cif, const std::optional<std::string>& registry,
                                      const std::optional<std::string>& phone, const std::optional<std::string>& email);
    //! "CIF …", registry number and capital text of the client.
    static std::string ClientIdLine(const std::optional<std::string>& cif, const std::optional<std::string>& registry,
                                    const std::optional<std::string>& capital_text);

    // ---- headline tiles ---------------------------------------------------

    //! The comparison period's totals, taken from the month points.
    struct PeriodTotals {
        common::Decimal vanzari;
        common::Decimal incasari;
        common::Decimal plati;
        common::Decimal flux_numerar;

        bool operator==(const PeriodTotals&) const = default;
    };

    //! Rounded to whole lei, halves away from zero.
    static common::Decimal WholeLei(const common::Decimal& amount);
    //! The amount is not 0 in whole lei.
    static bool Prints(const common::Decimal& amount);
    //! Receipts in whole lei less payments in whole lei.
    static common::Decimal PrintedFlux(const common::Decimal& receipts, const common::Decimal& payments);
    //! The change from prior to value as a fraction, on whole lei; none
    //! without a prior or when either is not positive in whole lei.
    static std::optional<common::Decimal> Delta(const common::Decimal& value,
                                                const std::optional<common::Decimal>& prior);
    //! The totals of the n months before `start`; none unless the series holds all n.
    static std::optional<PeriodTotals> PriorPeriodTotals(std::span<const MonthPoint> points,
                                                         std::chrono::year_month_day start, int n);
    static std::string VanzariSub(bool multi, bool vat_payer, const common::Decimal& discounts);
    static std::string IncasariSub(const common::Decimal& from_loans, const common::Decimal& through_settlement);
    //! "sold la dd.MM", with the cash ceiling in force on the day.
    static std::string DisponibilCasaSub(std::chrono::year_month_day date);

    // ---- balances and top lists -------------------------------------------

    //! The row's balance at the end of the read span, debit positive.
    static common::Decimal FinalNet(const repositories::BalantaRow& row);
    static common::Decimal FinalNetSum(std::span<const repositories::BalantaRow> rows, std::string_view prefix);
    static common::Decimal DisponibilCasa(std::span<const repositories::BalantaRow> rows);
    //! 5121 and 5124 only: amounts under settlement (5125, 581) are in neither balance.
    static common::Decimal DisponibilBanca(std::span<const repositories::BalantaRow> rows);
    //! The associates' current accounts: 4511 and 4551.
    static std::vector<repositories::BalantaRow> AssociateRows(std::span<const repositories::BalantaRow> rows);
    //! The credit balances of the rows, each judged on its own, as a positive amount.
    static common::Decimal CreditareSocietate(std::span<const repositories::BalantaRow> rows);
    //! The debit balances of the rows, each judged on its own.
    static common::Decimal CreanteAsociati(std::span<const repositories::BalantaRow> rows);
    static common::Decimal Closing(const repositories::PartnerBalanceRow& row);
    //! The positive balances as named lines, largest first; equal ones keep the read's order.
    static std::vector<NamedAmount> PartnerList(std::span<const repositories::PartnerBalanceRow> rows);
    //! The first (at most three) lines that print, and the lines after them.
    static std::pair<std::vector<NamedAmount>, std::vector<NamedAmount>> TopAndRest(std::span<const NamedAmount> lines);
    //! The n largest expense groups by synthetic account, discounts received
    //! (609) and income taxes (69) left out.
    static std::vector<NamedAmount> TopCheltuieli(std::span<const repositories::BalantaRow> rows, int n);
    //! The trimmed code up to its first ".".
    static std::string Synthetic(std::string_view code);
};

}  // namespace tallyvane::reports
