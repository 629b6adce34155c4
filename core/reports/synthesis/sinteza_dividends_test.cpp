/*
 * Checks the dividend figures on small hand-made ledgers, with no database or files. Most cases
 * build a few legs with L, run them through Compute or Span, and compare exact decimals. The rest
 * call the classification, the account search and the data start directly. Each test builds its
 * own legs, so the tests can run in any order.
 */
#include "core/reports/synthesis/sinteza_dividends.h"

#include <gtest/gtest.h>

namespace tallyvane::reports {
namespace {

using common::Decimal;
using Leg = SintezaDividends::Leg;
using namespace std::chrono;

Decimal D(const char* text) { return Decimal::Parse(text); }

// The counter gives each leg its own key across the whole test run, so two legs built from the
// same arguments still differ in that field.
Leg L(year_month_day date, const char* debit, const char* credit, const char* amount) {
    static int pk = 0;
    return {date, ++pk, debit, credit, D(amount)};
}

// Tax of 800 and a payment of 9,200 use up the 10,000 declared. Both debit 457.01, which the April
// leg made a dividend account; without that leg they would count as nothing.
TEST(SintezaDividendsTest, DeclaredWithheldAndPaid) {
    const std::vector<Leg> legs = {L(2025y / April / 10, "117", "457.01", "10000"),
                                   L(2025y / May / 5, "457.01", "446", "800"),
                                   L(2025y / May / 6, "457.01", "5121", "9200")};
    const auto result = SintezaDividends::Compute(legs, 2025y / June / 30, D("0"));
    EXPECT_EQ(result.current.declarate, D("10000"));
    EXPECT_EQ(result.current.impozit, D("800"));
    EXPECT_EQ(result.current.platite, D("9200"));
    // No leg falls in 2024, so the earlier span must equal a default set of figures.
    EXPECT_EQ(result.prior, SintezaDividends::Figures{});
    EXPECT_TRUE(result.HasAny());
    EXPECT_EQ(result.from, 2025y / January / 1);
    EXPECT_EQ(result.prior_to, 2024y / June / 30);
}

TEST(SintezaDividendsTest, OnlyDividendAccountsPayDividends) {
    std::vector<Leg> legs = {L(2025y / April / 10, "117", "457.01", "1000"),
                             L(2025y / May / 6, "457.02", "5121", "300")};  // 457.02 never held a dividend
    // The 300 leaves through a payment account, so its kind is 8, but 457.02 is not among the
    // dividend accounts and the amount is dropped.
    EXPECT_EQ(SintezaDividends::Span(legs, 2025y / January / 1, 2025y / June / 30).platite, D("0"));
    // Moved from a dividend account, it holds one too.
    legs = {L(2025y / April / 10, "117", "457.01", "1000"), L(2025y / April / 20, "457.01", "457.05", "1000"),
            L(2025y / May / 6, "457.05", "5311", "400"), L(2025y / May / 9, "5121", "457.01", "50")};
    const auto figures = SintezaDividends::Span(legs, 2025y / January / 1, 2025y / June / 30);
    // 400 paid from 457.05 less 50 returned to 457.01 gives 350. Both accounts must be known: one
    // by the declaration, the other by the move.
    EXPECT_EQ(figures.platite, D("350"));  // a payment returned lowers what was paid
    // The move to 457.05 is dated 20 April, so on 15 April the set does not hold it yet.
    EXPECT_EQ(SintezaDividends::DividendAnalytics(legs, 2025y / April / 15), (std::set<std::string>{"457.01"}));
}

// Covers both ways to settle 463: through 457, where nothing is newly declared, and straight from
// 117, where the same leg also declares.
TEST(SintezaDividendsTest, InterimDividendsAndTheirRegularisation) {
    std::vector<Leg> legs = {L(2025y / March / 10, "463", "457.01", "5000"),
                             L(2025y / June / 20, "457.01", "463", "5000")};
    auto result = SintezaDividends::Compute(legs, 2025y / June / 30, D("0"));
    EXPECT_EQ(result.current.interimare, D("5000"));
    EXPECT_EQ(result.current.regularizate, D("5000"));
    EXPECT_EQ(result.current.din_care_regularizate, D("5000"));
    // The distribution is of kind 2 and the settlement debits 457, so neither adds to the declared
    // amount.
    EXPECT_EQ(result.current.declarate, D("0"));
    EXPECT_TRUE(result.RegularisedThisYear());
    EXPECT_EQ(result.sold_463, D("0"));

    // The second leg credits 457 from 2131, so its 1,200 goes to the excluded amount and must not
    // raise the 3,000 declared.
    legs = {L(2025y / June / 20, "117", "463", "3000"), L(2025y / June / 21, "2131", "457", "1200")};
    result = SintezaDividends::Compute(legs, 2025y / June / 30, D("0"));
    EXPECT_EQ(result.current.regularizate, D("3000"));
    EXPECT_EQ(result.current.declarate, D("3000"));
    EXPECT_EQ(result.current.din_care_regularizate, D("3000"));
    EXPECT_EQ(result.current.excluse, D("1200"));
    EXPECT_FALSE(SintezaDividends::Result::Flows(SintezaDividends::Figures{.excluse = D("1200")}));
}

TEST(SintezaDividendsTest, InterimDividendsTheResultDoesNotCover) {
    // 463 at 4,000 at the end of last year, 1,000 of it regularised this year, 6,000 distributed this year.
    const std::vector<Leg> legs = {L(2024y / October / 1, "463", "457.01", "4000"),
                                   L(2025y / April / 30, "457.01", "463", "1000"),
                                   L(2025y / July / 15, "463", "457.02", "6000")};
    auto result = SintezaDividends::Compute(legs, 2025y / September / 30, D("2500"));
    // 4,000 less 1,000 plus 6,000 is 9,000. Taking off the 3,000 left from last year gives the
    // 6,000 that stems from this year.
    EXPECT_EQ(result.sold_463, D("9000"));
    EXPECT_EQ(result.sold_463_prev, D("3000"));
    EXPECT_EQ(result.Sold463Current(), D("6000"));
    // 2,500 of result and 1,000 retained cover 3,500 of the 6,000.
    EXPECT_EQ(result.Neacoperite(D("1000")), D("2500"));
    result = SintezaDividends::Compute(legs, 2025y / September / 30, D("-5000"));
    // A loss covers nothing, but it does not push the uncovered part above the 6,000 distributed
    // either.
    EXPECT_EQ(result.Neacoperite(std::nullopt), D("6000"));

    // More regularised than last year's balance: never below 0.
    const std::vector<Leg> over = {L(2024y / October / 1, "463", "457.01", "4000"),
                                   L(2025y / April / 30, "457.01", "463", "5000")};
    EXPECT_EQ(SintezaDividends::Compute(over, 2025y / September / 30, D("0")).sold_463_prev, D("0"));
}

TEST(SintezaDividendsTest, SpansAndWhatPrints) {
    // 28 February 2025 is its month's end, so the earlier span runs to the 29th and does not lose
    // the leap day.
    EXPECT_EQ(SintezaDividends::Compute({}, 2025y / February / 28, D("0")).prior_to, 2024y / February / 29);
    EXPECT_EQ(SintezaDividends::Compute({}, 2024y / February / 29, D("0")).prior_to, 2023y / February / 28);
    EXPECT_EQ(SintezaDividends::Compute({}, 2024y / March / 15, D("0")).prior_to, 2023y / March / 15);
    const auto empty = SintezaDividends::Compute({}, 2024y / March / 15, D("0"));
    EXPECT_FALSE(empty.HasAny());
    // The temporary vector lives until the end of the full expression, which is long enough:
    // Compute reads the legs during the call and its Result holds only dates and amounts.
    EXPECT_FALSE(
        SintezaDividends::Compute(std::vector{L(2024y / March / 1, "117", "457", "0.40")}, 2024y / March / 15, D("0"))
            .HasAny());
    // 0.50 is the smallest amount that shows, so these two checks fix the limit from both sides.
    EXPECT_TRUE(
        SintezaDividends::Compute(std::vector{L(2024y / March / 1, "117", "457", "0.50")}, 2024y / March / 15, D("0"))
            .HasAny());
}

TEST(SintezaDividendsTest, DataStartFromTheLedgersLandmarks) {
    repositories::MonthlyPnl pnl;
    pnl.first_any_take_over_leg = 2022y / December / 31;
    pnl.first_any_ordinary = 2023y / March / 15;
    // The take-over date moves to 1 January 2023, ahead of the first ordinary posting in March.
    EXPECT_EQ(SintezaDividends::DataStartOf(pnl), 2023y / January / 1);
    pnl.take_over = 2022y / December / 31;  // the note carried income or expense accounts too
    // With the same landmarks, setting `take_over` alone moves the start back to the beginning of
    // the year it closes.
    EXPECT_EQ(SintezaDividends::DataStartOf(pnl), 2022y / January / 1);
    repositories::MonthlyPnl any;
    any.first_any_posting = 2021y / May / 7;
    // With just a first posting known, the start is the first day of that posting's month.
    EXPECT_EQ(SintezaDividends::DataStartOf(any), 2021y / May / 1);
    // No landmark at all gives no date, not a default one.
    EXPECT_FALSE(SintezaDividends::DataStartOf({}));
}

TEST(SintezaDividendsTest, LegKinds) {
    struct Case {
        const char* debit;
        const char* credit;
        int kind;
    };
    // One pair for each kind from 0 to 10, some with longer accounts such as 457.01 and 5121 to
    // prove the prefix match. 129 and 5121 against 463 also fix the order of kinds 4 and 5.
    const Case cases[] = {{"457.01", "457.02", 0}, {"129", "457", 1},  {"463", "456", 2},  {"604", "457", 3},
                          {"129", "463", 4},       {"5121", "463", 5}, {"456", "446", 6},  {"457", "455", 7},
                          {"456", "461", 8},       {"542", "457", 9},  {"401", "5121", 10}};
    // The accounts are printed on failure because the cases share one line, and EXPECT lets the
    // remaining ones run.
    for (const Case& c : cases) EXPECT_EQ(SintezaDividends::Classify(c.debit, c.credit), c.kind) << c.debit << c.credit;
}

}  // namespace
}  // namespace tallyvane::reports
