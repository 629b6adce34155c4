/*
 * Renders the report from one hand-built quarter and compares the HTML with literal fragments and
 * with pieces rebuilt by calling the renderer's own helpers. Quarter() supplies the model, built
 * from Month() points, and the tests that need another situation change their local copy before
 * rendering. Where a helper builds the expected piece, the test proves where the piece stands and
 * not what it says; literals cover the wording. Expected strings are byte-exact, with CR LF line
 * ends and numeric references for some accented letters, so a change to spacing or escaping in the
 * renderer shows up here.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "core/common/decimal.h"
#include "core/reports/framework/product_brand.h"
#include "core/reports/synthesis/sinteza_html.h"
#include "core/reports/synthesis/sinteza_model.h"

namespace tallyvane::reports {
namespace {

using common::Decimal;
using namespace std::chrono;
using ::testing::HasSubstr;
using ::testing::Not;
using ::testing::StartsWith;

// Amounts are given as text so that a value such as 0.01 reaches the Decimal exactly, without
// passing through a binary floating-point number.
Decimal D(const char* text) { return Decimal::Parse(text); }

// The search resumes one character after the previous hit, so overlapping occurrences would count
// too. For the tags and the footer counted here that gives the plain number of copies.
std::size_t Count(std::string_view text, std::string_view piece) {
    std::size_t count = 0;
    for (std::size_t at = text.find(piece); at != std::string_view::npos; at = text.find(piece, at + 1)) ++count;
    return count;
}

// Payments are fixed at 100, and the cash flow follows from the receipts: 3000 received gives a
// flow of 2900. The month's turnover equals its sales. Loans default to zero, so a month has loan
// receipts just where a test passes them.
MonthPoint Month(int month, const char* label, const char* sales, const char* receipts, const char* loans = "0") {
    MonthPoint point{.year = 2025, .month = month, .label = label};
    point.vanzari = D(sales);
    point.incasari = D(receipts);
    point.plati = D("100");
    point.flux_numerar = point.incasari - point.plati;
    point.incasari_din_credite = D(loans);
    point.cifra_afaceri_luna = point.vanzari;
    return point;
}

//! The first quarter of 2025 of a VAT payer under profit tax.
SintezaModel Quarter() {
    // Fields not set here keep the model's defaults, among them the cumulative year-to-date
    // figures. Tests receive the model by value and may change it freely.
    SintezaModel model;
    model.cabinet_name = "Contabil & Asociații";
    model.cabinet_sub = "CIF RO123";
    model.client_name = "Îndrăzneala SRL";
    model.anchor_label = "trimestrul I 2025";
    model.anchor_year = 2025;
    model.anchor_month = 3;
    model.prior_period_label = "trimestrul trecut";
    model.from = 2025y / January / 1;
    model.to = 2025y / March / 31;
    model.covers_multiple_months = true;
    model.is_vat_payer = true;
    model.regime = repositories::TaxRegime::ProfitTax;
    model.generated_on = 2025y / April / 7;
    // Sales and payments carry a change as a fraction, so 0.25 prints as 25%. Receipts carry none
    // and get the dash that stands for no comparison.
    model.vanzari = {.label = "Vânzări", .value = D("12000"), .delta_pct = D("0.25")};
    model.incasari = {.label = "Încasări", .value = D("8000")};
    model.plati = {.label = "Plăți", .value = D("7000"), .delta_pct = D("0.5")};
    // The cash flow has a prior amount instead of a percentage, because its tile compares in lei:
    // -1000 against 250 is a fall.
    model.flux_numerar = {.label = "Flux de numerar", .value = D("-1000"), .prior = D("250")};
    model.disponibil_casa = {.label = "Casa", .value = D("500")};
    model.disponibil_banca = {.label = "Banca", .value = D("9000")};
    // The months add up to the sales and receipts tiles (three times 4000 is 12000; 3000 + 2000 +
    // 3000 is 8000), but not to the payments tile, which says 7000 against 3 times 100.
    model.months = SharedList<MonthPoint>(
        {Month(1, "ian 25", "4000", "3000"), Month(2, "feb 25", "4000", "2000"), Month(3, "mar 25", "4000", "3000")});
    return model;
}

// The start, the seam between the sheets and the end are pinned as literals, so the order of the
// parts is fixed without repeating the whole page.
TEST(SintezaHtmlPageTest, TheDocumentHasTwoSheetsWithTheSameFooter) {
    const SintezaModel model = Quarter();
    const std::string html = SintezaHtml::Render(model);
    EXPECT_THAT(html, StartsWith("<!DOCTYPE html>\r\n<html lang=\"ro\">\r\n<head>\r\n<meta charset=\"utf-8\">\r\n"
                                 "<title>Sinteză financiară</title>\r\n<style>\r\n:root{--ink:#16263f;"));
    EXPECT_THAT(html, HasSubstr("<div class=\"toolbar\"><button onclick=\"window.print()\">Printează / Salvează "
                                "PDF</button></div>\r\n<div class=\"page\">\r\n<div class=\"head\">"));
    EXPECT_EQ(Count(html, "<div class=\"page\">"), 2u);
    // The footer is rebuilt with the same two calls, so this part checks that both sheets carry an
    // identical one. Its wording is covered by FooterByOfficeAndCeilings.
    const std::string footer = SintezaHtml::Footer(model, SintezaHtml::BaseAttribution(model));
    EXPECT_EQ(Count(html, footer), 2u);
    // The first footer must close its page directly before the second page opens. Counting alone
    // would also accept two footers on one sheet.
    EXPECT_THAT(html, HasSubstr(footer + "\r\n</div>\r\n<div class=\"page\">\r\n<div class=\"head cont\">"));
    EXPECT_TRUE(html.ends_with(footer + "\r\n</div>\r\n</body>\r\n</html>\r\n"));
    // Every line break of the markup is CR LF, the style sheet's as well.
    for (std::size_t at = html.find('\n'); at != std::string::npos; at = html.find('\n', at + 1))
        ASSERT_EQ(html[at - 1], '\r') << html.substr(at > 60 ? at - 60 : 0, 60);
    // The standard report keeps the stock colours.
    const std::string_view sheet = SintezaHtml::BaseStyleSheet();
    EXPECT_THAT(std::string(sheet), HasSubstr("--navy:#1d4773"));
    EXPECT_THAT(std::string(sheet), HasSubstr("@page{size:A4 portrait;margin:0}"));
}

// The title is passed with angle brackets to show that it is escaped, while the third argument is
// ready-made markup that must come through unchanged. The last argument, 110, is also handed to
// ResultBars below, and both must agree for the chart comparison to hold.
TEST(SintezaHtmlPageTest, SheetOneHeadTilesSummaryCardAndCharts) {
    const SintezaModel model = Quarter();
    const std::string sheet = SintezaHtml::Sheet1(model, "Sinteză <financiară>", "<div class=\"ln\">W</div>", 110);
    EXPECT_THAT(sheet, StartsWith("<div class=\"head\">\r\n  <div class=\"brand\">Contabil &amp; "
                                  "Asociații<small>CIF RO123</small></div>\r\n  <div class=\"title\"><h1>Sinteză "
                                  "&lt;financiară&gt;</h1><div class=\"period\">trimestrul I 2025</div></div>\r\n"
                                  "  <div class=\"doc\"><div class=\"client\">&#206;ndrăzneala SRL</div></div>"));
    // Six tiles: cash and bank lead, payments neutral, the cash flow signed and compared in lei.
    const std::size_t kpis = sheet.find("<div class=\"kpis\">");
    // A missing tile row has to stop the test here, since substr() with npos as its start throws
    // out_of_range.
    ASSERT_NE(kpis, std::string::npos);
    // The flags are, in order, signed value, lead and neutral. The last argument selects the
    // comparison in lei when it holds a label and the percentage when it is empty.
    const std::vector<std::string> tiles = {
        SintezaHtml::KpiCard(model.disponibil_casa, false, true, false, std::nullopt),
        SintezaHtml::KpiCard(model.disponibil_banca, false, true, false, std::nullopt),
        SintezaHtml::KpiCard(model.vanzari, false, false, false, std::nullopt),
        SintezaHtml::KpiCard(model.incasari, false, false, false, std::nullopt),
        SintezaHtml::KpiCard(model.plati, false, false, true, std::nullopt),
        SintezaHtml::KpiCard(model.flux_numerar, true, false, false, model.prior_period_label)};
    std::string row;
    for (const std::string& tile : tiles) row += tile + "\r\n";
    // The extra 20 characters are the opening div tag (18) and its CR LF (2), so the comparison
    // covers the tag and the six tiles with nothing in between.
    EXPECT_EQ(sheet.substr(kpis, row.size() + 20), "<div class=\"kpis\">\r\n" + row);
    EXPECT_THAT(row, HasSubstr("<div class=\"v neg num\">-1.000</div>"));
    EXPECT_THAT(row, HasSubstr("trimestrul trecut: 250 lei"));
    // Payments went up by half, so the arrow points up, but the neutral flag keeps the colour
    // class at flat: higher payments are neither good nor bad by themselves.
    EXPECT_THAT(row, HasSubstr("<div class=\"d flat\">▲ 50%</div>"));
    EXPECT_EQ(Count(row, "kpi lead"), 2u);

    // Fixes the order inside the summary: heading, narrative, then the caller's lines. The
    // profit-and-loss card follows the closed summary and comes before the monthly charts.
    EXPECT_THAT(sheet, HasSubstr("<div class=\"summary\"><div class=\"hd\">Pe scurt</div>\r\n" +
                                 SintezaHtml::Narrative(model) + "<div class=\"ln\">W</div>\r\n</div>\r\n" +
                                 SintezaHtml::PnlCard(model) + "\r\n<div class=\"charts3\">"));
    EXPECT_THAT(sheet, HasSubstr("<h2>Vânzări vs. încasări</h2>"));
    // The model is a VAT payer, so the legend says that sales exclude VAT and receipts include it.
    EXPECT_THAT(sheet, HasSubstr("<span><i style=\"background:var(--navy)\"></i>Vânzări, fără TVA</span>"
                                 "<span><i style=\"background:var(--gold)\"></i>Încasări, cu TVA</span>"));
    EXPECT_THAT(sheet, HasSubstr("<h2>Încasări vs. plăți</h2>"));
    EXPECT_THAT(sheet, HasSubstr("<h2>Flux de numerar</h2>\r\n" + SintezaHtml::ResultBars(model.months.Items(), 110) +
                                 "\r\n</div>\r\n</div>"));
    EXPECT_EQ(Count(sheet, "<svg"), 4u);  // the turnover chart and the three monthly charts
}

// First the legend wording is driven by VAT status and loans, then the month figures decide
// between charts and a single explanatory card.
TEST(SintezaHtmlPageTest, ReceiptsLegendAndEmptyCharts) {
    SintezaModel model = Quarter();
    EXPECT_EQ(SintezaHtml::SalesChartReceiptsLegend(model), "Încasări, cu TVA");
    model.is_vat_payer = false;
    EXPECT_EQ(SintezaHtml::SalesChartReceiptsLegend(model), "Încasări");
    // Loan receipts of 0.4 leu leave the wording alone and 0.6 leu changes it, which fits a
    // decision on whole lei: 0.4 rounds to 0 and 0.6 to 1.
    model.months = SharedList<MonthPoint>({Month(1, "ian 25", "10", "10", "0.4"), Month(2, "feb 25", "10", "10")});
    EXPECT_EQ(SintezaHtml::SalesChartReceiptsLegend(model), "Încasări");
    model.months = SharedList<MonthPoint>({Month(1, "ian 25", "10", "10", "0.6"), Month(2, "feb 25", "10", "10")});
    EXPECT_EQ(SintezaHtml::SalesChartReceiptsLegend(model), "Încasări fără credite");

    // A quarter with nothing posted: one card naming the first and last month.
    MonthPoint empty{.year = 2025, .month = 1, .label = "ian 25"};
    // Copies share the January label, so the other two are renamed; the card's text depends on the
    // first and last labels.
    std::vector<MonthPoint> months = {empty, empty, empty};
    months[1].label = "feb 25";
    months[2].label = "mar 25";
    EXPECT_TRUE(SintezaHtml::ChartsEmpty(months));
    // No months at all also counts as empty, not just months full of zeros.
    EXPECT_TRUE(SintezaHtml::ChartsEmpty({}));
    model.months = SharedList<MonthPoint>(months);
    const std::string sheet = SintezaHtml::Sheet1(model, "Sinteză financiară", "", 110);
    // The card must be the last thing on the sheet. Its heading joins the three chart titles,
    // because it stands in for all three charts at once.
    EXPECT_TRUE(sheet.ends_with(
        "<div class=\"card\"><h2>Vânzări vs. încasări · Încasări vs. plăți · Flux de numerar</h2>\r\n<div "
        "style=\"font-size:10px;color:var(--muted)\">Nicio vânzare, încasare sau plată înregistrată pe luni în ian 25 "
        "– mar 25, așa că graficele lunare nu sunt afișate.</div>\r\n</div>"));
    // With one month the line names it alone, without the dash that joins a first and a last
    // label.
    EXPECT_THAT(SintezaHtml::EmptyChartsLine(std::span(months).first(1)), HasSubstr("pe luni în ian 25, așa"));

    // Any one figure of any month draws the charts.
    for (const auto set : std::vector<void (*)(MonthPoint&)>{
             [](MonthPoint& m) { m.vanzari = D("0.01"); }, [](MonthPoint& m) { m.incasari = D("-1"); },
             [](MonthPoint& m) { m.plati = D("1"); }, [](MonthPoint& m) { m.flux_numerar = D("1"); },
             [](MonthPoint& m) { m.incasari_din_credite = D("1"); }}) {
        // A fresh copy keeps the changes from adding up, so each figure has to work alone. Sales
        // of 0.01 leu are enough although they would print as 0, so the check looks at the exact
        // amount and not at the rounded one. A negative receipt counts as well.
        std::vector<MonthPoint> copy = months;
        set(copy[2]);
        EXPECT_FALSE(SintezaHtml::ChartsEmpty(copy));
    }
}

// The footer depends on the office name, VAT status and tax regime. The attribution is passed in
// as plain markup, which keeps version and date out of these cases.
TEST(SintezaHtmlPageTest, FooterByOfficeAndCeilings) {
    const std::string attribution = "<span>A</span>";
    // The expected text is compared as a prefix, so a case may stop before the parts it does not
    // care about, as the last one does after opening the ceilings line.
    struct Case {
        const char* name;
        const char* office;
        bool vat_payer;
        repositories::TaxRegime regime;
        std::string expected;
    };
    const std::string phrases = "<span>raport client ·</span> <span>cifre informative din contabilitate</span>";
    // A VAT payer has no VAT ceiling and a profit-tax company no micro-enterprise ceiling, which
    // leaves the cash ceiling. The last case is neither, so both others join it. Its office name
    // also has outer blanks, which must be trimmed, and an ampersand, which must be escaped.
    const Case cases[] = {
        {"no office, VAT payer under profit tax: the cash ceiling alone", "", true, repositories::TaxRegime::ProfitTax,
         "<div class=\"foot\"><span class=\"who\">" + phrases +
             "</span>\r\n  <span>A</span>\r\n  <div class=\"l2\"><span>Plafoane: casa 50.000 lei la sf&#226;rșitul "
             "zilei (Legea 70/2015 art. 4&#178;)</span></div></div>"},
        {"an office of blanks is no office", "   ", true, repositories::TaxRegime::ProfitTax,
         "<div class=\"foot\"><span class=\"who\">" + phrases +
             "</span>\r\n  <span>A</span>\r\n  <div class=\"l2\"><span>Plafoane: casa 50.000 lei la sf&#226;rșitul "
             "zilei (Legea 70/2015 art. 4&#178;)</span></div></div>"},
        {"an office, a micro-enterprise outside VAT", " Ana & Co ", false, repositories::TaxRegime::Micro,
         "<div class=\"foot\"><span class=\"who\"><span class=\"cabnm\">Ana &amp; Co&#160;·</span> " + phrases +
             "</span>\r\n  <span>A</span>\r\n  <div class=\"l2\">"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SintezaModel model = Quarter();
        model.cabinet_name = c.office;
        model.is_vat_payer = c.vat_payer;
        model.regime = c.regime;
        const std::string footer = SintezaHtml::Footer(model, attribution);
        EXPECT_THAT(footer, StartsWith(c.expected));
        if (!c.vat_payer) {
            // Spans with a class are not counted, because the searched text ends right after the
            // tag name. The office name and its wrapper therefore stay out of the total of six.
            EXPECT_EQ(Count(footer, "<span>"), 2u + 1u + 3u) << footer;  // two phrases, the attribution, three ceilings
            EXPECT_THAT(footer, HasSubstr("<div class=\"l2\"><span>Plafoane: casa"));
        }
    }

    SintezaModel model = Quarter();
    // The version is asked for at run time, so the test keeps passing when the application version
    // changes.
    EXPECT_EQ(SintezaHtml::BaseAttribution(model), "<span>Generat cu <a href=\"https://tallyvane.ro\">Tallyvane v" +
                                                       ProductBrand::ResolveAppVersion() + "</a> · 07.04.2025</span>");
    model.generated_on.reset();
    // Without a generation date the stamp falls back to the last day of the period, here 31 March.
    EXPECT_EQ(SintezaHtml::Stamp(model), 2025y / March / 31);
    // Phrases are escaped one by one and wrapped in their own span; an empty list yields an empty
    // string and no stray span.
    EXPECT_EQ(SintezaHtml::Phrases(std::vector<std::string>{"a <b>"}), "<span>a &lt;b&gt;</span>");
    EXPECT_EQ(SintezaHtml::Phrases(std::vector<std::string>{}), "");
}

}  // namespace
}  // namespace tallyvane::reports
