/*
 * Works out what a firm owes the state budget at one day, starting from a list of postings.
 * Compute has Walk turn the postings into a ledger of balances, accruals, payments and moved
 * obligations, and LineOf then makes at most one line per row of the kinds table. A dated kind
 * with a positive balance is matched against its newest obligations to separate terms still to
 * come from what is past due, after which an opening balance still within its term is taken out of
 * the past-due part. The other result fields come from the ledger, the postings or the input data
 * directly, and the ToString methods write the records out as text. Apart from constant tables, no
 * state is kept between calls.
 */
#include "core/reports/synthesis/sinteza_taxes.h"

#include <algorithm>
#include <array>
#include <set>

#include "core/common/argument_error.h"
#include "core/common/text.h"
#include "core/reports/synthesis/record_text.h"
#include "core/reports/synthesis/romanian_calendar.h"

namespace tallyvane::reports {

using common::Decimal;
using repositories::VatRegistration;
using std::chrono::year_month_day;
using Kind = SintezaTaxes::Kind;

namespace {

// Rows must stay in the numeric order of Kind, because RowOf uses the kind's value as the index.
// The last column must agree with NominalDue: a row marked true needs a due-date rule there, since
// LineOf sends such kinds through the date split and NominalDue throws for a kind without one.
constexpr std::array<SintezaTaxes::KindRow, 12> kKinds = {{
    {"4423", "TVA de plată", Kind::Tva, true},
    {"4411", "Impozitul pe profit", Kind::Profit, true},
    {"4417", "Impozitul pe profit la nivelul impozitului minim pe cifra de afaceri", Kind::ProfitMinim, true},
    {"4418", "Impozitul pe veniturile microîntreprinderilor", Kind::Micro, true},
    {"4415", "Impozitul specific unor activități", Kind::Specific, false},
    {"444", "Impozitul pe venituri de natura salariilor", Kind::Salarii, true},
    {"4315", "Contribuția de asigurări sociale (CAS)", Kind::Cas, true},
    {"4316", "Contribuția de asigurări sociale de sănătate (CASS)", Kind::Cass, true},
    {"436", "Contribuția asiguratorie pentru muncă (CAM)", Kind::Cam, true},
    {"446", "Alte impozite, taxe și vărsăminte asimilate", Kind::Alte446, false},
    {"447", "Fonduri speciale - taxe și vărsăminte asimilate", Kind::Fonduri447, false},
    {"4481", "Alte datorii față de bugetul statului", Kind::Alte4481, false},
}};

// Numbers months consecutively, so that windows and loops can cross a year's end by plain
// arithmetic: December 2024 is 24299 and January 2025 is 24300. Ledger::earliest holds the same
// index, so the two formulas must stay equal.
int MonthIndex(int year, int month) { return year * 12 + month - 1; }

int YearOf(year_month_day date) { return static_cast<int>(date.year()); }
int MonthOf(year_month_day date) { return static_cast<int>(static_cast<unsigned>(date.month())); }

// The date is not checked, as std::chrono can hold an invalid one; callers must pass a real month
// and day.
year_month_day Day(int year, int month, int day) {
    return std::chrono::year{year} / std::chrono::month{static_cast<unsigned>(month)} /
           std::chrono::day{static_cast<unsigned>(day)};
}

std::string_view VatName(VatRegistration registration) {
    switch (registration) {
        case VatRegistration::Unknown: return "Unknown";
        case VatRegistration::Lunar: return "Lunar";
        case VatRegistration::Trimestrial: return "Trimestrial";
        case VatRegistration::Neplatitor: return "Neplatitor";
    }
    // Reached only if the value matches none of the enumerators above.
    return "Unknown";
}

// The status is written by name but SinceKind as its number, so renumbering that enumeration
// changes the text.
std::string VatStatusText(const repositories::StateObligationsRepository::VatStatus& vat) {
    return RecordText("VatStatus")
        .Add("Status", VatName(vat.status))
        .Add("SinceKind", static_cast<int>(vat.since_kind))
        .Add("Since", vat.since)
        .Add("RegisteredSince", vat.registered_since)
        .Str();
}

std::string CashVatText(const repositories::StateObligationsRepository::CashVatStatus& cash_vat) {
    return RecordText("CashVatStatus")
        .Add("Applies", cash_vat.applies)
        .Add("Since", cash_vat.since)
        .Add("Balance4428TI", cash_vat.balance_4428_ti)
        .Add("Balance4428TP", cash_vat.balance_4428_tp)
        .Str();
}

std::string AmountsText(const std::vector<Decimal>& amounts) {
    return RecordText::List(amounts, [](const Decimal& amount) { return RecordText::Of(amount); });
}

}  // namespace

// The span views a constant with static storage, so it stays valid for the whole run.
std::span<const SintezaTaxes::KindRow> SintezaTaxes::Kinds() { return kKinds; }

// The index is not range-checked, so `kind` must be one of the declared enumerators.
const SintezaTaxes::KindRow& SintezaTaxes::RowOf(Kind kind) { return kKinds[static_cast<std::size_t>(kind)]; }

std::string_view SintezaTaxes::KindName(Kind kind) {
    // Indexed by the kind's value like kKinds, so a new kind needs its name here at the matching
    // position.
    static constexpr std::array<std::string_view, 12> kNames = {"Tva",      "Profit",  "ProfitMinim", "Micro",
                                                                "Specific", "Salarii", "Cas",         "Cass",
                                                                "Cam",      "Alte446", "Fonduri447",  "Alte4481"};
    return kNames[static_cast<std::size_t>(kind)];
}

year_month_day SintezaTaxes::Next25(int year, int month) {
    // December is handled apart because month + 1 would be 13, an invalid date: December 2024
    // gives 25 January 2025.
    return month == 12 ? Day(year + 1, 1, 25) : Day(year, month + 1, 25);
}

year_month_day SintezaTaxes::NominalDue(Kind k, int year, int month, VatRegistration vat) {
    // The last month of the quarter that holds `month`: for May, 3 * (4 / 3 + 1) = 6, so a
    // quarterly obligation from May is due on 25 July.
    const int quarter_end = 3 * ((month - 1) / 3 + 1);
    switch (k) {
        case Kind::Tva:
            if (month == 12) return Next25(year, 12);
            // Only the Trimestrial registration uses the quarter's end; the other values, Unknown
            // and Neplatitor included, take the monthly rule. An amount from May is thus due on 25
            // July or on 25 June.
            return Next25(year, vat == VatRegistration::Trimestrial ? quarter_end : month);
        case Kind::Salarii:
        case Kind::Cas:
        case Kind::Cass:
        case Kind::Cam: return Next25(year, month);
        case Kind::Profit:
        case Kind::ProfitMinim:
            // Only December takes the annual date, 25 June of the next year from 2021 on and 25
            // March before that. October and November go through the quarter rule below and give
            // 25 January.
            if (month == 12) return year >= 2021 ? Day(year + 1, 6, 25) : Day(year + 1, 3, 25);
            return Next25(year, quarter_end);
        case Kind::Micro:
            // The June date holds for December of 2021 to 2025 only; December of any other year
            // falls due on the following 25 January.
            if (month == 12) return year >= 2021 && year <= 2025 ? Day(year + 1, 6, 25) : Day(year + 1, 1, 25);
            return Next25(year, quarter_end);
        case Kind::Specific:
        case Kind::Alte446:
        case Kind::Fonduri447:
        case Kind::Alte4481: break;
    }
    // The date split does not get here: LineOf starts it for dated kinds only, and a moved chunk
    // that still has a month when it reaches a dated kind carries a dated due_kind.
    throw common::ArgumentOutOfRange("k", "an undated obligation has no due date");
}

std::optional<SintezaTaxes::NonPayer4423> SintezaTaxes::NonPayerVatOf(const Data& data) {
    // The other registrations, Unknown among them, give no result, whatever stands on 4423.
    if (data.vat.status != VatRegistration::Neplatitor) return std::nullopt;
    Decimal balance;
    bool other_legs = false;
    for (const Posting& posting : data.Postings()) {
        const std::string debit = common::Trim(posting.debit);
        const std::string credit = common::Trim(posting.credit);
        const bool debit_4423 = debit.starts_with("4423");
        const bool credit_4423 = credit.starts_with("4423");
        if (!debit_4423 && !credit_4423) continue;
        // Both sides are tested separately, so a posting from 4423 to 4423 nets to zero in the
        // balance yet still counts as another leg below.
        if (credit_4423) balance += posting.amount;
        if (debit_4423) balance -= posting.amount;
        // Only a credit of 4423 against a debit of 891 counts as an opening balance. A debit of
        // 4423 against 891 sets the flag too.
        if (!(debit.starts_with("891") && credit_4423)) other_legs = true;
    }
    // The test uses the balance rounded to no decimals, so a tiny remainder can be dropped, as are
    // zero and debit balances; the result itself carries the unrounded amount.
    if (balance.Round(0, common::RoundingMode::AwayFromZero) <= 0) return std::nullopt;
    NonPayer4423 result{balance, Decimal(), {}, other_legs};
    // The set both sorts the days and merges repeated ones, which gives the ascending order the
    // result promises.
    std::set<year_month_day> dates;
    for (const auto& take_over : data.TakeOver4423()) {
        // This sum comes from the data's own take-over list, not from the postings added up above,
        // so it is independent of `balance`.
        result.preluat += take_over.amount;
        dates.insert(take_over.date);
    }
    result.dates.assign(dates.begin(), dates.end());
    return result;
}

Decimal SintezaTaxes::ClearedFrom473(std::span<const Posting> postings, year_month_day to) {
    // The window is twelve whole months including that of `to`: for a day in March 2025, `last` is
    // 24302 and the first month counted is 24291, April 2024. The day within the month plays no
    // part.
    const int last = MonthIndex(YearOf(to), MonthOf(to));
    Decimal cleared;
    for (const Posting& posting : postings) {
        const int index = MonthIndex(posting.year, posting.month);
        if (index < last - 11 || index > last) continue;
        const auto debit_channel = PaymentPrefixOf(posting.debit);
        const auto credit_channel = PaymentPrefixOf(posting.credit);
        // A debit of a tax account against 473 settles an obligation; the mirrored posting takes
        // it back, which makes the sum net and possibly negative.
        if (KindOf(posting.debit) && credit_channel == "473") {
            cleared += posting.amount;
        } else if (KindOf(posting.credit) && debit_channel == "473") {
            cleared -= posting.amount;
        }
    }
    return cleared;
}

namespace {

using Ledger = SintezaTaxes::Ledger;
using Line = SintezaTaxes::Line;

//! The VAT registration at the end of the month; monthly where it could not be read.
VatRegistration VatAt(const SintezaTaxes::Data& data, int year, int month) {
    const auto& months = data.VatAtMonthEnd();
    const auto it = months.find(std::chrono::year{year} / std::chrono::month{static_cast<unsigned>(month)});
    return it == months.end() ? VatRegistration::Lunar : it->second;
}

// A missing key reads as zero. The ledger holds entries only for what was posted, so absence is a
// normal case here.
template <class Map, class Key>
Decimal AmountAt(const Map& map, const Key& key) {
    const auto it = map.find(key);
    return it == map.end() ? Decimal() : it->second;
}

//! An obligation that may make up the balance: what arose in a month, or moved into the kind.
struct Candidate {
    int year, month;
    // The kind whose due-date rule applies. For a moved obligation it can differ from the kind
    // whose balance is being explained.
    Kind due_kind;
    Decimal amount;
};

//! The kind's obligations, newest month first, each month's accrual before what was moved in.
std::vector<Candidate> NewestFirst(const Ledger& ledger, Kind k, int to_year, int to_month) {
    std::vector<Candidate> candidates;
    // With no postings there is no earliest month, and the loop below would dereference an empty
    // optional.
    if (!ledger.earliest) return candidates;
    const auto moved = ledger.moved.find(k);
    // Starting at the month of `to` leaves out obligations from later months, and going down gives
    // the newest-first order on which SplitByDueDate relies.
    for (int n = MonthIndex(to_year, to_month); n >= *ledger.earliest; --n) {
        // Reverses MonthIndex: 24299 gives year 2024 and month 11 + 1 = 12.
        const int year = n / 12;
        const int month = n % 12 + 1;
        const Decimal accrued = AmountAt(ledger.accrual, std::tuple{k, year, month});
        // A month whose accruals net to zero or less, as after a reversal, offers nothing that
        // could make up the balance.
        if (accrued > 0) candidates.push_back({year, month, k, accrued});
        if (moved == ledger.moved.end()) continue;
        for (const SintezaTaxes::MovedChunk& chunk : moved->second) {
            // Undated chunks have month 0, which this loop never produces, so they do not become
            // candidates and NominalDue is not asked about them.
            if (chunk.year == year && chunk.month == month) {
                candidates.push_back({year, month, chunk.due_kind, chunk.amount});
            }
        }
    }
    return candidates;
}

//! The balance is the newest obligations, the older ones count as paid: those
//! not due by `to` make the terms to come, the rest is past due.
void SplitByDueDate(Line& line, const Ledger& ledger, const SintezaTaxes::Data& data, year_month_day to) {
    Decimal remaining = line.balance;
    for (const Candidate& candidate : NewestFirst(ledger, line.kind, YearOf(to), MonthOf(to))) {
        if (remaining <= 0) break;
        // Takes no more than the balance still has to explain. Take a Salarii balance of 500 on 20
        // March, with 300 from February and 400 from January: February gives a term of 300 due on
        // 25 March, and January supplies the other 200, already due in February. That leaves 300
        // not yet due and 200 past due.
        const Decimal x = std::min(candidate.amount, remaining);
        remaining -= x;
        const year_month_day nominal = SintezaTaxes::NominalDue(candidate.due_kind, candidate.year, candidate.month,
                                                                VatAt(data, candidate.year, candidate.month));
        const year_month_day due = RomanianCalendar::Effective(nominal);
        // An obligation due on the very day `to` still counts as not yet due. The comparison uses
        // the effective day, while the nominal one is only kept in the term.
        if (due >= to) line.future.push_back({candidate.year, candidate.month, nominal, due, x});
    }
    Decimal not_yet_due;
    for (const SintezaTaxes::Term& term : line.future) not_yet_due += term.amount;
    line.not_yet_due = not_yet_due;
    // Found by subtraction, so any part of the balance that no candidate explains, such as an
    // opening balance booked through 891, lands in past due as well.
    line.past_due = line.balance - not_yet_due;
}

//! An opening balance taken over whose own due date has not come is not past due either.
void LeaveTakeOverNotDue(Line& line, const Ledger& ledger, const SintezaTaxes::Data& data, year_month_day to) {
    const auto take_over = ledger.take_over.find(line.kind);
    // Dereferences past_due, so SplitByDueDate must have run first. A take-over that nets to zero
    // or less changes nothing.
    if (!(*line.past_due > 0 && take_over != ledger.take_over.end() && take_over->second.amount > 0)) return;
    const SintezaTaxes::TakeOverEntry& entry = take_over->second;
    const year_month_day due = RomanianCalendar::Effective(
        SintezaTaxes::NominalDue(line.kind, entry.year, entry.month, VatAt(data, entry.year, entry.month)));
    if (due >= to) {
        // Capped so that past due cannot go below zero: with 200 past due and a take-over of 150,
        // 50 stays past due and 150 is set aside.
        const Decimal x = std::min(*line.past_due, entry.amount);
        *line.past_due -= x;
        // Kept apart from not_yet_due, so from here on the balance equals not_yet_due plus
        // past_due plus this amount.
        line.take_over_not_yet_due = x;
    }
}

//! The kind's line; none when it has neither a balance nor a payment this year.
std::optional<Line> LineOf(const SintezaTaxes::KindRow& row, const Ledger& ledger, const SintezaTaxes::Data& data,
                           year_month_day to) {
    const Kind k = row.kind;
    const Decimal balance = AmountAt(ledger.balance, k);
    Decimal paid;
    // Counts whole months from January to the month of `to`; a month without payments adds zero,
    // and refunds can make the sum negative.
    for (int m = 1; m <= MonthOf(to); ++m) paid += AmountAt(ledger.paid, std::tuple{k, YearOf(to), m});
    // Both must be exactly zero, so a negative balance, meaning an overpaid kind, still gets a
    // line.
    if (balance == 0 && paid == 0) return std::nullopt;
    // The values are matched to the members by position, so this list must follow the order in
    // which Line declares them.
    Line line{k,  std::string(row.code), std::string(row.label), row.dated, balance,
              {}, std::nullopt,          std::nullopt,           paid,      Decimal()};
    // For undated kinds and for balances that are not positive, both optionals stay empty, which
    // differs from a split that came to zero.
    if (row.dated && balance > 0) {
        SplitByDueDate(line, ledger, data, to);
        LeaveTakeOverNotDue(line, ledger, data, to);
    }
    return line;
}

//! The payments per month of the year to date and of the same months a year before.
void PutPaidMonths(SintezaTaxes::Result& result, const Ledger& ledger, int to_year, int to_month) {
    // One slot per month with January at index 0, filled with zeros so that months without
    // payments still appear.
    result.paid_months.assign(static_cast<std::size_t>(to_month), Decimal());
    result.paid_prior_months.assign(static_cast<std::size_t>(to_month), Decimal());
    for (const auto& [key, amount] : ledger.paid) {
        const auto& [kind, year, month] = key;
        // Later months, the year before's included, have no slot; without this test the writes
        // below would run past the end of the vectors.
        if (month > to_month) continue;
        if (year == to_year) result.paid_months[static_cast<std::size_t>(month - 1)] += amount;
        if (year == to_year - 1) result.paid_prior_months[static_cast<std::size_t>(month - 1)] += amount;
    }
}

//! The end of the latest month of the year whose balances were taken over.
std::optional<year_month_day> TakenOverThrough(const Ledger& ledger, int to_year, int to_month) {
    std::optional<int> latest;
    for (const auto& [kind, entry] : ledger.take_over) {
        // An entry knows only the latest month of its kind's take-over, so a kind whose latest one
        // falls after `to_month` or in another year adds nothing here.
        if (entry.year == to_year && entry.month <= to_month && (!latest || entry.month > *latest))
            latest = entry.month;
    }
    if (!latest) return std::nullopt;
    // `last` resolves to the real length of the month, so a February gives the 28th or the 29th.
    return year_month_day{std::chrono::year{to_year} / std::chrono::month{static_cast<unsigned>(*latest)} /
                          std::chrono::last};
}

}  // namespace

SintezaTaxes::Result SintezaTaxes::Compute(const Data& data, year_month_day to) {
    // Walk takes every posting in `data` without a cut at `to`, so the balances are those of the
    // whole list.
    const Ledger ledger = Walk(data);
    const int to_year = YearOf(to);

    Result result;
    result.to = to;
    for (const KindRow& row : kKinds) {
        std::optional<Line> line = LineOf(row, ledger, data, to);
        if (!line) continue;
        result.total += line->balance;
        // Lines without a split add nothing here although their balance is in the total. The total
        // therefore need not equal not yet due plus past due.
        result.not_yet_due += line->not_yet_due.value_or(Decimal());
        result.past_due += line->past_due.value_or(Decimal());
        // The line is moved from, so the sums above have to be taken first.
        result.lines.push_back(std::move(*line));
    }
    PutPaidMonths(result, ledger, to_year, MonthOf(to));
    result.balance_473 = data.balance_473;
    result.balance_4482 = data.balance_4482;
    result.balance_4424 = data.balance_4424;
    // The ledger keys these amounts by channel and year alone, so the figure covers all the
    // postings of that year, while the monthly payments stop at the month of `to`.
    result.paid_via_473_ytd = AmountAt(ledger.via, std::pair{std::string("473"), to_year});
    result.paid_via_4482_ytd = AmountAt(ledger.via, std::pair{std::string("4482"), to_year});
    result.vat = data.vat;
    result.cash_vat = data.cash_vat;
    result.non_payer_vat = NonPayerVatOf(data);
    result.cleared_from_473_last_12 = ClearedFrom473(data.Postings(), to);
    result.taken_over_through = TakenOverThrough(ledger, to_year, MonthOf(to));
    return result;
}

// ---- text forms ---------------------------------------------------------------

std::string SintezaTaxes::MovedChunk::ToString() const {
    return RecordText("MovedChunk")
        .Add("Year", year)
        .Add("Month", month)
        .Add("DueKind", KindName(due_kind))
        .Add("Amount", amount)
        .Str();
}

// The maps are walked in key order, so entries come out by kind, then year and month; moved chunks
// keep the order in which they were delivered. Earliest appears as the raw month index, for
// example 24300 for January 2025, and as empty text when there were no postings.
std::string SintezaTaxes::Ledger::ToString() const {
    const auto kind_map = [](const std::map<Kind, Decimal>& map) {
        return RecordText::List(map, [](const auto& entry) {
            return std::string(KindName(entry.first)) + ": " + RecordText::Of(entry.second);
        });
    };
    const auto month_map = [](const std::map<std::tuple<Kind, int, int>, Decimal>& map) {
        return RecordText::List(map, [](const auto& entry) {
            const auto& [kind, year, month] = entry.first;
            return std::string(KindName(kind)) + " " + std::to_string(year) + "-" + std::to_string(month) + ": " +
                   RecordText::Of(entry.second);
        });
    };
    return RecordText("Ledger")
        .Add("Balance", kind_map(balance))
        .Add("Accrual", month_map(accrual))
        .Add("Paid", month_map(paid))
        .Add("Via", RecordText::List(via,
                                     [](const auto& entry) {
                                         return entry.first.first + " " + std::to_string(entry.first.second) + ": " +
                                                RecordText::Of(entry.second);
                                     }))
        .Add("Moved", RecordText::List(moved,
                                       [](const auto& entry) {
                                           return std::string(KindName(entry.first)) + ": " +
                                                  RecordText::List(entry.second,
                                                                   [](const MovedChunk& c) { return c.ToString(); });
                                       }))
        .Add("Earliest", earliest ? std::to_string(*earliest) : std::string())
        .Add("TakeOver", RecordText::List(take_over,
                                          [](const auto& entry) {
                                              return std::string(KindName(entry.first)) + ": " +
                                                     std::to_string(entry.second.year) + "-" +
                                                     std::to_string(entry.second.month) + " " +
                                                     RecordText::Of(entry.second.amount);
                                          }))
        .Str();
}

std::string SintezaTaxes::Term::ToString() const {
    return RecordText("Term")
        .Add("Year", year)
        .Add("Month", month)
        .Add("Nominal", nominal)
        .Add("Due", due)
        .Add("Amount", amount)
        .Str();
}

// Two lines that differ only in take_over_not_yet_due give the same text although == tells them
// apart, so equal text does not prove equal records.
std::string SintezaTaxes::Line::ToString() const {
    return RecordText("Line")
        .Add("Kind", KindName(kind))
        .Add("Code", code)
        .Add("Label", label)
        .Add("Dated", dated)
        .Add("Balance", balance)
        .Add("Future", RecordText::List(future, [](const Term& term) { return term.ToString(); }))
        .Add("NotYetDue", not_yet_due)
        .Add("PastDue", past_due)
        .Add("PaidYtd", paid_ytd)
        .Str();
}

std::string SintezaTaxes::NonPayer4423::ToString() const {
    return RecordText("NonPayer4423")
        .Add("Balance", balance)
        .Add("Preluat", preluat)
        .Add("Dates", RecordText::List(dates, [](year_month_day day) { return RecordText::Of(day); }))
        .Add("OtherLegs", other_legs)
        .Str();
}

// Neither taken_over_through nor date_short is written, so a change in just one of them does not
// show in this text.
std::string SintezaTaxes::Result::ToString() const {
    return RecordText("Result")
        .Add("To", to)
        .Add("Lines", RecordText::List(lines, [](const Line& line) { return line.ToString(); }))
        .Add("Total", total)
        .Add("NotYetDue", not_yet_due)
        .Add("PastDue", past_due)
        .Add("Balance473", balance_473)
        .Add("Balance4482", balance_4482)
        .Add("Balance4424", balance_4424)
        .Add("PaidMonths", AmountsText(paid_months))
        .Add("PaidPriorMonths", AmountsText(paid_prior_months))
        .Add("PaidVia473Ytd", paid_via_473_ytd)
        .Add("PaidVia4482Ytd", paid_via_4482_ytd)
        .Add("Vat", VatStatusText(vat))
        .Add("CashVat", CashVatText(cash_vat))
        .Add("NonPayerVat", non_payer_vat ? non_payer_vat->ToString() : std::string())
        .Add("ClearedFrom473Last12", cleared_from_473_last_12)
        .Str();
}

}  // namespace tallyvane::reports
