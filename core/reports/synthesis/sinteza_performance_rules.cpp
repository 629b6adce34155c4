// The revenue, expense and tax rules the synthesis's analyses share, and the
// appendix tables of accounts by month.

#include <algorithm>
#include <array>
#include <set>

#include "core/common/text.h"
#include "core/reports/synthesis/sinteza_account_names.h"
#include "core/reports/synthesis/sinteza_performance.h"
#include "core/repositories/ledger/sinteza_pnl.h"
#include "core/repositories/ledger/synthetic_account.h"

namespace tallyvane::reports {

using common::Decimal;
using repositories::BalantaRow;
using repositories::SintezaPnl;
using AmountPair = SintezaPerformance::AmountPair;

namespace {

// These are prefixes, so analytic accounts count with them. The 781 accounts are listed one by one
// because others, such as 7815, are not reversals here and stay among the revenues.
constexpr std::array<std::string_view, 6> kReversalPrefixes = {"786", "754", "7812", "7813", "7814", "7818"};

//! Per synthetic account, in the order of its first row, the rows' amount.
template <class Keep, class Amount>
std::vector<AmountPair> BySynthetic(std::span<const BalantaRow> rows, Keep keep, Amount amount) {
    // A vector keeps the accounts in the order they are met. Rows 607.01 with 100 and 607.02 with
    // 50 become the single pair 607 with 150. The filter sees the full trimmed code, the amount
    // function the synthetic one.
    std::vector<AmountPair> pairs;
    for (const BalantaRow& row : rows) {
        const std::string code = common::Trim(row.account_code);
        if (!keep(code)) continue;
        const std::string synthetic = SintezaPerformance::Synthetic(code);
        auto it =
            std::find_if(pairs.begin(), pairs.end(), [&](const AmountPair& pair) { return pair.first == synthetic; });
        // The pair is made before its amount is known, so accounts with an amount of 0 are
        // returned too.
        if (it == pairs.end()) {
            pairs.emplace_back(synthetic, Decimal());
            // Adding to the vector may move its elements, so the iterator is taken anew.
            it = pairs.end() - 1;
        }
        it->second += amount(synthetic, row);
    }
    return pairs;
}

}  // namespace

std::string SintezaPerformance::Synthetic(std::string_view code) { return repositories::SyntheticAccount::Key(code); }

bool SintezaPerformance::Prints(const Decimal& amount) {
    // 0.50 and -0.50 round to 1 and -1 and print; 0.49 rounds to 0 and does not. An amount can
    // thus fail to print without being 0.
    return amount.Round(0, common::RoundingMode::AwayFromZero) != 0;
}

bool SintezaPerformance::IsReversal(std::string_view code) {
    const std::string trimmed = common::Trim(code);
    return std::any_of(kReversalPrefixes.begin(), kReversalPrefixes.end(),
                       [&](std::string_view prefix) { return trimmed.starts_with(prefix); });
}

Decimal SintezaPerformance::Reversal(std::span<const BalantaRow> rows) {
    Decimal total;
    for (const BalantaRow& row : rows) {
        if (IsReversal(row.account_code)) total += row.credit_turnover;
    }
    return total;
}

Decimal SintezaPerformance::TaxRevenue(std::span<const BalantaRow> rows) {
    Decimal total;
    for (const BalantaRow& row : rows) {
        if (common::Trim(row.account_code).starts_with("794")) total += row.credit_turnover;
    }
    return total;
}

std::vector<AmountPair> SintezaPerformance::ExpenseAmounts(std::span<const BalantaRow> rows) {
    // A bare "6" is left out, since two characters are needed to name an expense group.
    return BySynthetic(
        rows, [](const std::string& code) { return code.starts_with("6") && code.size() >= 2; },
        [](const std::string& synthetic, const BalantaRow& row) {
            // 609 lowers the expenses: a credit of 80 counts as -80, and its debits are not read.
            return synthetic.starts_with("609") ? -row.credit_turnover : row.debit_turnover;
        });
}

std::vector<AmountPair> SintezaPerformance::ExpenseAmountsNetted(std::span<const BalantaRow> rows) {
    std::vector<AmountPair> pairs = ExpenseAmounts(rows);
    const auto reversals = BySynthetic(
        rows, [](const std::string& code) { return IsReversal(code); },
        [](const std::string&, const BalantaRow& row) { return -row.credit_turnover; });
    // Reversal codes begin with 7 and expense codes with 6, so no account can be in both lists and
    // appending needs no merging.
    pairs.insert(pairs.end(), reversals.begin(), reversals.end());
    return pairs;
}

Decimal SintezaPerformance::TaxExpense(std::span<const BalantaRow> rows) {
    Decimal total;
    for (const auto& [account, amount] : ExpenseAmounts(rows)) {
        if (account.starts_with("69")) total += amount;
    }
    return total;
}

// With 60 on 691 and 20 credited on 794 the tax is 40. It is negative when more is credited back
// than charged.
Decimal SintezaPerformance::Tax(std::span<const BalantaRow> rows) { return TaxExpense(rows) - TaxRevenue(rows); }

Decimal SintezaPerformance::VenituriTotale(std::span<const BalantaRow> rows, const Decimal& variatie) {
    // With revenues of 1000, a variation of 50, 20 on 794 and 100 of reversals, this gives 930.
    return SintezaPnl::VenituriIn(rows, SintezaPnl::ColsLuna()) + variatie - TaxRevenue(rows) - Reversal(rows);
}

Decimal SintezaPerformance::CheltuieliTotale(std::span<const BalantaRow> rows) {
    // With expenses of 800, of which 60 in group 69, and the same 100 of reversals, this gives
    // 640. The reversals leave both totals, so the result does not change: 930 - 640 = 290, less
    // tax of 60 - 20 = 40, is 250, the same as 1000 + 50 - 800.
    return SintezaPnl::CheltuieliIn(rows, SintezaPnl::ColsLuna()) - TaxExpense(rows) - Reversal(rows);
}

std::vector<AmountPair> SintezaPerformance::RevenueAmounts(std::span<const BalantaRow> rows, const Decimal& variatie) {
    // The 71 accounts are skipped because the variation passed in takes their place below; keeping
    // both would count the stock change twice.
    std::vector<AmountPair> pairs = BySynthetic(
        rows,
        [](const std::string& code) { return code.starts_with("7") && !code.starts_with("71") && !IsReversal(code); },
        [](const std::string& synthetic, const BalantaRow& row) {
            // 709 is the mirror of 609: its debits lower the revenues and its credits are not
            // read.
            return synthetic.starts_with("709") ? -row.debit_turnover : row.credit_turnover;
        });
    if (variatie != 0) pairs.emplace_back("71", variatie);
    return pairs;
}

std::string SintezaPerformance::CategoryOf(std::string_view account) {
    // Reversals must be tested first, or 7812 would fall in a group 78 instead of lowering the
    // expenses of 68.
    if (IsReversal(account)) return common::Trim(account).starts_with("754") ? "65" : "68";
    // The code is not trimmed on this path, so it must come trimmed, as the codes from
    // ExpenseAmountsNetted do.
    return std::string(account.substr(0, std::min<std::size_t>(2, account.size())));
}

std::map<std::string, Decimal> SintezaPerformance::ExpenseCategories(std::span<const BalantaRow> rows) {
    std::map<std::string, Decimal> categories;
    for (const auto& [account, amount] : ExpenseAmountsNetted(rows)) {
        // Accounts of one group add up: 6811 with 500 and 7812 with -200 leave 300 under 68.
        if (!account.starts_with("69")) categories[CategoryOf(account)] += amount;
    }
    return categories;
}

bool SintezaPerformance::ReversalPrints(const std::function<std::vector<BalantaRow>(MonthKey)>& rows_of,
                                        std::span<const MonthKey> months) {
    std::vector<AmountPair> all;
    std::set<MonthKey> seen;
    for (const MonthKey month : months) {
        // A month given twice counts once; otherwise its small amounts would be doubled in the
        // totals.
        if (!seen.insert(month).second) continue;
        const std::vector<BalantaRow> rows = rows_of(month);
        const auto pairs = BySynthetic(
            rows, [](const std::string& code) { return IsReversal(code); },
            [](const std::string&, const BalantaRow& row) { return row.credit_turnover; });
        for (const AmountPair& pair : pairs) {
            if (Prints(pair.second)) return true;
            all.push_back(pair);
        }
    }
    // Amounts below half a leu every month can still add up to one that prints.
    std::map<std::string, Decimal> totals;
    // Totals are kept by account: 0.30 on 754 in each of two months makes 0.60 and prints, while
    // 0.30 on 754 and 0.30 on 786 do not.
    for (const auto& [code, amount] : all) totals[code] += amount;
    return std::any_of(totals.begin(), totals.end(), [](const auto& total) { return Prints(total.second); });
}

Decimal SintezaPerformance::AccountLine::Total() const {
    Decimal total;
    for (const Decimal& amount : months) total += amount;
    return total;
}

Decimal SintezaPerformance::AccountTable::OthersTotal() const {
    Decimal total;
    for (const Decimal& amount : others_months) total += amount;
    return total;
}

Decimal SintezaPerformance::AccountTable::Total() const {
    Decimal total;
    for (const Decimal& amount : total_months) total += amount;
    return total;
}

SintezaPerformance::AccountTable SintezaPerformance::AccountsByMonth(
    std::span<const MonthKey> months, const std::function<std::vector<AmountPair>(std::size_t)>& amounts_of, int limit,
    const std::function<bool(std::string_view)>& always_shown) {
    const std::size_t n = months.size();
    std::vector<AccountLine> lines;
    // Maps a code to its position in lines. The positions hold only while lines grows; the erasing
    // and sorting below make them stale, and the index is not used after that.
    std::map<std::string, std::size_t, std::less<>> index;
    for (std::size_t i = 0; i < n; ++i) {
        for (const auto& [code, amount] : amounts_of(i)) {
            auto it = index.find(code);
            if (it == index.end()) {
                it = index.emplace(code, lines.size()).first;
                // Each line starts with a zero for every month, so months without the account need
                // no special case.
                lines.push_back({code, SintezaAccountNames::Account(code), std::vector<Decimal>(n)});
            }
            lines[it->second].months[i] += amount;
        }
    }
    // A total of 0 is not enough to drop a line: 100 in one month and -100 in another still show
    // in their columns.
    std::erase_if(lines, [](const AccountLine& line) {
        return std::all_of(line.months.begin(), line.months.end(), [](const Decimal& amount) { return amount == 0; });
    });
    // Totals compare with their sign, so negative lines such as reversals come last. Codes are
    // unique here, which makes the order definite when totals are equal.
    std::stable_sort(lines.begin(), lines.end(), [](const AccountLine& a, const AccountLine& b) {
        const Decimal ta = a.Total();
        const Decimal tb = b.Total();
        if (ta != tb) return ta > tb;
        return a.code < b.code;
    });

    std::vector<AccountLine> pinned, ordinary, hidden;
    for (AccountLine& line : lines) {
        // Either the total or a single month is enough: 0.30 in two months prints only as a total,
        // 100 and -100 only in the months.
        const bool prints = Prints(line.Total()) || std::any_of(line.months.begin(), line.months.end(),
                                                                [](const Decimal& m) { return Prints(m); });
        if (!prints) {
            hidden.push_back(std::move(line));
        } else if (always_shown && always_shown(line.code)) {
            pinned.push_back(std::move(line));
        } else {
            ordinary.push_back(std::move(line));
        }
    }
    // With nothing hidden and at most one line over the limit, every line
    // shows: an others line never stands for a single account that would fit.
    const std::size_t cap = static_cast<std::size_t>(std::max(limit, 0));
    std::size_t shown_count = ordinary.size();
    // With a limit of 8 and nothing hidden, 9 lines all show, while 10 show 8 and put 2 in the
    // others. With something hidden the others line exists anyway, so 9 also show 8.
    if (shown_count > cap + 1 || !hidden.empty()) shown_count = std::min(shown_count, cap);

    AccountTable table;
    table.others_months.assign(n, Decimal());
    table.total_months.assign(n, Decimal());
    const auto add = [&](std::vector<Decimal>& sums, const AccountLine& line) {
        for (std::size_t i = 0; i < n; ++i) sums[i] += line.months[i];
    };
    for (std::size_t i = 0; i < ordinary.size(); ++i) {
        if (i < shown_count) {
            table.shown.push_back(ordinary[i]);
        } else {
            add(table.others_months, ordinary[i]);
            ++table.others_count;
        }
    }
    // Pinned lines do not use up the limit, so the table can show more lines than it.
    for (const AccountLine& line : pinned) table.shown.push_back(line);
    // Lines too small to print are still added to the others, or the totals would fall short by
    // their amounts.
    for (const AccountLine& line : hidden) {
        add(table.others_months, line);
        ++table.others_count;
    }
    for (const AccountLine& line : table.shown) add(table.total_months, line);
    // The shown lines and the others together cover every line kept, so each month's total is the
    // full sum of its amounts, however many lines show.
    for (std::size_t i = 0; i < n; ++i) table.total_months[i] += table.others_months[i];
    return table;
}

}  // namespace tallyvane::reports
