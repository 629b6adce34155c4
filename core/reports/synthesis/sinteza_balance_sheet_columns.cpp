// The balance-sheet block of the extended synthesis: the columns at the
// period end and at the previous year end, the cash split, and the previous
// year's result from the monthly profit and loss.

#include <algorithm>

#include "core/common/text.h"
#include "core/reports/closing/rules/closing_check_context.h"
#include "core/reports/closing/rules/net_asset_rule.h"
#include "core/reports/synthesis/record_text.h"
#include "core/reports/synthesis/sinteza_balance_sheet.h"
#include "core/reports/synthesis/sinteza_comparison.h"
#include "core/repositories/ledger/sinteza_pnl.h"

namespace tallyvane::reports {

using common::Decimal;
using repositories::BalantaRow;
using repositories::MonthlyPnl;
using repositories::SintezaPnl;
using std::chrono::year_month_day;

std::string SintezaBalanceSheet::CashSplit::ToString() const {
    return RecordText("CashSplit")
        .Add("Perimeter", perimeter)
        .Add("Parts",
             RecordText::List(
                 parts, [](const auto& part) { return "(" + part.first + ", " + RecordText::Of(part.second) + ")"; }))
        .Add("Ok", ok)
        .Str();
}

std::string SintezaBalanceSheet::Result::ToString() const {
    return RecordText("Result")
        .Add("Source", source.ToString())
        .Add("Current", current.ToString())
        .Add("Prior", prior ? prior->ToString() : std::string())
        .Add("PriorYearUnbooked", prior_year_unbooked)
        .Add("Cash", cash.ToString())
        .Str();
}

SintezaBalanceSheet::Result SintezaBalanceSheet::Compute(std::span<const BalantaRow> rows, year_month_day from,
                                                         year_month_day to, const Formulas& formulas,
                                                         std::span<const ChartRow> chart) {
    // The closing checks' net assets are the equity the formulas are checked against.
    ClosingCheckContext context;
    context.from = from;
    context.to = to;
    context.balanta.assign(rows.begin(), rows.end());

    // The synthetic parents repeat their analytics' balances: only the analytics count.
    std::vector<Balance> current;
    for (const BalantaRow& row : rows) {
        if (!row.is_synthetic_parent) current.emplace_back(common::Trim(row.account_code), row.ClosingBalance());
    }

    Result result;
    result.source = formulas;
    result.current = Evaluate(formulas, chart, current, to, NetAssetRule::Compute(context).net_assets);
    if (NetAssetRule::HasPriorYear(context)) {
        std::vector<Balance> prior;
        for (const BalantaRow& row : rows) {
            if (row.is_synthetic_parent) continue;
            prior.emplace_back(common::Trim(row.account_code),
                               row.prior_year_debit_total - row.prior_year_credit_total);
        }
        const year_month_day prior_end = (from.year() - std::chrono::years{1}) / std::chrono::December / 31;
        result.prior =
            Evaluate(formulas, chart, prior, prior_end, NetAssetRule::ComputeAtPriorYearEnd(context).net_assets);
    }
    result.cash = SplitCash(formulas, chart, current);
    return result;
}

bool SintezaBalanceSheet::YearUnbooked(const MonthlyPnl& pnl, int year) {
    return std::none_of(pnl.accounts.begin(), pnl.accounts.end(),
                        [&](const repositories::AccountMonth& entry) { return entry.year == year; });
}

std::optional<Decimal> SintezaBalanceSheet::PriorYearResult(const MonthlyPnl& pnl, int year) {
    if (YearUnbooked(pnl, year)) return std::nullopt;
    const SintezaComparison::Reader reader(pnl);
    Decimal result;
    for (unsigned month = 1; month <= 12; ++month) {
        const std::chrono::year_month key = std::chrono::year{year} / std::chrono::month{month};
        const std::vector<BalantaRow> rows = reader.NettedRows(key);
        result += SintezaPnl::VenituriIn(rows, SintezaPnl::ColsLuna()) + reader.Variatie(key) -
                  SintezaPnl::CheltuieliIn(rows, SintezaPnl::ColsLuna());
    }
    return result;
}

}  // namespace tallyvane::reports
