// The headline tiles' functions and the balances and top lists of the synthesis.

#include <algorithm>
#include <map>

#include <fmt/format.h>

#include "core/common/number_format.h"
#include "core/common/ro_culture.h"
#include "core/common/text.h"
#include "core/reports/synthesis/sinteza_builder.h"
#include "core/repositories/ledger/synthetic_account.h"
#include "core/repositories/ledger/treasury_perimeter.h"
#include "core/repositories/tax/sinteza_thresholds.h"

namespace tallyvane::reports {

using common::Decimal;
using repositories::BalantaRow;
using repositories::PartnerBalanceRow;
using repositories::TreasuryPerimeter;
using std::chrono::year_month_day;

// ---- headline tiles ---------------------------------------------------------

Decimal SintezaBuilder::WholeLei(const Decimal& amount) { return amount.Round(0, common::RoundingMode::AwayFromZero); }

bool SintezaBuilder::Prints(const Decimal& amount) { return WholeLei(amount) != 0; }

// Rounds each side before subtracting, so that the difference agrees with the two printed figures.
// Receipts of 100.5 and payments of 50.4 give 101 - 50 = 51, where rounding the exact 50.1 would
// give 50.
Decimal SintezaBuilder::PrintedFlux(const Decimal& receipts, const Decimal& payments) {
    return WholeLei(receipts) - WholeLei(payments);
}

// Relative change as a fraction, not a percentage, worked out on whole lei: 1250.40 against
// 1000.49 is (1250 - 1000) / 1000 = 0.25.
std::optional<Decimal> SintezaBuilder::Delta(const Decimal& value, const std::optional<Decimal>& prior) {
    if (!prior) return std::nullopt;
    const Decimal v = WholeLei(value);
    const Decimal p = WholeLei(*prior);
    // Tested after rounding, so a prior of 0.4 counts as 0 and never reaches the division. A
    // negative on either side has no meaningful ratio and gives no delta either.
    if (p <= 0 || v <= 0) return std::nullopt;
    return (v - p) / p;
}

// Sums the n months just before the month of start; the day of start plays no part. The answer is
// empty unless the series holds all of them, so a partial sum never passes for a whole prior
// period.
std::optional<SintezaBuilder::PeriodTotals> SintezaBuilder::PriorPeriodTotals(std::span<const MonthPoint> points,
                                                                              year_month_day start, int n) {
    using std::chrono::months;
    // Year and month arithmetic carries over the year: a start in January 2025 with n = 6 begins
    // at July 2024.
    const std::chrono::year_month first = (start.year() / start.month()) - months{n};
    const std::chrono::year_month end = start.year() / start.month();
    PeriodTotals totals;
    int count = 0;
    for (const MonthPoint& point : points) {
        const std::chrono::year_month m =
            std::chrono::year{point.year} / std::chrono::month{static_cast<unsigned>(point.month)};
        // The window is half-open: for April and n = 3 it takes January, February and March, and
        // leaves April to the current period.
        if (m < first || m >= end) continue;
        ++count;
        totals.vanzari += point.vanzari;
        totals.incasari += point.incasari;
        totals.plati += point.plati;
    }
    // Relies on the series having one point per month, since points are counted, not distinct
    // months.
    if (count != n) return std::nullopt;
    // The months are summed exactly and rounded once, at the total, the way PrintedFlux treats a
    // pair of figures.
    totals.flux_numerar = WholeLei(totals.incasari) - WholeLei(totals.plati);
    return totals;
}

std::string SintezaBuilder::VanzariSub(bool multi, bool vat_payer, const Decimal& discounts) {
    std::string sub = multi ? "vândut în perioadă" : "vândut în lună";
    if (vat_payer) sub += ", fără TVA";
    // Any discount other than zero adds the note, whatever its sign and even below one leu, unlike
    // the whole-lei test in IncasariSub.
    if (discounts != 0) sub += ", după reduceri";
    return sub;
}

// Mentions loans and amounts in settlement only when they would print: 0.3 lei of loans leaves the
// wording unchanged, 5000 adds "inclusiv credite".
std::string SintezaBuilder::IncasariSub(const Decimal& from_loans, const Decimal& through_settlement) {
    std::string sub =
        Prints(through_settlement) ? "casă + bancă + în decontare, fără viramente" : "casă + bancă, fără viramente";
    if (Prints(from_loans)) sub += ", inclusiv credite";
    return sub;
}

std::string SintezaBuilder::DisponibilCasaSub(year_month_day date) {
    std::string sub = "sold la " + common::RoCulture::Format(date, "dd.MM");
    const auto ceiling =
        repositories::SintezaThresholds::InForceOn(repositories::SintezaThresholds::PlafonCasa(), date);
    // The ceiling is the one in force on the balance's own date, so an older period may show a
    // different ceiling or none.
    if (ceiling) sub += fmt::format(" · plafon {} {} lei", ceiling->Name(), common::FormatNumber(ceiling->Amount(), 0));
    return sub;
}

// ---- balances and top lists -------------------------------------------------

Decimal SintezaBuilder::FinalNet(const BalantaRow& row) {
    // Debit less credit, brought-forward amounts included, whatever the account's type: a debit
    // balance is positive, a credit one negative. With 800 carried on credit and 100 debited this
    // year the result is -700.
    return (row.BroughtForwardDebit() + row.current_year_debit_total) -
           (row.BroughtForwardCredit() + row.current_year_credit_total);
}

// Takes in the account and its analytic accounts, as the match is by prefix on the trimmed code.
// Debit and credit balances offset each other here, and no match gives zero.
Decimal SintezaBuilder::FinalNetSum(std::span<const BalantaRow> rows, std::string_view prefix) {
    Decimal total;
    for (const BalantaRow& row : rows) {
        if (common::Trim(row.account_code).starts_with(prefix)) total += FinalNet(row);
    }
    return total;
}

namespace {

// Tests each row once against the whole prefix list, so a row matching several prefixes is still
// added once.
Decimal FinalNetWhere(std::span<const BalantaRow> rows, std::span<const std::string_view> prefixes) {
    Decimal total;
    for (const BalantaRow& row : rows) {
        if (TreasuryPerimeter::StartsWithAny(common::Trim(row.account_code), prefixes)) {
            total += SintezaBuilder::FinalNet(row);
        }
    }
    return total;
}

}  // namespace

Decimal SintezaBuilder::DisponibilCasa(std::span<const BalantaRow> rows) {
    return FinalNetWhere(rows, TreasuryPerimeter::kCasa);
}

Decimal SintezaBuilder::DisponibilBanca(std::span<const BalantaRow> rows) {
    return FinalNetWhere(rows, TreasuryPerimeter::kBanca);
}

// Returns the rows themselves, not a sum, because CreditareSocietate and CreanteAsociati must see
// each account's sign separately.
std::vector<BalantaRow> SintezaBuilder::AssociateRows(std::span<const BalantaRow> rows) {
    static constexpr std::array<std::string_view, 2> kAssociates = {"4511", "4551"};
    std::vector<BalantaRow> associates;
    for (const BalantaRow& row : rows) {
        if (TreasuryPerimeter::StartsWithAny(common::Trim(row.account_code), kAssociates)) associates.push_back(row);
    }
    return associates;
}

// Adds up the credit balances alone, as a positive amount. Accounts at -10000 and 2000 give 10000,
// not the netted 8000. The codes are not checked, so pass rows already filtered by AssociateRows.
Decimal SintezaBuilder::CreditareSocietate(std::span<const BalantaRow> rows) {
    Decimal total;
    for (const BalantaRow& row : rows) {
        const Decimal net = FinalNet(row);
        if (net < 0) total -= net;
    }
    return total;
}

// The debit side of the same rows: with -10000 and 2000 it gives 2000. An account at zero counts
// in neither sum.
Decimal SintezaBuilder::CreanteAsociati(std::span<const BalantaRow> rows) {
    Decimal total;
    for (const BalantaRow& row : rows) {
        const Decimal net = FinalNet(row);
        if (net > 0) total += net;
    }
    return total;
}

Decimal SintezaBuilder::Closing(const PartnerBalanceRow& row) {
    return row.opening_balance + row.charges_in_period - row.settlements_in_period;
}

// Leaves out settled partners and those in advance: 1000 opening less 1200 settled is -200 and is
// dropped. Amounts under half a leu stay, since TopAndRest deals with them.
std::vector<NamedAmount> SintezaBuilder::PartnerList(std::span<const PartnerBalanceRow> rows) {
    std::vector<NamedAmount> lines;
    for (const PartnerBalanceRow& row : rows) {
        const Decimal amount = Closing(row);
        if (amount <= 0) continue;
        const bool named = row.partner_name && !common::IsBlank(*row.partner_name);
        lines.push_back(
            {named ? common::Trim(*row.partner_name) : common::Trim(row.partner_code), amount, std::nullopt});
    }
    // The stable sort keeps partners with equal amounts in the order they were read.
    std::stable_sort(lines.begin(), lines.end(),
                     [](const NamedAmount& a, const NamedAmount& b) { return a.amount > b.amount; });
    return lines;
}

// Expects lines sorted largest first, as PartnerList gives them: the rest is whatever follows the
// first top.size() lines, which holds only if the printable ones come first.
std::pair<std::vector<NamedAmount>, std::vector<NamedAmount>> SintezaBuilder::TopAndRest(
    std::span<const NamedAmount> lines) {
    std::vector<NamedAmount> top;
    for (const NamedAmount& line : lines) {
        if (top.size() == 3) break;
        if (Prints(line.amount)) top.push_back(line);
    }
    // Must be taken before top is moved into the result below.
    const std::size_t skip = std::min(top.size(), lines.size());
    return {std::move(top), std::vector<NamedAmount>(lines.begin() + static_cast<std::ptrdiff_t>(skip), lines.end())};
}

std::vector<NamedAmount> SintezaBuilder::TopCheltuieli(std::span<const BalantaRow> rows, int n) {
    std::vector<NamedAmount> groups;
    // Maps a synthetic account to its position in groups, not to an address, as groups may
    // reallocate while growing. The vector itself keeps the order of first appearance.
    std::map<std::string, std::size_t, std::less<>> index;
    for (const BalantaRow& row : rows) {
        const std::string code = common::Trim(row.account_code);
        if (!code.starts_with("6")) continue;
        if (code.size() >= 3 && code.starts_with("609")) continue;  // discounts received
        if (code.size() >= 2 && code.starts_with("69")) continue;   // income taxes
        std::string synthetic = Synthetic(code);
        auto it = index.find(synthetic);
        if (it == index.end()) {
            it = index.emplace(synthetic, groups.size()).first;
            groups.push_back({std::string(), Decimal(), synthetic});
        }
        NamedAmount& group = groups[it->second];
        // The first non-blank name among the group's rows wins.
        if (group.name.empty() && row.account_name && !common::IsBlank(*row.account_name)) {
            group.name = common::Trim(*row.account_name);
        }
        // Uses the period's debit turnover, not the year-to-date total, and ignores credits.
        group.amount += row.debit_turnover;
    }
    std::vector<NamedAmount> top;
    for (NamedAmount& group : groups) {
        if (group.amount <= 0) continue;
        // The code is set whenever a group is created, so it can be dereferenced here.
        if (group.name.empty()) group.name = *group.code;
        top.push_back(std::move(group));
    }
    std::stable_sort(top.begin(), top.end(),
                     [](const NamedAmount& a, const NamedAmount& b) { return a.amount > b.amount; });
    // A negative n is treated as 0 and yields an empty list.
    if (top.size() > static_cast<std::size_t>(std::max(n, 0))) top.resize(static_cast<std::size_t>(std::max(n, 0)));
    return top;
}

std::string SintezaBuilder::Synthetic(std::string_view code) { return repositories::SyntheticAccount::Key(code); }

}  // namespace tallyvane::reports
