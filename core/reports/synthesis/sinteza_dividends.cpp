/*
 * Adds up ledger legs into the dividend figures of two spans and the 463 balances behind them.
 * Classify gives a leg its kind from the two accounts, DividendAnalytics finds which accounts hold
 * dividends, and Span needs both to decide which figure an amount goes to. Compute runs Span for
 * each span and returns a Result, whose own methods work out what shows and what stays uncovered.
 * No state is kept between calls, so the legs passed in must reach back before the report year for
 * last year's balance and older dividend accounts to count.
 */
#include "core/reports/synthesis/sinteza_dividends.h"

#include <algorithm>
#include <array>

#include "core/common/number_format.h"
#include "core/reports/synthesis/record_text.h"
#include "core/reports/synthesis/sinteza_comparison.h"

namespace tallyvane::reports {

using common::Decimal;
using std::chrono::year_month_day;

namespace {

//! Debited against 457: an amount on 457 that is no dividend.
constexpr std::array<std::string_view, 4> kNonDividend = {"2131", "604", "6588", "473"};
//! Credited against 457 or 456: dividends paid; debited against 457: a payment returned.
constexpr std::array<std::string_view, 4> kPayment = {"512", "531", "542", "461"};

bool Starts(std::string_view account, std::string_view prefix) { return account.starts_with(prefix); }

// Takes a braced list written at the call, while IsAny takes a span over one of the named tables
// above.
bool StartsAny(std::string_view account, std::initializer_list<std::string_view> prefixes) {
    return std::any_of(prefixes.begin(), prefixes.end(), [&](std::string_view p) { return account.starts_with(p); });
}

year_month_day YearEarlier(year_month_day date) {
    const std::chrono::year year = date.year() - std::chrono::years{1};
    // A month's end maps to a month's end, not to the same day number: 28 February 2025 gives 29
    // February 2024, and 29 February 2024 gives 28 February 2023. Other days keep their number, so
    // 15 March stays 15 March.
    if (date == year_month_day{date.year() / date.month() / std::chrono::last}) {
        return year_month_day{year / date.month() / std::chrono::last};
    }
    const year_month_day earlier = year / date.month() / date.day();
    return earlier.ok() ? earlier : year_month_day{year / date.month() / std::chrono::last};
}

}  // namespace

bool SintezaDividends::Printed(const Decimal& amount) { return common::FormatNumber(amount, 0) != "0"; }

bool SintezaDividends::IsAny(std::string_view account, std::span<const std::string_view> prefixes) {
    return std::any_of(prefixes.begin(), prefixes.end(), [&](std::string_view p) { return account.starts_with(p); });
}

// The first matching rule wins, so the order is part of the result. Accounts match by prefix:
// 457.01 counts as 457 and 5121 as 512. A pair that fits no rule gets 10, and so does 891 against
// 457, which DividendAnalytics therefore checks itself.
int SintezaDividends::Classify(std::string_view debit, std::string_view credit) {
    if (Starts(debit, "457") && Starts(credit, "457")) return 0;
    if (StartsAny(debit, {"117", "129"}) && Starts(credit, "457")) return 1;
    if (Starts(debit, "463") && StartsAny(credit, {"456", "457"})) return 2;
    if (IsAny(debit, kNonDividend) && Starts(credit, "457")) return 3;
    if (StartsAny(debit, {"457", "129", "117"}) && Starts(credit, "463")) return 4;
    // Must stay after the rule for kind 4, which takes the narrower cases: 129 against 463 is 4,
    // while 5121 against 463 falls through to 5.
    if (Starts(credit, "463")) return 5;
    if (StartsAny(debit, {"457", "456"}) && Starts(credit, "446")) return 6;
    if (StartsAny(debit, {"457", "456"}) && Starts(credit, "455")) return 7;
    if (StartsAny(debit, {"457", "456"}) && IsAny(credit, kPayment)) return 8;
    if (IsAny(debit, kPayment) && Starts(credit, "457")) return 9;
    return 10;
}

std::set<std::string> SintezaDividends::DividendAnalytics(std::span<const Leg> legs, year_month_day date) {
    std::set<std::string> accounts;
    std::vector<const Leg*> moves;
    for (const Leg& leg : legs) {
        if (leg.date > date) continue;
        const int kind = Classify(leg.debit, leg.credit);
        // Kind 2 may credit 456 as well as 457, so a 456 account can enter the set too. Later tax
        // or payments debited to it then count as dividend flows.
        if (kind == 1 || kind == 2 || (Starts(leg.debit, "891") && Starts(leg.credit, "457"))) {
            accounts.insert(leg.credit);
        }
        if (kind == 0) moves.push_back(&leg);
    }
    // Repeats until a pass adds nothing, because moves may be listed in any order. With 457.05 to
    // 457.07 listed before 457.01 to 457.05, and 457.01 known, the first pass adds 457.05, the
    // second 457.07, and the third ends the loop. Moves in a circle end too, since inserting an
    // account already held does not set the flag.
    for (bool added = true; added;) {
        added = false;
        for (const Leg* move : moves) {
            if (accounts.contains(move->debit) && accounts.insert(move->credit).second) added = true;
        }
    }
    return accounts;
}

SintezaDividends::Figures SintezaDividends::Span(std::span<const Leg> legs, year_month_day from, year_month_day to) {
    // Looks at the legs from the very first one up to `to`, not from `from`. A dividend declared
    // last year and paid this year thus still counts as paid this year.
    const std::set<std::string> dividend_accounts = DividendAnalytics(legs, to);
    Figures f;
    for (const Leg& leg : legs) {
        if (leg.date < from || leg.date > to) continue;
        const Decimal& amount = leg.suma;
        switch (Classify(leg.debit, leg.credit)) {
            case 1: f.declarate += amount; break;
            case 2: f.interimare += amount; break;
            case 3: f.excluse += amount; break;
            case 4:
                f.regularizate += amount;
                f.din_care_regularizate += amount;
                // Such a leg goes past 457, so no leg of kind 1 carries its declaration. 3,000
                // booked from 117 to 463 is both declared and regularised here, while from 457 to
                // 463 it is regularised only.
                if (!Starts(leg.debit, "457")) f.declarate += amount;  // settled from 117 or 129
                break;
            // Kinds 6 to 8 also match ordinary 456 and 457 settlements, so the debited account
            // must be one that holds dividends.
            case 6:
                if (dividend_accounts.contains(leg.debit)) f.impozit += amount;
                break;
            case 7:
                if (dividend_accounts.contains(leg.debit)) f.lasate_la_dispozitie += amount;
                break;
            case 8:
                if (dividend_accounts.contains(leg.debit)) f.platite += amount;
                break;
            case 9:
                // Here 457 is the credited side, so that is the account looked up. The figure can
                // fall below 0 when a payment from before the span is returned within it.
                if (dividend_accounts.contains(leg.credit)) f.platite -= amount;
                break;
            // Kinds 0, 5 and 10 add to no figure. A leg of kind 5 still lowers the 463 balance.
            default: break;
        }
    }
    return f;
}

Decimal SintezaDividends::Balance463(std::span<const Leg> legs, year_month_day date) {
    Decimal balance;
    for (const Leg& leg : legs) {
        if (leg.date > date) continue;
        // Two separate tests, not an either-or: a leg between two 463 accounts is added and
        // subtracted, and leaves the balance as it was.
        if (Starts(leg.debit, "463")) balance += leg.suma;
        if (Starts(leg.credit, "463")) balance -= leg.suma;
    }
    return balance;
}

// Leaves `data_start` empty. An empty list of legs is fine and gives zero figures with the dates
// still set.
SintezaDividends::Result SintezaDividends::Compute(std::span<const Leg> legs, year_month_day report_date,
                                                   const Decimal& net_result_ytd) {
    Result result;
    result.from = report_date.year() / std::chrono::January / 1;
    result.to = report_date;
    result.prior_from = (report_date.year() - std::chrono::years{1}) / std::chrono::January / 1;
    result.prior_to = YearEarlier(report_date);
    result.current = Span(legs, result.from, result.to);
    result.prior = Span(legs, result.prior_from, result.prior_to);
    result.sold_463 = Balance463(legs, report_date);
    Decimal regularised;
    // Counts each credit of 463 in the year, whatever the debit, so kind 5 is included.
    // `regularizate` in the figures takes kind 4 alone.
    for (const Leg& leg : legs) {
        if (leg.date >= result.from && leg.date <= report_date && Starts(leg.credit, "463")) regularised += leg.suma;
    }
    const year_month_day last_year_end = (report_date.year() - std::chrono::years{1}) / std::chrono::December / 31;
    // This year's credits are set against last year's balance first. With 4,000 at year end and
    // 1,000 credited since, 3,000 is still last year's; with 5,000 credited, the floor gives 0
    // instead of -1,000.
    result.sold_463_prev = std::max(Decimal(), Balance463(legs, last_year_end) - regularised);
    result.net_result_ytd = net_result_ytd;
    return result;
}

// The first posting of any sort is a fallback, read when neither an ordinary posting nor a
// take-over leg is known.
std::optional<year_month_day> SintezaDividends::DataStartOf(const repositories::MonthlyPnl& pnl) {
    std::optional<year_month_day> first;
    if (pnl.first_any_ordinary || pnl.first_any_take_over_leg) {
        std::optional<year_month_day> take_over = pnl.first_any_take_over_leg;
        // Balances taken over on 31 December open the books of the year after.
        if (take_over && take_over->month() == std::chrono::December && take_over->day() == std::chrono::day{31}) {
            take_over = (take_over->year() + std::chrono::years{1}) / std::chrono::January / 1;
        }
        if (take_over && pnl.first_any_ordinary) {
            // Compared after the shift above: a take-over on 31 December 2022 becomes 1 January
            // 2023 and still comes before an ordinary posting of 15 March 2023.
            first = std::min(*take_over, *pnl.first_any_ordinary);
        } else {
            first = take_over ? take_over : pnl.first_any_ordinary;
        }
    } else {
        first = pnl.first_any_posting;
    }
    return SintezaComparison::DataStartOf(first, pnl.take_over);
}

// Each amount is tested alone, so two of 0.40 do not add up to something that prints.
// `regularizate` and `excluse` are left out: an amount that is no dividend does not count as a
// flow.
bool SintezaDividends::Result::Flows(const Figures& figures) {
    return Printed(figures.declarate) || Printed(figures.interimare) || Printed(figures.impozit) ||
           Printed(figures.platite) || Printed(figures.lasate_la_dispozitie);
}

bool SintezaDividends::Result::HasAny() const { return Printed(sold_463) || Flows(current) || Flows(prior); }

Decimal SintezaDividends::Result::Neacoperite(const std::optional<Decimal>& retained) const {
    // The floor applies to the sum, so a loss first eats into the retained earnings and then
    // covers nothing. A result of 2,500 with 1,000 retained covers 3,500 of 6,000 and leaves
    // 2,500; a loss of 5,000 alone leaves the whole 6,000, not 11,000.
    const Decimal covered = std::max(Decimal(), net_result_ytd + retained.value_or(Decimal()));
    return std::max(Decimal(), Sold463Current() - covered);
}

std::string SintezaDividends::Figures::ToString() const {
    return RecordText("Figures")
        .Add("Declarate", declarate)
        .Add("DinCareRegularizate", din_care_regularizate)
        .Add("Interimare", interimare)
        .Add("Impozit", impozit)
        .Add("Platite", platite)
        .Add("LasateLaDispozitie", lasate_la_dispozitie)
        .Add("Regularizate", regularizate)
        .Add("Excluse", excluse)
        .Str();
}

std::string SintezaDividends::Result::ToString() const {
    return RecordText("Result")
        .Add("From", from)
        .Add("To", to)
        .Add("PriorFrom", prior_from)
        .Add("PriorTo", prior_to)
        .Add("Current", current.ToString())
        .Add("Prior", prior.ToString())
        .Add("Sold463", sold_463)
        .Add("Sold463Prev", sold_463_prev)
        .Add("NetResultYtd", net_result_ytd)
        .Add("Sold463Current", Sold463Current())
        .Add("DataStart", data_start)
        .Add("RegularisedThisYear", RegularisedThisYear())
        .Add("HasAny", HasAny())
        .Str();
}

}  // namespace tallyvane::reports
