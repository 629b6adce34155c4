/*
 * Compute turns monthly account turnover into one or two spans, each holding its figures, the
 * figures of the same months a year earlier and a verdict on whether the two compare. It first
 * checks the length of the range, then fills one Reader from the ledger data and runs the same
 * build step for the period and, when needed, for the year to date. The Reader merges turnover,
 * reversals and take-over legs into netted rows per month, and FiguresOf adds those rows up as
 * seen from a span's start. WhyNot and Partial judge the earlier span from dates alone, while the
 * check for unbooked months asks the Reader.
 */
#include "core/reports/synthesis/sinteza_comparison.h"

#include <algorithm>

#include <fmt/format.h>

#include "core/common/argument_error.h"
#include "core/common/ro_culture.h"
#include "core/common/text.h"
#include "core/reports/synthesis/record_text.h"
#include "core/reports/synthesis/sinteza_builder.h"
#include "core/reports/synthesis/sinteza_performance.h"
#include "core/repositories/ledger/sinteza_pnl.h"

namespace tallyvane::reports {

using common::Decimal;
using repositories::AccountMonth;
using repositories::BalantaRow;
using repositories::SintezaPnl;
using std::chrono::year_month_day;
using MonthKey = SintezaComparison::MonthKey;

namespace {

year_month_day First(MonthKey month) { return month / 1; }
MonthKey KeyOf(year_month_day date) { return date.year() / date.month(); }
year_month_day JanuaryFirst(std::chrono::year year) { return year / std::chrono::January / 1; }

// Only 29 February needs the fallback: 2024-02-29 has no twin in 2023, so the result is
// 2023-02-28. Any other date keeps its month and day.
year_month_day YearEarlier(year_month_day date) {
    const year_month_day earlier = (date.year() - std::chrono::years{1}) / date.month() / date.day();
    return earlier.ok() ? earlier
                        : year_month_day{(date.year() - std::chrono::years{1}) / date.month() / std::chrono::last};
}

//! Sums per (account, year, month), keys in the order first met.
struct AccountTotals {
    using Key = std::tuple<std::string, int, int>;
    std::vector<Key> order;
    std::map<Key, std::pair<Decimal, Decimal>> sums;

    // Repeated keys add up, so several input rows for one account and month end as one total.
    // Debit and credit are summed apart and not offset here.
    void Add(Key key, const Decimal& debit, const Decimal& credit) {
        auto it = sums.find(key);
        if (it == sums.end()) {
            // The key is copied into the order before emplace moves from it; the other way round
            // would store an emptied account name.
            order.push_back(key);
            it = sums.emplace(std::move(key), std::pair<Decimal, Decimal>{}).first;
        }
        it->second.first += debit;
        it->second.second += credit;
    }
    // Null means the key was never added, which differs from a total of zero: the Reader marks a
    // month as booked on presence alone.
    const std::pair<Decimal, Decimal>* Find(const Key& key) const {
        const auto it = sums.find(key);
        return it == sums.end() ? nullptr : &it->second;
    }
};

std::string SpanText(const std::optional<SintezaComparison::Span>& span) {
    return span ? span->ToString() : std::string();
}

}  // namespace

std::string_view SintezaComparison::NoComparisonName(NoComparison why) {
    switch (why) {
        case NoComparison::None: return "None";
        case NoComparison::BeforeFirstPosting: return "BeforeFirstPosting";
        case NoComparison::TakeOverLump: return "TakeOverLump";
        case NoComparison::NotBooked: return "NotBooked";
        case NoComparison::CurrentNotBooked: return "CurrentNotBooked";
    }
    // Reached only by a value outside the enumeration. With no default label in the switch, a
    // compiler can still warn when a new reason lacks a name.
    return "None";
}

// ---- figures and spans ----------------------------------------------------------

std::optional<Decimal> SintezaComparison::Figures::MarjaPct(const Decimal& amount) const {
    // The turnover test comes first, so the division below never sees zero. The amount is compared
    // by size: -1500 on 1000 gives none, while exactly 1000 on 1000 still gives 100.0.
    if (cifra_afaceri <= 0 || amount.Abs() > cifra_afaceri) return std::nullopt;
    // Halves go away from zero: 1 on 400 is 0.25 percent and becomes 0.3.
    return (amount / cifra_afaceri * Decimal(100)).Round(1, common::RoundingMode::AwayFromZero);
}

std::string SintezaComparison::Figures::ToString() const {
    return RecordText("Figures")
        .Add("CifraAfaceri", cifra_afaceri)
        .Add("Venituri", venituri)
        .Add("Cheltuieli", cheltuieli)
        .Add("Impozit", impozit)
        .Add("Rezultat", Rezultat())
        .Add("RezultatNet", RezultatNet())
        .Str();
}

year_month_day SintezaComparison::Span::PriorFrom() const { return YearEarlier(from); }

// Takes the last day of the month afresh instead of moving the date back: February 2025 ends on
// the 28th, but its twin ends on 2024-02-29, which a plain shift of the date would miss.
year_month_day SintezaComparison::Span::PriorTo() const {
    return year_month_day{(to.year() - std::chrono::years{1}) / to.month() / std::chrono::last};
}

std::string SintezaComparison::Span::ToString() const {
    return RecordText("Span")
        .Add("From", from)
        .Add("To", to)
        .Add("Current", current.ToString())
        .Add("Prior", prior.ToString())
        .Add("Why", NoComparisonName(why))
        .Add("PartialFirstMonth", partial_first_month)
        .Add("PriorFrom", PriorFrom())
        .Add("PriorTo", PriorTo())
        .Add("Compared", Compared())
        .Add("UnbookedMonths",
             RecordText::List(unbooked_months, [](year_month_day day) { return RecordText::Of(day); }))
        .Str();
}

std::vector<SintezaComparison::Span> SintezaComparison::Result::Groups() const {
    std::vector<Span> groups{period};
    if (ytd) groups.push_back(*ytd);
    return groups;
}

bool SintezaComparison::Result::HasTax() const {
    // Groups builds a new vector on each call, so one copy is held here for begin and end to
    // belong to the same container.
    const auto groups = Groups();
    return std::any_of(groups.begin(), groups.end(), [](const Span& span) {
        // Current tax counts whatever the verdict; prior tax counts only for a compared span. A
        // negative amount, where tax income exceeds the tax, also counts.
        return span.current.impozit != 0 || (span.why == NoComparison::None && span.prior.impozit != 0);
    });
}

std::optional<year_month_day> SintezaComparison::Result::DataStart() const {
    return DataStartOf(first_posting, take_over);
}

std::string SintezaComparison::Result::ToString() const {
    return RecordText("Result")
        .Add("Period", period.ToString())
        .Add("Ytd", SpanText(ytd))
        .Add("FirstPosting", first_posting)
        .Add("TakeOver", take_over)
        .Add("Groups", RecordText::List(Groups(), [](const Span& span) { return span.ToString(); }))
        .Add("HasTax", HasTax())
        .Add("DataStart", DataStart())
        .Str();
}

// ---- the reader -----------------------------------------------------------------

SintezaComparison::Reader::Reader(const repositories::MonthlyPnl& pnl) : variatie_(pnl.variatie_stocuri) {
    // Keys here use the account text exactly as delivered, since the netted rows carry that text
    // on. Trimming is applied only to the second set of totals, used to find ordinary postings.
    AccountTotals accounts;
    for (const AccountMonth& row : pnl.accounts)
        accounts.Add({row.account, row.year, row.month}, row.debit, row.credit);
    AccountTotals reversals;
    for (const AccountMonth& row : pnl.storno) reversals.Add({row.account, row.year, row.month}, row.debit, row.credit);
    AccountTotals take_over;
    for (const AccountMonth& leg : pnl.take_over_legs) {
        const MonthKey month = std::chrono::year{leg.year} / std::chrono::month{static_cast<unsigned>(leg.month)};
        take_over_legs_[month].push_back(leg);
        // Both sides are trimmed, so a leg on " 704 " meets the turnover of "704". Without that
        // the leg would go unmatched and its month would pass for one with ordinary postings.
        take_over.Add({common::Trim(leg.account), leg.year, leg.month}, leg.debit, leg.credit);
    }
    // A month has ordinary postings when an account moved beyond its take-over legs.
    AccountTotals trimmed;
    for (const auto& key : accounts.order) {
        const auto& [account, year, month] = key;
        const auto& [debit, credit] = accounts.sums.at(key);
        trimmed.Add({common::Trim(account), year, month}, debit, credit);
    }
    for (const auto& key : trimmed.order) {
        const auto& [debit, credit] = trimmed.sums.at(key);
        // The turnover already includes the legs, so equal totals mean that nothing else moved.
        // Turnover of 6000 credit against legs of 5000 leaves 1000 of ordinary postings, and a
        // difference on either side is enough to mark the month.
        const auto* legs = take_over.Find(key);
        const Decimal legs_debit = legs ? legs->first : Decimal();
        const Decimal legs_credit = legs ? legs->second : Decimal();
        if (debit != legs_debit || credit != legs_credit) {
            ordinary_.insert(std::chrono::year{std::get<1>(key)} /
                             std::chrono::month{static_cast<unsigned>(std::get<2>(key))});
        }
    }
    // One row per account and month: its turnover netted of its reversals.
    std::vector<AccountTotals::Key> keys = accounts.order;
    // Accounts that have only reversals follow those with turnover, so each key gives exactly one
    // row and the order stays that of the input.
    for (const auto& key : reversals.order) {
        if (accounts.Find(key) == nullptr) keys.push_back(key);
    }
    for (const auto& key : keys) {
        const auto& [account, year, month] = key;
        const MonthKey month_key = std::chrono::year{year} / std::chrono::month{static_cast<unsigned>(month)};
        const auto* turnover = accounts.Find(key);
        // A reversal alone gives the month a row but does not make it booked, so such a month can
        // still be listed as unbooked.
        if (turnover != nullptr) booked_.insert(month_key);
        const auto* reversal = reversals.Find(key);
        BalantaRow row;
        row.account_code = account;
        // A missing side enters as zero. With no turnover and a reversal of 30 on the credit side,
        // the row's debit turnover becomes -30.
        std::tie(row.debit_turnover, row.credit_turnover) =
            SintezaPnl::Net(turnover ? turnover->first : Decimal(), turnover ? turnover->second : Decimal(),
                            reversal ? SintezaPnl::Storno{reversal->first, reversal->second} : SintezaPnl::Storno{});
        rows_[month_key].push_back(std::move(row));
    }
}

std::vector<BalantaRow> SintezaComparison::Reader::NettedRows(MonthKey month) const {
    const auto it = rows_.find(month);
    return it == rows_.end() ? std::vector<BalantaRow>{} : it->second;
}

// Works on the copy NettedRows returns, so taking legs out for one span leaves the stored rows
// whole for another span with a different start.
std::vector<BalantaRow> SintezaComparison::Reader::RowsFrom(MonthKey month, year_month_day start) const {
    std::vector<BalantaRow> rows = NettedRows(month);
    const auto legs = take_over_legs_.find(month);
    if (legs == take_over_legs_.end()) return rows;
    const std::vector<AccountMonth> outside = SintezaBuilder::TakeOverOutside(legs->second, start, First(month));
    if (outside.empty()) return rows;
    return SintezaPnl::LessTakeOver(std::move(rows), SintezaBuilder::StornoByAccount(outside));
}

// The legs stay when the span reaches back to 1 January of their year. For legs in March 2025, a
// start of 2025-03-01 leaves them out, while 2025-01-01 or 2024-07-01 keeps them.
bool SintezaComparison::Reader::LeavesOut(MonthKey month, year_month_day start) const {
    return take_over_legs_.contains(month) && JanuaryFirst(month.year()) < start;
}

bool SintezaComparison::Reader::HasOrdinary(MonthKey month, year_month_day start) const {
    // A month with neither turnover nor a stock-variation entry has nothing to show, whatever the
    // start.
    if (!booked_.contains(month) && !variatie_.contains(month)) return false;
    if (!LeavesOut(month, start)) return true;
    // The stock variation is held apart from the take-over legs, so it still counts when they are
    // left out.
    if (variatie_.contains(month)) return true;
    return ordinary_.contains(month);
}

Decimal SintezaComparison::Reader::Variatie(MonthKey month) const {
    const auto it = variatie_.find(month);
    return it == variatie_.end() ? Decimal() : it->second;
}

SintezaComparison::Figures SintezaComparison::Reader::FiguresOf(std::span<const MonthKey> months) const {
    // The months may come in any order, as the earliest is searched for. The placeholder date for
    // an empty list avoids dereferencing the end iterator; the loop then adds nothing and all
    // figures are zero.
    const year_month_day start = months.empty() ? year_month_day{std::chrono::year::min() / std::chrono::January / 1}
                                                : First(*std::min_element(months.begin(), months.end()));
    return FiguresOf(months, start);
}

SintezaComparison::Figures SintezaComparison::Reader::FiguresOf(std::span<const MonthKey> months,
                                                                year_month_day start) const {
    Figures figures;
    for (const MonthKey month : months) {
        // Every month is read with the same start, so the whole span follows one rule on take-over
        // legs.
        const std::vector<BalantaRow> rows = RowsFrom(month, start);
        const Decimal variatie = Variatie(month);
        figures.cifra_afaceri += SintezaPnl::CifraAfaceriIn(rows, SintezaPnl::ColsLuna());
        figures.venituri += SintezaPerformance::VenituriTotale(rows, variatie);
        figures.cheltuieli += SintezaPerformance::CheltuieliTotale(rows);
        figures.impozit += SintezaPerformance::Tax(rows);
    }
    return figures;
}

// ---- the comparison -------------------------------------------------------------

int SintezaComparison::MonthIndex(year_month_day date) {
    // Consecutive months differ by 1 even across a year end: December 2024 is 24299 and January
    // 2025 is 24300. Subtracting two indexes therefore counts months, and the day plays no part.
    return static_cast<int>(date.year()) * 12 + static_cast<int>(static_cast<unsigned>(date.month())) - 1;
}

year_month_day SintezaComparison::EndOfMonth(year_month_day date) {
    return year_month_day{date.year() / date.month() / std::chrono::last};
}

std::vector<MonthKey> SintezaComparison::Months(year_month_day a, year_month_day b) {
    std::vector<MonthKey> months;
    for (MonthKey month = KeyOf(a);; month += std::chrono::months{1}) {
        // The day of a, or the month's last day when the month is shorter.
        const year_month_day day{month / std::min(a.day(), year_month_day{month / std::chrono::last}.day())};
        // The last month enters only if a's day in it is not past b: from 31 January to 1 March
        // gives January and February. Compute passes first days on both sides, so both end months
        // count.
        if (day > b) break;
        months.push_back(month);
    }
    return months;
}

std::optional<year_month_day> SintezaComparison::DataStartOf(const std::optional<year_month_day>& first_posting,
                                                             const std::optional<year_month_day>& take_over) {
    std::optional<year_month_day> a;
    std::optional<year_month_day> b;
    if (first_posting) a = first_posting->year() / first_posting->month() / 1;
    // A take-over opens its whole year, as its lump carries turnover from January on. A take-over
    // on 2023-06-30 with a first posting on 2024-03-12 gives 2023-01-01.
    if (take_over) b = JanuaryFirst(take_over->year());
    if (a && b) return std::min(*a, *b);
    return a ? a : b;
}

// The first reason that applies wins, so the order of the tests is part of the result. The dates
// are those of the earlier span, not of the current one.
SintezaComparison::NoComparison SintezaComparison::WhyNot(year_month_day prior_from, year_month_day prior_to,
                                                          const std::optional<year_month_day>& data_start,
                                                          const std::optional<year_month_day>& first_posting,
                                                          const std::optional<year_month_day>& take_over) {
    if (!data_start || prior_from < *data_start) return NoComparison::BeforeFirstPosting;
    if (!take_over) return NoComparison::None;
    const bool starts_in_january = prior_from.month() == std::chrono::January;
    // A lump dated inside a span that starts after January also holds turnover from before the
    // span. With a January start the lump falls wholly inside, so the span stays comparable.
    if (*take_over >= prior_from && *take_over <= prior_to && !starts_in_january) return NoComparison::TakeOverLump;
    // Here the span ended before the lump was booked in the same year, so its turnover sits in a
    // later month. This holds for a January start too.
    if (prior_to < *take_over && prior_from.year() == take_over->year()) return NoComparison::TakeOverLump;
    if (!first_posting) return NoComparison::None;
    if (starts_in_january) return NoComparison::None;
    // Either date may come first, so the gap is taken between the smaller and the larger index.
    const int low = std::min(MonthIndex(*take_over), MonthIndex(*first_posting));
    const int high = std::max(MonthIndex(*take_over), MonthIndex(*first_posting));
    for (int i = MonthIndex(prior_from); i <= MonthIndex(prior_to); ++i) {
        // Both end months are excluded because each has postings. A take-over in June 2024 (24293)
        // and a first posting in September (24296) leave July and August as the gap; neighbouring
        // months leave none.
        if (i > low && i < high) return NoComparison::NotBooked;
    }
    return NoComparison::None;
}

std::optional<year_month_day> SintezaComparison::Partial(const Span& span, NoComparison reason,
                                                         const std::optional<year_month_day>& first_posting) {
    if (reason != NoComparison::None || !first_posting) return std::nullopt;
    const MonthKey month = KeyOf(*first_posting);
    if (month < KeyOf(span.PriorFrom()) || month > KeyOf(span.PriorTo())) return std::nullopt;
    // A first posting on the 1st or on the month's last day is not treated as starting partway, so
    // only the days between them give a result.
    if (first_posting->day() == std::chrono::day{1} || *first_posting == EndOfMonth(*first_posting))
        return std::nullopt;
    return First(month);
}

bool SintezaComparison::Covers(year_month_day from, year_month_day to) {
    // Zero or less when the end month precedes the start month, which the lower bound rejects.
    const int n = MonthIndex(to) - MonthIndex(from) + 1;
    return n >= 1 && n <= kMaxMonths;
}

SintezaComparison::Result SintezaComparison::Compute(const repositories::MonthlyPnl& pnl, year_month_day from,
                                                     year_month_day to) {
    // Both ends move to the first of their month, so Months includes t's month whatever day was
    // asked for.
    const year_month_day f = from.year() / from.month() / 1;
    const year_month_day t = to.year() / to.month() / 1;
    const int n = MonthIndex(t) - MonthIndex(f) + 1;
    // Checked before any data is read, so a bad range fails the same way with empty books.
    if (!Covers(f, t)) {
        throw common::ArgumentOutOfRange(
            "to", fmt::format("The comparison covers 1 to {} months; {}..{} is {}.", kMaxMonths,
                              common::RoCulture::Format(f, "yyyy-MM"), common::RoCulture::Format(t, "yyyy-MM"), n));
    }
    const Reader reader(pnl);
    const std::optional<year_month_day> data_start = DataStartOf(pnl.first_posting, pnl.take_over);

    // Runs once per span and shares the Reader and the data start, so both spans are judged on the
    // same books.
    const auto build = [&](year_month_day start) {
        const std::vector<MonthKey> keys = Months(start, t);
        std::vector<MonthKey> prior_keys;
        for (const MonthKey key : keys) prior_keys.push_back(key - std::chrono::years{1});
        Span span;
        span.from = start;
        span.to = EndOfMonth(t);
        span.current = reader.FiguresOf(keys);
        // The start for these months is the earliest prior month, so legs booked a year earlier
        // are judged against the earlier span's own start.
        span.prior = reader.FiguresOf(prior_keys);
        NoComparison reason = WhyNot(YearEarlier(start), span.PriorTo(), data_start, pnl.first_posting, pnl.take_over);
        for (const MonthKey key : keys) {
            // A stock-variation entry is enough to count as booked, even one of zero. The list is
            // filled whatever the verdict.
            if (!reader.IsBooked(key) && !reader.HasVariatie(key)) span.unbooked_months.push_back(First(key));
        }
        // Ranks last: a reason found in the earlier span is kept even when current months are
        // missing.
        if (reason == NoComparison::None && !span.unbooked_months.empty()) reason = NoComparison::CurrentNotBooked;
        span.why = reason;
        // Needs the span's dates set and the final reason, since Partial derives the earlier range
        // from them and gives nothing for a span not compared.
        span.partial_first_month = Partial(span, reason, pnl.first_posting);
        return span;
    };

    Result result;
    result.period = build(f);
    // A period from January has at most 12 months, so it ends in the same year and already is the
    // year to date. Otherwise the year is that of the end: November 2024 to February 2025 adds
    // January to February 2025.
    if (f.month() != std::chrono::January) result.ytd = build(JanuaryFirst(t.year()));

    const std::vector<MonthKey> period_keys = Months(f, t);
    // Only the period needs this test, because the year to date starts on 1 January and leaves no
    // legs out.
    result.period_take_over_unsplit =
        std::any_of(period_keys.begin(), period_keys.end(), [&](MonthKey key) { return reader.LeavesOut(key, f); });
    std::vector<MonthKey> keys = period_keys;
    if (result.ytd) {
        const auto ytd_keys = Months(JanuaryFirst(t.year()), t);
        keys.insert(keys.end(), ytd_keys.begin(), ytd_keys.end());
    }
    // The count is fixed before the loop appends to the same vector; testing against the growing
    // size would never end. April to June plus January to June gives 9 keys, repeats included, and
    // 18 with their twins.
    const std::size_t current_count = keys.size();
    for (std::size_t i = 0; i < current_count; ++i) keys.push_back(keys[i] - std::chrono::years{1});
    result.reversals_compared =
        SintezaPerformance::ReversalPrints([&](MonthKey key) { return reader.NettedRows(key); }, keys);
    result.first_posting = pnl.first_posting;
    result.take_over = pnl.take_over;
    return result;
}

}  // namespace tallyvane::reports
