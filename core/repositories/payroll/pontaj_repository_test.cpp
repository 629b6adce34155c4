/*
 * Runs the timesheet and the leave repository against the payroll test books and compares what
 * they return with the rows stored there. The timesheet tests cover row order, the treatment of
 * blanks, the mapping of columns to fields and the count of worked days. The leave test covers
 * which leaves touch a period and in what order they come.
 */
#include "core/repositories/payroll/pontaj_repository.h"

#include <gtest/gtest.h>

#include <numeric>
#include <stdexcept>
#include <vector>

#include "core/repositories/payroll/concedii_repository.h"
#include "testing/payroll/payroll_test_books.h"

namespace tallyvane::repositories {
namespace {

using testing::payroll::Ymd;

// Both repositories use the base fixture's provider, so its count of opened connections covers the
// reads of either one.
class TimesheetBooksTest : public testing::payroll::PayrollBooksTest {
protected:
    PontajRepository pontaj_{provider_};
    ConcediiRepository concedii_{provider_};
};

// Checks order and mapping together: the rows are picked by position, so a wrong sort would fail
// here too.
TEST_F(TimesheetBooksTest, TimesheetRowsOfTheMonthByName) {
    const auto rows = pontaj_.Get(*Firm(), 2025, 3, {});
    // Stops the test here on a wrong count, before rows are indexed.
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_EQ(rows[0].last_name, "Ionescu");
    EXPECT_EQ(rows[1].first_name, "Dan");  // two of one last name, by first name
    const PontajRow& ion = rows[2];
    EXPECT_EQ(ion.cod, "0001");
    EXPECT_EQ(ion.last_name, "Popescu");  // stored with trailing blanks
    EXPECT_EQ(ion.location, "Cluj-Napoca");
    EXPECT_EQ(ion.start_time, "08:00  ");  // as stored
    EXPECT_EQ(ion.end_time, "16:00");
    // Index 0 is the 1st of the month; the negative figure has to come through with its sign.
    EXPECT_EQ(ion.daily_hours[0], -4);
    EXPECT_EQ(ion.daily_hours[2], 8);  // Monday 3 March
    EXPECT_EQ(ion.daily_hours[7], 0);  // Saturday 8 March
    // 21 weekdays, the 1st a correction of -4 on a Saturday: still a worked day.
    EXPECT_EQ(ion.WorkedDays(), 22);
    const std::vector<std::int32_t> totals = {ion.worked_hours,
                                              ion.overtime1,
                                              ion.overtime2,
                                              ion.night_hours,
                                              ion.saturday_hours,
                                              ion.sunday_hours,
                                              ion.non_worked_hours,
                                              ion.interruption_hours,
                                              ion.vacation_hours,
                                              ion.sick_leave_hours,
                                              ion.occupational_sick_hours,
                                              ion.work_accident_hours,
                                              ion.maternity_hours,
                                              ion.unpaid_leave_hours,
                                              ion.absence_hours,
                                              ion.prm,
                                              ion.prb};
    // The books hold 1 to 17 in the totals, in column order, so a swapped or shifted field shows
    // up as a number out of place.
    std::vector<std::int32_t> in_order(17);
    std::iota(in_order.begin(), in_order.end(), 1);
    EXPECT_EQ(totals, in_order);

    // A row without a single day: 31 zeros.
    EXPECT_EQ(rows[0].daily_hours, (std::array<std::int32_t, 31>{}));
    EXPECT_EQ(rows[0].WorkedDays(), 0);
    // A stored null stays apart from an empty text.
    EXPECT_EQ(rows[0].start_time, std::nullopt);
}

// A row with hours in all its day columns, in a month shorter than 31 days.
TEST_F(TimesheetBooksTest, WorkedDaysCountAllThirtyOneEntries) {
    const auto april = pontaj_.Get(*Firm(), 2025, 4, {});
    ASSERT_EQ(april.size(), 1u);
    EXPECT_EQ(april[0].WorkedDays(), 31);  // April has 30 days
    // A month without rows gives an empty list, not an error.
    EXPECT_TRUE(pontaj_.Get(*Firm(), 2025, 5, {}).empty());
    EXPECT_THROW(pontaj_.Get(*Firm(), 2025, 13, {}), std::out_of_range);
}

// A leave belongs to the month when at least one of its days falls in it, even if it starts before
// or ends after.
TEST_F(TimesheetBooksTest, LeavesOverlappingTheMonthByEmployeeAndFirstDay) {
    const auto leaves = concedii_.GetForMonth(*Firm(), 2025, 3, {});
    // Only employee and dates are compared here, which is enough to prove both the choice of
    // leaves and their order. Those ending on 1 March and starting on 31 March show that both end
    // days count.
    std::vector<std::tuple<std::string, std::chrono::year_month_day, std::chrono::year_month_day>> spans;
    for (const ConcediuRow& leave : leaves) spans.emplace_back(*leave.employee_code, leave.start, leave.end);
    // Not the one that ended on the last day of February.
    EXPECT_EQ(spans, (decltype(spans){
                         {"0001", Ymd(2025, 2, 25), Ymd(2025, 3, 3)},
                         {"0001", Ymd(2025, 3, 30), Ymd(2025, 4, 5)},
                         {"0002", Ymd(2025, 3, 10), Ymd(2025, 3, 12)},
                         {"0004", Ymd(2025, 2, 15), Ymd(2025, 4, 15)},
                         {"0004", Ymd(2025, 3, 31), Ymd(2025, 4, 2)},
                         {"0005", Ymd(2025, 2, 27), Ymd(2025, 3, 1)},
                     }));
    EXPECT_EQ(leaves[0], (ConcediuRow{"0001", "Boala obisnuita", "01", Ymd(2025, 2, 25), Ymd(2025, 3, 3), 5, "FS"}));
    // The leave of 0004 that starts on 31 March; its missing value stays none.
    EXPECT_EQ(leaves[4].borne_by, std::nullopt);
    // A period of one day: the three leaves running across 28 February, and the one ending that
    // day which March left out.
    EXPECT_EQ(concedii_.Get(*Firm(), Ymd(2025, 2, 28), Ymd(2025, 2, 28), {}).size(), 4u);
    EXPECT_THROW(concedii_.GetForMonth(*Firm(), 10000, 1, {}), std::out_of_range);
    // One connection for each of the two reads that ran; the refused year opened none.
    EXPECT_EQ(provider_.opens.load(), 2);
}

}  // namespace
}  // namespace tallyvane::repositories
