/*
 * Builds the performance block from a monthly profit and loss: Compute wraps it in one Reader that
 * hands out the rows, then fills a Result section by section. The twelve months and the appendix
 * tables take each month's rows from its first day, while the year to date joins the netted rows
 * of its months, and its categories and income tax come from those. The amounts themselves follow
 * the static rules of SintezaPerformance; the code here chooses the months and gathers the
 * figures. The explanation flags are worked out over the same kinds of rows as the figures they
 * belong to.
 */
#include "core/reports/synthesis/sinteza_performance.h"

#include <algorithm>
#include <set>

#include "core/common/ro_culture.h"
#include "core/reports/synthesis/record_text.h"
#include "core/reports/synthesis/sinteza_account_names.h"
#include "core/reports/synthesis/sinteza_builder.h"
#include "core/repositories/ledger/sinteza_pnl.h"

namespace tallyvane::reports {

using common::Decimal;
using repositories::BalantaRow;
using std::chrono::year_month_day;
using MonthKey = SintezaPerformance::MonthKey;

namespace {

year_month_day First(MonthKey month) { return month / 1; }

std::string AmountsText(const std::vector<Decimal>& amounts) {
    return RecordText::List(amounts, [](const Decimal& amount) { return RecordText::Of(amount); });
}

template <class Items>
std::string ListText(const Items& items) {
    return RecordText::List(items, [](const auto& item) { return item.ToString(); });
}

}  // namespace

year_month_day SintezaPerformance::FirstMonthToRead(year_month_day report_end) {
    // The twelve months reach back 11 and their twins a year earlier another 12, hence 23. A
    // report ending 31 March 2025 reads from 1 April 2023. The prior year to date needs no more:
    // even for a December report it starts in January of the year before, exactly 23 months back.
    return First((report_end.year() / report_end.month()) - std::chrono::months{23});
}

namespace {

using Reader = SintezaComparison::Reader;
using Result = SintezaPerformance::Result;

//! The rows of the month read from its first day.
std::vector<BalantaRow> RowsFromFirst(const Reader& reader, MonthKey key) { return reader.RowsFrom(key, First(key)); }

//! The twelve months ending with m0, oldest first.
std::vector<MonthKey> TwelveMonths(MonthKey m0) {
    std::vector<MonthKey> twelve;
    // Counting down gives the oldest first: for March 2025, April 2024 to March 2025. The order
    // matters, as a position in this vector is also the month's column in the appendix tables.
    for (int back = 11; back >= 0; --back) twelve.push_back(m0 - std::chrono::months{back});
    return twelve;
}

// A month without ordinary data still gets its entry, with has_data false, so the block keeps its
// twelve months.
SintezaPerformance::Month MonthOf(const Reader& reader, MonthKey key) {
    const std::vector<BalantaRow> rows = RowsFromFirst(reader, key);
    SintezaPerformance::Month month;
    month.year = static_cast<int>(key.year());
    month.month_no = static_cast<int>(static_cast<unsigned>(key.month()));
    month.label = SintezaBuilder::ShortMonthLabel(First(key));
    // The stock variation comes from the reader apart from the rows, and of these figures only the
    // revenues take it.
    month.venituri = SintezaPerformance::VenituriTotale(rows, reader.Variatie(key));
    month.cheltuieli = SintezaPerformance::CheltuieliTotale(rows);
    month.impozit = SintezaPerformance::Tax(rows);
    month.cifra_afaceri = repositories::SintezaPnl::CifraAfaceriIn(rows, repositories::SintezaPnl::ColsLuna());
    const MonthKey twin = key - std::chrono::years{1};
    // The optional stays empty without ordinary data a year earlier, which tells a missing month
    // from one with revenues of 0.
    if (reader.HasOrdinary(twin, First(twin))) {
        month.venituri_an_trecut =
            SintezaPerformance::VenituriTotale(RowsFromFirst(reader, twin), reader.Variatie(twin));
    }
    month.has_data = reader.HasOrdinary(key, First(key));
    return month;
}

//! The year to date and the same months a year before, read from 1 January: their take-over legs stay in.
struct YearToDate {
    // prior_keys[i] is keys[i] one year earlier, and prior_rows belong to prior_keys as rows do to
    // keys.
    std::vector<MonthKey> keys;
    std::vector<MonthKey> prior_keys;
    std::vector<BalantaRow> rows;
    std::vector<BalantaRow> prior_rows;
};

// An account can turn up once or more for each month here. That does no harm, since the rules add
// up rows by account, so one call over the joined rows gives the figure of the whole period.
std::vector<BalantaRow> Concatenated(const Reader& reader, const std::vector<MonthKey>& keys) {
    std::vector<BalantaRow> rows;
    for (const MonthKey key : keys) {
        const auto month_rows = reader.NettedRows(key);
        rows.insert(rows.end(), month_rows.begin(), month_rows.end());
    }
    return rows;
}

YearToDate YearToDateOf(const Reader& reader, MonthKey m0) {
    YearToDate ytd;
    // Runs from January up to and including the report month: for March 2025 the keys are January
    // to March 2025 and the prior keys January to March 2024.
    for (MonthKey key = m0.year() / std::chrono::January; key <= m0; key += std::chrono::months{1}) {
        ytd.keys.push_back(key);
        ytd.prior_keys.push_back(key - std::chrono::years{1});
    }
    ytd.rows = Concatenated(reader, ytd.keys);
    ytd.prior_rows = Concatenated(reader, ytd.prior_keys);
    return ytd;
}

//! The expense categories of either year to date, in code order, those 0 in both left out.
std::vector<SintezaPerformance::Category> CategoriesOf(const YearToDate& ytd) {
    const auto current_categories = SintezaPerformance::ExpenseCategories(ytd.rows);
    const auto prior_categories = SintezaPerformance::ExpenseCategories(ytd.prior_rows);
    // The set joins the codes of both years without duplicates and sorts them, so a group with
    // amounts in one year only still gets its line, with 0 for the other.
    std::set<std::string> codes;
    for (const auto& [code, amount] : current_categories) codes.insert(code);
    for (const auto& [code, amount] : prior_categories) codes.insert(code);
    std::vector<SintezaPerformance::Category> categories;
    for (const std::string& code : codes) {
        const auto current = current_categories.find(code);
        const auto prior = prior_categories.find(code);
        SintezaPerformance::Category category{code, SintezaAccountNames::Group(code),
                                              current == current_categories.end() ? Decimal() : current->second,
                                              prior == prior_categories.end() ? Decimal() : prior->second};
        // A group can be 0 although it has postings: 500 debited on 6812 and 500 credited on 7812
        // cancel out in 68. It is dropped only if the other year is 0 too.
        if (category.current == 0 && category.prior == 0) continue;
        categories.push_back(std::move(category));
    }
    return categories;
}

void PutYearToDate(Result& result, const Reader& reader, const YearToDate& ytd) {
    result.categories = CategoriesOf(ytd);
    // Income tax is kept beside the categories because ExpenseCategories leaves group 69 out.
    result.impozit_ytd = SintezaPerformance::Tax(ytd.rows);
    result.impozit_prior_ytd = SintezaPerformance::Tax(ytd.prior_rows);
    // One prior month with a booking or a stock variation is enough. Whether the whole prior
    // period can be compared is a separate question, answered by prior_why; PriorCompared needs
    // both.
    result.has_prior_ytd = std::any_of(ytd.prior_keys.begin(), ytd.prior_keys.end(),
                                       [&](MonthKey key) { return reader.IsBooked(key) || reader.HasVariatie(key); });
}

//! The appendix tables: expenses without income taxes (69), revenues without 794.
void PutAppendix(Result& result, const Reader& reader, const std::vector<MonthKey>& twelve) {
    // At most 20 ordinary lines show. The reversal accounts that print follow them whatever the
    // limit, so these deductions are not lost in the others line.
    result.expenses = SintezaPerformance::AccountsByMonth(
        twelve,
        [&](std::size_t i) {
            std::vector<SintezaPerformance::AmountPair> pairs =
                SintezaPerformance::ExpenseAmountsNetted(RowsFromFirst(reader, twelve[i]));
            // The reversals stay in, as negative amounts under their own codes, such as 7812.
            std::erase_if(pairs, [](const auto& pair) { return pair.first.starts_with("69"); });
            return pairs;
        },
        20, [](std::string_view code) { return SintezaPerformance::IsReversal(code); });
    // At most 8 ordinary lines, and none pinned: the null makes an empty function, which
    // AccountsByMonth tests before calling. RevenueAmounts has already left out the reversals,
    // which stand in the expenses table.
    result.revenues = SintezaPerformance::AccountsByMonth(
        twelve,
        [&](std::size_t i) {
            std::vector<SintezaPerformance::AmountPair> pairs =
                SintezaPerformance::RevenueAmounts(RowsFromFirst(reader, twelve[i]), reader.Variatie(twelve[i]));
            // VenituriTotale takes 794 off the monthly revenues as well, because it counts in the
            // income tax.
            std::erase_if(pairs, [](const auto& pair) { return pair.first.starts_with("794"); });
            return pairs;
        },
        8, nullptr);
}

//! When to explain netted reversals and the turnover taken over in one lump.
void PutExplanations(Result& result, const Reader& reader, const repositories::MonthlyPnl& pnl,
                     const std::vector<MonthKey>& twelve, const YearToDate& ytd) {
    const auto rows_from_first = [&](MonthKey key) { return RowsFromFirst(reader, key); };
    // The months' figures include last year's revenues, so their flags must look at the twins too.
    // The appendix shows the twelve months alone, and its flags look no further.
    std::vector<MonthKey> with_twins = twelve;
    for (const MonthKey key : twelve) with_twins.push_back(key - std::chrono::years{1});
    result.reversals_twelve_months = SintezaPerformance::ReversalPrints(rows_from_first, with_twins);
    result.reversals_appendix = SintezaPerformance::ReversalPrints(rows_from_first, twelve);
    const auto netted = [&](MonthKey key) { return reader.NettedRows(key); };
    // The two years are asked apart because ReversalPrints adds small amounts up over the months
    // it is given: 0.30 lei in each year prints in neither column, though 0.60 together would.
    result.reversals_ytd = SintezaPerformance::ReversalPrints(netted, ytd.keys) ||
                           SintezaPerformance::ReversalPrints(netted, ytd.prior_keys);
    const auto leaves_out = [&](MonthKey key) { return reader.LeavesOut(key, First(key)); };
    // The months' side keeps the take-over date itself, and stays empty if there is none; the
    // appendix keeps only a yes or no.
    if (std::any_of(with_twins.begin(), with_twins.end(), leaves_out)) result.take_over_unsplit = pnl.take_over;
    result.appendix_take_over_unsplit = std::any_of(twelve.begin(), twelve.end(), leaves_out);
    // A stock variation counts by itself, even in a month whose rows have no turnover. It is
    // tested first, so the rows are gone through only when it is 0.
    result.has_monthly_turnover = std::any_of(twelve.begin(), twelve.end(), [&](MonthKey key) {
        if (reader.Variatie(key) != 0) return true;
        const auto rows = RowsFromFirst(reader, key);
        return std::any_of(rows.begin(), rows.end(),
                           [](const BalantaRow& row) { return row.debit_turnover != 0 || row.credit_turnover != 0; });
    });
}

//! Where the books start and why the prior year to date may not compare.
void PutDataStart(Result& result, const repositories::MonthlyPnl& pnl, MonthKey m0, year_month_day report_end) {
    result.data_start = SintezaComparison::DataStartOf(pnl.first_posting, pnl.take_over);
    // Without a data start prior_why keeps its default None, and PriorCompared then rests on
    // has_prior_ytd alone.
    if (result.data_start) {
        const std::chrono::year prior_year = m0.year() - std::chrono::years{1};
        // The period asked about ends on the real last day of the month a year before: for
        // February 2024 it is 1 January to 28 February 2023.
        result.prior_why = SintezaComparison::WhyNot(prior_year / std::chrono::January / 1,
                                                     year_month_day{prior_year / m0.month() / std::chrono::last},
                                                     result.data_start, pnl.first_posting, pnl.take_over);
    }
    result.ytd_from = m0.year() / std::chrono::January / 1;
    // This is the report's own last day, which need not be the end of its month, while the prior
    // period above runs to the month's end.
    result.ytd_to = report_end;
    result.first_posting = pnl.first_posting;
    result.take_over = pnl.take_over;
}

}  // namespace

SintezaPerformance::Result SintezaPerformance::Compute(const repositories::MonthlyPnl& pnl, year_month_day report_end) {
    // The day is dropped, so 15 March and 31 March choose the same months. The profit and loss
    // must already reach back to FirstMonthToRead, or the twins and the prior year have no rows to
    // draw on.
    const MonthKey m0 = report_end.year() / report_end.month();
    const SintezaComparison::Reader reader(pnl);
    const std::vector<MonthKey> twelve = TwelveMonths(m0);
    // Worked out once and shared, as both the year-to-date figures and the explanations go through
    // the same months.
    const YearToDate ytd = YearToDateOf(reader, m0);

    Result result;
    for (const MonthKey key : twelve) result.months.push_back(MonthOf(reader, key));
    // The four steps fill separate fields and none reads what another has written, so their order
    // is free.
    PutYearToDate(result, reader, ytd);
    PutAppendix(result, reader, twelve);
    PutExplanations(result, reader, pnl, twelve, ytd);
    PutDataStart(result, pnl, m0, report_end);
    return result;
}

// ---- text forms ---------------------------------------------------------------

std::string SintezaPerformance::Month::ToString() const {
    // The two results are not stored; they are worked out from the fields at each call.
    return RecordText("Month")
        .Add("Year", year)
        .Add("MonthNo", month_no)
        .Add("Label", label)
        .Add("Venituri", venituri)
        .Add("Cheltuieli", cheltuieli)
        .Add("Impozit", impozit)
        .Add("CifraAfaceri", cifra_afaceri)
        .Add("VenituriAnTrecut", venituri_an_trecut)
        .Add("HasData", has_data)
        .Add("Rezultat", Rezultat())
        .Add("RezultatNet", RezultatNet())
        .Str();
}

std::string SintezaPerformance::Category::ToString() const {
    return RecordText("Category").Add("Code", code).Add("Name", name).Add("Current", current).Add("Prior", prior).Str();
}

std::string SintezaPerformance::AccountLine::ToString() const {
    return RecordText("AccountLine")
        .Add("Code", code)
        .Add("Name", name)
        .Add("Months", AmountsText(months))
        .Add("Total", Total())
        .Str();
}

std::string SintezaPerformance::AccountTable::ToString() const {
    return RecordText("AccountTable")
        .Add("Shown", ListText(shown))
        .Add("OthersCount", others_count)
        .Add("OthersMonths", AmountsText(others_months))
        .Add("TotalMonths", AmountsText(total_months))
        .Add("OthersTotal", OthersTotal())
        .Add("Total", Total())
        .Add("AccountCount", AccountCount())
        .Str();
}

// Adds up the categories kept. Those left out were 0 in both years, so the sum misses nothing but
// income tax, which stands in impozit_ytd.
Decimal SintezaPerformance::Result::CategoriesCurrent() const {
    Decimal total;
    for (const Category& category : categories) total += category.current;
    return total;
}

Decimal SintezaPerformance::Result::CategoriesPrior() const {
    Decimal total;
    for (const Category& category : categories) total += category.prior;
    return total;
}

std::string SintezaPerformance::Result::ToString() const {
    // The fields the struct marks as internal are left out here, yet the defaulted equality
    // compares them: two results with the same text can still be unequal.
    return RecordText("Result")
        .Add("Months", ListText(months))
        .Add("YtdFrom", ytd_from)
        .Add("YtdTo", ytd_to)
        .Add("Categories", ListText(categories))
        .Add("HasPriorYtd", has_prior_ytd)
        .Add("Expenses", expenses.ToString())
        .Add("Revenues", revenues.ToString())
        .Add("ImpozitYtd", impozit_ytd)
        .Add("ImpozitPriorYtd", impozit_prior_ytd)
        .Add("CategoriesCurrent", CategoriesCurrent())
        .Add("CategoriesPrior", CategoriesPrior())
        .Add("PriorWhy", SintezaComparison::NoComparisonName(prior_why))
        .Add("DataStart", data_start)
        .Add("FirstPosting", first_posting)
        .Add("TakeOver", take_over)
        .Add("PriorCompared", PriorCompared())
        .Str();
}

}  // namespace tallyvane::reports
