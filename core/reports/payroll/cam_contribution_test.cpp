/*
 * Checks three payroll helpers through their static functions: the contribution band's text, the
 * decision to decline an empty month, and the workable hours of a month. Each test compares
 * returned values alone, with no repository or output file involved.
 */
#include "core/reports/payroll/cam_contribution.h"

#include <gtest/gtest.h>

#include "core/reports/payroll/empty_payroll_decline.h"
#include "core/reports/payroll/payroll_calendar.h"

namespace tallyvane::reports {
namespace {

using common::Decimal;
using std::chrono::year;

TEST(CamContribution, BandPrintsSagasBaseAndAmountWithTheRate) {
    EXPECT_EQ(CamContribution::RateText(), "2.25");
    EXPECT_EQ(CamContribution::Rate(), Decimal::FromScaled(225, 2));
    struct Case {
        Decimal base, amount;
        const char* band;
    };
    // The last case covers rounding and sign: 1.005 prints as 1,01, and a whole -2 still gets two
    // decimals.
    const Case cases[] = {
        {12345, Decimal::FromScaled(27776, 2), "CAM (12.345,00 * 2.25/100) = 277,76"},
        {0, 0, "CAM (0,00 * 2.25/100) = 0,00"},
        // Saga's figures as they are: nothing is recomputed or checked.
        {Decimal::FromScaled(123456789, 2), 5, "CAM (1.234.567,89 * 2.25/100) = 5,00"},
        {Decimal::FromScaled(1005, 3), Decimal::FromScaled(-2, 0), "CAM (1,01 * 2.25/100) = -2,00"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(CamContribution::Band(c.base, c.amount), c.band);
    }
    EXPECT_EQ(CamContribution::LabelledBand(12345, Decimal::FromScaled(27776, 2)),
              "Contribuții societate — CAM (12.345,00 * 2.25/100) = 277,76");
}

// A decline needs both the flag and a count of zero; one row, or the flag unset, gives an empty
// result.
TEST(EmptyPayrollDecline, RefusesOnlyAnEmptyMonthWhenAskedTo) {
    const auto decline = EmptyPayrollDecline::For(true, 0, "Niciun salariu calculat în această lună.");
    ASSERT_TRUE(decline);
    EXPECT_EQ(*decline, (ProductDecline{SkipReason::NoPayrollInPeriod, "nothing to report for this firm-month",
                                        "Niciun salariu calculat în această lună."}));
    EXPECT_FALSE(EmptyPayrollDecline::For(true, 1, "x"));
    EXPECT_FALSE(EmptyPayrollDecline::For(false, 0, "x"));
    EXPECT_FALSE(EmptyPayrollDecline::For(false, 5, "x"));
}

TEST(PayrollCalendar, WorkableHoursAreEightForEachWeekday) {
    // The day in the date has no effect, since the whole month is counted: 23 * 8 = 184.
    EXPECT_EQ(PayrollCalendar::WorkableHoursInMonth(year{2025} / 7 / 15), 184);  // 23 weekdays
    EXPECT_EQ(PayrollCalendar::WorkableHoursInMonth(year{2026} / 2 / 1), 160);
    EXPECT_EQ(PayrollCalendar::WorkableHoursInMonth(year{2024} / 2 / 29), 168);  // a leap February
    // Public holidays count: 1 and 2 January and 24 January 2025 are weekdays.
    EXPECT_EQ(PayrollCalendar::WorkableHoursInMonth(year{2025} / 1 / 31), 184);
    // March 2025 starts and nearly ends on a weekend, which leaves 21 weekdays: 21 * 8 = 168.
    EXPECT_EQ(PayrollCalendar::WorkableHoursInMonth(year{2025} / 3 / 1), 168);
}

}  // namespace
}  // namespace tallyvane::reports
