/*
 * Works out turnover, revenues, expenses and profit by summing trial-balance lines whose trimmed
 * account code starts with certain prefixes. The summing methods take a Cols pair that picks the
 * debit and credit to read, so one loop serves both the year to date and the period. Netted and
 * LessTakeOver rewrite the lines from amounts gathered in a StornoMap; a caller who wants adjusted
 * figures runs them first and passes on their result. The contra accounts 709 and 609 are read on
 * the side opposite to their class and subtracted.
 */
#include "core/repositories/ledger/sinteza_pnl.h"

#include <array>
#include <set>

#include <fmt/format.h>

#include "core/common/text.h"

namespace tallyvane::repositories {

using common::Decimal;

namespace {

constexpr std::array<std::string_view, 9> kTurnoverPrefixes = {"701", "702", "703", "704", "705",
                                                               "706", "707", "708", "7411"};

//! The record text of an amount: invariant digits with a decimal comma, as the
//! program's culture prints a number without grouping.
std::string AmountText(const Decimal& amount) {
    std::string text = amount.ToString();
    for (char& c : text) {
        if (c == '.') c = ',';
    }
    return text;
}

}  // namespace

std::string SintezaPnl::Storno::ToString() const {
    return fmt::format("Storno {{ Debit = {}, Credit = {} }}", AmountText(debit), AmountText(credit));
}

// Repeated codes accumulate: adding " 704" with debit 100 and then "704" with debit 50 leaves one
// entry with debit 150, at the place of the first.
void SintezaPnl::StornoMap::Add(std::string_view code, const Decimal& debit, const Decimal& credit) {
    std::string key = common::Trim(code);
    auto it = index_.find(key);
    if (it == index_.end()) {
        // The size before the append is the new entry's position. The index holds positions, not
        // pointers, because entries_ may move its elements as it grows. The key is copied here
        // since the next line moves it away.
        it = index_.emplace(key, entries_.size()).first;
        entries_.emplace_back(std::move(key), Storno{});
    }
    Storno& storno = entries_[it->second].second;
    storno.debit += debit;
    storno.credit += credit;
}

// The code is looked up as given, so the caller must trim it first. The pointer leads into
// entries_ and may dangle after a later Add.
const SintezaPnl::Storno* SintezaPnl::StornoMap::Find(std::string_view trimmed_code) const {
    const auto it = index_.find(trimmed_code);
    return it == index_.end() ? nullptr : &entries_[it->second].second;
}

const SintezaPnl::Cols& SintezaPnl::ColsCumulat() {
    static const Cols cols{[](const BalantaRow& row) { return row.current_year_debit_total; },
                           [](const BalantaRow& row) { return row.current_year_credit_total; }};
    return cols;
}

// The pair is built once, on the first call, and lives until the program ends, so callers may keep
// the reference.
const SintezaPnl::Cols& SintezaPnl::ColsLuna() {
    static const Cols cols{[](const BalantaRow& row) { return row.debit_turnover; },
                           [](const BalantaRow& row) { return row.credit_turnover; }};
    return cols;
}

std::string SintezaPnl::Code(const std::optional<std::string_view>& account_code) {
    return account_code ? common::Trim(*account_code) : std::string();
}

bool SintezaPnl::IsCifraAfaceriCredit(std::string_view account_code) {
    const std::string code = common::Trim(account_code);
    if (code.empty()) return false;
    for (const auto prefix : kTurnoverPrefixes) {
        // Matching by prefix takes in the analytic accounts: 7071 counts through 707, while 741
        // and 7412 fail against 7411.
        if (code.starts_with(prefix)) return true;
    }
    return false;
}

bool SintezaPnl::IsTradeDiscountGranted(std::string_view account_code) {
    const std::string code = common::Trim(account_code);
    return code.size() >= 3 && code.starts_with("709");
}

Decimal SintezaPnl::CifraAfaceriIn(std::span<const BalantaRow> lines, const Cols& cols) {
    Decimal total;
    for (const auto& line : lines) {
        // The two tests cannot both hold, as 709 is not among the turnover prefixes; a line
        // therefore enters the sum at most once.
        if (IsCifraAfaceriCredit(line.account_code)) {
            total += cols.credit(line);
        } else if (IsTradeDiscountGranted(line.account_code)) {
            total -= cols.debit(line);
        }
    }
    return total;
}

Decimal SintezaPnl::CifraAfaceri(std::span<const BalantaRow> lines) { return CifraAfaceriIn(lines, ColsCumulat()); }

Decimal SintezaPnl::CifraAfaceriLuna(std::span<const BalantaRow> lines) { return CifraAfaceriIn(lines, ColsLuna()); }

Decimal SintezaPnl::MiscareAvansuriIn(std::span<const BalantaRow> lines, const Cols& cols) {
    Decimal total;
    for (const auto& line : lines) {
        const std::string code = common::Trim(line.account_code);
        if (code.size() >= 3 && code.starts_with("419")) total += cols.credit(line) - cols.debit(line);
    }
    return total;
}

Decimal SintezaPnl::CifraAfaceriTva(std::span<const BalantaRow> lines) {
    return CifraAfaceri(lines) + MiscareAvansuriIn(lines, ColsCumulat());
}

Decimal SintezaPnl::VenituriIn(std::span<const BalantaRow> lines, const Cols& cols) {
    Decimal total;
    for (const auto& line : lines) {
        const std::string code = common::Trim(line.account_code);
        // The 71 accounts are skipped because ProfitContabil adds the stock variation as a
        // separate figure; counting them here too would double it.
        if (!code.starts_with("7") || code.starts_with("71")) continue;
        if (code.starts_with("709")) {
            total -= cols.debit(line);
        } else {
            total += cols.credit(line);
        }
    }
    return total;
}

Decimal SintezaPnl::CheltuieliIn(std::span<const BalantaRow> lines, const Cols& cols) {
    Decimal total;
    for (const auto& line : lines) {
        const std::string code = common::Trim(line.account_code);
        if (!code.starts_with("6")) continue;
        // 609 must be tested inside class 6, before the general case: its credits lower expenses,
        // and its debits are ignored.
        if (code.starts_with("609")) {
            total -= cols.credit(line);
        } else {
            total += cols.debit(line);
        }
    }
    return total;
}

// The variation must cover the year to date, like the columns used here; ProfitContabilLuna needs
// the period's own.
Decimal SintezaPnl::ProfitContabil(std::span<const BalantaRow> lines, const Decimal& variatie_stocuri) {
    return VenituriIn(lines, ColsCumulat()) + variatie_stocuri - CheltuieliIn(lines, ColsCumulat());
}

Decimal SintezaPnl::ProfitContabilLuna(std::span<const BalantaRow> lines, const Decimal& variatie_stocuri) {
    return VenituriIn(lines, ColsLuna()) + variatie_stocuri - CheltuieliIn(lines, ColsLuna());
}

std::pair<Decimal, Decimal> SintezaPnl::Net(const Decimal& debit, const Decimal& credit, const Storno& storno) {
    return {debit - storno.credit, credit - storno.debit};
}

std::vector<BalantaRow> SintezaPnl::Netted(std::vector<BalantaRow> lines, const StornoMap& period,
                                           const StornoMap& year) {
    // The lines come in by value and go out by move, so with nothing to net no row is copied.
    if (period.empty() && year.empty()) return lines;
    static const Storno kNone{};
    std::set<std::string, std::less<>> seen;
    for (BalantaRow& line : lines) {
        std::string code = common::Trim(line.account_code);
        const Storno* in_period = period.Find(code);
        const Storno* in_year = year.Find(code);
        // A code found in just one map still goes on; the other span is then netted with kNone,
        // which changes nothing.
        if (in_period == nullptr && in_year == nullptr) continue;
        // Net returns both results before tie assigns them, so each side is worked out from the
        // old amounts.
        std::tie(line.debit_turnover, line.credit_turnover) =
            Net(line.debit_turnover, line.credit_turnover, in_period ? *in_period : kNone);
        std::tie(line.current_year_debit_total, line.current_year_credit_total) =
            Net(line.current_year_debit_total, line.current_year_credit_total, in_year ? *in_year : kNone);
        seen.insert(std::move(code));
    }
    // Accounts reversed without a line of their own: the period's first, then the year's.
    std::vector<std::string_view> missing;
    for (const auto& [code, storno] : period) {
        if (!seen.contains(code)) missing.push_back(code);
    }
    for (const auto& [code, storno] : year) {
        // The period check keeps a code that stands in both maps from being appended twice.
        if (!seen.contains(code) && period.Find(code) == nullptr) missing.push_back(code);
    }
    // The views point at keys held by the two maps, which stay unchanged here, so growing lines
    // cannot invalidate them.
    for (const std::string_view code : missing) {
        const Storno* in_period = period.Find(code);
        const Storno* in_year = year.Find(code);
        BalantaRow& line = lines.emplace_back();
        line.account_code = std::string(code);
        // Starting from zero gives negative amounts: a reversal credited with 20 on an expense
        // account without a line yields a debit of -20.
        std::tie(line.debit_turnover, line.credit_turnover) = Net(Decimal(), Decimal(), in_period ? *in_period : kNone);
        std::tie(line.current_year_debit_total, line.current_year_credit_total) =
            Net(Decimal(), Decimal(), in_year ? *in_year : kNone);
    }
    return lines;
}

std::vector<BalantaRow> SintezaPnl::LessTakeOver(std::vector<BalantaRow> lines, const StornoMap& take_over) {
    if (take_over.empty()) return lines;
    std::set<std::string, std::less<>> seen;
    for (BalantaRow& line : lines) {
        std::string code = common::Trim(line.account_code);
        const Storno* leg = take_over.Find(code);
        if (leg == nullptr) continue;
        // Same side, not crosswise as in Net: a leg credited with 5000 lowers a credit turnover of
        // 8000 to 3000.
        line.debit_turnover -= leg->debit;
        line.credit_turnover -= leg->credit;
        seen.insert(std::move(code));
    }
    // Legs no line has absorbed follow in the map's order, with their year-to-date totals left at
    // the row's defaults.
    for (const auto& [code, leg] : take_over) {
        if (seen.contains(code)) continue;
        BalantaRow& line = lines.emplace_back();
        line.account_code = code;
        line.debit_turnover = -leg.debit;
        line.credit_turnover = -leg.credit;
    }
    return lines;
}

}  // namespace tallyvane::repositories
