/*
 * Checks the span arithmetic, the reasons for not comparing, the take-over and reversal handling
 * and the small figure helpers. Most cases start from Booked, which gives each month the same
 * sales and rent, so an expected sum is a month count times 1000, 400 or 600. A case then adds
 * legs, reversals or other dates to that data and calls Compute or a Reader on it. No state is
 * shared between the cases.
 */
#include "core/reports/synthesis/sinteza_comparison.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace tallyvane::reports {
namespace {

using common::Decimal;
using repositories::AccountMonth;
using repositories::MonthlyPnl;
using Why = SintezaComparison::NoComparison;
using namespace std::chrono;

Decimal D(const char* text) { return Decimal::Parse(text); }

// The braces fill AccountMonth by position: year, month, account, debit, credit. Swapping the two
// integers or the two amounts would still compile.
AccountMonth Acc(int year, int month, const char* account, const char* debit, const char* credit) {
    return {year, month, account, D(debit), D(credit)};
}

//! Sales of 1,000 on 704 and rent of 400 on 612 in every month from `first` to `last`.
MonthlyPnl Booked(year_month first, year_month last) {
    MonthlyPnl pnl;
    // Both ends are included, so first equal to last gives one month and a first after last gives
    // no rows.
    for (year_month m = first; m <= last; m += months{1}) {
        const int y = static_cast<int>(m.year());
        const int mo = static_cast<int>(static_cast<unsigned>(m.month()));
        pnl.accounts.push_back(Acc(y, mo, "704", "0", "1000"));
        pnl.accounts.push_back(Acc(y, mo, "612", "400", "0"));
    }
    // The first of the month, so Partial finds no month begun partway unless a case sets another
    // date.
    pnl.first_posting = first / 1;
    return pnl;
}

TEST(SintezaComparisonTest, SpansWidenToWholeMonthsAndAddTheYearToDate) {
    const MonthlyPnl pnl = Booked(2023y / January, 2025y / December);
    auto result = SintezaComparison::Compute(pnl, 2025y / January / 1, 2025y / March / 31);
    EXPECT_FALSE(result.ytd);
    EXPECT_EQ(result.Groups().size(), 1u);
    // Three months of 1000; the prior expenses below are three of 400.
    EXPECT_EQ(result.period.current.cifra_afaceri, D("3000"));
    EXPECT_EQ(result.period.prior.cheltuieli, D("1200"));
    EXPECT_EQ(result.period.why, Why::None);

    // Days in mid-month show the widening, and the April start brings in the year to date.
    result = SintezaComparison::Compute(pnl, 2025y / April / 15, 2025y / June / 20);
    EXPECT_EQ(result.period.from, 2025y / April / 1);
    EXPECT_EQ(result.period.to, 2025y / June / 30);
    EXPECT_EQ(result.period.PriorFrom(), 2024y / April / 1);
    EXPECT_EQ(result.period.PriorTo(), 2024y / June / 30);
    ASSERT_TRUE(result.ytd);
    EXPECT_EQ(result.ytd->from, 2025y / January / 1);
    EXPECT_EQ(result.ytd->to, 2025y / June / 30);
    // Six months of 1000 less 400. No tax is booked, so the net result of the earlier half-year is
    // the same 3600.
    EXPECT_EQ(result.ytd->current.Rezultat(), D("3600"));
    EXPECT_EQ(result.ytd->prior.RezultatNet(), D("3600"));
    EXPECT_EQ(result.Groups().size(), 2u);

    // Only the two dates are set, as PriorTo uses nothing else of the span.
    SintezaComparison::Span leap;
    leap.from = 2024y / February / 1;
    leap.to = 2024y / February / 29;
    EXPECT_EQ(leap.PriorTo(), 2023y / February / 28);
}

TEST(SintezaComparisonTest, MoreThanTwelveMonthsAreRefused) {
    try {
        // Empty data is enough, since the range is checked before the data is read.
        SintezaComparison::Compute({}, 2024y / January / 1, 2025y / March / 31);
        ADD_FAILURE() << "no error";
    } catch (const std::out_of_range& error) {
        // 12 months of 2024 and 3 of 2025 make the 15. The text is compared whole, including the
        // parameter suffix.
        EXPECT_STREQ(error.what(), "The comparison covers 1 to 12 months; 2024-01..2025-03 is 15. (Parameter 'to')");
    }
    // The reversed range counts 0 months and fails the lower bound; the next one is exactly 12
    // months across a year end and passes.
    EXPECT_THROW(SintezaComparison::Compute({}, 2025y / March / 1, 2025y / February / 28), std::out_of_range);
    EXPECT_NO_THROW(SintezaComparison::Compute({}, 2024y / April / 1, 2025y / March / 31));
}

TEST(SintezaComparisonTest, WithoutPostingsNothingIsCompared) {
    const auto result = SintezaComparison::Compute({}, 2025y / April / 1, 2025y / June / 30);
    // Neither a first posting nor a take-over gives a data start, and that test comes before the
    // one for unbooked months.
    EXPECT_EQ(result.period.why, Why::BeforeFirstPosting);
    EXPECT_EQ(result.ytd->why, Why::BeforeFirstPosting);
    EXPECT_EQ(result.period.current, SintezaComparison::Figures{});
    EXPECT_EQ(result.period.unbooked_months.size(), 3u);  // listed whatever the reason
    EXPECT_FALSE(result.DataStart());
}

TEST(SintezaComparisonTest, TakeOverLumpsAndMonthsNotBooked) {
    struct Case {
        const char* name;
        // The cases below are filled by position: take-over, first posting, then the asked range,
        // then the expected verdicts for the period and the year to date.
        year_month_day take_over, first_posting, from, to;
        Why period, ytd;
    };
    const Case cases[] = {
        // The take-over of 30 June 2024 lies in April to June 2024; January to June 2024 starts in January.
        {"lump in the span", 2024y / June / 30, 2024y / July / 1, 2025y / April / 1, 2025y / June / 30,
         Why::TakeOverLump, Why::None},
        // April to June 2024 ends before the take-over of the same year.
        {"lump after the span", 2024y / December / 31, 2025y / January / 2, 2025y / April / 1, 2025y / June / 30,
         Why::TakeOverLump, Why::TakeOverLump},
        // July and August 2024 lie between the take-over month and the first posting's.
        {"not booked", 2024y / June / 30, 2024y / September / 10, 2025y / July / 1, 2025y / September / 30,
         Why::NotBooked, Why::None},
    };
    for (const Case& c : cases) {
        // Booking up to December 2025 keeps each current month filled. A gap there would turn the
        // expected None of a year to date into CurrentNotBooked.
        MonthlyPnl pnl = Booked(c.first_posting.year() / c.first_posting.month(), 2025y / December);
        // Replaces the first of the month set by Booked, so the date can fall within the month, as
        // with 10 September.
        pnl.first_posting = c.first_posting;
        pnl.take_over = c.take_over;
        // The take-over note carried the year's turnover up to its date.
        pnl.take_over_legs.push_back(Acc(static_cast<int>(c.take_over.year()),
                                         static_cast<int>(static_cast<unsigned>(c.take_over.month())), "704", "0",
                                         "6000"));
        // The leg is repeated among the accounts because their turnover includes the take-over,
        // and the Reader finds ordinary postings by the difference.
        pnl.accounts.push_back(pnl.take_over_legs.back());
        const auto result = SintezaComparison::Compute(pnl, c.from, c.to);
        EXPECT_EQ(result.period.why, c.period) << c.name;
        ASSERT_TRUE(result.ytd) << c.name;
        EXPECT_EQ(result.ytd->why, c.ytd) << c.name;
        // The legs lie in 2024 and the period in 2025, so none of its own months holds any.
        EXPECT_FALSE(result.period_take_over_unsplit) << c.name;
    }
}

TEST(SintezaComparisonTest, AnUnbookedMonthOfTheSpanStopsTheComparison) {
    // Bookings stop in April, so May stays empty and June counts only through its entry of zero
    // below.
    MonthlyPnl pnl = Booked(2023y / January, 2025y / April);
    pnl.variatie_stocuri[2025y / June] = D("0");  // a stock-variation entry books the month, whatever its amount
    auto result = SintezaComparison::Compute(pnl, 2025y / April / 1, 2025y / June / 30);
    EXPECT_EQ(result.period.why, Why::CurrentNotBooked);
    EXPECT_EQ(result.period.unbooked_months, std::vector<year_month_day>{2025y / May / 1});
    EXPECT_FALSE(result.period.Compared());
    // Another reason stays, the month is still listed.
    pnl.first_posting = 2024y / May / 1;
    result = SintezaComparison::Compute(pnl, 2025y / April / 1, 2025y / June / 30);
    // The earlier span starts on 2024-04-01, before the new data start of 2024-05-01, and that
    // reason outranks the missing May.
    EXPECT_EQ(result.period.why, Why::BeforeFirstPosting);
    EXPECT_EQ(result.period.unbooked_months.size(), 1u);
}

TEST(SintezaComparisonTest, BooksStartingPartwayThroughAMonth) {
    // Each pair holds a first posting and the expected partial month: the 12th gives 1 March,
    // while the first and last days of March give none.
    for (const auto& [first, partial] : {std::pair{2024y / March / 12, std::optional{2024y / March / 1}},
                                         std::pair{2024y / March / 1, std::optional<year_month_day>{}},
                                         std::pair{2024y / March / 31, std::optional<year_month_day>{}}}) {
        MonthlyPnl pnl = Booked(2024y / March, 2025y / May);
        pnl.first_posting = first;
        const auto result = SintezaComparison::Compute(pnl, 2025y / March / 1, 2025y / May / 31);
        // All three dates widen to a data start of 1 March, so the earlier span is covered in each
        // case.
        EXPECT_EQ(result.period.why, Why::None);
        EXPECT_EQ(result.period.partial_first_month, partial);
    }
}

TEST(SintezaComparisonTest, ASpanAfterJanuaryFirstLeavesTheMonthsTakeOverLegsOut) {
    MonthlyPnl pnl = Booked(2024y / January, 2025y / March);
    // The spaces around the account are deliberate test data: the leg must still match the
    // turnover of "704".
    pnl.take_over_legs.push_back(Acc(2025, 3, " 704 ", "0", "5000"));
    pnl.accounts.push_back(Acc(2025, 3, "704", "0", "5000"));
    pnl.take_over = 2025y / March / 31;
    auto result = SintezaComparison::Compute(pnl, 2025y / March / 1, 2025y / March / 31);
    // March holds 1000 of sales plus the lump of 5000; without the legs 1000 remains.
    EXPECT_EQ(result.period.current.cifra_afaceri, D("1000"));
    EXPECT_TRUE(result.period_take_over_unsplit);
    // January and February give 2000, and March with its lump gives 6000.
    EXPECT_EQ(result.ytd->current.cifra_afaceri, D("8000"));  // from 1 January the lump stays
    result = SintezaComparison::Compute(pnl, 2025y / January / 1, 2025y / March / 31);
    EXPECT_EQ(result.period.current.cifra_afaceri, D("8000"));
    EXPECT_FALSE(result.period_take_over_unsplit);

    // The reader: March seen from 1 March has its ordinary sales; a month of legs only has none.
    const SintezaComparison::Reader reader(pnl);
    EXPECT_TRUE(reader.LeavesOut(2025y / March, 2025y / March / 1));
    EXPECT_FALSE(reader.LeavesOut(2025y / March, 2025y / January / 1));
    EXPECT_TRUE(reader.HasOrdinary(2025y / March, 2025y / March / 1));
    // The turnover equals the legs, so the month has nothing of its own once they are left out,
    // yet counts as booked from 1 January.
    MonthlyPnl legs_only;
    legs_only.take_over_legs.push_back(Acc(2025, 3, "704", "0", "5000"));
    legs_only.accounts.push_back(Acc(2025, 3, "704", "0", "5000"));
    const SintezaComparison::Reader lump(legs_only);
    EXPECT_FALSE(lump.HasOrdinary(2025y / March, 2025y / March / 1));
    EXPECT_TRUE(lump.HasOrdinary(2025y / March, 2025y / January / 1));
    // April has no entry at all, so the answer is no before the legs are looked at.
    EXPECT_FALSE(lump.HasOrdinary(2025y / April, 2025y / April / 1));
}

TEST(SintezaComparisonTest, ReversalsAreNettedOutOfTheirAccountsTurnover) {
    MonthlyPnl pnl = Booked(2025y / March, 2025y / March);
    pnl.storno.push_back(Acc(2025, 3, "704", "100", "0"));
    pnl.storno.push_back(Acc(2025, 3, "607", "0", "30"));  // an account reversed without turnover of its own
    const SintezaComparison::Reader reader(pnl);
    const auto rows = reader.NettedRows(2025y / March);
    // The rows for 704 and 612 come first in booking order; 607, known only from its reversal,
    // follows as the third.
    ASSERT_EQ(rows.size(), 3u);
    // The 1000 of sales less the reversal of 100 booked on the debit side.
    EXPECT_EQ(rows[0].credit_turnover, D("900"));
    EXPECT_EQ(rows[2].account_code, "607");
    // No turnover less a reversal of 30: the row goes negative instead of being dropped.
    EXPECT_EQ(rows[2].debit_turnover, D("-30"));
    EXPECT_TRUE(reader.IsBooked(2025y / March));
    EXPECT_TRUE(reader.NettedRows(2025y / April).empty());
}

TEST(SintezaComparisonTest, MarginAndTax) {
    // By position the 1000 is the turnover; revenues, expenses and tax are zero.
    SintezaComparison::Figures figures{D("1000"), D("0"), D("0"), D("0")};
    EXPECT_EQ(figures.MarjaPct(D("120")), D("12.0"));
    EXPECT_FALSE(figures.MarjaPct(D("-1500")));
    figures.cifra_afaceri = D("400");
    // 1 on 400 is 0.25 percent, a tie that rounds away from zero.
    EXPECT_EQ(figures.MarjaPct(D("1")), D("0.3"));
    figures.cifra_afaceri = D("0");
    // Zero on zero gives no margin, because the turnover is tested before the division.
    EXPECT_FALSE(figures.MarjaPct(D("0")));

    SintezaComparison::Result result;
    // Only the earlier span has tax, so the answer depends on the verdict alone: no while not
    // compared, yes once it is.
    result.period.prior.impozit = D("500");
    result.period.why = Why::TakeOverLump;
    EXPECT_FALSE(result.HasTax());
    result.period.why = Why::None;
    EXPECT_TRUE(result.HasTax());

    // The take-over's year start wins over the first posting's month; without a take-over the
    // month start is used.
    EXPECT_EQ(SintezaComparison::DataStartOf(2024y / March / 12, 2023y / June / 30), 2023y / January / 1);
    EXPECT_EQ(SintezaComparison::DataStartOf(2024y / March / 12, std::nullopt), 2024y / March / 1);
    // November to February crosses the year end and counts both end months.
    EXPECT_EQ(SintezaComparison::Months(2025y / November / 1, 2026y / February / 1).size(), 4u);
    EXPECT_TRUE(SintezaComparison::Months(2025y / March / 1, 2025y / February / 1).empty());
}

}  // namespace
}  // namespace tallyvane::reports
