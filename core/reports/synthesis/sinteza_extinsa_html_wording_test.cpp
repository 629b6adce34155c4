/*
 * Pins the exact texts and rounded columns that SintezaExtinsaHtml produces, mostly through tables
 * of cases written as strings. The helpers D and O turn those strings into decimals, with a null
 * pointer standing for an absent value. The cases gather around the edges: halves, values that
 * round to zero, changes of sign, the percentage cap and spans that cross a year. The tests share
 * no state and can run in any order.
 */
#include <gtest/gtest.h>

#include "core/common/decimal.h"
#include "core/reports/synthesis/sinteza_extinsa_html.h"

namespace tallyvane::reports {
namespace {

using common::Decimal;
using namespace std::chrono;
using H = SintezaExtinsaHtml;

Decimal D(const char* text) { return Decimal::Parse(text); }

std::optional<Decimal> O(const char* text) {
    // The null test must come first, because D hands its argument straight to Decimal::Parse.
    if (text == nullptr) return std::nullopt;
    return D(text);
}

TEST(SintezaExtinsaHtmlWordingTest, AmountsAndDifferences) {
    EXPECT_EQ(H::SignedMoney(D("-1234.5")), "<span class=\"neg\">-1.235</span>");
    EXPECT_EQ(H::SignedMoney(D("1234567.49")), "1.234.567");
    // Rounds to zero, so neither the minus nor the span may appear.
    EXPECT_EQ(H::SignedMoney(D("-0.4")), "0");
    EXPECT_EQ(H::Cell(std::nullopt), "–");
    EXPECT_EQ(H::Cell(D("-2")), "<span class=\"neg\">-2</span>");

    struct Case {
        const char* current;
        const char* prior;
        const char* diff;
        const char* amount_variation;
        const char* result_variation;
    };
    // Each row runs through three functions, so the last two columns show where they part: 300
    // against -500 is a dash as an amount but a phrase as a result. In the 1499.50 row the current
    // side becomes 1500 first, which makes the change exactly +500 and +50%.
    const Case cases[] = {
        {"0", "0", "0", "–", "–"},
        {"1234.40", "1234.60", "-1", "0%", "0%"},
        {"12000", "1000", "+11.000", "peste +999%", "peste +999%"},
        {"10990", "1000", "+9.990", "+999%", "+999%"},
        {"500", "1000", "-500", "-50%", "-50%"},
        {"1499.50", "1000", "+500", "+50%", "+50%"},
        {"300", "0", "+300", "–", "–"},
        {"300", "-500", "+800", "–", "din pierdere în profit"},
        {"-300", "500", "-800", "–", "din profit în pierdere"},
        {"-300", "-500", "+200", "–", "–"},
        {"0.4", "500", "-500", "–", "–"},
        {"100", "0.4", "+100", "–", "–"},
        // -87,5% rounds away from zero.
        {"1", "8", "-7", "-88%", "-88%"},
    };
    for (const Case& c : cases) {
        // Names the failing pair, since the expectations in the loop share the same source lines
        // for every row.
        SCOPED_TRACE(std::string(c.current) + " vs " + c.prior);
        EXPECT_EQ(H::Diff(D(c.current), D(c.prior)), c.diff);
        EXPECT_EQ(H::AmountVariation(D(c.current), D(c.prior)), c.amount_variation);
        EXPECT_EQ(H::ResultVariation(D(c.current), D(c.prior)), c.result_variation);
    }
    // Called directly because AmountVariation and ResultVariation never pass on a pair with a
    // negative side. From 100 to -100 the change is -200 on a base of 100.
    EXPECT_EQ(H::VariationPct(D("-100"), D("100")), "-200%");
    EXPECT_EQ(H::VariationPct(D("100"), D("-100")), "–");
}

TEST(SintezaExtinsaHtmlWordingTest, PercentagesAndPoints) {
    struct Case {
        const char* value;
        const char* text;
    };
    const Case pct[] = {
        {"-3.45", "<span class=\"neg\">-3,5%</span>"},
        {"0", "0,0%"},
        {"12.34", "12,3%"},
        {"1234.56", "1234,6%"},
        {nullptr, "–"},
    };
    for (const Case& c : pct) EXPECT_EQ(H::Pct1(O(c.value)), c.text) << (c.value ? c.value : "absent");

    struct PpCase {
        const char* current;
        const char* prior;
        const char* text;
    };
    // In the second case 12.35 prints 12,4 and 12.26 prints 12,3, so the raw 0.09 shows as a full
    // tenth. In the fourth, -2.0 less 0.4 gives -2,4.
    const PpCase pp[] = {
        // Both print as 12,3%, so they differ by nothing: the points follow the
        // printed percentages rather than the raw values (0,08).
        {"12.34", "12.26", "0,0 pp"}, {"12.35", "12.26", "+0,1 pp"}, {"5", "5", "0,0 pp"},
        {"-2.04", "0.36", "-2,4 pp"}, {"10", nullptr, "–"},          {nullptr, "10", "–"},
    };
    for (const PpCase& c : pp) EXPECT_EQ(H::Pp(O(c.current), O(c.prior)), c.text);
}

TEST(SintezaExtinsaHtmlWordingTest, MonthsAndSpans) {
    const year_month_day jan1{2024y / 1 / 1};
    const year_month_day dec31{2024y / 12 / 31};
    EXPECT_EQ(H::MonthYear(2025y / 3 / 14), "martie 2025");
    EXPECT_EQ(H::FirstOfMonth(2025y / 3 / 14), "1 martie");
    EXPECT_EQ(H::SpanProse(2025y / 3 / 1, 2025y / 3 / 31), "martie 2025");
    EXPECT_EQ(H::SpanProse(2025y / 1 / 1, 2025y / 3 / 31), "ianuarie–martie 2025");
    EXPECT_EQ(H::SpanProse(2024y / 12 / 1, 2025y / 2 / 28), "decembrie 2024–februarie 2025");
    EXPECT_EQ(H::SpanLabel(2025y / 3 / 1, 2025y / 3 / 31), "mar 2025");
    EXPECT_EQ(H::SpanLabel(2025y / 1 / 1, 2025y / 3 / 31), "ian–mar 2025");
    EXPECT_EQ(H::SpanLabel(2024y / 12 / 1, 2025y / 2 / 28), "dec–feb 2025");
    EXPECT_EQ(H::BookedSpanLabel(jan1, dec31, 2024y / 4 / 15), "apr–dec 2024");
    EXPECT_EQ(H::BookedSpanLabel(jan1, dec31, jan1), "ian–dec 2024");
    EXPECT_EQ(H::BookedSpanLabel(jan1, dec31, std::nullopt), "ian–dec 2024");
    // A first posting after the span leaves the label whole, just as a missing one does.
    EXPECT_EQ(H::BookedSpanLabel(jan1, dec31, 2025y / 1 / 5), "ian–dec 2024");
    // The two ends differ: the closing day counts as a later start, the opening day does not.
    EXPECT_TRUE(H::StartsLater(jan1, dec31, dec31));
    EXPECT_FALSE(H::StartsLater(jan1, dec31, jan1));
}

TEST(SintezaExtinsaHtmlWordingTest, RoundedColumnsAddUpToTheirRoundedTotal) {
    struct Case {
        std::vector<const char*> amounts;
        std::vector<const char*> rounded;
    };
    // In the fourth case the raw total 60.6 rounds to 61 while the entries round to 60; all three
    // are 0.2 off, so the first takes the extra leu. In the fifth the total 60.4 rounds to 60 and
    // nothing moves. The negative case mirrors the first: -3 must become -2, so the first entry
    // rises to 0.
    const Case cases[] = {
        {{"0.5", "0.5", "0.5"}, {"0", "1", "1"}},
        {{"0.4", "0.4", "0.4"}, {"1", "0", "0"}},
        {{"0.3", "0.45", "0.4"}, {"0", "1", "0"}},
        {{"10.2", "20.2", "30.2"}, {"11", "20", "30"}},
        {{"10.2", "20.1", "30.1"}, {"10", "20", "30"}},
        {{"-0.5", "-0.5", "-0.5"}, {"0", "-1", "-1"}},
        {{}, {}},
    };
    for (const Case& c : cases) {
        std::vector<Decimal> amounts;
        for (const char* a : c.amounts) amounts.push_back(D(a));
        const std::vector<Decimal> rounded = H::RoundOnce(amounts);
        // Must stop the test on a mismatch, because the loop below indexes both vectors by the
        // same position. For the empty case the loop never runs, so amounts[0] is not touched.
        ASSERT_EQ(rounded.size(), c.rounded.size());
        for (std::size_t i = 0; i < rounded.size(); ++i)
            EXPECT_EQ(rounded[i], D(c.rounded[i])) << "position " << i << " of case starting " << c.amounts[0];
    }
}

}  // namespace
}  // namespace tallyvane::reports
