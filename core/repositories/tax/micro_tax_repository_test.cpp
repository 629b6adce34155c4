#include "core/repositories/tax/micro_tax_repository.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <vector>

namespace tallyvane::repositories {
namespace {

using namespace std::chrono;
using common::Decimal;

TEST(MicroTaxRepository, WholeQuarterNeedsExactlyTheQuartersFirstAndLastDay) {
    struct Case {
        int year;
        int quarter;
        year_month_day first;
        year_month_day last;
        bool whole;
    };
    const Case cases[] = {
        {2024, 1, 2024y / January / 1, 2024y / March / 31, true},
        {2024, 1, 2024y / January / 1, 2024y / March / 30, false},
        {2024, 1, 2024y / January / 2, 2024y / March / 31, false},
        {2024, 4, 2024y / October / 1, 2024y / December / 31, true},
        {2024, 3, 2024y / October / 1, 2024y / December / 31, false},  // the days of another quarter
        {2025, 1, 2025y / January / 1, 2025y / February / 28, false},
        {2025, 2, 2025y / April / 1, 2025y / June / 30, true},
    };
    for (const auto& c : cases)
        EXPECT_EQ(MicroTaxRepository::IsWholeQuarter(c.year, c.quarter, c.first, c.last), c.whole)
            << c.year << " Q" << c.quarter;
    EXPECT_THROW(MicroTaxRepository::IsWholeQuarter(2024, 0, 2024y / January / 1, 2024y / March / 31),
                 std::out_of_range);
    EXPECT_THROW(MicroTaxRepository::IsWholeQuarter(2024, 5, 2024y / January / 1, 2024y / March / 31),
                 std::out_of_range);
    EXPECT_THROW(MicroTaxRepository::IsWholeQuarter(0, 1, 2024y / January / 1, 2024y / March / 31), std::out_of_range);
}

TEST(MicroTaxRepository, DecemberYearsAreTheYearsWhoseDecemberOverlapsThePeriod) {
    struct Case {
        year_month_day first;
        year_month_day last;
        std::vector<std::int32_t> years;
    };
    const Case cases[] = {
        {2025y / January / 1, 2025y / November / 30, {}},
        {2025y / January / 1, 2025y / December / 1, {2025}},
        {2024y / December / 15, 2025y / January / 31, {2024}},
        {2024y / December / 31, 2024y / December / 31, {2024}},
        {2024y / January / 1, 2025y / December / 31, {2024, 2025}},
        {2025y / February / 1, 2025y / January / 1, {}},
    };
    for (const auto& c : cases) EXPECT_EQ(MicroTaxRepository::DecemberYears(c.first, c.last), c.years);
}

TEST(MicroTaxRepository, NextProfitEventIsTheFirstChangeToProfitTaxStrictlyAfterTheDate) {
    const std::vector<RegimeEvent> events = {{2025y / July / 1, TaxRegime::ProfitTax},
                                             {2025y / May / 1, TaxRegime::Micro},
                                             {2025y / September / 1, TaxRegime::ProfitTax},
                                             {2025y / August / 1, TaxRegime::ProfitTax}};
    EXPECT_EQ(MicroTaxRepository::NextProfitEvent(&events, 2025y / June / 30), 2025y / July / 1);
    EXPECT_EQ(MicroTaxRepository::NextProfitEvent(&events, 2025y / July / 1), 2025y / August / 1);
    EXPECT_EQ(MicroTaxRepository::NextProfitEvent(&events, 2025y / April / 30), 2025y / July / 1);  // not Micro
    EXPECT_EQ(MicroTaxRepository::NextProfitEvent(&events, 2025y / September / 1), std::nullopt);
    EXPECT_EQ(MicroTaxRepository::NextProfitEvent(nullptr, 2025y / June / 30), std::nullopt);
}

TEST(MicroTaxRepository, ProfitSourceFollowsTheRegimesEvidence) {
    const std::pair<MicroRegimeSource, MicroRateSource> cases[] = {
        {MicroRegimeSource::Event, MicroRateSource::ProfitTaxByD700},
        {MicroRegimeSource::BeforeFirstEvent, MicroRateSource::ProfitTaxBeforeD700},
        {MicroRegimeSource::LeftMicroEarlier, MicroRateSource::LeftMicroEarlier},
        {MicroRegimeSource::Closing, MicroRateSource::ProfitTaxByFlag},
        {MicroRegimeSource::Flag, MicroRateSource::ProfitTaxByFlag},
    };
    for (const auto& [regime, rate] : cases) EXPECT_EQ(MicroTaxRepository::ProfitSource(regime), rate);
}

TEST(MicroTaxRepository, OnlyAnOpenFourthQuarterOf2021To2025WithARateHasItsBonusUnestimated) {
    struct Case {
        int year;
        int quarter;
        bool own_closing;
        std::optional<Decimal> rate;
        bool open;
    };
    const Case cases[] = {
        {2025, 4, false, Decimal(1), true},    {2021, 4, false, Decimal(3), true},  {2020, 4, false, Decimal(1), false},
        {2026, 4, false, Decimal(1), false},   {2025, 3, false, Decimal(1), false}, {2025, 4, true, Decimal(1), false},
        {2025, 4, false, std::nullopt, false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(MicroTaxRepository::OpenBonusQuarter(c.year, c.quarter, c.own_closing, c.rate), c.open)
            << c.year << " Q" << c.quarter;
}

TEST(MicroTaxRepository, BonusPercentIsTheFirstPercentageWithADecimalComma) {
    struct Case {
        std::optional<std::string_view> text;
        std::optional<std::string> percent;
    };
    const Case cases[] = {
        {"Bonificatie 3.5 %", "3,5%"},
        {"2%", "2%"},
        {"bonificatie 1,5% din impozit", "1,5%"},
        {"3% sau 5%", "3%"},
        {"fara procent", std::nullopt},
        {"   ", std::nullopt},
        {std::nullopt, std::nullopt},
    };
    for (const auto& c : cases)
        EXPECT_EQ(MicroTaxRepository::ParseBonusPercent(c.text), c.percent) << (c.text ? *c.text : "null");
}

TEST(MicroTaxRepository, A786AccountIsSplitIntoTheFirstThreeQuartersAndTheFourth) {
    struct Case {
        std::string account;
        std::optional<std::string> name;
        int marker;
        std::optional<std::string> printed;
        bool excluded;
    };
    const Case cases[] = {
        {"7861", "Venituri din provizioane", 0, "Venituri din provizioane (trim. I–III)", true},
        {"7861", "Venituri din provizioane", 1, "Venituri din provizioane (trim. IV)", false},
        {"786", std::nullopt, 0, "(trim. I–III)", true},
        {"786", "", 1, "(trim. IV)", false},
        {"704", "Venituri din servicii", 0, "Venituri din servicii", false},
        {"765", std::nullopt, 1, std::nullopt, true},
    };
    for (const auto& c : cases) {
        const auto row = MicroTaxRepository::MakeRow(c.account, c.name, Decimal(10), Decimal(2), c.marker);
        EXPECT_EQ(row.account_name, c.printed) << c.account;
        EXPECT_EQ(row.excluded_from_base, c.excluded) << c.account << " marker " << c.marker;
        EXPECT_EQ(row.revenue, Decimal(10));
        EXPECT_EQ(row.closing, Decimal(2));
    }
}

TEST(MicroTaxRepository, TurnoverCountsTurnoverAccountsAndTradeDiscountsGranted) {
    std::vector<MicroRevenueRow> rows(5);
    rows[0].account_code = "704";
    rows[0].revenue = Decimal(1000);
    rows[1].account_code = "709";
    rows[1].revenue = Decimal(-100);
    rows[2].account_code = "758";
    rows[2].revenue = Decimal(30);
    rows[3].account_code = "7411";
    rows[3].revenue = Decimal(50);
    rows[4].account_code = "766";
    rows[4].revenue = Decimal(7);
    EXPECT_EQ(MicroTaxRepository::TurnoverOf(rows), Decimal(950));
    EXPECT_EQ(MicroTaxRepository::TurnoverOf({}), Decimal());
}

}  // namespace
}  // namespace tallyvane::repositories
