/*
 * Checks the context's defaults and its year-end test, then the prefix sums over hand-made
 * trial-balance lines. Line takes a signed closing balance with debit as positive, so "-1000" is a
 * net credit of 1000.
 */
#include "core/reports/closing/rules/closing_balance_math.h"

#include <gtest/gtest.h>

#include "core/reports/closing/rules/closing_rules_test_rows.h"

namespace tallyvane::reports {
namespace {

using namespace std::chrono;
using test::Lei;
using test::Line;

TEST(ClosingCheckContextTest, StartsEmptyAndKnowsTheYearEnd) {
    const ClosingCheckContext context;
    EXPECT_TRUE(context.balanta.empty());
    EXPECT_TRUE(context.cash_ledgers.empty());
    EXPECT_TRUE(context.orphan_partners.empty());
    EXPECT_TRUE(context.undescribed_accounts.empty());
    EXPECT_TRUE(context.posted_months.empty());
    EXPECT_TRUE(context.unvalidated_documents.empty());
    EXPECT_FALSE(context.has_settings);
    EXPECT_EQ(context.settings_capital, std::nullopt);
    EXPECT_EQ(context.capital_all_time, std::nullopt);
    EXPECT_TRUE(test::Span(2024y / 1 / 1, 2024y / 12 / 31).IsYearEnd());
    // Only the span's last day matters, so a half-year ending on 31 December is a year end too.
    EXPECT_TRUE(test::Span(2023y / 7 / 1, 2023y / 12 / 31).IsYearEnd());
    EXPECT_FALSE(test::Span(2024y / 1 / 1, 2024y / 11 / 30).IsYearEnd());
    EXPECT_FALSE(test::Span(2024y / 1 / 1, 2024y / 1 / 31).IsYearEnd());
}

TEST(ClosingBalanceMathTest, SumsByPrefixCountEachLineOnce) {
    ClosingCheckContext context = test::Span(2024y / 1 / 1, 2024y / 6 / 30);
    context.balanta = {Line("101.1", "-1000"), Line(" 1011 ", "-200"), Line("1061", "-50"), Line("4111", "300")};
    // 1000 + 200: the padded " 1011 " matches once trimmed, while 1061 does not start with 101.
    EXPECT_EQ(ClosingBalanceMath::NetCreditByPrefix(context, "101"), Lei("1200"));
    // 101.1 and 1011 match both prefixes but are added once, which gives 1000 + 200 + 50 = 1250;
    // counting per match would give 2450.
    EXPECT_EQ(ClosingBalanceMath::SumByPrefixes(context, &ClosingBalanceMath::NetCredit, {"10", "101"}), Lei("1250"));
    EXPECT_EQ(ClosingBalanceMath::SumByPrefixes(context, &ClosingBalanceMath::NetCredit, {"9"}), Lei("0"));
    EXPECT_EQ(ClosingBalanceMath::NetDebit(context.balanta[3]), Lei("300"));
    EXPECT_EQ(ClosingBalanceMath::PriorNetCredit(context.balanta[3]), Lei("0")) << "only this year's movements";
    // Prior debits of 10 and credits of 510 leave a net credit of 500.
    EXPECT_EQ(ClosingBalanceMath::PriorNetCredit(test::WithPrior(Line("1012", "0"), "10", "510")), Lei("500"));
}

TEST(ClosingBalanceMathTest, RollUpParentLinesAreNeverCountedAgain) {
    ClosingCheckContext context = test::Span(2024y / 1 / 1, 2024y / 6 / 30);
    repositories::BalantaRow parent = Line("101", "-1200");
    parent.is_synthetic_parent = true;
    context.balanta = {parent, Line("101.1", "-1000"), Line("101.2", "-200")};
    // The parent's 1200 repeats its two analytics; adding it as well would give 2400.
    EXPECT_EQ(ClosingBalanceMath::NetCreditByPrefix(context, "101"), Lei("1200"));
    EXPECT_EQ(std::ranges::distance(ClosingBalanceMath::Lines(context)), 2);
}

}  // namespace
}  // namespace tallyvane::reports
