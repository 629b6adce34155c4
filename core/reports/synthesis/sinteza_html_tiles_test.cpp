/*
 * Checks the tile, ranked-list and associates' wording helpers by calling them directly with small
 * inputs, without rendering a page. Tile() builds a sales tile from text amounts, and the tests
 * then alter its fields to reach the special cases. Most of the inputs sit beside a rounding or
 * wording limit, so the expected strings show which side of it a value falls on.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "core/common/decimal.h"
#include "core/reports/synthesis/sinteza_html.h"
#include "core/reports/synthesis/sinteza_model.h"

namespace tallyvane::reports {
namespace {

using common::Decimal;
using namespace std::chrono;
using ::testing::HasSubstr;
using ::testing::Not;

Decimal D(const char* text) { return Decimal::Parse(text); }

// Without a delta the percentage stays unset, which differs from a delta of zero: unset prints a
// dash, zero prints a square.
Kpi Tile(const char* value, std::optional<const char*> delta = std::nullopt) {
    Kpi tile{.label = "Vânzări", .value = D(value), .sub = "fără TVA"};
    if (delta) tile.delta_pct = D(*delta);
    return tile;
}

// No comparison label is passed, so the tile takes the percentage path throughout.
TEST(SintezaHtmlTilesTest, PercentChangeLines) {
    struct Case {
        std::optional<const char*> delta;
        bool neutral;
        const char* line;
    };
    // The fractions sit at the limits: 0.004 is 0.4% and rounds to 0, 0.015 is 1.5% and rounds to
    // 2, and -0.005 is -0.5% and rounds away from zero to -1. Then 9.99 is exactly 999% and is
    // still written out, while 10.0 is 1000% and meets the cap. The cap does not touch -15, and
    // the neutral rows keep their arrows but lose the colour.
    const Case cases[] = {
        {"0.004", false, "<div class=\"d flat\">■ 0%</div>"},
        {"0.015", false, "<div class=\"d pos\">▲ 2%</div>"},
        {"-0.005", false, "<div class=\"d neg\">▼ 1%</div>"},
        {"10.0", false, "<div class=\"d pos\">▲ peste 999%</div>"},
        {"9.99", false, "<div class=\"d pos\">▲ 999%</div>"},
        {"-15", false, "<div class=\"d neg\">▼ 1500%</div>"},
        {std::nullopt, false, "<div class=\"d flat\">—</div>"},
        {"0.12", true, "<div class=\"d flat\">▲ 12%</div>"},
        {"-0.12", true, "<div class=\"d flat\">▼ 12%</div>"},
    };
    for (const Case& c : cases) {
        EXPECT_THAT(SintezaHtml::KpiCard(Tile("1000", c.delta), false, false, c.neutral, std::nullopt),
                    HasSubstr(c.line))
            << c.line;
    }
}

TEST(SintezaHtmlTilesTest, WholeTileMarkup) {
    // One full comparison fixes the order of label, value, change and sub-line. The value
    // 1234567.5 rounds up to 1.234.568, and the letter â becomes a reference while ă and ț stay as
    // they are.
    EXPECT_EQ(SintezaHtml::KpiCard(Tile("1234567.5", "0.25"), false, true, false, std::nullopt),
              "<div class=\"kpi lead\"><div class=\"k\">V&#226;nzări</div><div class=\"v num\">1.234.568</div>"
              "<div class=\"d pos\">▲ 25%</div><div class=\"u\">fără TVA</div></div>");
    // The value 0 must not be printed when the figure is marked missing. The reason takes the
    // sub-line's place, yet the 30% change is still shown.
    Kpi missing = Tile("0", "0.3");
    missing.missing = "vânzările nu sunt încă înregistrate";
    missing.sub.clear();
    EXPECT_EQ(SintezaHtml::KpiCard(missing, false, false, false, std::nullopt),
              "<div class=\"kpi\"><div class=\"k\">V&#226;nzări</div><div class=\"v num\">–</div>"
              "<div class=\"d pos\">▲ 30%</div><div class=\"u\">v&#226;nzările nu sunt &#238;ncă "
              "&#238;nregistrate</div></div>");
    // An empty sub-line keeps its div, so the tile has the same structure with or without text.
    Kpi no_sub = Tile("5");
    no_sub.sub.clear();
    EXPECT_THAT(SintezaHtml::KpiCard(no_sub, false, false, false, std::nullopt), HasSubstr("<div class=\"u\"></div>"));
}

TEST(SintezaHtmlTilesTest, CashFlowTileComparesInLeiWithTheLabel) {
    // Passing a label switches the tile to amounts in lei. The signed flag is on as well, so the
    // value's own colour is checked beside that of the change.
    const std::optional<std::string> label = "martie 2024";
    // No prior amount is set yet, so the change is a dash even though a label is given.
    Kpi flow = Tile("100.4");
    EXPECT_THAT(SintezaHtml::KpiCard(flow, true, false, false, label), HasSubstr("<div class=\"d flat\">—</div>"));
    // 100.4 and 99.6 both round to 100, so the line shows no change although the exact values
    // differ by 0.8.
    flow.prior = D("99.6");
    EXPECT_THAT(SintezaHtml::KpiCard(flow, true, false, false, label),
                HasSubstr("<div class=\"v pos num\">100</div><div class=\"d flat\">■ martie 2024: 100 lei</div>"));
    // A prior amount of 1 takes the singular "leu".
    flow.prior = D("1");
    EXPECT_THAT(SintezaHtml::KpiCard(flow, true, false, false, label),
                HasSubstr("<div class=\"d pos\">▲ martie 2024: 1 leu</div>"));
    flow.value = D("-500");
    flow.prior = D("12345");
    EXPECT_THAT(SintezaHtml::KpiCard(flow, true, false, false, label),
                HasSubstr("<div class=\"v neg num\">-500</div><div class=\"d neg\">▼ martie 2024: 12.345 lei</div>"));
    // Zero has the positive colour while its change, 0 against 12345, is a fall; the two colours
    // are decided separately. The label's angle brackets must come out escaped.
    flow.value = D("0");
    EXPECT_THAT(SintezaHtml::KpiCard(flow, true, false, false, std::string("luna <trecută>")),
                HasSubstr("<div class=\"v pos num\">0</div><div class=\"d neg\">▼ luna &lt;trecută&gt;: 12.345 lei"));
}

TEST(SintezaHtmlTilesTest, RankedListWithItsRestRow) {
    // The amounts have fractions to show the rounding in both kinds of row: 12000.5 becomes 12.001
    // and 3500.4 becomes 3.500.
    const std::vector<NamedAmount> clients = {{.name = "Alfa & Beta SRL", .amount = D("12000.5")},
                                              {.name = "Gama", .amount = D("900")}};
    EXPECT_EQ(SintezaHtml::Rank(clients, SintezaHtml::RestLabel(7, "Încă un client", "clienți"), D("3500.4"), "x"),
              "<div class=\"rank\">\r\n"
              "<div class=\"row\"><span class=\"n\">1</span><span class=\"nm\" title=\"Alfa &amp; Beta SRL\">Alfa "
              "&amp; Beta SRL</span><span class=\"amt num\">12.001</span></div>\r\n"
              "<div class=\"row\"><span class=\"n\">2</span><span class=\"nm\" title=\"Gama\">Gama</span><span "
              "class=\"amt num\">900</span></div>\r\n"
              "<div class=\"row\"><span class=\"n rest\">·</span><span class=\"nm muted\">Alți 7 clienți</span><span "
              "class=\"amt num muted\">3.500</span></div>\r\n"
              "</div>");
    // The word searched for occurs in the class of the rest row and in none of the names here, so
    // its absence proves that the row was left out.
    EXPECT_THAT(SintezaHtml::Rank(clients, std::nullopt, D("0"), "x"), Not(HasSubstr("rest")));
    // A rest label and sum are given on purpose: with no ranked names they must not appear.
    EXPECT_EQ(SintezaHtml::Rank({}, std::string("Alți 2 clienți"), D("100"), "Niciun sold în luna curentă."),
              "<div style=\"font-size:10px;color:var(--muted)\">Niciun sold în luna curentă.</div>");

    // One remaining entry uses the given phrase unchanged, two or more are counted, and zero or a
    // negative count gives nothing.
    EXPECT_EQ(SintezaHtml::RestLabel(1, "Încă un client", "clienți"), "Încă un client");
    EXPECT_EQ(SintezaHtml::RestLabel(2, "Încă un furnizor", "furnizori"), "Alți 2 furnizori");
    EXPECT_EQ(SintezaHtml::RestLabel(0, "Încă un client", "clienți"), std::nullopt);
    EXPECT_EQ(SintezaHtml::RestLabel(-3, "Încă un client", "clienți"), std::nullopt);

    // The new model relies on covers_multiple_months being false by default, which selects the
    // sentence about the current month. The end date matters once the flag is set.
    SintezaModel model;
    model.to = 2025y / June / 30;
    EXPECT_EQ(SintezaHtml::NoBalanceText(model), "Niciun sold în luna curentă.");
    model.covers_multiple_months = true;
    EXPECT_EQ(SintezaHtml::NoBalanceText(model), "Niciun sold la 30.06.2025.");
}

// The two amounts go in separately, so the totals shown above the wording play no part here.
TEST(SintezaHtmlTilesTest, AssociateFiguresSayWhichAccountsTheyHold) {
    using Pair = std::pair<std::string, std::string>;
    struct Case {
        const char* associates;
        const char* affiliates;
        bool owes;
        Pair wording;
    };
    // Amounts that print as zero count as absent: -0.40 leaves the affiliates alone and 0.3 leaves
    // the associates alone. With nothing on either side the associates' wording is the fallback.
    // The two full cases differ in the last words, to repay or to collect.
    const Case cases[] = {
        {"1200",
         "800",
         true,
         {"Creditare societate", "asociați 1.200 (4551) · entități afiliate 800 (4511), de restituit"}},
        {"1200", "800", false, {"Sume de încasat", "asociați 1.200 (4551) · entități afiliate 800 (4511), de încasat"}},
        {"-0.40", "1000", true, {"Datorii către entități afiliate", "sold 4511, de restituit"}},
        {"0", "1000", false, {"Sume de încasat de la entitățile afiliate", "sold 4511, de încasat"}},
        {"500", "0.3", true, {"Creditare societate", "sold 4551, de restituit asociaților"}},
        {"500", "0", false, {"Sume de încasat de la asociați", "sold 4551, de încasat de la asociați"}},
        {"0", "0", true, {"Creditare societate", "sold 4551, de restituit asociaților"}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(SintezaHtml::AssociateTile(D(c.associates), D(c.affiliates), c.owes), c.wording) << c.wording.first;
}

}  // namespace
}  // namespace tallyvane::reports
