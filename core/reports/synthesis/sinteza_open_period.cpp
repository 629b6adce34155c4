/*
 * Finds the months near the ledger's end in which a usual monthly entry is missing, and summarises
 * them. Detect derives the last month and the last full month from the ledger's end, has FindRun
 * look for a gap in each family, and then keeps the part of each gap that falls in the requested
 * period. The gaps depend on the ledger alone; the period merely selects from them. The summaries
 * on Result are worked out from its stored months at each call, so they follow any change to those
 * months.
 */
#include "core/reports/synthesis/sinteza_open_period.h"

#include <algorithm>
#include <array>
#include <map>

#include "core/reports/synthesis/record_text.h"

namespace tallyvane::reports {

using common::Decimal;
using repositories::RecurringEntries;
using repositories::RecurringMonth;
using std::chrono::year_month;
using std::chrono::year_month_day;

namespace {

// The order must stay that of the enum's numbers: Families() lists by this array, while Detect
// orders a month's flags by enum value. A family left out here would never be tested.
constexpr std::array<RecurringFamily, 6> kFamilies = {RecurringFamily::Sales,        RecurringFamily::Salaries,
                                                      RecurringFamily::Depreciation, RecurringFamily::VatClose,
                                                      RecurringFamily::Bank,         RecurringFamily::Purchases};

//! Below this share of the median, a proportional family counts as missing.
const Decimal kThinRatio = Decimal::Parse("0.10");

// For the other families any amount but zero counts as booked, however small.
bool IsProportional(RecurringFamily family) { return family == RecurringFamily::Sales; }

year_month_day First(year_month month) { return month / 1; }

// The reference points into the given month, which must outlive it. The return after the switch is
// reached only by a value outside the enum.
const Decimal& Sum(const RecurringMonth& month, RecurringFamily family) {
    switch (family) {
        case RecurringFamily::Sales: return month.sales;
        case RecurringFamily::Salaries: return month.salaries;
        case RecurringFamily::Depreciation: return month.depreciation;
        case RecurringFamily::VatClose: return month.vat_close;
        case RecurringFamily::Bank: return month.bank;
        case RecurringFamily::Purchases: return month.purchases;
    }
    return month.sales;
}

// A month absent from the profile reads as zero, just like one in which the family was not booked.
Decimal Amount(const RecurringEntries& entries, year_month month, RecurringFamily family) {
    const auto it = entries.months.find(month);
    return it == entries.months.end() ? Decimal() : Sum(it->second, family);
}

// The thin months found from a candidate month on. The start is kept apart because a flag reports
// it even when the requested period begins later.
struct Run {
    std::vector<year_month> months;
    year_month start;

    bool Contains(year_month month) const { return std::find(months.begin(), months.end(), month) != months.end(); }
};

std::optional<Run> FindRun(const RecurringEntries& entries, RecurringFamily family, year_month end_month,
                           year_month last_full) {
    using std::chrono::months;
    // The earlier candidate goes first so that a gap of two months keeps its true start. With
    // sales of 1000 a month and then 50 and 50, trying the last month first would give a median of
    // 1000 and a start one month too late.
    for (const year_month m : {end_month - months{1}, end_month}) {
        const std::array<Decimal, 3> baseline = {Amount(entries, m - months{1}, family),
                                                 Amount(entries, m - months{2}, family),
                                                 Amount(entries, m - months{3}, family)};
        // A family that was not booked in each of the three months before is not regular enough to
        // be missed. This rejects just the one candidate; the next has its own baseline.
        if (std::any_of(baseline.begin(), baseline.end(), [](const Decimal& amount) { return amount == 0; })) continue;
        const Decimal median = SintezaOpenPeriod::Median(baseline);
        // A negative median would turn the limit around: at -50 the line is -5, and a month with
        // no sales, at 0, would not be below it. Such a family gets the zero test instead.
        const bool proportional = IsProportional(family) && median > 0;
        const auto thin = [&](year_month month) {
            const Decimal amount = Amount(entries, month, family);
            return proportional ? amount < kThinRatio * median : amount == 0;
        };
        bool full_months_thin = true;
        // A month the ledger covers to its end must be thin for the gap to stand. A last month
        // that is still running cannot disprove it. When the candidate is itself that running
        // month, the loop has nothing to test.
        for (year_month month = m; month <= last_full; month += months{1}) {
            if (!thin(month)) {
                full_months_thin = false;
                break;
            }
        }
        if (!full_months_thin) continue;
        Run run{{}, m};
        // Goes on to the ledger's last month, full or not, and takes it in only if it is thin too.
        // The list stays empty when a running candidate month already has its entry.
        for (year_month month = m; month <= end_month; month += months{1}) {
            if (thin(month)) run.months.push_back(month);
        }
        if (!run.months.empty()) return run;
    }
    return std::nullopt;
}

}  // namespace

std::string_view RecurringFamilyName(RecurringFamily family) {
    switch (family) {
        case RecurringFamily::Sales: return "Sales";
        case RecurringFamily::Salaries: return "Salaries";
        case RecurringFamily::Depreciation: return "Depreciation";
        case RecurringFamily::VatClose: return "VatClose";
        case RecurringFamily::Bank: return "Bank";
        case RecurringFamily::Purchases: return "Purchases";
    }
    return "Unknown";
}

std::string SintezaOpenPeriod::FlaggedFamily::ToString() const {
    return RecordText("FlaggedFamily").Add("Family", RecurringFamilyName(family)).Add("RunStart", run_start).Str();
}

std::string SintezaOpenPeriod::OpenMonth::ToString() const {
    return RecordText("OpenMonth")
        .Add("Month", month)
        .Add("Families", RecordText::List(families, [](const FlaggedFamily& f) { return f.ToString(); }))
        .Str();
}

// Walking the fixed family list rather than the months gives each family once and in order,
// however often it is flagged.
std::vector<RecurringFamily> SintezaOpenPeriod::Result::Families() const {
    std::vector<RecurringFamily> families;
    for (const RecurringFamily family : kFamilies) {
        const bool flagged = std::any_of(months.begin(), months.end(), [&](const OpenMonth& month) {
            return std::any_of(month.families.begin(), month.families.end(),
                               [&](const FlaggedFamily& flag) { return flag.family == family; });
        });
        if (flagged) families.push_back(family);
    }
    return families;
}

// Gives nothing when no listed family is flagged, or when the list is empty.
std::optional<year_month_day> SintezaOpenPeriod::Result::RunStart(std::span<const RecurringFamily> families) const {
    std::optional<year_month_day> earliest;
    for (const OpenMonth& month : months) {
        for (const FlaggedFamily& flag : month.families) {
            if (std::find(families.begin(), families.end(), flag.family) == families.end()) continue;
            if (!earliest || flag.run_start < *earliest) earliest = flag.run_start;
        }
    }
    return earliest;
}

// Fills the whole span from the run's start to the last month flagged for bank. For a period of
// April alone and a run since March, it returns both March and April, although March is not among
// the open months.
std::vector<year_month_day> SintezaOpenPeriod::Result::BankMonths() const {
    if (!bank_missing) return {};
    const std::array<RecurringFamily, 1> bank = {RecurringFamily::Bank};
    const std::optional<year_month_day> start = RunStart(bank);
    if (!start) return {};
    std::optional<year_month_day> end;
    for (const OpenMonth& month : months) {
        const bool flags_bank =
            std::any_of(month.families.begin(), month.families.end(),
                        [](const FlaggedFamily& flag) { return flag.family == RecurringFamily::Bank; });
        if (flags_bank && (!end || month.month > *end)) end = month.month;
    }
    std::vector<year_month_day> result;
    if (!end) return result;
    // Stepping by year and month carries December over into January.
    for (year_month month = start->year() / start->month(); First(month) <= *end; month += std::chrono::months{1}) {
        result.push_back(First(month));
    }
    return result;
}

std::string SintezaOpenPeriod::Result::ToString() const {
    return RecordText("Result")
        .Add("Months", RecordText::List(months, [](const OpenMonth& month) { return month.ToString(); }))
        .Add("BankMissing", bank_missing)
        .Add("Families",
             RecordText::List(Families(),
                              [](RecurringFamily family) { return std::string(RecurringFamilyName(family)); }))
        .Add("BankMonths", RecordText::List(BankMonths(), [](year_month_day day) { return RecordText::Of(day); }))
        .Str();
}

// Sorts a copy and leaves the caller's amounts as they were. No amounts give zero; 4, 1, 3, 2
// gives (2 + 3) / 2 = 2.5.
Decimal SintezaOpenPeriod::Median(std::span<const Decimal> amounts) {
    if (amounts.empty()) return Decimal();
    std::vector<Decimal> sorted(amounts.begin(), amounts.end());
    std::sort(sorted.begin(), sorted.end());
    const std::size_t middle = sorted.size() / 2;
    if (sorted.size() % 2 == 1) return sorted[middle];
    return (sorted[middle - 1] + sorted[middle]) / Decimal(2);
}

std::optional<SintezaOpenPeriod::Result> SintezaOpenPeriod::Detect(const RecurringEntries& entries, year_month_day from,
                                                                   year_month_day to) {
    if (!entries.ledger_end) return std::nullopt;
    const year_month_day ledger_end = *entries.ledger_end;
    const year_month end_month = ledger_end.year() / ledger_end.month();
    // A ledger ending on 31 March makes March the last full month; one ending on 12 April also
    // makes it March, with April still running.
    const bool ends_on_month_end = ledger_end == year_month_day{end_month / std::chrono::last};
    const year_month last_full = ends_on_month_end ? end_month : end_month - std::chrono::months{1};

    std::map<RecurringFamily, Run> runs;
    for (const RecurringFamily family : kFamilies) {
        if (auto run = FindRun(entries, family, end_month, last_full)) runs.emplace(family, std::move(*run));
    }

    Result result;
    const year_month first = from.year() / from.month();
    const year_month last = to.year() / to.month();
    for (year_month m = first; m <= last; m += std::chrono::months{1}) {
        if (m > end_month) break;
        const auto month = entries.months.find(m);
        // Without postings every family would read as zero, so such a month is passed over before
        // its flags are looked at.
        if (month == entries.months.end() || month->second.postings == 0) continue;
        OpenMonth open{First(m), {}};
        for (const auto& [family, run] : runs) {  // the map keeps family order
            // The flag carries the start of the run, not this month: April can be flagged as
            // missing since March.
            if (run.Contains(m)) open.families.push_back({family, First(run.start)});
        }
        if (!open.families.empty()) result.months.push_back(std::move(open));
    }
    if (result.months.empty()) return std::nullopt;

    // For a period up to June and a ledger ending in April, April decides. A bank gap in an
    // earlier month alone leaves bank_missing false.
    const year_month_day last_month = First(std::min(last, end_month));
    result.bank_missing = std::any_of(result.months.begin(), result.months.end(), [&](const OpenMonth& month) {
        return month.month == last_month &&
               std::any_of(month.families.begin(), month.families.end(),
                           [](const FlaggedFamily& flag) { return flag.family == RecurringFamily::Bank; });
    });
    return result;
}

}  // namespace tallyvane::reports
