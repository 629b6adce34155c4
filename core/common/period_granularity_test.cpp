/*
 * Checks the period arithmetic and its texts together: each row of the main table gives one date
 * and everything derived from it, so index, bounds, folder name and label must agree. Separate
 * tests cover the twelve month names, numbers that are no granularity, and the Roman numerals with
 * their fallback to digits.
 */
#include "core/common/period_granularity.h"

#include <gtest/gtest.h>

namespace tallyvane::common {
namespace {

using namespace std::chrono;
using G = PeriodGranularity;

// One date under one granularity, with the results expected from the five functions that take such
// a pair.
struct PeriodCase {
    G granularity;
    year_month_day date;
    int index;
    year_month_day start;
    year_month_day end;
    const char* token;
    const char* label;
};

TEST(PeriodGranularityTest, PeriodOfADate) {
    // The dates sit on and next to the borders: 31 March and 1 April fall in different quarters,
    // 30 June and 1 July in different semesters. February appears in 2024 and 2025 because its
    // last day is 29 in one and 28 in the other.
    const PeriodCase cases[] = {
        {G::Month, 2025y / 5 / 15, 4, 2025y / 5 / 1, 2025y / 5 / 31, "05", "Mai 2025"},
        {G::Month, 2025y / 9 / 1, 8, 2025y / 9 / 1, 2025y / 9 / 30, "09", "Septembrie 2025"},
        {G::Month, 2024y / 2 / 10, 1, 2024y / 2 / 1, 2024y / 2 / 29, "02", "Februarie 2024"},
        {G::Month, 2025y / 2 / 10, 1, 2025y / 2 / 1, 2025y / 2 / 28, "02", "Februarie 2025"},
        {G::Month, 2025y / 12 / 31, 11, 2025y / 12 / 1, 2025y / 12 / 31, "12", "Decembrie 2025"},
        {G::Quarter, 2025y / 3 / 31, 0, 2025y / 1 / 1, 2025y / 3 / 31, "T1", "Trimestrul I 2025"},
        {G::Quarter, 2025y / 4 / 1, 1, 2025y / 4 / 1, 2025y / 6 / 30, "T2", "Trimestrul II 2025"},
        {G::Quarter, 2025y / 5 / 15, 1, 2025y / 4 / 1, 2025y / 6 / 30, "T2", "Trimestrul II 2025"},
        {G::Quarter, 2025y / 8 / 20, 2, 2025y / 7 / 1, 2025y / 9 / 30, "T3", "Trimestrul III 2025"},
        {G::Quarter, 2025y / 12 / 31, 3, 2025y / 10 / 1, 2025y / 12 / 31, "T4", "Trimestrul IV 2025"},
        {G::Semester, 2025y / 6 / 30, 0, 2025y / 1 / 1, 2025y / 6 / 30, "S1", "Semestrul I 2025"},
        {G::Semester, 2025y / 7 / 1, 1, 2025y / 7 / 1, 2025y / 12 / 31, "S2", "Semestrul II 2025"},
        {G::Semester, 2025y / 11 / 15, 1, 2025y / 7 / 1, 2025y / 12 / 31, "S2", "Semestrul II 2025"},
        {G::Year, 2025y / 1 / 1, 0, 2025y / 1 / 1, 2025y / 12 / 31, "AN", "Anul 2025"},
        {G::Year, 2024y / 12 / 31, 0, 2024y / 1 / 1, 2024y / 12 / 31, "AN", "Anul 2024"},
    };
    for (const auto& c : cases) {
        // Names the row in each failure below, as the checks themselves do not print which case is
        // running.
        SCOPED_TRACE(c.label);
        EXPECT_EQ(IndexInYear(c.granularity, c.date), c.index);
        EXPECT_EQ(StartOfPeriod(c.granularity, c.date), c.start);
        EXPECT_EQ(EndOfPeriod(c.granularity, c.date), c.end);
        EXPECT_EQ(FolderToken(c.granularity, c.date), c.token);
        EXPECT_EQ(Label(c.granularity, c.date), c.label);
    }
}

TEST(PeriodGranularityTest, EveryMonthLabelStartsWithACapital) {
    const char* expected[] = {"Ianuarie", "Februarie", "Martie",     "Aprilie",   "Mai",       "Iunie",
                              "Iulie",    "August",    "Septembrie", "Octombrie", "Noiembrie", "Decembrie"};
    for (unsigned m = 1; m <= 12; ++m) {
        // The day does not matter to a month label, so the first stands for the whole month.
        EXPECT_EQ(Label(G::Month, 2026y / month(m) / 1), std::string(expected[m - 1]) + " 2026");
    }
}

TEST(PeriodGranularityTest, UnknownGranularityIsAnOutOfRangeArgument) {
    // 0 and -3 could not count months at all, while 2 and 5 could; the latter must be refused too,
    // because no named granularity has them.
    for (int value : {0, 2, 5, -3}) {
        SCOPED_TRACE(value);
        try {
            FolderToken(static_cast<G>(value), 2025y / 5 / 1);
            // FAIL records the failure and returns from the test, so the catch below does not
            // swallow it.
            FAIL() << "no error";
        } catch (const std::out_of_range& e) {
            // The whole text is compared, so the parameter name in the message is part of what
            // callers can rely on.
            EXPECT_STREQ(e.what(), "Unknown period granularity (Parameter 'g')");
        }
        EXPECT_THROW(Label(static_cast<G>(value), 2025y / 5 / 1), std::out_of_range);
    }
    // No granularity at all would otherwise divide by zero.
    EXPECT_THROW(IndexInYear(static_cast<G>(0), 2025y / 5 / 1), std::out_of_range);
    // A negative count would not divide by zero but would step the period backwards, so it has a
    // check of its own.
    EXPECT_THROW(EndOfPeriod(static_cast<G>(-1), 2025y / 5 / 1), std::out_of_range);
}

TEST(PeriodGranularityTest, RomanNumbersUpToFourThenDigits) {
    // 0 and -1 must take the digits path, since they would index before the start of the numeral
    // table; 5 is the first number past its end.
    const std::pair<int, const char*> cases[] = {{1, "I"}, {2, "II"}, {3, "III"}, {4, "IV"},
                                                 {5, "5"}, {0, "0"},  {-1, "-1"}, {12, "12"}};
    for (const auto& [number, text] : cases) EXPECT_EQ(Roman(number), text) << number;
}

}  // namespace
}  // namespace tallyvane::common
