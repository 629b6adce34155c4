/*
 * Checks the split as a whole and then each helper it rests on: the wage table, the age rule, the
 * wage steps and the CNP's birth date. No database is involved, and the expected figures are
 * worked out by hand from the wage of the month. Most cases sit right at a limit, such as the day
 * a wage changes or the amount next to a step, where a wrong comparison or rounding would show.
 */
#include "core/repositories/payroll/personal_deduction_split.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "testing/payroll/payroll_test_books.h"

namespace tallyvane::repositories {
namespace {

using common::Decimal;
using testing::payroll::Ymd;
using Parts = PersonalDeductionSplit::Parts;

// The arguments after the birth date are fixed, because the split takes nothing from a CNP but
// that date.
std::string Cnp(std::chrono::year_month_day birth) { return testing::MakeCnp(birth, false, 12, 345); }

// Runs whole deductions through Split, so a case fails if the wage, the age, the children or the
// step test goes wrong.
TEST(PersonalDeductionSplit, SplitsTheDeductionIntoItsBasicStepAndTheSupplementaryPart) {
    const auto march_2025 = Ymd(2025, 3, 1);
    const std::string young = Cnp(Ymd(2000, 6, 15));  // 24
    const std::string older = Cnp(Ymd(1980, 5, 12));
    struct Case {
        const char* what;
        Decimal deduction;
        std::chrono::year_month_day month;
        std::string cnp;
        int children;
        std::optional<Parts> expected;
    };
    // At 4050 lei, 1417 less 708 leaves 709, which is step 35, while 1418 leaves 710, which lies
    // between it and step 36 (729). The 740 of July 2024 is 20 % of 3700 and a step of neither
    // 3300 nor 4050, so that case passes only with the right wage. The refused CNPs come with 810,
    // a valid step, so the CNP alone causes the refusal.
    const Case cases[] = {
        // 0.15 x 4050 = 607.5, rounded up to 608, and 100 for the child; 709 is
        // step 35 (35 x 20.25 = 708.75, rounded).
        {"under 26 with a child", Decimal::FromScaled(141700, 2), march_2025, young, 1, Parts{709, 708}},
        {"a basic part that is no step", 1418, march_2025, young, 1, std::nullopt},
        {"older, no child: all basic", 810, march_2025, older, 0, Parts{810, 0}},
        {"older, two children", 1010, march_2025, older, 2, Parts{810, 200}},
        {"the highest step", Decimal::FromScaled(81000, 2), march_2025, older, 0, Parts{810, 0}},
        {"above the highest step", 830, march_2025, older, 0, std::nullopt},
        {"a supplementary part above the deduction", 300, march_2025, young, 0, std::nullopt},
        {"no deduction", 0, march_2025, "", 0, Parts{0, 0}},
        {"a negative deduction", -5, march_2025, young, 1, Parts{0, 0}},
        {"before any minimum wage is known", 500, Ymd(2023, 12, 1), young, 1, Parts{500, 0}},
        {"the wage of the second half of 2024", 740, Ymd(2024, 7, 1), older, 0, Parts{740, 0}},
        {"a CNP of 12 digits", 810, march_2025, older.substr(0, 12), 0, std::nullopt},
        {"a CNP with a letter", 810, march_2025, "1800512A40017", 0, std::nullopt},
        {"a CNP starting with 7", 810, march_2025, "7" + older.substr(1), 0, std::nullopt},
        {"a CNP starting with 0", 810, march_2025, "0" + older.substr(1), 0, std::nullopt},
        {"a CNP with blanks around it", 810, march_2025, "  " + older + " ", 0, Parts{810, 0}},
    };
    for (const Case& c : cases) {
        // Names the case in a failure, since they all share one assertion.
        SCOPED_TRACE(c.what);
        EXPECT_EQ(PersonalDeductionSplit::Split(c.deduction, c.month, c.cnp, c.children), c.expected);
    }
}

// A wage counts from its first day on, so the days on both sides of a change are asked for.
TEST(PersonalDeductionSplit, MinimumWageOfADay) {
    EXPECT_EQ(PersonalDeductionSplit::WageFor(Ymd(2023, 12, 31)), std::nullopt);
    EXPECT_EQ(PersonalDeductionSplit::WageFor(Ymd(2024, 1, 1)), Decimal{3300});
    EXPECT_EQ(PersonalDeductionSplit::WageFor(Ymd(2024, 6, 30)), Decimal{3300});
    EXPECT_EQ(PersonalDeductionSplit::WageFor(Ymd(2024, 7, 1)), Decimal{3700});
    EXPECT_EQ(PersonalDeductionSplit::WageFor(Ymd(2025, 1, 1)), Decimal{4050});
    EXPECT_EQ(PersonalDeductionSplit::WageFor(Ymd(2026, 6, 30)), Decimal{4050});
    EXPECT_EQ(PersonalDeductionSplit::WageFor(Ymd(2026, 7, 1)), Decimal{4325});
    // The newest wage has no end date and stays in force until a later entry is added.
    EXPECT_EQ(PersonalDeductionSplit::WageFor(Ymd(2040, 1, 1)), Decimal{4325});
}

// The day passed in only picks the month; the age is taken at that month's end.
TEST(PersonalDeductionSplit, UnderTwentySixOnTheLastDayOfTheMonth) {
    // Turning 26 on the last day of the month is no longer under 26; on the day after, still is.
    EXPECT_FALSE(PersonalDeductionSplit::IsUnder26(Ymd(1999, 3, 31), Ymd(2025, 3, 1)));
    EXPECT_TRUE(PersonalDeductionSplit::IsUnder26(Ymd(1999, 4, 1), Ymd(2025, 3, 1)));
    // The month's last day gives the same answer as its first.
    EXPECT_TRUE(PersonalDeductionSplit::IsUnder26(Ymd(1999, 4, 1), Ymd(2025, 3, 31)));
    EXPECT_FALSE(PersonalDeductionSplit::IsUnder26(Ymd(1999, 2, 28), Ymd(2025, 3, 1)));
    // Born on 29 February: 26 on 28 February of a common year is not reached before the 29th.
    EXPECT_TRUE(PersonalDeductionSplit::IsUnder26(Ymd(2000, 2, 29), Ymd(2026, 2, 1)));
    // By 31 March the 29 February birthday has passed, so the age is 26.
    EXPECT_FALSE(PersonalDeductionSplit::IsUnder26(Ymd(2000, 2, 29), Ymd(2026, 3, 1)));
}

// Covers both ends of the range, amounts that match only after rounding, and near misses.
TEST(PersonalDeductionSplit, PlausibleBasesAreTheStepsOfTheWage) {
    const Decimal wage = 4050;
    EXPECT_TRUE(PersonalDeductionSplit::IsPlausibleBase(0, wage));
    EXPECT_TRUE(PersonalDeductionSplit::IsPlausibleBase(20, wage));   // 20.25
    EXPECT_TRUE(PersonalDeductionSplit::IsPlausibleBase(41, wage));   // 40.5, away from zero
    EXPECT_TRUE(PersonalDeductionSplit::IsPlausibleBase(709, wage));  // 708.75
    // Two decimals of zeros make no difference, since amounts compare by value.
    EXPECT_TRUE(PersonalDeductionSplit::IsPlausibleBase(Decimal::FromScaled(81000, 2), wage));
    EXPECT_FALSE(PersonalDeductionSplit::IsPlausibleBase(830, wage));  // step 41 is past 20 %
    // One leu above step 35, with the next step at 729.
    EXPECT_FALSE(PersonalDeductionSplit::IsPlausibleBase(710, wage));
    EXPECT_FALSE(PersonalDeductionSplit::IsPlausibleBase(Decimal::FromScaled(2025, 2), wage));  // not whole lei
    // Refused by its sign, although 20 itself is a step.
    EXPECT_FALSE(PersonalDeductionSplit::IsPlausibleBase(-20, wage));
}

TEST(PersonalDeductionSplit, BirthDateOfACnp) {
    struct Case {
        std::string cnp;
        std::optional<std::chrono::year_month_day> birth;
    };
    // The same birth digits behind different first digits show the century rule. The refused texts
    // then break one rule each: an unused first digit, month 13, month 0, day 0, 31 April, 29
    // February 2001, a wrong length, a blank inside and no text.
    const Case cases[] = {
        {"1800512400017", Ymd(1980, 5, 12)},
        {"2800512400017", Ymd(1980, 5, 12)},
        {"3800512400017", Ymd(1880, 5, 12)},
        {"4800512400017", Ymd(1880, 5, 12)},
        {"5150910400017", Ymd(2015, 9, 10)},
        {"6000229400017", Ymd(2000, 2, 29)},
        {" 1800512400017 ", Ymd(1980, 5, 12)},
        {"7800512400017", std::nullopt},
        {"9800512400017", std::nullopt},
        {"0800512400017", std::nullopt},
        {"1801312400017", std::nullopt},
        {"1800012400017", std::nullopt},
        {"1800500400017", std::nullopt},
        {"1800431400017", std::nullopt},
        {"6010229400017", std::nullopt},
        {"180051240001", std::nullopt},
        {"18005124000170", std::nullopt},
        {"1800512 00017", std::nullopt},
        {"", std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.cnp);
        EXPECT_EQ(PersonalDeductionSplit::CnpBirthDate(c.cnp), c.birth);
    }
}

}  // namespace
}  // namespace tallyvane::repositories
