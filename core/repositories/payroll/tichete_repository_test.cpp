/*
 * Checks the static steps on values written here, and Get against the books the PayrollBooksTest
 * fixture provides. Lines are compared whole and in order, so a wrong field and a wrong place both
 * fail. Amounts compare by value, which lets plain numbers stand beside scaled ones.
 */
#include "core/repositories/payroll/tichete_repository.h"

#include <gtest/gtest.h>

#include <vector>

#include "testing/payroll/payroll_test_books.h"

namespace tallyvane::repositories {
namespace {

using common::Decimal;

// Takes hundredths: Lei(1500) is 15.00.
Decimal Lei(std::int64_t bani) { return Decimal::FromScaled(bani, 2); }

TEST(TicheteRepository, DisplayRankOfAKind) {
    EXPECT_EQ(TicheteRepository::DisplayRank("Tichete de masa"), 0);
    EXPECT_EQ(TicheteRepository::DisplayRank("TICHETE DE MASA"), 0);
    EXPECT_EQ(TicheteRepository::DisplayRank("  Tichete cadou "), 3);
    EXPECT_EQ(TicheteRepository::DisplayRank("Indemnizatie hrana"), 7);
    EXPECT_EQ(TicheteRepository::DisplayRank("Tichete de masă"), 8);  // Saga writes them without diacritics
    EXPECT_EQ(TicheteRepository::DisplayRank("Bonuri valorice"), 8);
    EXPECT_EQ(TicheteRepository::DisplayRank(std::nullopt), 8);
}

TEST(TicheteRepository, LinesMergeByValueAndSortInTheDisplayOrder) {
    const std::vector<TicheteLine> rows = {
        {"a1", "Tichete de masa", 1, 10, 10},
        {"a1", "Tichete de masa", 2, Decimal::FromScaled(1500, 2), 30},
        {"a1", "Tichete de masa", 3, 15, 45},
        {"a1", "Tichete de masa", 1, 12, 12},
        {"A1", "Avantaje in natura", 1, 100, 100},
        {"a1", "Corectie", 1, 50, 50},
        {"a1", "Corectie", -1, 50, -50},
        {std::nullopt, "Tichete cadou", 1, 100, 100},
        {"a1", std::nullopt, 1, 5, 5},
    };
    // Nine rows give six lines: 2 and 3 vouchers become 5 with total 75, and the two "Corectie"
    // rows cancel. "a1" and "A1" tie as codes, so rank 5 places the benefit in kind between rank 0
    // and the absent kind's 8.
    const std::vector<TicheteLine> expected = {
        {std::nullopt, "Tichete cadou", 1, 100, 100},
        {"a1", "Tichete de masa", 1, 10, 10},
        {"a1", "Tichete de masa", 1, 12, 12},
        {"a1", "Tichete de masa", 5, Decimal::FromScaled(1500, 2), 75},  // 15.00 and 15 are one value
        {"A1", "Avantaje in natura", 1, 100, 100},                       // the same code ignoring case, not merged
        {"a1", std::nullopt, 1, 5, 5},
    };
    EXPECT_EQ(TicheteRepository::Lines(rows), expected);
}

TEST(TicheteRepository, BreakdownNeedsACountAndAUnitValue) {
    // The total is 20 in all three cases, which shows that it plays no part in the answer.
    EXPECT_TRUE((TicheteLine{.count = 2, .unit_value = 10, .total = 20}).HasBreakdown());
    EXPECT_FALSE((TicheteLine{.count = 0, .unit_value = 10, .total = 20}).HasBreakdown());
    EXPECT_FALSE((TicheteLine{.count = 2, .unit_value = 0, .total = 20}).HasBreakdown());
}

class TicheteBooksTest : public testing::payroll::PayrollBooksTest {
protected:
    // The base fixture's provider is built before this member, so the reference the repository
    // keeps is valid.
    TicheteRepository repository_{provider_};
};

TEST_F(TicheteBooksTest, VouchersOfTheMonth) {
    // The food allowance has count 0 and unit value 0 but stays, since only a total of 0 drops a
    // line. The last two lines tie under every sort key and keep the query's order.
    const std::vector<TicheteLine> expected = {
        {std::nullopt, "Tichete de masa", 1, Lei(1000), Lei(1000)},
        {"0001", "Tichete de masa", 15, Lei(1500), Lei(22500)},
        {"0001", "Tichete de masa", 2, Lei(2000), Lei(4000)},
        {"0001", "Tichete cadou", 1, Lei(15000), Lei(15000)},
        {"0001", "Indemnizatie hrana", 0, 0, Lei(3000)},
        {"0001", "Bonuri valorice", 1, Lei(1000), Lei(1000)},
        {"A1", "Tichete de masa", 1, Lei(1000), Lei(1000)},
        {"a1", "TICHETE DE MASA", 1, Lei(1000), Lei(1000)},
    };
    EXPECT_EQ(repository_.Get(*Firm(), 2025, 3, {}), expected);
    EXPECT_EQ(repository_.Get(*Firm(), 2025, 2, {}).size(), 1u);
    // A month without rows gives an empty list, not an error.
    EXPECT_TRUE(repository_.Get(*Firm(), 2025, 4, {}).empty());
}

}  // namespace
}  // namespace tallyvane::repositories
