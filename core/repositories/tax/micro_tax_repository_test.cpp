/*
 * Checks the micro-enterprise tax estimate at two levels. The first tests feed tables of cases
 * straight to the repository's static helpers, so dates, regime changes, bonus texts and the
 * account split are tested without a database. The last test builds an installation with two
 * firms, opens it through a connection provider and calls Get for a whole year, for one quarter
 * and for a firm in the other regime. Its expected figures all follow from the few ledger lines in
 * MicroBooks, so changing one line there shifts rows, totals and quarter bases together.
 */
#include "core/repositories/tax/micro_tax_repository.h"

#include <gtest/gtest.h>

#include "testing/ledger/contabil_test_books.h"

#include <stdexcept>
#include <string>
#include <vector>

namespace tallyvane::repositories {
namespace {

using namespace std::chrono;
using common::Decimal;
using test::Ymd;

// Both ends must match: stopping on 30 March or starting on 2 January already fails, and so does a
// full quarter asked under another quarter's number. A quarter outside 1 to 4, or year 0, throws
// std::out_of_range instead of returning false, so a bad argument cannot pass for a partial
// quarter.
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

// One shared day is enough: a period ending on 1 December 2025 yields 2025, and one starting on 31
// December 2024 yields 2024. A period over two full years yields both in ascending order, while a
// reversed period yields none.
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

// The events are deliberately out of date order. After 1 July the answer is 1 August, although 1
// September stands earlier in the list, so the search must take the smallest later date and not
// the first match. An event on the date itself does not count, and a null list gives the same
// nullopt as a list with no later change.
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

// The mapping is not one to one: Closing and Flag both end in ProfitTaxByFlag, so the regime
// source cannot be recovered from the rate source.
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

// Each false case breaks one condition and keeps the others: 2020 and 2026 lie just outside the
// years, quarter 3 is not the last, a closing of its own settles the quarter, and a missing rate
// leaves nothing to take a bonus from. 2021 and 2025 pin both ends of the range as included.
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

// The result is text for display: "3.5 %" loses its inner space and its point becomes a comma,
// while "2%" gains no decimals. With two percentages the first wins, and text without one, blank
// text and null all give nullopt.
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

// The marker is 0 for the first three quarters and 1 for the fourth, and for 786 accounts it
// decides both the suffix and the exclusion from the base. It leaves the name of 704 or 765 alone,
// and 765 is excluded even with marker 1. A null or empty name prints the suffix by itself,
// without a leading space.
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

// 1000 from 704, less 100 from 709, plus 50 from 7411 gives 950. The 30 on 758 and the 7 on 766
// stay out, and no rows at all give zero.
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

// 0001, a micro-enterprise (amounts in bani), books from 10 February 2024:
//   Q1  4111 = 704 1000.00 (10.02); 1511 = 7861 50.00 (05.03); 704 = 121 1000.00 (31.03, the closing);
//       Saga closed Q1 at 1 % with a bonus of 2.00 and a sponsorship credit of 3.00
//   Q2  709 = 4111 10.00; 5121 = 765 200.00 and 665 = 5121 50.00; 698 = 4418 15.00 and its payment
//       4418 = 5121 15.00; 704 = 891 99.00 (a take-over: neither revenue nor closing); 891 = 758 40.00;
//       698 = % 7.00 of a compound note whose line resolves to 4418
//   Q4  1511 = 7861 70.00 (05.11)
// 0002 pays profit tax by its box, with nothing closed: declined.
testing::SagaInstallationData MicroBooks() {
    using test::Line;
    auto micro = test::NamedFirm(1, "Micro SRL");
    micro.company.micro = 1;
    micro.company.caen_code = "6201";
    micro.ledger = {
        Line(Ymd(2024, 2, 10), "4111", "704", 100000), Line(Ymd(2024, 3, 5), "1511", "7861", 5000),
        Line(Ymd(2024, 3, 31), "704", "121", 100000),  Line(Ymd(2024, 4, 15), "709", "4111", 1000),
        Line(Ymd(2024, 5, 10), "5121", "765", 20000),  Line(Ymd(2024, 5, 10), "665", "5121", 5000),
        Line(Ymd(2024, 4, 20), "698", "4418", 1500),   Line(Ymd(2024, 4, 25), "4418", "5121", 1500),
        Line(Ymd(2024, 6, 1), "704", "891", 9900),     Line(Ymd(2024, 6, 1), "891", "758", 4000),
        Line(Ymd(2024, 11, 5), "1511", "7861", 7000),
    };
    // The posted credit stays "%" while resolved_credit says 4418, so the test can tell which of
    // the two a query reads. The line must be in the ledger before NumberLines is called on the
    // firm.
    auto compound = Line(Ymd(2024, 4, 21), "698", "%", 700);
    compound.resolved_credit = "4418";
    micro.ledger.push_back(compound);
    test::NumberLines(micro);
    // 7861 is listed twice on purpose: the expected rows carry "Alt nume", the later entry. 709,
    // 758 and 765 are absent, which is why their rows come back without a name.
    micro.chart = {{.code = "704", .name = "Venituri din servicii"},
                   {.code = "7861", .name = "Venituri din provizioane"},
                   {.code = "7861", .name = "Alt nume"}};
    // Rate and amounts are stored in hundredths: 100 is read back as 1 percent, 200 as 2.00 and
    // 300 as 3.00. The bonus text is kept apart from the bonus amount, which is not worked out
    // from the 3.5 in it.
    micro.tax_closings = {{.pk = 1,
                           .year = 2024,
                           .month = 3,
                           .micro_rate = 100,
                           .bonus = 200,
                           .sponsorship = 300,
                           .bonus_type = "Bonificatie 3.5 %"}};
    auto profit = test::NamedFirm(2, "Profit SRL");
    profit.company.micro = 0;
    profit.ledger = {Line(Ymd(2024, 2, 10), "4111", "704", 100000)};
    test::NumberLines(profit);
    return test::InstallationOf({micro, profit});
}

TEST(MicroTaxRepositoryBooks, EstimatesAMicroEnterpriseAndDeclinesAProfitTaxPayer) {
    const testing::SagaFixture saga(MicroBooks());
    test::TestConnectionProvider provider;
    const MicroTaxRepository repository(provider);
    const auto& installation = saga.Installation();

    const auto result =
        repository.Get(*test::FirmOf(installation, installation.data.firms[0]), Ymd(2024, 1, 1), Ymd(2024, 12, 31), {});
    // Amounts are kept as text and parsed when compared, so the table shows them in lei while the
    // ledger above holds bani.
    struct Row {
        std::string account;
        std::optional<std::string> name;
        const char* revenue;
        const char* closing;
        bool excluded;
    };
    const Row rows[] = {
        {"704", "Venituri din servicii", "1000.00", "1000.00", false},
        {"709", std::nullopt, "-10.00", "0", false},
        {"758", std::nullopt, "40.00", "0", false},
        {"765", std::nullopt, "200.00", "0", true},
        {"7861", "Alt nume (trim. I–III)", "50.00", "0", true},
        {"7861", "Alt nume (trim. IV)", "70.00", "0", false},
    };
    // The size check is an ASSERT because the loop indexes result.rows by the length of the
    // expected table; a shorter result would otherwise be read past its end.
    ASSERT_EQ(result.rows.size(), std::size(rows));
    for (std::size_t i = 0; i < std::size(rows); ++i) {
        EXPECT_EQ(result.rows[i].account_code, rows[i].account) << i;
        EXPECT_EQ(result.rows[i].account_name, rows[i].name) << i;
        EXPECT_EQ(result.rows[i].revenue, Decimal::Parse(rows[i].revenue)) << i;
        EXPECT_EQ(result.rows[i].closing, Decimal::Parse(rows[i].closing)) << i;
        EXPECT_EQ(result.rows[i].excluded_from_base, rows[i].excluded) << i;
    }
    // 1000 - 10 + 40 + 200 + 50 + 70 = 1350. The 99.00 moved from 704 to 891 is in neither this
    // sum nor the closing column of 704.
    EXPECT_EQ(result.estimate.total_revenue, Decimal::Parse("1350"));
    // 200.00 on 765 and the 50.00 that 7861 earned in March; its 70.00 from November stays in the
    // base.
    EXPECT_EQ(result.estimate.excluded_revenue, Decimal::Parse("250"));
    // The year's exchange gain is net: 200.00 on 765 less the 50.00 loss on 665.
    EXPECT_EQ(result.estimate.fx_add_back, Decimal::Parse("150"));
    // 1350 - 250 + 150, which is also the sum of the quarter bases: 1000 + 30 + 0 + 220.
    EXPECT_EQ(result.estimate.taxable_base, Decimal::Parse("1250"));
    // The payment is no tax, and the booked tax follows the credit account as
    // posted (CONT_C): the compound note's line posted on "%" is left out.
    EXPECT_EQ(result.booked_tax, Decimal::Parse("15.00"));
    EXPECT_EQ(result.regime, TaxRegime::Micro);

    const auto& quarters = result.estimate.Quarters();
    ASSERT_EQ(quarters.size(), 4u);
    const auto& q1 = quarters[0];
    // The 50.00 of 7861 posted on 5 March is missing here, since that account is excluded during
    // the first three quarters.
    EXPECT_EQ(q1.base, Decimal(1000));
    EXPECT_EQ(q1.rate_percent, Decimal(1));
    EXPECT_EQ(q1.source, MicroRateSource::SagaClosing);
    EXPECT_EQ(q1.tax, Decimal::Parse("10.00"));
    EXPECT_EQ(q1.bonus, Decimal(2));
    EXPECT_EQ(q1.sponsorship_credit, Decimal(3));
    EXPECT_EQ(q1.bonus_percent, "3,5%");
    EXPECT_TRUE(q1.credits_deducted);
    // 10.00 of tax less the bonus of 2.00 and the sponsorship credit of 3.00.
    EXPECT_EQ(q1.NetTax(), Decimal(5));
    EXPECT_EQ(quarters[1].base, Decimal(30));  // 709 and 758; 765 stays out
    // The closing of March applies to its own quarter: its bonus does not carry over into the
    // second.
    EXPECT_EQ(quarters[1].bonus, Decimal());
    EXPECT_EQ(quarters[3].base, Decimal(220));  // 7861 of the last quarter and the year's exchange gain
    // The fourth quarter of 2024 has no closing, so it meets the conditions tested for
    // OpenBonusQuarter above.
    EXPECT_TRUE(quarters[3].bonus_not_estimated);

    // A span of one quarter takes the span's base as the quarter's.
    const auto spring =
        repository.Get(*test::FirmOf(installation, installation.data.firms[0]), Ymd(2024, 4, 1), Ymd(2024, 6, 30), {});
    ASSERT_EQ(spring.estimate.Quarters().size(), 1u);
    EXPECT_EQ(spring.estimate.Quarters()[0].base, Decimal(30));
    // The 765 and 665 lines of 10 May both lie in this span, yet no exchange gain is added back;
    // nullopt keeps that apart from a gain of zero.
    EXPECT_EQ(spring.estimate.fx_add_back, std::nullopt);
    // Both halves of the revenue query keep to the span: neither 704's
    // February revenue (a credit) nor its March closing to 121 (a debit) shows.
    std::vector<std::string> accounts;
    for (const auto& row : spring.rows) accounts.push_back(row.account_code);
    // 765 is still listed although it is excluded from the base: exclusion marks a row and does
    // not remove it.
    EXPECT_EQ(accounts, (std::vector<std::string>{"709", "758", "765"}));

    const auto declined =
        repository.Get(*test::FirmOf(installation, installation.data.firms[1]), Ymd(2024, 1, 1), Ymd(2024, 12, 31), {});
    EXPECT_EQ(declined.regime, TaxRegime::ProfitTax);
    // The firm does have 1000.00 of revenue on 704 in this period, so the empty rows come from its
    // regime and not from empty books.
    EXPECT_TRUE(declined.rows.empty());
    EXPECT_TRUE(declined.estimate.Quarters().empty());
    EXPECT_EQ(declined.estimate.total_revenue, Decimal());
    // The regime of each quarter is reported even when the estimate is declined.
    EXPECT_EQ(declined.quarter_regimes.size(), 4u);
}

}  // namespace
}  // namespace tallyvane::repositories
