/*
 * Tests the calculator together with the quarter and estimate records it fills. Tables of cases
 * cover the single rules: excluded accounts, rounding, credits and exchange differences. The later
 * tests build quarters with a helper and follow them through NetTax and Compute, changing the
 * regimes between calls while the revenue rows stay the same.
 */
#include "core/repositories/tax/micro_tax_calculator.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace tallyvane::repositories {
namespace {

using namespace std::chrono;
using common::Decimal;

Decimal D(const char* text) { return Decimal::Parse(text); }

TEST(MicroTaxCalculator, RevenueOutsideTheBase) {
    struct Case {
        const char* account;
        bool october_to_december;
        bool excluded;
    };
    // The pairs for 7861 and 786 show the date flag reversing the answer, while 7651 stays
    // excluded even with the flag set. The shorter codes 78 and 76 match no prefix, 4711 shows
    // that 711 must stand at the start, and blanks around a code are ignored.
    const Case cases[] = {
        {"7861", false, true}, {"7861", true, false},  {"786", false, true},   {" 786 ", true, false},
        {"78", false, false},  {"765", false, true},   {" 765 ", false, true}, {"7651", true, true},
        {"768", false, true},  {"711", false, true},   {"712", false, true},   {"721", false, true},
        {"722", false, true},  {"741", false, true},   {"7584", false, true},  {"7583", false, false},
        {"7815", false, true}, {"7812", false, false}, {"76", false, false},   {"704", false, false},
        {"", false, false},    {"   ", true, false},   {"4711", false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string("'") + c.account + "' " + (c.october_to_december ? "Oct-Dec" : "Jan-Sep"));
        EXPECT_EQ(MicroTaxCalculator::IsExcludedFromBase(c.account, c.october_to_december), c.excluded);
    }
}

TEST(MicroTaxCalculator, TaxAndCredits) {
    struct TaxCase {
        const char* base;
        const char* rate;  // none when null
        const char* tax;
    };
    // Halves show the rounding: 100.50 at 3% is 3.015 and becomes 3.02, 0.50 at 1% is 0.005 and
    // becomes 0.01, but 0.0049 drops to 0. A negative base, a missing rate and a rate of 0 all
    // give no tax.
    const TaxCase taxes[] = {
        {"12345.67", "1", "123.46"}, {"100.50", "3", "3.02"}, {"100.50", "1", "1.01"},
        {"0.50", "1", "0.01"},       {"0.49", "1", "0.00"},   {"-1000", "1", "0"},
        {"1000", nullptr, "0"},      {"1000", "0", "0"},      {"1000", "1.5", "15.00"},
    };
    for (const TaxCase& c : taxes) {
        SCOPED_TRACE(std::string(c.base) + " at " + (c.rate ? c.rate : "none"));
        const auto rate = c.rate ? std::optional(D(c.rate)) : std::nullopt;
        const Decimal tax = MicroTaxCalculator::QuarterTax(D(c.base), rate);
        EXPECT_EQ(tax, D(c.tax));
        EXPECT_LE(tax.Scale(), 2);
    }

    // The credits of 110 exceed the tax of 100, so the net stops at 0 and the other 10 shows up as
    // unabsorbed; with credits of 50 the reverse holds.
    EXPECT_EQ(MicroTaxCalculator::NetQuarterTax(D("100"), D("30"), D("80")), D("0"));
    EXPECT_EQ(MicroTaxCalculator::UnabsorbedCredit(D("100"), D("30"), D("80")), D("10"));
    EXPECT_EQ(MicroTaxCalculator::NetQuarterTax(D("100"), D("20"), D("30")), D("50"));
    EXPECT_EQ(MicroTaxCalculator::UnabsorbedCredit(D("100"), D("20"), D("30")), D("0"));

    struct FxCase {
        const char* gain;
        const char* loss;
        const char* favourable;
    };
    // A loss above the gain stops at 0 instead of lowering the base, and without a positive gain
    // the loss is not looked at.
    const FxCase fx[] = {
        {"100", "40", "60"}, {"100", "150", "0"}, {"0", "10", "0"}, {"100", "-20", "120"}, {"-5", "0", "0"},
    };
    for (const FxCase& c : fx) {
        SCOPED_TRACE(std::string(c.gain) + " against " + c.loss);
        EXPECT_EQ(MicroTaxCalculator::Favourable(D(c.gain), D(c.loss)), D(c.favourable));
    }
}

// Builds a quarter with no credits, rate or ceiling; a test sets what else it needs. The tax is
// given, not computed from the base.
MicroQuarterTax Quarter(int quarter, const char* base, const char* tax, MicroRateSource source) {
    MicroQuarterTax q;
    q.year = 2025;
    q.quarter = quarter;
    // Quarter 2 starts in month 4 and ends in month 6. The 28th is a valid day in every month, and
    // no assertion here looks at the dates.
    q.from = year_month_day{2025y, month(3 * quarter - 2), 1d};
    q.to = year_month_day{2025y, month(3 * quarter), 28d};
    q.base = D(base);
    q.tax = D(tax);
    q.source = source;
    return q;
}

TEST(MicroTaxCalculator, NetTaxDeductsCreditsOfWholeQuarters) {
    MicroQuarterTax quarter = Quarter(1, "10000", "100", MicroRateSource::SagaClosing);
    quarter.bonus = D("20");
    quarter.sponsorship_credit = D("30");
    quarter.credits_deducted = true;
    EXPECT_EQ(quarter.NetTax(), D("50"));
    // The credits stay recorded but no longer count, so the full tax of 100 comes back.
    quarter.credits_deducted = false;  // a segment of one month
    EXPECT_EQ(quarter.NetTax(), D("100"));

    using S = MicroRateSource;
    // This list and the next one together name every MicroRateSource value, so a new value belongs
    // in one of them.
    for (S source :
         {S::NotMicroInSaga, S::LeftMicroEarlier, S::ProfitTaxByD700, S::ProfitTaxBeforeD700, S::ProfitTaxByFlag}) {
        EXPECT_TRUE(Quarter(1, "0", "0", source).IsProfitTax()) << static_cast<int>(source);
    }
    for (S source : {S::SagaClosing, S::CarriedFromClosing, S::Threshold, S::Caen, S::CaenLawyersOnly, S::Statutory,
                     S::Provisional, S::NotEstimated}) {
        EXPECT_FALSE(Quarter(1, "0", "0", source).IsProfitTax()) << static_cast<int>(source);
    }
}

TEST(MicroTaxCalculator, ComputeTheEstimate) {
    // The revenue is 1700 + 200 - 50 = 1850, of which 200 is marked as excluded, leaving a base of
    // 1650. The closing amount must not change any figure.
    const std::vector<MicroRevenueRow> rows{
        {.account_code = "704", .revenue = D("1700.00"), .closing = D("1700.00")},
        {.account_code = "765", .revenue = D("200.00"), .excluded_from_base = true},
        {.account_code = "7588", .revenue = D("-50.00")},
    };

    // No quarters yet: the base of the whole period.
    const MicroTaxEstimate first = MicroTaxCalculator::Compute(rows, std::nullopt, std::nullopt);
    EXPECT_EQ(first.total_revenue, D("1850.00"));
    EXPECT_EQ(first.excluded_revenue, D("200.00"));
    EXPECT_EQ(first.fx_add_back, std::nullopt);
    EXPECT_EQ(first.taxable_base, D("1650.00"));
    EXPECT_TRUE(first.Quarters().empty());
    EXPECT_EQ(first.estimated_tax, D("0"));
    EXPECT_EQ(first.GrossTax(), D("0"));

    // Both quarters micro: the add-back counts, nothing comes off.
    MicroQuarterTax q1 = Quarter(1, "1000.00", "10.00", MicroRateSource::Provisional);
    // Gives the first quarter a net tax of 10 - 2 = 8, so that net and gross totals differ.
    q1.bonus = D("2.00");
    q1.credits_deducted = true;
    const MicroQuarterTax q2_micro = Quarter(2, "700.00", "7.00", MicroRateSource::Provisional);
    const MicroTaxEstimate micro = MicroTaxCalculator::Compute(rows, D("50.00"), std::vector{q1, q2_micro});
    EXPECT_EQ(micro.fx_add_back, D("50.00"));
    // 1650 plus the add-back of 50.
    EXPECT_EQ(micro.taxable_base, D("1700.00"));
    EXPECT_FALSE(micro.MixedRegimes());
    EXPECT_EQ(micro.ProfitQuartersBase(), D("0"));
    // Net is 8 + 7, while GrossTax leaves the bonus in and gives 10 + 7.
    EXPECT_EQ(micro.estimated_tax, D("15.00"));
    EXPECT_EQ(micro.GrossTax(), D("17.00"));

    // The second quarter under profit tax: its base is no micro base.
    const MicroQuarterTax q2_profit = Quarter(2, "700.00", "0", MicroRateSource::ProfitTaxByD700);
    const MicroTaxEstimate mixed = MicroTaxCalculator::Compute(rows, D("50.00"), std::vector{q1, q2_profit});
    EXPECT_TRUE(mixed.MixedRegimes());
    EXPECT_EQ(mixed.ProfitQuartersBase(), D("700.00"));
    // 1700 less the 700 of the profit-tax quarter; only the first quarter's net tax of 8 remains.
    EXPECT_EQ(mixed.taxable_base, D("1000.00"));
    EXPECT_EQ(mixed.estimated_tax, D("8.00"));
    ASSERT_EQ(mixed.Quarters().size(), 2u);

    // All under profit tax: not mixed, nothing comes off.
    const MicroTaxEstimate profit = MicroTaxCalculator::Compute(
        rows, std::nullopt, std::vector{Quarter(1, "900", "0", MicroRateSource::NotMicroInSaga), q2_profit});
    EXPECT_FALSE(profit.MixedRegimes());
    // The quarters' bases of 900 and 700 are not subtracted, because ProfitQuartersBase is 0
    // unless the regimes are mixed.
    EXPECT_EQ(profit.taxable_base, D("1650.00"));

    // Over no rows at all: every figure zero.
    const MicroTaxEstimate none = MicroTaxCalculator::Compute({}, std::nullopt, std::nullopt);
    EXPECT_EQ(none.taxable_base, D("0"));
    EXPECT_EQ(none.total_revenue, D("0"));
    EXPECT_TRUE(none.Quarters().empty());
}

// Each Compute call allocates its own list, so two estimates from equal input differ, whereas a
// copy shares the list and is equal. Code that compares estimates to detect a change will see one
// after every recomputation.
TEST(MicroTaxEstimate, EqualityComparesTheQuarterListObject) {
    const std::vector quarters{Quarter(1, "1000", "10", MicroRateSource::Provisional)};
    const MicroTaxEstimate a = MicroTaxCalculator::Compute({}, std::nullopt, quarters);
    const MicroTaxEstimate b = MicroTaxCalculator::Compute({}, std::nullopt, quarters);
    EXPECT_NE(a, b);
    const MicroTaxEstimate copy = a;
    EXPECT_EQ(copy, a);
}

}  // namespace
}  // namespace tallyvane::repositories
