/*
 * Turns open invoices and account balances into the figures of a receivables or payables report.
 * One path puts each invoice into an age bracket and, separately, groups the invoices by partner,
 * sorts the groups and sums the tail. The other path fixes a window of months, reads the opening
 * and closing balances and the flow over it, and fills a Dso, whose methods derive the days or the
 * reason for withholding them. The window comes first on that path, since the opening balance, the
 * booked months and the flow must refer to the same span. Nothing is kept between calls.
 */
#include "core/reports/synthesis/receivables_aging.h"

#include <algorithm>
#include <map>

#include "core/common/text.h"
#include "core/reports/synthesis/record_text.h"
#include "core/reports/synthesis/sinteza_ratios.h"
#include "core/repositories/ledger/partner_balance_repository.h"
#include "core/repositories/ledger/sinteza_pnl.h"

namespace tallyvane::reports {

using common::Decimal;
using common::RoundingMode;
using repositories::BalantaRow;
using repositories::MonthlyPnl;
using repositories::PartnerInfo;
using repositories::SintezaPnl;
using std::chrono::sys_days;
using std::chrono::year_month;
using std::chrono::year_month_day;

namespace {

// Rounds to whole lei with halves going away from zero, so 0.50 and -0.50 count as printable while
// 0.49 and -0.49 do not. The counts below depend on this test; the sums do not.
bool PrintableAmount(const Decimal& amount) { return !amount.Round(0, RoundingMode::AwayFromZero).IsZero(); }

// Signed: negative when `to` comes before `from`. The dates go through sys_days because
// year_month_day has no day arithmetic of its own.
int DaysBetween(year_month_day from, year_month_day to) {
    return static_cast<int>((sys_days{to} - sys_days{from}).count());
}

std::string Dates(std::span<const year_month_day> dates) {
    return RecordText::List(dates, [](year_month_day date) { return RecordText::Of(date); });
}

}  // namespace

// The order must match the indexes BracketOf returns, because Compute fills the brackets from this
// array and then addresses them by that index.
const std::array<std::string_view, 6>& ReceivablesAging::Labels() {
    static constexpr std::array<std::string_view, 6> labels = {"0-30 zile",   "31-60 zile",   "61-90 zile",
                                                               "91-120 zile", "121-180 zile", ">180 zile"};
    return labels;
}

std::string_view ReceivablesAging::NoFigureName(NoFigure why) {
    switch (why) {
        case NoFigure::None: return "None";
        case NoFigure::NoFlow: return "NoFlow";
        case NoFigure::Unbooked: return "Unbooked";
        case NoFigure::BeforeFirstPosting: return "BeforeFirstPosting";
    }
    // Reached only by a value outside the enumerators, for example one cast from an integer.
    return "None";
}

// ---- records --------------------------------------------------------------------------

std::string ReceivablesAging::Bracket::ToString() const {
    return RecordText("Bracket").Add("Label", label).Add("Amount", amount).Add("Count", count).Str();
}

// Includes the amounts too small to be counted, so the total equals the sum of the invoices handed
// to Compute.
Decimal ReceivablesAging::Aging::Total() const {
    Decimal total;
    for (const Bracket& bracket : brackets) total += bracket.amount;
    return total;
}

int ReceivablesAging::Aging::Count() const {
    int count = 0;
    for (const Bracket& bracket : brackets) count += bracket.count;
    return count;
}

std::string ReceivablesAging::Aging::ToString() const {
    return RecordText("Aging")
        .Add("AsOf", as_of)
        .Add("Brackets", RecordText::List(brackets, [](const Bracket& bracket) { return bracket.ToString(); }))
        .Add("Total", Total())
        .Add("Count", Count())
        .Str();
}

std::string ReceivablesAging::LateClient::ToString() const {
    return RecordText("LateClient")
        .Add("Key", key)
        .Add("Cod", cod)
        .Add("Name", name)
        .Add("Cif", cif)
        .Add("Amount", amount)
        .Add("Invoices", invoices)
        .Add("OldestDays", oldest_days)
        .Add("Balance", balance)
        .Str();
}

// Starts from the unlisted partners' amount, so the result is the same whatever number of partners
// the list was cut to.
Decimal ReceivablesAging::LateClientList::Total() const {
    Decimal total = others_amount;
    for (const LateClient& client : shown) total += client.amount;
    return total;
}

std::string ReceivablesAging::LateClientList::ToString() const {
    return RecordText("LateClientList")
        .Add("Shown", RecordText::List(shown, [](const LateClient& client) { return client.ToString(); }))
        .Add("OthersCount", others_count)
        .Add("OthersAmount", others_amount)
        .Add("OthersInvoices", others_invoices)
        .Add("ClientCount", ClientCount())
        .Add("Total", Total())
        .Str();
}

// Both ends count, hence the one added: 1 April 2023 to 15 March 2024 is 349 days apart and gives
// 350.
int ReceivablesAging::Dso::Days() const { return DaysBetween(window_start, to) + 1; }

year_month_day ReceivablesAging::Dso::OpeningDate() const { return sys_days{window_start} - std::chrono::days{1}; }

Decimal ReceivablesAging::Dso::Average() const { return (opening + closing) / Decimal(2); }

// The order of the tests decides which reason is reported when several hold: a date before the
// books outranks a missing flow, which outranks an unbooked month. NoFlow also covers a negative
// turnover, so once this returns None the turnover is above zero and can be divided by.
ReceivablesAging::NoFigure ReceivablesAging::Dso::Why() const {
    if (first_posting && to < *first_posting) return NoFigure::BeforeFirstPosting;
    if (turnover <= Decimal(0)) return NoFigure::NoFlow;
    if (!unbooked_months.empty()) return NoFigure::Unbooked;
    return NoFigure::None;
}

// False whenever Why() already gives a reason, so a term is reported as over its bound only when
// there is a flow to compare with. A balance equal to the turnover passes and yields exactly
// Days().
bool ReceivablesAging::Dso::AverageOverBound() const { return Why() == NoFigure::None && Average() > turnover; }

bool ReceivablesAging::Dso::ClosingOverBound() const { return Why() == NoFigure::None && closing > turnover; }

// With an opening of 300, a closing of 400, a turnover of 500 and 350 days, the average is 350 and
// the result 350 / 500 * 350 = 245. The early return also keeps a zero turnover out of the
// division.
std::optional<Decimal> ReceivablesAging::Dso::OnAverage() const {
    if (Why() != NoFigure::None || AverageOverBound()) return std::nullopt;
    return Average() / turnover * Decimal(Days());
}

// Judged by its own bound, so this term can be withheld while the one on the average is given, and
// the other way round.
std::optional<Decimal> ReceivablesAging::Dso::OnClosing() const {
    if (Why() != NoFigure::None || ClosingOverBound()) return std::nullopt;
    return closing / turnover * Decimal(Days());
}

// Leaves out first_posting and take_over, yet the defaulted equality compares them: two terms can
// print alike and still differ.
std::string ReceivablesAging::Dso::ToString() const {
    return RecordText("Dso")
        .Add("WindowStart", window_start)
        .Add("To", to)
        .Add("Months", months)
        .Add("Opening", opening)
        .Add("Closing", closing)
        .Add("Turnover", turnover)
        .Add("UnbookedMonths", Dates(unbooked_months))
        .Add("YearOver", year_over)
        .Add("Days", Days())
        .Add("OpeningDate", OpeningDate())
        .Add("Average", Average())
        .Add("Why", NoFigureName(Why()))
        .Add("AverageOverBound", AverageOverBound())
        .Add("ClosingOverBound", ClosingOverBound())
        .Add("OnAverage", OnAverage())
        .Add("OnClosing", OnClosing())
        .Str();
}

// ---- aging and late partners ----------------------------------------------------------

int ReceivablesAging::DaysPastDue(const OpenItemRow& invoice, Date as_of) {
    return DaysBetween(invoice.due_date, as_of);
}

bool ReceivablesAging::Printable(const OpenItemRow& invoice) { return PrintableAmount(invoice.amount); }

// The bounds are inclusive and tested in ascending order, so 30 falls in bracket 0 and 31 in
// bracket 1. Negative days, meaning invoices not yet due, also land in bracket 0; 181 passes every
// bound and gets the sixth index, 5.
int ReceivablesAging::BracketOf(int days) {
    for (std::size_t i = 0; i < kBounds.size(); ++i) {
        if (days <= kBounds[i]) return static_cast<int>(i);
    }
    return static_cast<int>(kBounds.size());
}

ReceivablesAging::Aging ReceivablesAging::Compute(std::span<const OpenItemRow> invoices, Date as_of) {
    Aging aging{.as_of = as_of, .brackets = {}};
    // All the brackets exist before any invoice is read, so an empty input still gives the full
    // table with zeros.
    for (const std::string_view label : Labels()) aging.brackets.push_back({std::string(label), Decimal(), 0});
    for (const OpenItemRow& invoice : invoices) {
        Bracket& bracket = aging.brackets[static_cast<std::size_t>(BracketOf(DaysPastDue(invoice, as_of)))];
        bracket.amount += invoice.amount;
        // A small invoice adds to the amount above but not to the count.
        if (Printable(invoice)) ++bracket.count;
    }
    return aging;
}

// The prefix keeps a partner code from colliding with an account of the same text. One partner
// with invoices both with and without an account therefore forms two groups.
std::string ReceivablesAging::GroupKey(const OpenItemRow& invoice) {
    if (!invoice.account || common::IsBlank(*invoice.account)) return "cod:" + common::Trim(invoice.cod);
    return common::Trim(*invoice.account);
}

// Works in passes: group the rows, pick a display partner per group, total each group, sort, then
// cut the list. The groups hold pointers into the caller's invoices, which must stay in place for
// the duration of the call.
ReceivablesAging::LateClientList ReceivablesAging::LateClients(std::span<const OpenItemRow> invoices, Date as_of,
                                                               int n) {
    // Groups in the order their keys are first met, each with its rows in input order.
    std::vector<std::pair<std::string, std::vector<const OpenItemRow*>>> groups;
    std::map<std::string, std::size_t, std::less<>> index;
    for (const OpenItemRow& invoice : invoices) {
        std::string key = GroupKey(invoice);
        // The value offered is the position the new group will take, so it must be read before the
        // group is appended. For a known key nothing is inserted and `found` gives the existing
        // position.
        const auto [found, added] = index.try_emplace(key, groups.size());
        if (added) groups.emplace_back(std::move(key), std::vector<const OpenItemRow*>{});
        groups[found->second].second.push_back(&invoice);
    }

    // One display partner per key: the one owning the analytic account when it is among them.
    std::vector<PartnerInfo> candidates;
    for (const auto& [key, rows] : groups) {
        std::vector<std::string_view> codes;
        for (const OpenItemRow* row : rows) {
            // Each code is offered once per group, with the name and fiscal code of the first row
            // that carries it.
            if (std::find(codes.begin(), codes.end(), row->cod) != codes.end()) continue;
            codes.push_back(row->cod);
            candidates.push_back({row->cod, row->name, row->cif, std::nullopt, key});
        }
    }
    const auto display = repositories::PartnerBalanceRepository::ResolveDisplayPartners(candidates);

    std::vector<LateClient> partners;
    partners.reserve(groups.size());
    for (const auto& [key, rows] : groups) {
        // Relies on an entry under every group key. Each group has at least one row and so has put
        // forward at least one candidate.
        const PartnerInfo& shown = display.at(key);
        LateClient client{.key = key,
                          .cod = shown.cod,
                          .name = shown.denumire.value_or(""),
                          .cif = shown.cif.value_or(""),
                          .amount = Decimal(),
                          .invoices = 0,
                          .oldest_days = DaysPastDue(*rows.front(), as_of),
                          .balance = std::nullopt};
        for (const OpenItemRow* row : rows) {
            client.amount += row->amount;
            if (Printable(*row)) ++client.invoices;
            client.oldest_days = std::max(client.oldest_days, DaysPastDue(*row, as_of));
            // The balance belongs to the whole account and may be repeated on several rows, so the
            // first one found is kept and never summed.
            if (!client.balance && row->account_balance) client.balance = row->account_balance;
        }
        partners.push_back(std::move(client));
    }
    // Larger amounts come first, then older debts, then the smaller key. Keys are unique among the
    // groups, so the order does not depend on that of the input.
    std::stable_sort(partners.begin(), partners.end(), [](const LateClient& a, const LateClient& b) {
        if (a.amount != b.amount) return a.amount > b.amount;
        if (a.oldest_days != b.oldest_days) return a.oldest_days > b.oldest_days;
        return a.key < b.key;
    });

    // Counts partners with a printable amount of either sign, across the whole list.
    const auto printable = static_cast<int>(std::count_if(
        partners.begin(), partners.end(), [](const LateClient& client) { return PrintableAmount(client.amount); }));
    // The floor at zero matters for a negative n, which would otherwise become a huge unsigned
    // size. The result cannot exceed the number of partners, so the iterator arithmetic below
    // stays within range.
    const auto listed = static_cast<std::size_t>(std::max(0, std::min(printable, n)));
    LateClientList list;
    list.shown.assign(partners.begin(), partners.begin() + static_cast<std::ptrdiff_t>(listed));
    for (std::size_t i = listed; i < partners.size(); ++i) {
        // Only the count of partners skips the tiny amounts; their money is still added, which
        // keeps Total() equal to the sum of the invoices.
        if (PrintableAmount(partners[i].amount)) ++list.others_count;
        list.others_amount += partners[i].amount;
        list.others_invoices += partners[i].invoices;
    }
    return list;
}

// ---- collection and payment terms -----------------------------------------------------

std::pair<ReceivablesAging::Date, int> ReceivablesAging::Window(Date as_of, const std::optional<Date>& first_posting) {
    const year_month_day month = as_of.year() / as_of.month() / 1;
    year_month_day start = ((month.year() / month.month()) - std::chrono::months{11}) / 1;
    if (first_posting) {
        const year_month_day first = first_posting->year() / first_posting->month() / 1;
        // A first posting later than the report month would put the start after the end; taking
        // the smaller of the two leaves a window of one month.
        if (start < first) start = std::min(first, month);
    }
    // Months are cast to int before subtracting because their native conversion is unsigned: March
    // less April must give -1. April 2023 to March 2024 is 12 + 3 - 4 + 1 = 12.
    const int months = (static_cast<int>(month.year()) - static_cast<int>(start.year())) * 12 +
                       static_cast<int>(static_cast<unsigned>(month.month())) -
                       static_cast<int>(static_cast<unsigned>(start.month())) + 1;
    return {start, months};
}

std::vector<year_month> ReceivablesAging::Keys(Date window_start, int months) {
    std::vector<year_month> keys;
    const year_month first = window_start.year() / window_start.month();
    for (int i = 0; i < months; ++i) keys.push_back(first + std::chrono::months{i});
    return keys;
}

std::vector<ReceivablesAging::Date> ReceivablesAging::Unbooked(const SintezaComparison::Reader& reader,
                                                               std::span<const year_month> keys) {
    std::vector<Date> months;
    for (const year_month key : keys) {
        // Either kind of record is enough to treat the month as booked; it is listed, by its first
        // day, only when both are absent.
        if (!reader.IsBooked(key) && !reader.HasVariatie(key)) months.push_back(key / 1);
    }
    return months;
}

std::string ReceivablesAging::Code(const BalantaRow& row) { return common::Trim(row.account_code); }

// Parent rows are skipped so that their total is not added on top of the analytics beneath them.
// Debit is positive here.
Decimal ReceivablesAging::ClientBalance(std::span<const BalantaRow> rows) {
    Decimal total;
    for (const BalantaRow& row : rows) {
        const std::string code = Code(row);
        if (row.is_synthetic_parent || code.size() < 3 || !code.starts_with("411")) continue;
        // An advance received on one client's account does not reduce another's debt.
        if (const Decimal balance = row.ClosingBalance(); balance > Decimal(0)) total += balance;
    }
    return total;
}

// The sign is flipped because a supplier's debt is a credit balance. A supplier account in debit
// contributes nothing and does not lower what is owed to the others.
Decimal ReceivablesAging::SupplierBalance(std::span<const BalantaRow> rows) {
    Decimal total;
    for (const BalantaRow& row : rows) {
        if (row.is_synthetic_parent || !Code(row).starts_with("401")) continue;
        if (const Decimal balance = -row.ClosingBalance(); balance > Decimal(0)) total += balance;
    }
    return total;
}

namespace {

//! The window, balances and booked months of a term; the flow is the caller's.
ReceivablesAging::Dso Term(year_month_day as_of, const MonthlyPnl& pnl, const SintezaComparison::Reader& reader,
                           const Decimal& opening, const Decimal& closing) {
    const auto [start, months] = ReceivablesAging::Window(as_of, pnl.first_posting);
    ReceivablesAging::Dso term;
    term.window_start = start;
    term.to = as_of;
    term.months = months;
    term.opening = opening;
    term.closing = closing;
    term.unbooked_months = ReceivablesAging::Unbooked(reader, ReceivablesAging::Keys(start, months));
    term.year_over = SintezaRatios::YearOver(pnl, static_cast<int>(as_of.year()));
    term.first_posting = pnl.first_posting;
    term.take_over = pnl.take_over;
    return term;
}

}  // namespace

// The opening rows must describe the day before the window that Window gives for the same date and
// first posting; the closing rows must describe `as_of`. One reader serves both the check for
// unbooked months and the turnover, so both read the same books.
ReceivablesAging::Dso ReceivablesAging::Collection(Date as_of, const MonthlyPnl& pnl,
                                                   std::span<const BalantaRow> opening_rows,
                                                   std::span<const BalantaRow> closing_rows) {
    const SintezaComparison::Reader reader(pnl);
    Dso term = Term(as_of, pnl, reader, ClientBalance(opening_rows), ClientBalance(closing_rows));
    // The take-over legs that belong before the window stay out of its turnover.
    for (const year_month key : Keys(term.window_start, term.months)) {
        term.turnover += SintezaPnl::CifraAfaceriIn(reader.RowsFrom(key, term.window_start), SintezaPnl::ColsLuna());
    }
    return term;
}

// The purchases are taken as given and must cover the same window, since the days are counted over
// it. The profit and loss still matters here: it sets the window's start and tells which months
// are unbooked, and these can withhold the term.
ReceivablesAging::Dso ReceivablesAging::Payment(Date as_of, const MonthlyPnl& pnl,
                                                std::span<const BalantaRow> opening_rows,
                                                std::span<const BalantaRow> closing_rows, const Decimal& purchases) {
    const SintezaComparison::Reader reader(pnl);
    Dso term = Term(as_of, pnl, reader, SupplierBalance(opening_rows), SupplierBalance(closing_rows));
    term.turnover = purchases;
    return term;
}

}  // namespace tallyvane::reports
