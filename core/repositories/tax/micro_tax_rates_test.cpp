/*
 * Checks the rate rules against fixed tables, with rates and amounts written as text and parsed
 * into Decimal. One table drives Resolve and NeedsYtd together, which ties the two to each other:
 * a row whose rate hangs on the threshold must also ask for the base. The other tests pin the
 * thresholds, the activity list and the backward search over closings.
 */
#include "core/repositories/tax/micro_tax_rates.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace tallyvane::repositories {
namespace {

using common::Decimal;

Decimal D(const char* text) { return Decimal::Parse(text); }
// A null pointer stands for no rate, which is not the same as "0": null means no closing, "0" a
// closing without micro tax.
std::optional<Decimal> Opt(const char* text) { return text ? std::optional(D(text)) : std::nullopt; }

TEST(MicroTaxRates, Resolve) {
    struct Case {
        int year;
        const char* ytd_base;
        const char* caen;
        const char* own_rate;    // none when null
        const char* prior_rate;  // none when null
        MicroRateSource source;
        const char* rate;  // none when null
        bool needs_ytd;
    };
    using S = MicroRateSource;
    // Rows follow the order of Resolve's rules. With 2024 and 298476 the base equals the threshold
    // and the row falls through to Provisional at 1%; one cent more gives 3%. The row with
    // 298446.01 and 6910 proves that the threshold is tested before the activity.
    const Case cases[] = {
        // Saga's own closing of the quarter comes first, in any year.
        {2025, "0", "", "1", nullptr, S::SagaClosing, "1", false},
        {2025, "999999", "6201", "3", "0", S::SagaClosing, "3", false},
        {2020, "0", "", "1.5", nullptr, S::SagaClosing, "1.5", false},
        {2025, "0", "", "0", nullptr, S::NotMicroInSaga, nullptr, false},
        {2025, "0", "", "-1", nullptr, S::NotMicroInSaga, nullptr, false},
        // An earlier closing of the year without micro tax.
        {2025, "0", "", nullptr, "0", S::LeftMicroEarlier, nullptr, false},
        {2023, "0", "", nullptr, "0", S::LeftMicroEarlier, nullptr, false},
        {2021, "0", "", nullptr, "0", S::LeftMicroEarlier, nullptr, false},
        // Years without an estimate, and the single-rate years.
        {2022, "0", "6201", nullptr, nullptr, S::NotEstimated, nullptr, false},
        {2022, "0", "", nullptr, "3", S::NotEstimated, nullptr, false},
        {2023, "0", "", nullptr, nullptr, S::Statutory, "1", false},
        {2023, "999999", "6201", nullptr, "3", S::Statutory, "1", false},
        {2026, "0", "", nullptr, nullptr, S::Statutory, "1", false},
        {2027, "0", "6910", nullptr, nullptr, S::Statutory, "1", false},
        // 2024 and 2025: 1% or 3%.
        {2024, "0", "", nullptr, "3", S::CarriedFromClosing, "3", false},
        {2025, "0", "", nullptr, "1.5", S::CarriedFromClosing, "1.5", false},
        {2024, "298476", "", nullptr, "1", S::Provisional, "1", true},
        {2024, "298476.01", "", nullptr, "1", S::Threshold, "3", true},
        {2025, "298446.01", "", nullptr, nullptr, S::Threshold, "3", true},
        {2025, "298446", "", nullptr, nullptr, S::Provisional, "1", true},
        {2025, "298446.01", "6910", nullptr, nullptr, S::Threshold, "3", true},
        {2025, "0", " 6910 ", nullptr, nullptr, S::CaenLawyersOnly, "3", true},
        {2024, "0", "6201", nullptr, nullptr, S::Caen, "3", true},
        {2024, "0", "8690", nullptr, "1", S::Caen, "3", true},
        {2025, "0", "", nullptr, nullptr, S::Provisional, "1", true},
        {2025, "0", "   ", nullptr, nullptr, S::Provisional, "1", true},
        {2024, "0", "4711", nullptr, nullptr, S::Provisional, "1", true},
    };
    for (const Case& c : cases) {
        // The rows carry no names, so the trace lists their inputs to show which one failed. It
        // starts from a std::string so that each + joins text.
        SCOPED_TRACE(std::to_string(c.year) + " ytd " + c.ytd_base + " caen '" + c.caen + "' own " +
                     (c.own_rate ? c.own_rate : "none") + " prior " + (c.prior_rate ? c.prior_rate : "none"));
        const MicroTaxRates::Resolution expected{c.source, Opt(c.rate)};
        EXPECT_EQ(MicroTaxRates::Resolve(c.year, D(c.ytd_base), c.caen, Opt(c.own_rate), Opt(c.prior_rate)), expected);
        EXPECT_EQ(MicroTaxRates::NeedsYtd(c.year, Opt(c.own_rate), Opt(c.prior_rate)), c.needs_ytd);
    }
}

TEST(MicroTaxRates, Tables) {
    EXPECT_EQ(MicroTaxRates::ThresholdLei(2024), D("298476"));
    EXPECT_EQ(MicroTaxRates::ThresholdLei(2025), D("298446"));
    // 2023 and 2026 lie just outside the two years that have a threshold.
    EXPECT_EQ(MicroTaxRates::ThresholdLei(2023), std::nullopt);
    EXPECT_EQ(MicroTaxRates::ThresholdLei(2026), std::nullopt);

    // The last two entries are padded with spaces and a tab, which the lookup trims.
    for (const char* listed :
         {"5510", "5520", "5530", "5590", "5610", "5621", "5629", "5630", "5821", "5829", "6201",   "6209",
          "6910", "8621", "8622", "8623", "8690", "5611", "5612", "5622", "6210", "6290", " 6201 ", "\t5510"}) {
        EXPECT_TRUE(MicroTaxRates::IsListedCaen(listed)) << listed;
    }
    // Near misses of listed codes: a shorter one, a longer one and one with a space inside, which
    // trimming leaves alone.
    for (const char* other : {"", "   ", "4711", "620", "62010", "6202", "62 01"}) {
        EXPECT_FALSE(MicroTaxRates::IsListedCaen(other)) << other;
    }
}

TEST(MicroTaxRates, PriorClosedRateLooksBackWithinTheYear) {
    // 2025 has no closing for Q3, so a search from Q4 starts at 3, finds nothing there and stops
    // at Q2 with 0. Q4's own rate of 1 must not be picked up.
    const MicroClosingRates rates{{{2024, 4}, D("3")}, {{2025, 1}, D("1")}, {{2025, 2}, D("0")}, {{2025, 4}, D("1")}};
    EXPECT_EQ(MicroTaxRates::PriorClosedRate(rates, 2025, 1), std::nullopt);  // 2024 Q4 is another year
    EXPECT_EQ(MicroTaxRates::PriorClosedRate(rates, 2025, 2), D("1"));
    EXPECT_EQ(MicroTaxRates::PriorClosedRate(rates, 2025, 3), D("0"));
    EXPECT_EQ(MicroTaxRates::PriorClosedRate(rates, 2025, 4), D("0"));  // the nearest, not the own
    EXPECT_EQ(MicroTaxRates::PriorClosedRate(rates, 2026, 4), std::nullopt);
    EXPECT_EQ(MicroTaxRates::PriorClosedRate({}, 2025, 4), std::nullopt);
}

}  // namespace
}  // namespace tallyvane::repositories
