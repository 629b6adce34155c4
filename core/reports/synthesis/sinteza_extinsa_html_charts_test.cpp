/*
 * Checks the SVG text of the two bar charts against fixed coordinates. M() and Paid() build the
 * input, the chart is drawn, and ExpectInOrder() and Count() then look for fragments in sequence
 * and for the number of bars, labels or dots. Coordinates are printed with at most one decimal, so
 * expected values are rounded: a height of 0.75 reads "0.8". A change to a margin, slot or scale
 * in the charts moves most of these numbers together.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "core/common/decimal.h"
#include "core/reports/synthesis/sinteza_extinsa_html.h"

namespace tallyvane::reports {
namespace {

using common::Decimal;
using namespace std::chrono;
using ::testing::HasSubstr;
using ::testing::Not;
using H = SintezaExtinsaHtml;
using Month = SintezaPerformance::Month;

Decimal D(const char* text) { return Decimal::Parse(text); }

// Used with tag openings such as "<rect", which can't overlap, so stepping on by one character
// counts each element once.
std::size_t Count(const std::string& text, std::string_view part) {
    std::size_t count = 0;
    for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++count;
    return count;
}

//! Every part is in the chart, in this order.
void ExpectInOrder(const std::string& chart, const std::vector<std::string>& parts, std::string_view name) {
    // A part that isn't found leaves the position where it was, so the remaining parts are still
    // checked and one failure doesn't hide the others.
    std::size_t at = 0;
    for (const std::string& part : parts) {
        const std::size_t found = chart.find(part, at);
        EXPECT_NE(found, std::string::npos) << name << ": " << part << "\n" << chart;
        if (found != std::string::npos) at = found;
    }
}

// Leaving out prior means the month has no value for last year and gets no dot. Passing "0" is
// different: it gives a dot on the zero line.
Month M(const char* revenues, const char* expenses, std::optional<const char*> prior = std::nullopt) {
    Month month;
    month.label = "m";
    month.venituri = D(revenues);
    month.cheltuieli = D(expenses);
    if (prior) month.venituri_an_trecut = D(*prior);
    month.has_data = true;
    return month;
}

// Slots are laid out by the number of current months and the dots reuse those centres, so both
// lists should have the same length. The year in the month labels comes from the end date.
SintezaTaxes::Result Paid(std::initializer_list<const char*> current, std::initializer_list<const char*> prior,
                          year_month_day to = 2025y / March / 31) {
    SintezaTaxes::Result taxes;
    taxes.to = to;
    for (const char* amount : current) taxes.paid_months.push_back(D(amount));
    for (const char* amount : prior) taxes.paid_prior_months.push_back(D(amount));
    return taxes;
}

TEST(SintezaExtinsaHtmlChartsTest, TwelveMonthsGeometry) {
    struct Case {
        const char* name;
        std::vector<Month> months;
        std::vector<std::string> parts;  //!< in the order they appear
        std::size_t bars;
    };
    // The largest value, 150.000, spans the full 111 units between y 3 and y 114, so 100.000 is
    // 100 / 150 * 111 = 74 high and starts at y 40. The first centre is 16 + 45.33 / 2 = 38.7,
    // with a gap of 1 on either side of it.
    std::vector<Month> twelve(12, M("100000", "150000"));
    std::vector<Month> with_loss = twelve;
    // The range grows to 160.000, which lifts the zero line to 3 + 150 / 160 * 111 = 107.1. The
    // loss takes the other 6.9 units below it, and since it still draws a bar the count stays 24.
    with_loss[3].venituri = D("-10000");
    std::vector<Month> tiny = twelve;
    // One leu would be under a thousandth of a unit high, so the minimum height applies. The zero
    // on the next line draws nothing, which leaves 23 bars.
    tiny[0].venituri = D("1");
    tiny[1].cheltuieli = D("0");
    const Case cases[] = {
        {"twelve slots of 45.33, bars of 14.51 beside each centre",
         twelve,
         {"<line x1=\"0\" y1=\"114\" x2=\"560\" y2=\"114\" stroke=\"var(--chart-baseline)\" stroke-width=\"1\"/>",
          "<rect x=\"23.2\" y=\"40\" width=\"14.5\" height=\"74\" rx=\"1.5\" fill=\"var(--navy)\"/>",
          "<rect x=\"39.7\" y=\"3\" width=\"14.5\" height=\"111\" rx=\"1.5\" fill=\"var(--gold)\"/>",
          "<text x=\"38.7\" y=\"132\""},
         24},
        {"one month: the slot is 544 and the bar width is capped at 16",
         {M("100", "50")},
         {"<rect x=\"271\" y=\"3\" width=\"16\" height=\"111\"", "<rect x=\"289\" y=\"58.5\" width=\"16\"",
          "<text x=\"288\" y=\"132\""},
         2},
        {"a negative revenue widens the range and hangs below the raised zero line",
         with_loss,
         {"y1=\"107.1\"",
          "<rect x=\"159.2\" y=\"107.1\" width=\"14.5\" height=\"6.9\" rx=\"1.5\" fill=\"var(--navy)\"/>"},
         24},
        {"a tiny value is still 0.75 high; a zero value draws no bar",
         tiny,
         {"<rect x=\"23.2\" y=\"113.3\" width=\"14.5\" height=\"0.8\""},
         23},
        {"every value zero: a flat chart", {M("0", "0")}, {"y1=\"114\""}, 0},
    };
    for (const Case& c : cases) {
        const std::string chart = H::TwelveMonthsChart(c.months);
        EXPECT_THAT(chart, ::testing::StartsWith("<svg viewBox=\"0 0 560 136\" role=\"img\">")) << c.name;
        ExpectInOrder(chart, c.parts, c.name);
        EXPECT_EQ(Count(chart, "<rect"), c.bars) << c.name;
        // Labels don't depend on the amounts: a month of zeros still has its name under the axis.
        EXPECT_EQ(Count(chart, "<text"), c.months.size()) << c.name;
    }
    // With no months the slot divisor is held at 1 and the zero range gives a scale of 0, so only
    // the baseline is left, at its lowest position.
    EXPECT_EQ(H::TwelveMonthsChart({}),
              "<svg viewBox=\"0 0 560 136\" role=\"img\"><line x1=\"0\" y1=\"114\" x2=\"560\" y2=\"114\" "
              "stroke=\"var(--chart-baseline)\" stroke-width=\"1\"/></svg>");
}

TEST(SintezaExtinsaHtmlChartsTest, LastYearsRevenuesBreakWhereAMonthHasNone) {
    // Last year's 111 is above both bars, so it has to count towards the range. That makes the
    // scale exactly 1 and puts its dots at y 3; if it were left out of the range, they would rise
    // above the drawing area.
    std::vector<Month> months(12, M("100", "50", "111"));
    months[5].venituri_an_trecut.reset();
    months[6].venituri_an_trecut.reset();
    const std::string chart = H::TwelveMonthsChart(months);
    EXPECT_EQ(Count(chart, "<circle"), 10u);
    // Value 111 of a range of 111 sits at the top, y 3; months 1 and 8 start the sub-paths.
    EXPECT_THAT(chart, HasSubstr("<circle cx=\"38.7\" cy=\"3\" r=\"1.8\" fill=\"var(--muted)\"/>"));
    // The gap of two months must start a new sub-path with "M"; an "L" there would draw a line
    // across months that have no value.
    EXPECT_THAT(chart, HasSubstr("<path d=\"M38.7 3L84 3L129.3 3L174.7 3L220 3M356 3L401.3 3L446.7 3L492 3L537.3 3\" "
                                 "fill=\"none\" stroke=\"var(--muted)\" stroke-width=\"1.2\" "
                                 "stroke-dasharray=\"3 2\"/></svg>"));
    // Every child in its place: bars and labels, then all circles, then the path.
    EXPECT_LT(chart.rfind("<text"), chart.find("<circle"));
    EXPECT_LT(chart.rfind("<circle"), chart.find("<path"));

    // With no value in any month the path stays empty, and the element must be omitted rather than
    // written without coordinates.
    std::vector<Month> none(3, M("100", "50"));
    EXPECT_THAT(H::TwelveMonthsChart(none), Not(HasSubstr("<path")));
}

TEST(SintezaExtinsaHtmlChartsTest, PaidGeometry) {
    struct Case {
        const char* name;
        SintezaTaxes::Result taxes;
        std::vector<std::string> parts;  //!< in the order they appear
        std::size_t bars;
    };
    // In the first case the amounts run from -500 to 2.000, a range of 2.500 over 61 units, so the
    // baseline is at 3 + 61 * 2000 / 2500 = 51.8. The 1.000 bar is 24.4 high, the refund hangs
    // 12.2 below, and last year's 800 sits at 51.8 - 19.5 = 32.3. The zero in its third month
    // still gets a dot, on the baseline.
    const Case cases[] = {
        {"a refund hangs below the baseline, last year's months a dashed line",
         Paid({"1000", "-500", "2000"}, {"800", "900", "0"}),
         {"<svg viewBox=\"0 0 560 86\" role=\"img\"><line x1=\"0\" y1=\"51.8\" x2=\"560\" y2=\"51.8\" "
          "stroke=\"var(--chart-baseline)\" stroke-width=\"1\"/>",
          "<rect x=\"94.7\" y=\"27.4\" width=\"24\" height=\"24.4\" rx=\"1.5\" fill=\"var(--navy)\"/>",
          "<text x=\"106.7\" y=\"82\" font-size=\"8\" fill=\"var(--muted)\" text-anchor=\"middle\">ian 25</text>",
          "<rect x=\"276\" y=\"51.8\" width=\"24\" height=\"12.2\"",
          "<rect x=\"457.3\" y=\"3\" width=\"24\" height=\"48.8\"", "<text x=\"469.3\" y=\"82\"",
          "<circle cx=\"106.7\" cy=\"32.3\" r=\"1.8\" fill=\"var(--muted)\"/>", "<circle cx=\"469.3\" cy=\"51.8\"",
          "<path d=\"M106.7 32.3L288 29.8L469.3 51.8\" fill=\"none\" stroke=\"var(--muted)\" stroke-width=\"1.2\" "
          "stroke-dasharray=\"3 2\"/></svg>"},
         3},
        {"January: one slot of 544 and a bar of 24 centred at 288",
         Paid({"500"}, {"0"}, 2025y / January / 31),
         {"y1=\"64\"", "<rect x=\"276\" y=\"3\" width=\"24\" height=\"61\"", "<text x=\"288\" y=\"82\""},
         1},
        {"a small month beside a large one is still 0.75 high",
         Paid({"10", "100000"}, {"0", "0"}),
         {"<rect x=\"140\" y=\"63.3\" width=\"24\" height=\"0.8\""},
         2},
        {"a single payment of 0,30 lei is the largest value: full height",
         Paid({"0", "0.30", "0"}, {"0", "0", "0"}),
         {"y1=\"64\"", "<rect x=\"276\" y=\"3\" width=\"24\" height=\"61\""},
         1},
    };
    for (const Case& c : cases) {
        const std::string chart = H::PaidChart(c.taxes);
        ExpectInOrder(chart, c.parts, c.name);
        EXPECT_EQ(Count(chart, "<rect"), c.bars) << c.name;
        EXPECT_EQ(Count(chart, "<text"), c.taxes.paid_months.size()) << c.name;
    }
    // Prior months that are all zero count as no prior year at all, so there must be no row of
    // dots lying along the baseline.
    EXPECT_THAT(H::PaidChart(Paid({"100", "200"}, {"0", "0"})), Not(HasSubstr("<circle")));
}

}  // namespace
}  // namespace tallyvane::reports
