/*
 * Runs the regime rules over the quarters of 2025, from the plain flag to dated changes, closings
 * and mixtures of them. Most cases go through ForPeriod, so they include the carry-over from
 * earlier quarters; calls to OwnRecords show the same quarter without it. The later tests take
 * hand-built lists to check the folding into one period regime, the cut at the first posting and
 * the dates of quarters.
 */
#include "core/repositories/tax/micro_tax_regime.h"

#include <gtest/gtest.h>

#include <ostream>
#include <vector>

#include "core/common/ro_culture.h"

namespace tallyvane::repositories {

// GoogleTest finds PrintTo by argument-dependent lookup, so it has to stand in the type's own
// namespace; inside the anonymous one below it would not be found.
void PrintTo(const MicroQuarterRegime& r, std::ostream* out) {
    *out << r.year << " Q" << r.quarter << ' ' << TaxRegimeName(r.regime) << " source " << static_cast<int>(r.source)
         << " since " << (r.since ? common::RoCulture::ShortDate(*r.since) : "none");
}

namespace {

using namespace std::chrono;
using common::Decimal;

constexpr auto kMicro = TaxRegime::Micro;
constexpr auto kProfit = TaxRegime::ProfitTax;
constexpr auto kUnknown = TaxRegime::Unknown;

// The year is fixed at 2025; records of other years are spelled out where they are needed.
MicroQuarterRegime Q(int quarter, TaxRegime regime, MicroRegimeSource source,
                     std::optional<year_month_day> since = std::nullopt) {
    return {2025, quarter, regime, source, since};
}

std::vector<MicroQuarterRegime> Year2025(const MicroClosingRates& rates, std::span<const RegimeEvent> events,
                                         TaxRegime flag) {
    return MicroTaxRegime::ForPeriod(2025y / January / 1, 2025y / December / 31, rates, events, flag);
}

TEST(MicroTaxRegime, MicroBoxDecidesWithoutClosingsOrChanges) {
    // The extra parentheses keep the preprocessor from splitting the macro's arguments at the
    // commas inside the braces.
    EXPECT_EQ(Year2025({}, {}, kMicro),
              (std::vector{Q(1, kMicro, MicroRegimeSource::Flag), Q(2, kMicro, MicroRegimeSource::Flag),
                           Q(3, kMicro, MicroRegimeSource::Flag), Q(4, kMicro, MicroRegimeSource::Flag)}));
    EXPECT_EQ(MicroTaxRegime::PeriodRegime(Year2025({}, {}, kMicro), kMicro), kMicro);

    // An unknown flag stays unknown throughout, and unknown is not profit tax, so the firm is not
    // declined.
    const auto unknown = Year2025({}, {}, kUnknown);
    for (const auto& quarter : unknown) EXPECT_EQ(quarter.regime, kUnknown);
    EXPECT_EQ(MicroTaxRegime::PeriodRegime(unknown, kUnknown), kUnknown);
    EXPECT_FALSE(MicroTaxRegime::Declines(unknown, kUnknown));

    // Four quarters on profit tax by the flag alone are enough to decline the firm.
    const auto profit = Year2025({}, {}, kProfit);
    EXPECT_TRUE(MicroTaxRegime::Declines(profit, kProfit));
    EXPECT_EQ(MicroTaxRegime::PeriodRegime(profit, kProfit), kProfit);
}

TEST(MicroTaxRegime, D700ChangesDecideFromTheirDate) {
    const year_month_day may15 = 2025y / May / 15;
    const std::vector events{RegimeEvent{may15, kProfit}};
    // The change falls inside Q2 and decides the whole quarter, because the quarter is judged by
    // its last day, 30 June. Q1 ends before the change and takes its opposite. The flag is Micro
    // but has no say once a change exists.
    EXPECT_EQ(Year2025({}, events, kMicro), (std::vector{Q(1, kMicro, MicroRegimeSource::BeforeFirstEvent, may15),
                                                         Q(2, kProfit, MicroRegimeSource::Event, may15),
                                                         Q(3, kProfit, MicroRegimeSource::Event, may15),
                                                         Q(4, kProfit, MicroRegimeSource::Event, may15)}));

    // Back to micro in the autumn; the list need not be in date order.
    const year_month_day oct1 = 2025y / October / 1;
    // The October change is listed first, so code that trusted the list's order would take the
    // wrong earliest change for Q1.
    const std::vector both{RegimeEvent{oct1, kMicro}, RegimeEvent{may15, kProfit}};
    const auto regimes = Year2025({}, both, kUnknown);
    // The date reported is that of the earliest change, 15 May, and not of the first one in the
    // list.
    EXPECT_EQ(regimes[0], Q(1, kMicro, MicroRegimeSource::BeforeFirstEvent, may15));
    EXPECT_EQ(regimes[2], Q(3, kProfit, MicroRegimeSource::Event, may15));
    // Q4's own change says micro, but Q2 went to profit tax earlier in the year.
    EXPECT_EQ(regimes[3], Q(4, kProfit, MicroRegimeSource::LeftMicroEarlier, may15));
    // Seen alone, Q4 is Micro from 1 October; the exit in Q2 is what overrides it in the full run
    // above.
    EXPECT_EQ(MicroTaxRegime::OwnRecords(2025, 4, {}, both, kUnknown), Q(4, kMicro, MicroRegimeSource::Event, oct1));
    // The next year starts afresh from the latest change.
    EXPECT_EQ(MicroTaxRegime::ForQuarter(2026, 1, {}, both, kUnknown),
              (MicroQuarterRegime{2026, 1, kMicro, MicroRegimeSource::Event, oct1}));

    // A first change to micro means profit tax before it.
    const std::vector to_micro{RegimeEvent{2025y / August / 1, kMicro}};
    // The flag says Micro, yet Q1 is profit tax, since the flag counts only when the list of
    // changes is empty.
    EXPECT_EQ(MicroTaxRegime::OwnRecords(2025, 1, {}, to_micro, kMicro),
              Q(1, kProfit, MicroRegimeSource::BeforeFirstEvent, 2025y / August / 1));
}

TEST(MicroTaxRegime, ChangesOnOneDay) {
    const year_month_day day = 2025y / March / 10;
    // Both changes fall on one day, so their place in the list decides: the last one wins for the
    // quarter that holds the day, while quarters before it take the opposite of the first one.
    const std::vector last_is_micro{RegimeEvent{day, kProfit}, RegimeEvent{day, kMicro}};
    EXPECT_EQ(MicroTaxRegime::OwnRecords(2025, 1, {}, last_is_micro, kUnknown),
              Q(1, kMicro, MicroRegimeSource::Event, day));
    const std::vector last_is_profit{RegimeEvent{day, kMicro}, RegimeEvent{day, kProfit}};
    EXPECT_EQ(MicroTaxRegime::OwnRecords(2025, 1, {}, last_is_profit, kUnknown),
              Q(1, kProfit, MicroRegimeSource::Event, day));
    // Before both, the first of the earliest decides.
    EXPECT_EQ(MicroTaxRegime::OwnRecords(2024, 4, {}, last_is_micro, kUnknown),
              (MicroQuarterRegime{2024, 4, kMicro, MicroRegimeSource::BeforeFirstEvent, day}));
}

TEST(MicroTaxRegime, ClosingsDecideTheirQuarterAndAClosingWithoutMicroEndsTheYear) {
    // Q1 closed at 0 pulls Q2 and Q4 to profit tax. Q3 has its own closing at 1 and keeps micro
    // tax, without bringing Q4 back.
    const MicroClosingRates rates{{{2025, 1}, Decimal(0)}, {{2025, 3}, Decimal(1)}};
    EXPECT_EQ(
        Year2025(rates, {}, kMicro),
        (std::vector{Q(1, kProfit, MicroRegimeSource::Closing), Q(2, kProfit, MicroRegimeSource::LeftMicroEarlier),
                     Q(3, kMicro, MicroRegimeSource::Closing), Q(4, kProfit, MicroRegimeSource::LeftMicroEarlier)}));

    // A closing outweighs a D700 change of the same quarter.
    const std::vector events{RegimeEvent{2025y / January / 20, kProfit}};
    // The change of 20 January would make Q1 profit tax; the closing at 3 is looked up first and
    // wins.
    EXPECT_EQ(MicroTaxRegime::ForQuarter(2025, 1, {{{2025, 1}, Decimal(3)}}, events, kMicro),
              Q(1, kMicro, MicroRegimeSource::Closing));
    // A negative rate is a closing without micro tax.
    EXPECT_EQ(MicroTaxRegime::OwnRecords(2025, 2, {{{2025, 2}, Decimal(-1)}}, {}, kMicro),
              Q(2, kProfit, MicroRegimeSource::Closing));
    // Profit tax by the micro box alone does not carry over as "left earlier".
    EXPECT_EQ(MicroTaxRegime::ForQuarter(2025, 2, {}, {}, kProfit), Q(2, kProfit, MicroRegimeSource::Flag));
}

TEST(MicroTaxRegime, DeclinesAndPeriodRegime) {
    const std::vector all_profit{Q(1, kProfit, MicroRegimeSource::Closing), Q(2, kProfit, MicroRegimeSource::Flag)};
    const std::vector mixed{Q(1, kProfit, MicroRegimeSource::Closing), Q(2, kMicro, MicroRegimeSource::Closing)};
    const std::vector none_known{Q(1, kUnknown, MicroRegimeSource::Flag)};
    const std::vector<MicroQuarterRegime> empty;

    struct Case {
        const char* what;
        // Held by reference, so the vectors above have to outlive the table.
        const std::vector<MicroQuarterRegime>& regimes;
        TaxRegime flag;
        bool all_profit;
        bool declines;
        TaxRegime period;
    };
    // The rows with all quarters on profit tax differ only in the box: Micro there stops the
    // decline and makes the period Micro. An empty list does not decline even with the box on
    // profit tax, and gives Unknown.
    const Case cases[] = {
        {"all profit, box profit", all_profit, kProfit, true, true, kProfit},
        {"all profit, box unknown", all_profit, kUnknown, true, true, kProfit},
        {"all profit, box micro", all_profit, kMicro, true, false, kMicro},
        {"mixed", mixed, kProfit, false, false, kMicro},
        {"unknown quarters", none_known, kUnknown, false, false, kUnknown},
        {"no quarters", empty, kProfit, false, false, kUnknown},
        {"no quarters, box micro", empty, kMicro, false, false, kMicro},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(MicroTaxRegime::AllProfit(c.regimes), c.all_profit);
        EXPECT_EQ(MicroTaxRegime::Declines(c.regimes, c.flag), c.declines);
        EXPECT_EQ(MicroTaxRegime::PeriodRegime(c.regimes, c.flag), c.period);
    }
}

TEST(MicroTaxRegime, QuartersBeforeTheFirstPostingDrop) {
    const auto regimes = Year2025({}, {}, kMicro);
    const year_month_day dec31 = 2025y / December / 31;
    const year_month_day aug10 = 2025y / August / 10;

    EXPECT_EQ(MicroTaxRegime::FromFirstPosting(regimes, {}, dec31, std::nullopt), regimes);
    // Q1 and Q2 end on 31 March and 30 June, before 10 August, and drop out. Q3 ends on 30
    // September and stays, although the posting comes midway through it.
    EXPECT_EQ(MicroTaxRegime::FromFirstPosting(regimes, {}, dec31, aug10), (std::vector{regimes[2], regimes[3]}));
    // A quarter Saga closed stays.
    EXPECT_EQ(MicroTaxRegime::FromFirstPosting(regimes, {{{2025, 1}, Decimal(1)}}, dec31, aug10),
              (std::vector{regimes[0], regimes[2], regimes[3]}));
    // The quarter's end is cut at the period's last day: a period ending on
    // 05.08.2025 keeps nothing of a firm that starts posting on 10.08.2025.
    const auto short_period = MicroTaxRegime::ForPeriod(2025y / January / 1, 2025y / August / 5, {}, {}, kMicro);
    // Q3's end is cut to 5 August, which is before 10 August. Without the cut it would end on 30
    // September and stay.
    EXPECT_TRUE(MicroTaxRegime::FromFirstPosting(short_period, {}, 2025y / August / 5, aug10).empty());
    // A first posting on a quarter's last day keeps that quarter.
    EXPECT_EQ(MicroTaxRegime::FromFirstPosting(regimes, {}, dec31, 2025y / June / 30).size(), 3u);
}

TEST(MicroTaxRegime, QuarterDays) {
    EXPECT_EQ(MicroTaxRegime::LastDay(2025, 1), 2025y / March / 31);
    EXPECT_EQ(MicroTaxRegime::LastDay(2024, 2), 2024y / June / 30);
    EXPECT_EQ(MicroTaxRegime::LastDay(2024, 3), 2024y / September / 30);
    EXPECT_EQ(MicroTaxRegime::LastDay(2024, 4), 2024y / December / 31);
    // 10 August lies inside Q3 and cuts it, but comes after Q2, which keeps its own 30 June.
    EXPECT_EQ(MicroTaxRegime::SegmentEnd(2025, 3, 2025y / August / 10), 2025y / August / 10);
    EXPECT_EQ(MicroTaxRegime::SegmentEnd(2025, 2, 2025y / August / 10), 2025y / June / 30);

    // A short span across New Year touches two quarters, each in part, and yields a record for
    // both, with the right year on each.
    const std::vector two_days = MicroTaxRegime::ForPeriod(2024y / December / 20, 2025y / January / 5, {}, {}, kMicro);
    // ASSERT ends the test here on a wrong size, so the indexing below cannot run past the end.
    ASSERT_EQ(two_days.size(), 2u);
    EXPECT_EQ(two_days[0].year, 2024);
    EXPECT_EQ(two_days[0].quarter, 4);
    EXPECT_EQ(two_days[1].year, 2025);
    EXPECT_EQ(two_days[1].quarter, 1);
}

// Fixes the exact text, with the date as day, month and year padded to two digits: 1 October
// becomes 01.10.2025.
TEST(RegimeEvent, TextForm) {
    EXPECT_EQ((RegimeEvent{2025y / May / 15, kProfit}.ToString()),
              "RegimeEvent { Date = 15.05.2025, Regime = ProfitTax }");
    EXPECT_EQ((RegimeEvent{2025y / October / 1, kMicro}.ToString()),
              "RegimeEvent { Date = 01.10.2025, Regime = Micro }");
}

}  // namespace
}  // namespace tallyvane::repositories
