/*
 * Checks the calendar on fixed dates, then the due dates SintezaTaxes gives for each kind of
 * obligation. The first three tests cover Easter, the holidays counted from it and the rolled due
 * dates; the last covers nominal dates by kind, month and VAT registration, and passes one of them
 * through Effective. The tests share no state.
 */
#include "core/reports/synthesis/romanian_calendar.h"

#include <gtest/gtest.h>

#include <stdexcept>

#include "core/reports/synthesis/sinteza_taxes.h"

namespace tallyvane::reports {
namespace {

using namespace std::chrono;
using Kind = SintezaTaxes::Kind;
using repositories::VatRegistration;

TEST(RomanianCalendarTest, OrthodoxEaster) {
    EXPECT_EQ(RomanianCalendar::OrthodoxEaster(2023), 2023y / April / 16);
    EXPECT_EQ(RomanianCalendar::OrthodoxEaster(2024), 2024y / May / 5);
    EXPECT_EQ(RomanianCalendar::OrthodoxEaster(2025), 2025y / April / 20);
    EXPECT_EQ(RomanianCalendar::OrthodoxEaster(2026), 2026y / April / 12);
    EXPECT_THROW(RomanianCalendar::OrthodoxEaster(0), std::out_of_range);
}

TEST(RomanianCalendarTest, LegalHolidaysFixedAndMovable) {
    // The 2024 dates lie -2, 0, 1, 49 and 50 days from Easter on 5 May, one for each offset. 1
    // June 2026 is both a fixed holiday and Pentecost Monday.
    for (const year_month_day day :
         {2024y / May / 3, 2024y / May / 5, 2024y / May / 6, 2024y / June / 23, 2024y / June / 24, 2026y / June / 1,
          2025y / January / 24, 2025y / November / 30, 2023y / January / 2, 2031y / January / 2}) {
        EXPECT_TRUE(RomanianCalendar::IsHoliday(day));
    }
    // The 2024 dates lie 3 days before, 2 days after and 51 days after Easter, just outside the
    // offsets; 3 January falls between the fixed days 2 and 6 January.
    for (const year_month_day day : {2024y / May / 2, 2024y / May / 7, 2024y / June / 25, 2025y / January / 3}) {
        EXPECT_FALSE(RomanianCalendar::IsHoliday(day));
    }
    EXPECT_FALSE(RomanianCalendar::IsWorkingDay(2025y / January / 25));  // a Saturday
    // A Friday five days after Easter Sunday, so past the Easter Monday holiday.
    EXPECT_TRUE(RomanianCalendar::IsWorkingDay(2025y / April / 25));
}

TEST(RomanianCalendarTest, EffectiveDueDates) {
    struct Case {
        year_month_day nominal, effective;
    };
    const Case cases[] = {
        {2024y / December / 25, 2024y / December / 20},  // 21 December is a Saturday
        {2025y / December / 25, 2025y / December / 19},  // a Sunday, then a Saturday
        {2026y / December / 25, 2026y / December / 21},
        {2024y / May / 25, 2024y / May / 27},
        {2025y / January / 25, 2025y / January / 27},
        {2025y / April / 25, 2025y / April / 25},
        {2024y / February / 25, 2024y / February / 26},
        {2024y / April / 30, 2024y / April / 30},
        {2024y / May / 1, 2024y / May / 2},  // Labour Day; the next day, a Thursday, is a working day
    };
    for (const Case& c : cases) EXPECT_EQ(RomanianCalendar::Effective(c.nominal), c.effective);
}

TEST(RomanianCalendarTest, NominalDueByKindAndPeriodicity) {
    struct Case {
        Kind kind;
        int year, month;
        VatRegistration vat;
        year_month_day due;
    };
    // Quarterly cases count from the quarter's last month: May 2024 belongs to the quarter ending
    // in June, so VAT is due on 25 July, while monthly or unknown registration gives 25 June.
    // December needs several rows because the expected month changes with the year: March 2021 but
    // June 2022 for Profit; January 2021, June 2026 and January 2027 for Micro.
    const Case cases[] = {
        {Kind::Tva, 2024, 5, VatRegistration::Trimestrial, 2024y / July / 25},
        {Kind::Tva, 2024, 5, VatRegistration::Lunar, 2024y / June / 25},
        {Kind::Tva, 2024, 5, VatRegistration::Unknown, 2024y / June / 25},
        {Kind::Tva, 2024, 12, VatRegistration::Trimestrial, 2025y / January / 25},
        {Kind::Profit, 2020, 12, VatRegistration::Lunar, 2021y / March / 25},
        {Kind::Profit, 2021, 12, VatRegistration::Lunar, 2022y / June / 25},
        {Kind::Profit, 2021, 11, VatRegistration::Lunar, 2022y / January / 25},
        {Kind::ProfitMinim, 2024, 2, VatRegistration::Lunar, 2024y / April / 25},
        {Kind::Micro, 2025, 12, VatRegistration::Lunar, 2026y / June / 25},
        {Kind::Micro, 2026, 12, VatRegistration::Lunar, 2027y / January / 25},
        {Kind::Micro, 2020, 12, VatRegistration::Lunar, 2021y / January / 25},
        {Kind::Micro, 2025, 7, VatRegistration::Lunar, 2025y / October / 25},
        {Kind::Salarii, 2024, 11, VatRegistration::Lunar, 2024y / December / 25},
        {Kind::Cam, 2024, 12, VatRegistration::Lunar, 2025y / January / 25},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(SintezaTaxes::NominalDue(c.kind, c.year, c.month, c.vat), c.due)
            << SintezaTaxes::KindName(c.kind) << " " << c.year << "-" << c.month;
    }
    // Nominal and effective dates chained: 25 December is the nominal day, and the roll back from
    // 21 December, a Saturday, ends on the 20th.
    EXPECT_EQ(RomanianCalendar::Effective(SintezaTaxes::NominalDue(Kind::Salarii, 2024, 11, VatRegistration::Lunar)),
              2024y / December / 20);
    for (const Kind undated : {Kind::Specific, Kind::Alte446, Kind::Fonduri447, Kind::Alte4481}) {
        // A try block, not EXPECT_THROW, so that the message can be checked too; a call that
        // returns normally reaches ADD_FAILURE.
        try {
            SintezaTaxes::NominalDue(undated, 2024, 3, VatRegistration::Lunar);
            ADD_FAILURE() << "no error";
        } catch (const std::out_of_range& error) {
            EXPECT_NE(std::string(error.what()).find("an undated obligation has no due date"), std::string::npos);
        }
    }
    EXPECT_EQ(SintezaTaxes::Next25(2024, 12), 2025y / January / 25);
}

}  // namespace
}  // namespace tallyvane::reports
