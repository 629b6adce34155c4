/*
 * Checks the arithmetic of RunPeriod and the progress line of RunProgressText. Resolve is tested
 * through a table of whole resolutions, and its results are then fed to RefusalText, so the
 * warnings are tested with month counts that were really computed. Month indexes count from 0,
 * while the expected dates use calendar months.
 */
#include "ui/main/run_period.h"

#include <gtest/gtest.h>

#include <stdexcept>

#include "ui/main/run_progress_text.h"

namespace tallyvane::ui {
namespace {

using namespace std::chrono;
using common::PeriodGranularity;
using Check = RunPeriodCheck;

TEST(RunPeriodTest, ResolveExtendsTheEndToItsPeriodAndChecksTheLimits) {
    struct Case {
        int sy, sm, ey, em;
        PeriodGranularity g;
        Check kind;
        year_month_day from, to;
        int months;
    };
    // February 2024 to November 2025 by quarter: the end moves to 31 December, so the count is 11
    // months plus 12, which is 23 and allowed. January 2024 to January 2026 is 25 by month and 27
    // by quarter, both over 24. Refused ranges still carry their dates, and reversed ones a count
    // of 0.
    const Case cases[] = {
        {2025, 2, 2025, 2, PeriodGranularity::Month, Check::Ok, 2025y / March / 1, 2025y / March / 31, 1},
        {2024, 1, 2024, 1, PeriodGranularity::Month, Check::Ok, 2024y / February / 1, 2024y / February / 29, 1},
        {2024, 0, 2025, 11, PeriodGranularity::Month, Check::Ok, 2024y / January / 1, 2025y / December / 31, 24},
        {2024, 0, 2026, 0, PeriodGranularity::Month, Check::TooLong, 2024y / January / 1, 2026y / January / 31, 25},
        {2024, 1, 2025, 10, PeriodGranularity::Quarter, Check::Ok, 2024y / February / 1, 2025y / December / 31, 23},
        {2024, 0, 2026, 0, PeriodGranularity::Quarter, Check::TooLong, 2024y / January / 1, 2026y / March / 31, 27},
        // The start is not moved to its period's start; an end equal to the start is always accepted.
        {2024, 1, 2024, 1, PeriodGranularity::Quarter, Check::Ok, 2024y / February / 1, 2024y / March / 31, 2},
        {2024, 0, 2025, 6, PeriodGranularity::Year, Check::Ok, 2024y / January / 1, 2025y / December / 31, 24},
        {2024, 0, 2026, 0, PeriodGranularity::Year, Check::TooLong, 2024y / January / 1, 2026y / December / 31, 36},
        // One month before the start is refused even when the end's quarter reaches past the start.
        {2024, 4, 2024, 3, PeriodGranularity::Month, Check::EndBeforeStart, 2024y / May / 1, 2024y / April / 30, 0},
        {2024, 4, 2024, 3, PeriodGranularity::Quarter, Check::EndBeforeStart, 2024y / May / 1, 2024y / June / 30, 0},
        {2025, 0, 2024, 11, PeriodGranularity::Year, Check::EndBeforeStart, 2025y / January / 1, 2024y / December / 31,
         0},
    };
    for (const Case& c : cases) {
        const auto r = RunPeriod::Resolve(c.sy, c.sm, c.ey, c.em, c.g);
        // Compares all four fields at once. The extra parentheses keep the commas inside the
        // braces from being read as separate macro arguments.
        EXPECT_EQ(r, (RunPeriod::Resolution{c.kind, c.from, c.to, c.months}))
            << c.sy << "/" << c.sm << " - " << c.ey << "/" << c.em << " g=" << static_cast<int>(c.g);
    }
}

TEST(RunPeriodTest, RefusalTexts) {
    EXPECT_EQ(RunPeriod::RefusalText(RunPeriod::Resolve(2024, 0, 2026, 0, PeriodGranularity::Month)),
              "Perioada selectată acoperă 25 luni, peste limita de 24. Restrângeți intervalul.");
    EXPECT_EQ(RunPeriod::RefusalText(RunPeriod::Resolve(2024, 5, 2024, 4, PeriodGranularity::Month)),
              "Perioada de sfârșit este înaintea celei de început. Alegeți o perioadă de sfârșit egală sau ulterioară "
              "celei de început.");
    EXPECT_EQ(RunPeriod::RefusalText(RunPeriod::Resolve(2024, 5, 2024, 5, PeriodGranularity::Month)), "");
}

TEST(RunPeriodTest, PickerValuesOutOfRangeAreRefused) {
    // The year is one below the lowest allowed. The lines below try an index of 12, a year of
    // 10000 and an index of -1, each just past its limit.
    EXPECT_THROW(RunPeriod::Resolve(0, 0, 2024, 0, PeriodGranularity::Month), std::out_of_range);
    EXPECT_THROW(RunPeriod::Resolve(2024, 12, 2024, 0, PeriodGranularity::Month), std::out_of_range);
    EXPECT_THROW(RunPeriod::Resolve(2024, 0, 10000, 0, PeriodGranularity::Month), std::out_of_range);
    EXPECT_THROW(RunPeriod::SnapToGranularity(2024, -1, 2024, 0, PeriodGranularity::Year), std::out_of_range);
    // The highest values accepted: the end of the year 9999 must be found without needing a date
    // in the year 10000.
    EXPECT_NO_THROW(RunPeriod::Resolve(9999, 11, 9999, 11, PeriodGranularity::Year));
}

TEST(RunPeriodTest, SnapShrinksTheRangeToThePeriodOfTheStart) {
    using Snap = std::tuple<int, int, int>;
    // August 2024 lies in the quarter that starts in July, so start and end both become index 6,
    // and the end year falls back from 2025 to 2024. The old end has no influence on the result.
    EXPECT_EQ(RunPeriod::SnapToGranularity(2024, 7, 2025, 3, PeriodGranularity::Quarter), Snap(6, 2024, 6));
    EXPECT_EQ(RunPeriod::SnapToGranularity(2024, 2, 2024, 9, PeriodGranularity::Semester), Snap(0, 2024, 0));
    EXPECT_EQ(RunPeriod::SnapToGranularity(2024, 8, 2025, 1, PeriodGranularity::Semester), Snap(6, 2024, 6));
    EXPECT_EQ(RunPeriod::SnapToGranularity(2024, 11, 2026, 5, PeriodGranularity::Year), Snap(0, 2024, 0));
    // Monthly leaves everything as it is, even a reversed range.
    EXPECT_EQ(RunPeriod::SnapToGranularity(2025, 5, 2024, 1, PeriodGranularity::Month), Snap(5, 2024, 1));
    // The day plays no part: 31 December 2025 gives the year and index 11.
    EXPECT_EQ(RunPeriod::FromPeriod(2025y / December / 31), std::pair(2025, 11));
}

TEST(RunProgressTextTest, ProcessedLine) {
    const auto march = 2025y / March / 1;
    struct Case {
        std::optional<std::string> firm, report;
        bool show;
        PeriodGranularity g;
        const char* text;
    };
    // The same 1 March 2025 reads 03, T1, S1 or AN depending on the granularity, and is left out
    // when show is false. Names are trimmed, and a missing or blank one is replaced by "(firmă)"
    // or "(raport)", so the line keeps its shape.
    const Case cases[] = {
        {"ALFA SRL", "Balanță de verificare", false, PeriodGranularity::Quarter,
         "Procesat: ALFA SRL · Balanță de verificare"},
        {" ALFA SRL ", "Balanță de verificare", true, PeriodGranularity::Month,
         "Procesat: ALFA SRL · Balanță de verificare · 03.2025"},
        {"ALFA SRL", "Balanță de verificare", true, PeriodGranularity::Quarter,
         "Procesat: ALFA SRL · Balanță de verificare · T1.2025"},
        {"ALFA SRL", "Balanță de verificare", true, PeriodGranularity::Semester,
         "Procesat: ALFA SRL · Balanță de verificare · S1.2025"},
        {"ALFA SRL", "Balanță de verificare", true, PeriodGranularity::Year,
         "Procesat: ALFA SRL · Balanță de verificare · AN.2025"},
        {"   ", std::nullopt, false, PeriodGranularity::Month, "Procesat: (firmă) · (raport)"},
        {std::nullopt, "\t", false, PeriodGranularity::Month, "Procesat: (firmă) · (raport)"},
    };
    for (const Case& c : cases) EXPECT_EQ(RunProgressText::Processed(c.firm, c.report, march, c.show, c.g), c.text);
}

}  // namespace
}  // namespace tallyvane::ui
