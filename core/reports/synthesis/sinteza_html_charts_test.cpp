/*
 * Checks the synthesis charts and the turnover card by comparing the generated markup with literal
 * text. Small builders turn strings into decimals, months and a base model, and each test changes
 * only the fields it is about before rendering. The chart tests pin coordinates worked out by hand
 * from slot widths and scales, so a change of geometry shows up as a changed number. The card
 * tests start from one profitable quarter and vary the tax status, the amounts, the open months
 * and the last posting.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "core/common/decimal.h"
#include "core/reports/synthesis/sinteza_html.h"
#include "core/reports/synthesis/sinteza_model.h"
#include "core/repositories/tax/tax_threshold.h"

namespace tallyvane::reports {
namespace {

using common::Decimal;
using namespace std::chrono;
using ::testing::ContainsRegex;
using ::testing::HasSubstr;
using ::testing::Not;

Decimal D(const char* text) { return Decimal::Parse(text); }

// Profit defaults to 0, which together with a non-zero turnover still gives a margin, of 0 %. Cash
// flow, sales and receipts are not set here; tests that need them assign them directly.
MonthPoint Month(const char* label, const char* turnover, const char* profit = "0") {
    return MonthPoint{.label = label, .cifra_afaceri_luna = D(turnover), .profit_contabil_luna = D(profit)};
}

// Counts occurrences of a tag opening such as "<rect". The search resumes one character after each
// hit, so overlapping matches would count as well.
std::size_t Count(const std::string& text, std::string_view part) {
    std::size_t count = 0;
    for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++count;
    return count;
}

TEST(SintezaHtmlChartsTest, TurnoverBarsSitInTheirSlots) {
    std::vector<MonthPoint> twelve;
    // Equal turnovers make every bar the full 70 units high, which leaves only the horizontal
    // layout to vary.
    for (int i = 0; i < 12; ++i) twelve.push_back(Month("m", "1000"));
    const std::string chart = SintezaHtml::PnlChart(twelve);
    // Slot 544 / 12 = 45.33, bar min(22, 19.04): the first bar at 16 + 22.67 - 9.52.
    EXPECT_THAT(chart,
                HasSubstr("<rect x=\"29.1\" y=\"0\" width=\"19\" height=\"70\" rx=\"1.5\" fill=\"var(--navy)\"/>"));
    EXPECT_EQ(Count(chart, "<rect"), 12u);
    EXPECT_EQ(Count(chart, "<text"), 12u);

    // A single month owns the whole 544 slot: its centre is 16 + 272 = 288, and the bar, capped at
    // 22, starts at 277. Its zero margin puts the dot on the zero line, and the path is a lone
    // moveto.
    const std::vector<MonthPoint> one = {Month("mar 25", "500")};
    EXPECT_EQ(SintezaHtml::PnlChart(one),
              "<svg viewBox=\"0 0 560 92\" role=\"img\"><line x1=\"0\" y1=\"70\" x2=\"560\" y2=\"70\" "
              "stroke=\"var(--chart-baseline)\" stroke-width=\"1\"/><rect x=\"277\" y=\"0\" width=\"22\" height=\"70\" "
              "rx=\"1.5\" fill=\"var(--navy)\"/><text x=\"288\" y=\"88\" font-size=\"8\" fill=\"var(--muted)\" "
              "text-anchor=\"middle\">mar 25</text><path d=\"M288 70\" fill=\"none\" stroke=\"var(--gold)\" "
              "stroke-width=\"1.6\" stroke-linejoin=\"round\" stroke-linecap=\"round\"/><circle cx=\"288\" cy=\"70\" "
              "r=\"2.2\" fill=\"var(--gold)\"/></svg>");
    // Without months both series are empty, so the zero line stays at the bottom of the plot, at
    // 70, and only the baseline is drawn.
    EXPECT_EQ(SintezaHtml::PnlChart({}),
              "<svg viewBox=\"0 0 560 92\" role=\"img\"><line x1=\"0\" y1=\"70\" x2=\"560\" y2=\"70\" "
              "stroke=\"var(--chart-baseline)\" stroke-width=\"1\"/></svg>");
}

TEST(SintezaHtmlChartsTest, ALossMarginRaisesTheZeroLineAndAGapRestartsThePath) {
    // Margins 10 %, none, -20 %, 5 %: the margins need a third of the height above zero, clamped to 45 %.
    const std::vector<MonthPoint> months = {Month("ian", "1000", "100"), Month("feb", "0"),
                                            Month("mar", "1000", "-200"), Month("apr", "1000", "50")};
    const std::string chart = SintezaHtml::PnlChart(months);
    // The zero line is 0.45 * 70 = 31.5, leaving 38.5 units below it.
    EXPECT_THAT(chart, HasSubstr("<line x1=\"0\" y1=\"31.5\" x2=\"560\" y2=\"31.5\""));
    // The margin scale is min(31.5 / 10, 38.5 / 20) = 1.925, so 10 % lies at 31.5 - 19.25 = 12.25,
    // -20 % at 70 and 5 % at 21.875. Slots of 136 put the centres at 84, 356 and 492. The second M
    // is the restart after February.
    EXPECT_THAT(chart, HasSubstr("<path d=\"M84 12.3M356 70L492 21.9\""));
    EXPECT_EQ(Count(chart, "<rect"), 3u);  // no bar for February, but its label
    EXPECT_THAT(chart, HasSubstr(">feb</text>"));
    EXPECT_EQ(Count(chart, "<circle"), 3u);
    // The order matters because later SVG elements are painted over earlier ones.
    EXPECT_LT(chart.find("<path"), chart.find("<circle"));

    // A cent beside large months is still a visible bar.
    const std::vector<MonthPoint> tiny = {Month("a", "100000"), Month("b", "0.01")};
    // At true scale the cent would be 0.000007 units high; the minimum of 0.75 puts its top at
    // 69.25. Both numbers appear rounded to one decimal.
    EXPECT_THAT(SintezaHtml::PnlChart(tiny), HasSubstr("y=\"69.3\" width=\"22\" height=\"0.8\""));
}

TEST(SintezaHtmlChartsTest, ZeroLineAndScales) {
    const std::vector<Decimal> none;
    const std::vector<Decimal> positive = {D("0"), D("50")};
    const std::vector<Decimal> mixed = {D("-5"), D("5")};
    const std::vector<Decimal> negative = {D("-10")};
    EXPECT_DOUBLE_EQ(SintezaHtml::ZeroFraction(none, none), 1.0);
    EXPECT_DOUBLE_EQ(SintezaHtml::ZeroFraction(positive, none), 1.0);
    // The mixed series needs 5 / 10 = 0.5 above zero and the positive one needs 1; the smaller
    // need wins and lies above the 0.45 floor.
    EXPECT_DOUBLE_EQ(SintezaHtml::ZeroFraction(mixed, positive), 0.5);
    // The negative series needs nothing above zero, so the floor decides.
    EXPECT_DOUBLE_EQ(SintezaHtml::ZeroFraction(positive, negative), 0.45);

    EXPECT_DOUBLE_EQ(SintezaHtml::SeriesScale(none, 10, 10), 0);
    EXPECT_DOUBLE_EQ(SintezaHtml::SeriesScale(std::vector<Decimal>{D("0"), D("0")}, 10, 10), 0);
    // 70 / 50 = 1.4. The zero room below does not matter, because the series has no negative value
    // to limit the scale.
    EXPECT_DOUBLE_EQ(SintezaHtml::SeriesScale(positive, 70, 0), 1.4);
    EXPECT_DOUBLE_EQ(SintezaHtml::SeriesScale(std::vector<Decimal>{D("-20"), D("10")}, 35, 35), 1.75);
    // A negative value with no room below gives 0 / 10, hence a scale of 0 and a flat drawing
    // rather than one outside the plot.
    EXPECT_DOUBLE_EQ(SintezaHtml::SeriesScale(negative, 35, 0), 0);
}

TEST(SintezaHtmlChartsTest, CashFlowBarsHangFromTheMiddleLine) {
    std::vector<MonthPoint> months(3);
    months[0].flux_numerar = D("-500");
    months[1].flux_numerar = D("0");
    months[2].flux_numerar = D("1000");
    months[0].label = "ian";
    // Three months give slots of 83.33 and bars of 20, so the first x is 14 + 31.67 = 45.67. The
    // maximum is 1000 and the tallest bar 55 - 6 = 49.
    const std::string chart = SintezaHtml::ResultBars(months, 110);
    EXPECT_THAT(chart, HasSubstr("<svg viewBox=\"0 0 264 126\" role=\"img\"><line x1=\"0\" y1=\"55\" x2=\"264\" "
                                 "y2=\"55\""));
    // Half the maximum gives 24.5 units. The negative bar starts on the middle line at 55 and
    // grows down.
    EXPECT_THAT(chart,
                HasSubstr("<rect x=\"45.7\" y=\"55\" width=\"20\" height=\"24.5\" rx=\"1.5\" fill=\"var(--neg)\"/>"
                          "<text x=\"55.7\" y=\"122\""));
    // A zero flow still emits a rectangle, of height 0 and in the positive colour, unlike a zero
    // turnover in the profit chart, which emits none.
    EXPECT_THAT(chart,
                HasSubstr("<rect x=\"129\" y=\"55\" width=\"20\" height=\"0\" rx=\"1.5\" fill=\"var(--pos)\"/>"));
    EXPECT_THAT(chart,
                HasSubstr("<rect x=\"212.3\" y=\"6\" width=\"20\" height=\"49\" rx=\"1.5\" fill=\"var(--pos)\"/>"));
    // The view box is 16 units taller than the plot, for the month labels, even when there are no
    // months.
    EXPECT_THAT(SintezaHtml::ResultBars({}, 64), HasSubstr("viewBox=\"0 0 264 80\""));
}

TEST(SintezaHtmlChartsTest, PairedBarsGrowUpEvenForANegativeValue) {
    std::vector<MonthPoint> months(1);
    months[0].vanzari = D("-600");
    months[0].incasari = D("300");
    months[0].label = "mar";
    const std::string chart = SintezaHtml::GroupedBars(
        months, [](const MonthPoint& m) { return m.vanzari; }, [](const MonthPoint& m) { return m.incasari; }, 110);
    // The maximum is 600, the absolute sales value, so the first bar takes the full 110 - 6 = 104
    // and the second half of that, 52. The label is centred on the gap between them, at 127 + 11 +
    // 1 = 139.
    EXPECT_EQ(
        chart,
        "<svg viewBox=\"0 0 264 126\" role=\"img\"><line x1=\"0\" y1=\"110\" x2=\"264\" y2=\"110\" "
        "stroke=\"var(--chart-baseline)\" stroke-width=\"1\"/>"
        "<rect x=\"127\" y=\"6\" width=\"11\" height=\"104\" rx=\"1.5\" fill=\"var(--navy)\"/>"
        "<rect x=\"140\" y=\"58\" width=\"11\" height=\"52\" rx=\"1.5\" fill=\"var(--gold)\"/>"
        "<text x=\"139\" y=\"122\" font-size=\"8\" fill=\"var(--muted)\" text-anchor=\"middle\">mar</text></svg>");
    // All zero: the scale maximum stays 1 and every bar is flat.
    months[0].vanzari = D("0");
    months[0].incasari = D("0");
    EXPECT_EQ(Count(SintezaHtml::GroupedBars(
                        months, [](const MonthPoint& m) { return m.vanzari; },
                        [](const MonthPoint& m) { return m.incasari; }, 64),
                    "height=\"0\""),
              2u);
}

TEST(SintezaHtmlChartsTest, ExpenseBarsAreSharesOfTheLargest) {
    // With no account code the visible text is derived from the name, while the title attribute
    // keeps the name in full. The only item is also the largest, so its bar is 100 % wide.
    const std::vector<NamedAmount> one = {{.name = "CHELTUIELI CU ENERGIA ȘI APA", .amount = D("250")}};
    EXPECT_EQ(SintezaHtml::ExpenseBars(one, "luna curentă"),
              "<div class=\"exp\">\r\n<div class=\"row\"><span class=\"nm\" title=\"CHELTUIELI CU ENERGIA ȘI "
              "APA\">Energia și apa</span><span class=\"bar\"><i style=\"width:100%\"></i></span><span class=\"amt "
              "num\">250</span></div>\r\n</div>");
    const std::vector<NamedAmount> two = {{.name = "Salarii", .amount = D("3000"), .code = "641"},
                                          {.name = "x", .amount = D("1000"), .code = "6022"}};
    const std::string bars = SintezaHtml::ExpenseBars(two, "perioada curentă");
    // 1000 / 3000 is a third of the largest amount, not the quarter it would be of the total.
    EXPECT_THAT(bars, HasSubstr("style=\"width:33.3%\""));
    // The item's name is just "x", so this text can only have come from the code 6022.
    EXPECT_THAT(bars, HasSubstr(">Combustibilii</span>"));
    EXPECT_EQ(SintezaHtml::ExpenseBars({}, "perioada curentă"),
              "<div style=\"font-size:10px;color:var(--muted)\">Fără cheltuieli în perioada curentă.</div>");
}

// Base model for the card tests: a VAT payer on profit tax in the first quarter of 2025. The
// monthly profits add up to 16,500 but the cumulative profit is 20,000, so a card that summed the
// months instead of reading the cumulative field would fail.
SintezaModel CardModel() {
    SintezaModel model;
    model.anchor_year = 2025;
    model.anchor_month = 3;
    model.anchor_label = "martie 2025";
    model.from = 2025y / March / 1;
    model.to = 2025y / March / 31;
    model.is_vat_payer = true;
    model.regime = repositories::TaxRegime::ProfitTax;
    model.cifra_afaceri_cumulat = D("150000");
    model.profit_contabil_cumulat = D("20000");
    model.months = std::vector<MonthPoint>{Month("ian 25", "40000", "4000"), Month("feb 25", "50000", "5000"),
                                           Month("mar 25", "60000", "7500")};
    return model;
}

TEST(SintezaHtmlPnlTest, CardFiguresAndLegend) {
    const std::string card = SintezaHtml::PnlCard(CardModel());
    EXPECT_THAT(card, HasSubstr("<h2>Cifra de afaceri și rezultatul — cumulat 2025<span class=\"tot\">martie "
                                "2025</span></h2>"));
    EXPECT_THAT(card, HasSubstr("<div class=\"fig\"><div class=\"k\">Cifra de afaceri</div><div class=\"v "
                                "num\">150.000 lei</div><div class=\"u\">cumulat an, din conturile de venituri</div>"));
    EXPECT_THAT(card, HasSubstr("<div class=\"k\">Profit contabil</div><div class=\"v pos num\">20.000 lei</div>"));
    // The separate VAT turnover figure is absent for a VAT payer; the next test turns the flag off
    // and expects it.
    EXPECT_THAT(card, Not(HasSubstr("Cifra de afaceri TVA")));
    EXPECT_THAT(card, HasSubstr("Cifra de afaceri (mar 25: 60.000 lei)</span>"));
    // March has 7,500 / 60,000 = 12.5 %, printed with a decimal comma.
    EXPECT_THAT(card, HasSubstr("Marjă = rezultatul lunii / cifra de afaceri a lunii (mar 25: 12,5%)</span>"));
    EXPECT_THAT(card, Not(HasSubstr("Creditare")));
    EXPECT_THAT(card, Not(HasSubstr("încasat")));
}

TEST(SintezaHtmlPnlTest, LossCeilingsAndAssociates) {
    SintezaModel model = CardModel();
    // A loss below half a leu: the unrounded sign still selects the loss label and the negative
    // class, while the printed amount rounds to 0 without a minus.
    model.profit_contabil_cumulat = D("-0.30");
    model.is_vat_payer = false;
    model.regime = repositories::TaxRegime::Micro;
    model.cifra_afaceri_tva_cumulat = D("99999999");
    model.creditare_societate = D("1");
    // Less than half a leu, so the receivable line is expected to be missing, whereas the 1 leu of
    // lending above is shown.
    model.creante_asociati = D("0.40");
    const std::string card = SintezaHtml::PnlCard(model);
    EXPECT_THAT(card, HasSubstr("<div class=\"k\">Pierdere contabilă</div><div class=\"v neg num\">0 lei</div>"));
    // These are fatal assertions because the ceilings are dereferenced below; an empty one must
    // stop the test first.
    ASSERT_TRUE(SintezaHtml::VatCeiling(model));
    ASSERT_TRUE(SintezaHtml::MicroCeiling(model));
    EXPECT_THAT(card, HasSubstr("<div class=\"fig plafon\"><div class=\"k\">Cifra de afaceri</div>"));
    EXPECT_THAT(card,
                HasSubstr("cumulat an, din conturile de venituri · " + SintezaHtml::MicroCeiling(model)->ShortNamed()));
    EXPECT_THAT(card, HasSubstr("<div class=\"fig plafon\"><div class=\"k\">Cifra de afaceri TVA</div><div class=\"v "
                                "neg num\">99.999.999 lei</div><div class=\"u\">" +
                                SintezaHtml::VatCeiling(model)->Short() + " · cumulat an, incl. avansuri (419)</div>"));
    EXPECT_THAT(card, HasSubstr("<div class=\"fig\"><div class=\"k\">Creditare societate</div><div class=\"v num\">1 "
                                "leu</div><div class=\"u\">sold 4551, de restituit asociaților</div></div>"));
    EXPECT_THAT(card, Not(HasSubstr("Sume de încasat")));

    model.cifra_afaceri_tva_cumulat = D("1000");
    EXPECT_FALSE(SintezaHtml::VatCeilingExceeded(model));
    EXPECT_THAT(SintezaHtml::PnlCard(model), HasSubstr("<div class=\"v num\">1.000 lei</div>"));
    // Exactly at the ceiling is not over it.
    model.cifra_afaceri_tva_cumulat = SintezaHtml::VatCeiling(model)->Amount() + D("0.4");
    // The turnover is 0.4 lei above the ceiling and still does not count as exceeding it, so a
    // plain comparison of the raw amounts would fail here.
    EXPECT_FALSE(SintezaHtml::VatCeilingExceeded(model));
}

TEST(SintezaHtmlPnlTest, ResultSubLineForAnOpenPeriod) {
    SintezaModel model = CardModel();
    model.covers_multiple_months = true;
    model.from = 2025y / January / 1;
    // December 2024 lies before the model's first day, and the expected text names January alone,
    // in the singular.
    model.open = SintezaOpenPeriod::Result{.months = {{.month = 2024y / December / 1}, {.month = 2025y / January / 1}}};
    EXPECT_EQ(SintezaHtml::YtdOpenSubLine(model), "<div class=\"u\">include ianuarie 2025, încă neînchisă</div>");
    // Two open months inside the period switch the wording to the plural and state the year once.
    model.open = SintezaOpenPeriod::Result{.months = {{.month = 2025y / February / 1}, {.month = 2025y / March / 1}}};
    EXPECT_EQ(SintezaHtml::YtdOpenSubLine(model),
              "<div class=\"u\">include februarie și martie 2025, încă neînchise</div>");
    // The open months are still set at this point, so this shows that a last posting date replaces
    // the list of open months.
    model.last_posting = 2025y / March / 14;
    EXPECT_EQ(SintezaHtml::YtdOpenSubLine(model), "<div class=\"u\">înregistrat până la 14.03.2025</div>");
    model.open.reset();
    model.last_posting.reset();
    // With neither open months nor a last posting the line vanishes completely, without leaving an
    // empty element.
    EXPECT_EQ(SintezaHtml::YtdOpenSubLine(model), "");
}

TEST(SintezaHtmlPnlTest, ChartColumnWithoutTurnoverOrWithAnUnpostedLastMonth) {
    SintezaModel model = CardModel();
    // Months exist but none has turnover, so a sentence naming the first and last label takes the
    // chart's place.
    model.months = std::vector<MonthPoint>{Month("ian 25", "0"), Month("feb 25", "0"), Month("mar 25", "0")};
    EXPECT_EQ(
        SintezaHtml::PnlChartBlock(model, ""),
        "<div class=\"chart\"><div style=\"font-size:10px;color:var(--muted)\">Nicio cifră de afaceri înregistrată "
        "pe luni în ian 25 – mar 25, așa că graficul lunar nu este afișat.</div></div>");
    // With one month the first and last label coincide, and the label is printed once rather than
    // as a range.
    model.months = std::vector<MonthPoint>{Month("mar 25", "0")};
    EXPECT_THAT(SintezaHtml::PnlChartBlock(model, ""), HasSubstr("pe luni în mar 25, așa că"));

    std::vector<MonthPoint> months = {Month("feb 25", "100"), Month("mar 25", "0")};
    // The unposted flag turns the anchor month's amount into a dash, which keeps "nothing recorded
    // yet" apart from a real zero.
    months[1].unposted = true;
    model.months = months;
    EXPECT_EQ(SintezaHtml::AnchorAmount(model, [](const MonthPoint& m) { return m.cifra_afaceri_luna; }),
              " (mar 25: –)");
    months[1].unposted = false;
    months[1].cifra_afaceri_luna = D("1");
    model.months = months;
    EXPECT_EQ(SintezaHtml::AnchorAmount(model, [](const MonthPoint& m) { return m.cifra_afaceri_luna; }),
              " (mar 25: 1 lei)");
    model.months = {};
    EXPECT_EQ(SintezaHtml::AnchorAmount(model, [](const MonthPoint& m) { return m.cifra_afaceri_luna; }), "");
    // An empty month list is not handled like months of zero turnover: the block still contains
    // the chart, not the sentence.
    EXPECT_THAT(SintezaHtml::PnlChartBlock(model, ""), ContainsRegex("<svg viewBox=\"0 0 560 92\""));
}

}  // namespace
}  // namespace tallyvane::reports
