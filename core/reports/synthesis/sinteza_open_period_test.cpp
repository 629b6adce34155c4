/*
 * Runs the detection over small hand-made profiles and checks which months are open, which
 * families are flagged, since when, and whether bank is missing. Most profiles begin with three
 * filled months, because nothing can be flagged without such a baseline, and then vary the month
 * or two at the ledger's end. The last test builds a result directly, to check the summaries apart
 * from the detection.
 */
#include "core/reports/synthesis/sinteza_open_period.h"

#include <gtest/gtest.h>

namespace tallyvane::reports {
namespace {

using common::Decimal;
using repositories::RecurringEntries;
using repositories::RecurringMonth;
using namespace std::chrono;

Decimal D(const char* text) { return Decimal::Parse(text); }

//! A month with postings and the given sums of each family; the rest zero.
RecurringMonth Month(const char* sales, const char* bank = "1000", const char* salaries = "0") {
    RecurringMonth month;
    // Must not be zero, or the detection would pass over the month whatever its sums are.
    month.postings = 10;
    month.sales = D(sales);
    // The default of 1000 keeps bank from being flagged in tests about other families. The sums
    // not set here stay zero, and a zero baseline rules those families out.
    month.bank = D(bank);
    month.salaries = D(salaries);
    return month;
}

// An empty profile has no ledger end, so the detection returns before it looks at any month.
TEST(SintezaOpenPeriodTest, NoLedgerNoResult) {
    EXPECT_FALSE(SintezaOpenPeriod::Detect({}, 2025y / March / 1, 2025y / March / 31));
}

// November gives the candidate February a full baseline, with a median of 1000, and its 1100
// clears the limit. March is then measured against 1200, 900 and 1100: the median is 1100, the
// limit 110, and sales of 0 fall below it.
TEST(SintezaOpenPeriodTest, SalesMissingInTheLastMonthAreFlaggedFromThatMonth) {
    RecurringEntries entries;
    entries.ledger_end = 2025y / March / 31;
    entries.months[2024y / November] = Month("1000");
    entries.months[2024y / December] = Month("1200");
    entries.months[2025y / January] = Month("900");
    entries.months[2025y / February] = Month("1100");
    entries.months[2025y / March] = Month("0");
    const auto result = SintezaOpenPeriod::Detect(entries, 2025y / January / 1, 2025y / March / 31);
    ASSERT_TRUE(result);
    // January and February lie in the period too, but open months are the only ones listed.
    ASSERT_EQ(result->months.size(), 1u);
    EXPECT_EQ(result->months[0].month, 2025y / March / 1);
    ASSERT_EQ(result->months[0].families.size(), 1u);
    EXPECT_EQ(result->months[0].families[0],
              (SintezaOpenPeriod::FlaggedFamily{RecurringFamily::Sales, 2025y / March / 1}));
    EXPECT_FALSE(result->bank_missing);
    // Fixes the exact text, including the computed families and bank months. An empty list prints
    // as [ ], and a month prints as its first day.
    EXPECT_EQ(result->ToString(),
              "Result { Months = [ OpenMonth { Month = 01.03.2025, Families = [ FlaggedFamily { Family = Sales, "
              "RunStart = 01.03.2025 } ] } ], BankMissing = False, Families = [ Sales ], BankMonths = [ ] }");
    // A period that stops before March sees no open month.
    EXPECT_FALSE(SintezaOpenPeriod::Detect(entries, 2025y / January / 1, 2025y / February / 28));
}

// There is no November here, so the candidate February lacks a baseline and March alone is judged.
// The limit itself, 100, is still enough.
TEST(SintezaOpenPeriodTest, SalesAreThinBelowATenthOfTheirMedian) {
    // Baseline 1,000, 1,200 and 900: median 1,000, the line at 100.
    for (const auto& [march, thin] : {std::pair{"99.99", true}, std::pair{"100", false}}) {
        RecurringEntries entries;
        entries.ledger_end = 2025y / March / 31;
        entries.months[2024y / December] = Month("1000");
        entries.months[2025y / January] = Month("1200");
        entries.months[2025y / February] = Month("900");
        entries.months[2025y / March] = Month(march);
        EXPECT_EQ(SintezaOpenPeriod::Detect(entries, 2025y / March / 1, 2025y / March / 31).has_value(), thin) << march;
    }
    // A median that is not positive falls back to the zero test.
    RecurringEntries entries;
    entries.ledger_end = 2025y / March / 31;
    entries.months[2024y / December] = Month("-100");
    entries.months[2025y / January] = Month("-50");
    entries.months[2025y / February] = Month("-10");
    entries.months[2025y / March] = Month("-1");
    EXPECT_FALSE(SintezaOpenPeriod::Detect(entries, 2025y / March / 1, 2025y / March / 31));
    // This is the case that tells the two tests apart: a tenth of the median -50 is -5, and 0 is
    // not below that, so the ratio would miss the empty month.
    entries.months[2025y / March] = Month("0");
    EXPECT_TRUE(SintezaOpenPeriod::Detect(entries, 2025y / March / 1, 2025y / March / 31));
}

// The salaries of March are zero both times; only January's baseline differs. With 500, 0 and 500
// their absence proves nothing, and with 500 in all three months it is flagged.
TEST(SintezaOpenPeriodTest, ABaselineWithAZeroMonthNeverFlags) {
    RecurringEntries entries;
    entries.ledger_end = 2025y / March / 31;
    entries.months[2024y / December] = Month("1000", "1000", "500");
    entries.months[2025y / January] = Month("1000", "1000", "0");  // no salaries booked in January
    entries.months[2025y / February] = Month("1000", "1000", "500");
    entries.months[2025y / March] = Month("1000", "1000", "0");
    EXPECT_FALSE(SintezaOpenPeriod::Detect(entries, 2025y / March / 1, 2025y / March / 31));
    entries.months[2025y / January] = Month("1000", "1000", "500");
    const auto result = SintezaOpenPeriod::Detect(entries, 2025y / March / 1, 2025y / March / 31);
    ASSERT_TRUE(result);
    EXPECT_EQ(result->Families(), std::vector<RecurringFamily>{RecurringFamily::Salaries});
}

TEST(SintezaOpenPeriodTest, ALedgerEndingMidMonthTestsTheMonthBeforeAsItsLastFullMonth) {
    // Ledger ends 12 April: March is the last full month. Bank moves every month to
    // February, none in March or April: the candidate March finds both thin.
    RecurringEntries entries;
    entries.ledger_end = 2025y / April / 12;
    entries.months[2024y / December] = Month("1000");
    entries.months[2025y / January] = Month("1000");
    entries.months[2025y / February] = Month("1000");
    entries.months[2025y / March] = Month("1000", "0");
    entries.months[2025y / April] = Month("1000", "0");
    // The period runs on to June, but the search stops at April, where the ledger ends.
    auto result = SintezaOpenPeriod::Detect(entries, 2025y / January / 1, 2025y / June / 30);
    ASSERT_TRUE(result);
    ASSERT_EQ(result->months.size(), 2u);
    EXPECT_EQ(result->months[0].families[0],
              (SintezaOpenPeriod::FlaggedFamily{RecurringFamily::Bank, 2025y / March / 1}));
    EXPECT_EQ(result->months[1].month, 2025y / April / 1);
    EXPECT_TRUE(result->bank_missing);  // the ledger's last month, the period going on past it
    EXPECT_EQ(result->BankMonths(), (std::vector<year_month_day>{2025y / March / 1, 2025y / April / 1}));
    const std::array<RecurringFamily, 1> bank = {RecurringFamily::Bank};
    EXPECT_EQ(result->RunStart(bank), 2025y / March / 1);
    const std::array<RecurringFamily, 1> sales = {RecurringFamily::Sales};
    // No family in the list is flagged, so there is no start to give.
    EXPECT_FALSE(result->RunStart(sales));

    // Only April without bank: the candidate March fails (March is not thin), the
    // candidate April has no full month to test and flags April.
    entries.months[2025y / March] = Month("1000");
    result = SintezaOpenPeriod::Detect(entries, 2025y / January / 1, 2025y / April / 30);
    ASSERT_TRUE(result);
    ASSERT_EQ(result->months.size(), 1u);
    // April's baseline is now January to March, all at 1000, and the run starts in April itself.
    EXPECT_EQ(result->months[0].families[0].run_start, 2025y / April / 1);

    // Bank flagged only in the month before the period's last month: not missing.
    entries.months[2025y / March] = Month("1000", "0");
    // Half the usual amount is enough, since bank is tested against zero and not against its
    // median. April is thus booked, and March remains the one open month.
    entries.months[2025y / April] = Month("1000", "500");
    result = SintezaOpenPeriod::Detect(entries, 2025y / January / 1, 2025y / April / 30);
    ASSERT_TRUE(result);
    EXPECT_EQ(result->months[0].month, 2025y / March / 1);
    EXPECT_FALSE(result->bank_missing);
    // Empty although March is flagged for bank, because the list depends on bank_missing first.
    EXPECT_TRUE(result->BankMonths().empty());
}

// A gap is found for March, but the month has no entry in the profile and is skipped. April and
// May come after the ledger's end, which leaves no open month and so no result.
TEST(SintezaOpenPeriodTest, MonthsWithoutPostingsOrAfterTheLedgerAreNeverOpen) {
    RecurringEntries entries;
    entries.ledger_end = 2025y / March / 31;
    entries.months[2024y / December] = Month("1000");
    entries.months[2025y / January] = Month("1000");
    entries.months[2025y / February] = Month("1000");
    // March has no entry at all: thin for every family, yet not open.
    EXPECT_FALSE(SintezaOpenPeriod::Detect(entries, 2025y / March / 1, 2025y / May / 31));
}

// Bank is flagged in both months and sales only in the second, so neither the order of the months
// nor that of the flags matches the expected list.
TEST(SintezaOpenPeriodTest, FamiliesAreListedOnceInFamilyOrder) {
    SintezaOpenPeriod::Result result{
        {{2025y / February / 1,
          {{RecurringFamily::Bank, 2025y / February / 1}, {RecurringFamily::Purchases, 2025y / February / 1}}},
         {2025y / March / 1,
          {{RecurringFamily::Sales, 2025y / March / 1}, {RecurringFamily::Bank, 2025y / February / 1}}}},
        true};
    EXPECT_EQ(result.Families(), (std::vector<RecurringFamily>{RecurringFamily::Sales, RecurringFamily::Bank,
                                                               RecurringFamily::Purchases}));
    // Both bank flags name February as the start, and March is the last month flagged, so the span
    // covers the two.
    EXPECT_EQ(result.BankMonths(), (std::vector<year_month_day>{2025y / February / 1, 2025y / March / 1}));
    // An even count, given out of order: sorted, the two middle values are 2 and 3. The detection
    // itself passes three amounts, so this branch is covered only here.
    const std::array<Decimal, 4> even = {D("4"), D("1"), D("3"), D("2")};
    EXPECT_EQ(SintezaOpenPeriod::Median(even), D("2.5"));
}

}  // namespace
}  // namespace tallyvane::reports
