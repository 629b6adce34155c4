/*
 * Checks how RunOptions cuts ranges, counts results and picks folders, with real calendar dates
 * and literal expected values. The cases set only the fields they need and lean on the defaults
 * for the rest, above all on the monthly granularity. Some tests change one options object step by
 * step, so the order of their statements matters.
 */
#include "core/run/run_options.h"

#include <gtest/gtest.h>

#include "core/models/firm_info.h"

namespace tallyvane::run {
namespace {

using namespace std::chrono;
using common::PeriodGranularity;

constexpr year_month_day D(int y, unsigned m, unsigned d) { return year{y} / month{m} / day{d}; }

TEST(RunOptionsTest, PeriodsStartAtTheCalendarPeriodAndOnlyTheLastIsClipped) {
    struct Case {
        year_month_day from, to;
        PeriodGranularity granularity;
        std::vector<DateRange> expected;
    };
    // The cases are a start inside a quarter, one exact year, a range across the year's end, and a
    // reversed range that must give no periods.
    const Case cases[] = {
        {D(2024, 2, 15),
         D(2024, 5, 10),
         PeriodGranularity::Quarter,
         {{D(2024, 1, 1), D(2024, 3, 31)}, {D(2024, 4, 1), D(2024, 5, 10)}}},
        {D(2024, 1, 1), D(2024, 12, 31), PeriodGranularity::Year, {{D(2024, 1, 1), D(2024, 12, 31)}}},
        {D(2024, 3, 1),
         D(2025, 2, 28),
         PeriodGranularity::Semester,
         {{D(2024, 1, 1), D(2024, 6, 30)}, {D(2024, 7, 1), D(2024, 12, 31)}, {D(2025, 1, 1), D(2025, 2, 28)}}},
        {D(2024, 6, 1), D(2024, 1, 31), PeriodGranularity::Month, {}},
    };
    for (const Case& c : cases) {
        const RunOptions options{.from = c.from, .to = c.to, .granularity = c.granularity};
        EXPECT_EQ(options.Periods(), c.expected);
    }
    // From February to May by quarters, each month of each quarter on its own: January comes with the first
    // quarter, so five months of four reports.
    const RunOptions split{.from = D(2025, 2, 1),
                           .to = D(2025, 5, 31),
                           .granularity = PeriodGranularity::Quarter,
                           .split_into_monthly_files = true};
    EXPECT_EQ(split.CellsPerFirm(0, 4), 20);
    // A whole-period report counts once per quarter, however many months the quarter holds: two
    // quarters, two results.
    EXPECT_EQ(split.CellsPerFirm(1, 0), 2);

    const RunOptions monthly{.from = D(2024, 1, 1), .to = D(2024, 12, 31)};
    ASSERT_EQ(monthly.Periods().size(), 12u);
    // Leap-year February, an inner month, must end on the 29th and not be clipped.
    EXPECT_EQ(monthly.Periods()[1], (DateRange{D(2024, 2, 1), D(2024, 2, 29)}));
}

TEST(RunOptionsTest, MonthsWithinARangeStartOnTheFirst) {
    EXPECT_EQ(RunOptions::MonthsWithin(D(2024, 1, 15), D(2024, 3, 10)),
              (std::vector<DateRange>{
                  {D(2024, 1, 1), D(2024, 1, 31)}, {D(2024, 2, 1), D(2024, 2, 29)}, {D(2024, 3, 1), D(2024, 3, 10)}}));
    // One day in reverse is enough for an empty result, even across a month boundary.
    EXPECT_TRUE(RunOptions::MonthsWithin(D(2024, 5, 1), D(2024, 4, 30)).empty());
}

TEST(RunOptionsTest, CellsPerFirmAndWhetherAReportCoversThePeriod) {
    RunOptions quarterly{.from = D(2024, 1, 1), .to = D(2024, 12, 31), .granularity = PeriodGranularity::Quarter};
    EXPECT_EQ(quarterly.CellsPerFirm(1, 1), 4 + 12);
    EXPECT_TRUE(quarterly.CoversPeriodInThisRun(true));
    EXPECT_FALSE(quarterly.CoversPeriodInThisRun(false));

    quarterly.split_into_monthly_files = true;
    // No whole-period reports and two monthly ones over twelve months: 0 * 4 + 2 * 12 = 24.
    EXPECT_EQ(quarterly.CellsPerFirm(0, 2), 24);
    EXPECT_FALSE(quarterly.CoversPeriodInThisRun(true));

    // From February to May by quarters, each month of each quarter on its own: January comes with the first
    // quarter, so five months of four reports.
    const RunOptions split{.from = D(2025, 2, 1),
                           .to = D(2025, 5, 31),
                           .granularity = PeriodGranularity::Quarter,
                           .split_into_monthly_files = true};
    EXPECT_EQ(split.CellsPerFirm(0, 4), 20);
    EXPECT_EQ(split.CellsPerFirm(1, 0), 2);

    const RunOptions monthly{.from = D(2024, 1, 1), .to = D(2024, 3, 31), .split_into_monthly_files = true};
    // Granularity is left at Month here, which decides the answer before the split switch or the
    // argument is looked at.
    EXPECT_TRUE(monthly.CoversPeriodInThisRun(false));

    const RunOptions backwards{.from = D(2024, 5, 1), .to = D(2024, 1, 1)};
    // No periods means no months either, so both products are 0.
    EXPECT_EQ(backwards.CellsPerFirm(3, 2), 0);
}

TEST(RunOptionsTest, AFirmsOwnFolderWinsUnlessBlank) {
    const models::FirmInfo firm{.code = "0042", .install_root = "/saga", .name = "Alfa SRL", .cif = "RO1"};
    RunOptions options{.output_root = "/out/{cod}"};
    EXPECT_EQ(options.RootFor(firm), (std::pair<std::string, bool>{"/out/0042", true}));
    // The run's own files go above the token, since no single firm's code could stand in their
    // path.
    EXPECT_EQ(options.RunRoot(), "/out");

    // A blank entry counts as no entry: the firm falls back to output_root, and the result stays
    // the same.
    options.firm_output_folders = output::FirmOutputFolderMap{{"/saga|0042", "  "}};
    EXPECT_EQ(options.RootFor(firm), (std::pair<std::string, bool>{"/out/0042", true}));

    options.output_root = "/out";
    // Without a token the folder is shared by the firms, hence the false.
    EXPECT_EQ(options.RootFor(firm), (std::pair<std::string, bool>{"/out", false}));

    // The key differs from the firm's only in letter case and must still be found. The flag is
    // true although "/alfa" has no token.
    options.firm_output_folders = output::FirmOutputFolderMap{{"/SAGA|0042", "/alfa"}};
    EXPECT_EQ(options.RootFor(firm), (std::pair<std::string, bool>{"/alfa", true}));
}

}  // namespace
}  // namespace tallyvane::run
