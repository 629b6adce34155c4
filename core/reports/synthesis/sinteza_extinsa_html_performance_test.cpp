/*
 * Checks the HTML of the performance and categories cards by searching the returned text for exact
 * fragments, and tests the small helpers directly. Twelve() builds a plain year whose figures are
 * easy to add up, and WithCategories() puts expense categories on top of it. Each test changes a
 * few fields of such a result and renders it again, so the expected totals follow from the fixture
 * and those changes. The fragments contain Romanian number formats and whole sentences, so a
 * change of wording or markup in the cards has to be made here too.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "core/common/decimal.h"
#include "core/reports/synthesis/sinteza_extinsa_html.h"
#include "core/reports/synthesis/sinteza_model.h"

namespace tallyvane::reports {
namespace {

using common::Decimal;
using namespace std::chrono;
using ::testing::EndsWith;
using ::testing::HasSubstr;
using ::testing::Not;
using H = SintezaExtinsaHtml;
using Month = SintezaPerformance::Month;
using Why = SintezaComparison::NoComparison;

// Amounts are given as text, so cents such as 1000.40 never pass through a binary floating-point
// number.
Decimal D(const char* text) { return Decimal::Parse(text); }

std::size_t Count(const std::string& text, std::string_view part) {
    std::size_t count = 0;
    // Moves on by one character after each match, so overlapping matches would be counted too.
    for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++count;
    return count;
}

// A booked month whose turnover equals its revenues, so it does not count as turnover above
// revenues until a test changes it. Without the third argument last year's revenues stay absent.
Month M(const char* revenues, const char* expenses, std::optional<const char*> prior = std::nullopt) {
    Month month;
    month.label = "m";
    month.venituri = D(revenues);
    month.cheltuieli = D(expenses);
    month.cifra_afaceri = D(revenues);
    if (prior) month.venituri_an_trecut = D(*prior);
    month.has_data = true;
    return month;
}

//! Twelve months from July 2024 to June 2025 with revenues 1.000 and expenses 600 each.
SintezaPerformance::Result Twelve() {
    SintezaPerformance::Result result;
    for (int i = 0; i < 12; ++i) {
        Month month = M("1000", "600", "900");
        // Below the revenues of 1000, so the turnover row starts out in its "din care" form.
        month.cifra_afaceri = D("800");
        // The year starts in July: i = 0 gives index 6 and " 24", i = 6 wraps round to index 0,
        // January, with " 25", and i = 11 gives June.
        month.label = std::string(H::ShortMonthNames[static_cast<std::size_t>((i + 6) % 12)]) + (i < 6 ? " 24" : " 25");
        result.months.push_back(month);
    }
    result.ytd_from = 2025y / January / 1;
    result.ytd_to = 2025y / June / 30;
    return result;
}

//! The cells of the table row that starts with the label.
std::string RowOf(const std::string& card, std::string_view label) {
    // Matches the whole label cell, so "Rezultat" does not find "Rezultat înainte de impozit".
    // Only the first such row is returned.
    const std::size_t start = card.find("<td>" + std::string(label) + "</td>");
    if (start == std::string::npos) return {};
    // The closing row tag is left out, which lets EndsWith check the last cell, the total.
    return card.substr(start, card.find("</tr>", start) - start);
}

TEST(SintezaExtinsaHtmlPerformanceTest, TableRowsAndTotals) {
    SintezaPerformance::Result result = Twelve();
    result.months[2].has_data = false;
    // The card adds up amounts without looking at has_data, so the month is zeroed as well;
    // otherwise the totals would still include it.
    result.months[2].venituri = result.months[2].cheltuieli = result.months[2].cifra_afaceri = Decimal();
    result.months[4].venituri_an_trecut.reset();
    // Angle brackets in a label show that the header cells are escaped.
    result.months[0].label = "<iul 24>";
    const std::string card = H::TwelveMonthsCard(result);

    // Eleven months of 1000 - 600 give 4400. No month has tax, so the headline says only
    // "rezultat".
    EXPECT_THAT(card, HasSubstr("<h2>Venituri și cheltuieli · ultimele 12 luni<span class=\"tot num\">rezultat: 4.400 "
                                "lei</span></h2>"));
    EXPECT_THAT(card, HasSubstr("<table class=\"mt\"><tr><th>Lei</th><th>&lt;iul 24&gt;</th><th>aug 24</th>"));
    EXPECT_THAT(card, HasSubstr("<th>iun 25</th><th>Total</th></tr>"));
    // The month without data shows a dash, except for last year's revenues.
    EXPECT_THAT(RowOf(card, "Venituri totale"),
                HasSubstr("<td class=\"num\">1.000</td><td class=\"num\">1.000</td><td class=\"num\">–</td>"));
    EXPECT_THAT(RowOf(card, "Venituri totale"), EndsWith("<td class=\"num\"><b>11.000</b></td>"));
    EXPECT_THAT(card, HasSubstr("<tr class=\"sub\"><td>din care: cifra de afaceri netă</td>"));
    EXPECT_THAT(RowOf(card, "Rezultat"), EndsWith("<td class=\"num\"><b>4.400</b></td>"));
    EXPECT_THAT(RowOf(card, "Venituri totale an trecut"),
                HasSubstr("<td class=\"num\">900</td><td class=\"num\">900</td><td class=\"num\">900</td><td "
                          "class=\"num\">900</td><td class=\"num\">–</td>"));
    // One month without last year's value: no total.
    EXPECT_THAT(RowOf(card, "Venituri totale an trecut"), EndsWith("<td class=\"num\"><b>–</b></td>"));
    EXPECT_THAT(card, Not(HasSubstr("Rezultat după impozit")));
    // The second paragraph belongs to the tax rows, so a card without tax has just one.
    EXPECT_EQ(Count(card, "<p>"), 1u);
    // The paragraph closes right after the fixed text, which shows that no optional sentence was
    // added.
    EXPECT_THAT(card, HasSubstr("fără închiderea lunară în contul 121.</p>"));
    EXPECT_THAT(card, HasSubstr("<span><i style=\"background:var(--muted);height:2px;border-radius:0\"></i>Venituri "
                                "totale, aceeași lună anul trecut</span><span>pe lună, nu cumulat</span></div>"));

    // A row whose months are all absent totals to a dash.
    for (Month& month : result.months) month.has_data = false;
    // Eleven months still hold expenses of 600, so the sum is 6600. The dash therefore comes from
    // the check on absent months and not from a zero total.
    EXPECT_THAT(RowOf(H::TwelveMonthsCard(result), "Cheltuieli"), EndsWith("<td class=\"num\"><b>–</b></td>"));

    // An empty list has no total, which is different from a total of zero.
    EXPECT_EQ(H::PriorYearTotal({}), std::nullopt);
    const std::vector<std::optional<Decimal>> all = {D("1.5"), D("2")};
    const std::vector<std::optional<Decimal>> gap = {D("1.5"), std::nullopt};
    EXPECT_EQ(H::PriorYearTotal(all), D("3.5"));
    EXPECT_EQ(H::PriorYearTotal(gap), std::nullopt);
}

TEST(SintezaExtinsaHtmlPerformanceTest, TaxRowsTurnoverAboveRevenuesAndTakeOver) {
    SintezaPerformance::Result result = Twelve();
    // Index 8 is March 2025. The result before tax is 12 × 400 = 4800, and this tax brings it down
    // to 4400.
    result.months[8].impozit = D("400");
    // One month is above its revenues of 1000, while the year's turnover, 11 × 800 + 1200 = 10000,
    // stays below 12000. The single month alone has to change the label.
    result.months[5].cifra_afaceri = D("1200");
    result.reversals_twelve_months = true;
    const std::string card = H::TwelveMonthsCard(result);
    EXPECT_THAT(card, HasSubstr("<span class=\"tot num\">rezultat după impozit: 4.400 lei</span>"));
    EXPECT_THAT(card, HasSubstr("<tr><td>Cifra de afaceri netă</td>"));
    EXPECT_THAT(RowOf(card, "Rezultat înainte de impozit"), EndsWith("<b>4.800</b></td>"));
    EXPECT_THAT(RowOf(card, "Impozit pe profit sau pe venit"), HasSubstr("<td class=\"num\">400</td>"));
    EXPECT_THAT(RowOf(card, "Rezultat după impozit"), EndsWith("<b>4.400</b></td>"));
    // RowOf returns an empty string when no row has exactly this label: the plain result row gives
    // way to the rows before and after tax.
    EXPECT_EQ(RowOf(card, "Rezultat"), "");
    EXPECT_THAT(card,
                HasSubstr("închiderea lunară în contul 121. În lunile în care cifra de afaceri netă este mai mare "
                          "decât veniturile totale, celelalte venituri sunt negative"));
    // The reversals sentence must follow the one about turnover, with a single space between them.
    EXPECT_THAT(card, HasSubstr("sau o stornare în roșu. Reluările de provizioane și ajustări"));
    EXPECT_THAT(card, HasSubstr("<p>Impozitul pe profit sau pe venit (grupa 69, fără contul 794) este pe un rând "
                                "separat"));

    // Only the take-over note carries the figures of the twelve months.
    result = Twelve();
    // has_monthly_turnover keeps its default here, so the headline turns to text even though the
    // months hold amounts.
    result.take_over_unsplit = 2025y / March / 31;
    EXPECT_THAT(H::TwelveMonthsCard(result),
                HasSubstr("<span class=\"tot num\">fără înregistrări lunare, doar nota de preluare</span>"));
    EXPECT_THAT(H::TwelveMonthsCard(result),
                HasSubstr("contul 121. Rulajele din 01.01–31.03.2025, preluate cumulat prin nota de preluare (cont "
                          "891), nu sunt în tabel: nu pot fi împărțite pe luni și apar doar în cifrele de la 1 "
                          "ianuarie.</p>"));
    // The take-over date is still set; the flag alone brings back the result, 12 × 400 = 4800.
    result.has_monthly_turnover = true;
    EXPECT_THAT(H::TwelveMonthsCard(result), HasSubstr("<span class=\"tot num\">rezultat: 4.800 lei</span>"));
}

TEST(SintezaExtinsaHtmlPerformanceTest, TurnoverAboveRevenues) {
    struct Case {
        const char* name;
        const char* turnover;
        const char* revenues;
        bool has_data;
        bool above;
    };
    // The added month of 500 is equal on both sides and does not tip a case. In the second, the
    // sums 1500.40 and 1499.50 both round to 1500. In the third, the month itself is passed over,
    // but 1700 against 1500 is above.
    const Case cases[] = {
        {"a booked month above", "1000.40", "999.40", true, true},
        {"equal once rounded", "1000.40", "999.50", true, false},
        {"a month without data counts only in the sums", "1200", "1000", false, true},
        {"below", "900", "1000", true, false},
    };
    for (const Case& c : cases) {
        SintezaPerformance::Result result;
        Month month = M(c.revenues, "0");
        month.cifra_afaceri = D(c.turnover);
        month.has_data = c.has_data;
        result.months = {month, M("500", "0")};
        // The case name is printed on failure, as all cases share this one line.
        EXPECT_EQ(H::CaAboveRevenue(result), c.above) << c.name;
    }
}

// The current amounts add up to 4000.4 and the prior ones to 1999.7, shown as 4.000 and 2.000. The
// middle category rounds to 0 in both years, and the last has no prior amount to work a percentage
// from.
SintezaPerformance::Result WithCategories() {
    SintezaPerformance::Result result = Twelve();
    result.has_prior_ytd = true;
    result.categories = {{"60", "Cheltuieli <materiale> & marfă", D("3000"), D("2000")},
                         {"61", "Servicii", D("0.4"), D("-0.3")},
                         {"62", "Alte servicii", D("1000"), D("0")}};
    return result;
}

TEST(SintezaExtinsaHtmlPerformanceTest, CategoriesCard) {
    const std::string card = H::CategoriesCard(WithCategories(), std::nullopt);
    EXPECT_THAT(card, HasSubstr("<h2>Cheltuieli pe categorii · ian–iun 2025<span class=\"tot num\">4.000 lei</span>"));
    EXPECT_THAT(card, HasSubstr("<table class=\"cat\"><tr><th>Categorie</th><th>ian–iun 2025</th><th>% din total</th>"
                                "<th>ian–iun 2024</th><th>Variație</th></tr>"));
    // 3000 of 4000.4 is shown as 75%, and 3000 against 2000 as +50%. The name also has to come out
    // escaped.
    EXPECT_THAT(card, HasSubstr("<tr><td>Cheltuieli &lt;materiale&gt; &amp; marfă <small>(60)</small></td><td "
                                "class=\"num\">3.000</td><td class=\"num\">75%</td><td class=\"num\">2.000</td><td "
                                "class=\"num\">+50%</td></tr>"));
    // The search is case-sensitive, so "Alte servicii" does not match and only the hidden category
    // could.
    EXPECT_THAT(card, Not(HasSubstr("Servicii <small>")));  // both amounts round to 0 lei
    // A prior amount of 0 is printed as 0, but the variation is a dash, since a percentage needs
    // both amounts to be positive.
    EXPECT_THAT(card, HasSubstr("<td>Alte servicii <small>(62)</small></td><td class=\"num\">1.000</td><td "
                                "class=\"num\">25%</td><td class=\"num\">0</td><td class=\"num\">–</td>"));
    EXPECT_THAT(card, HasSubstr("<tr class=\"t\"><td>Total cheltuieli</td><td class=\"num\">4.000</td><td "
                                "class=\"num\">100%</td><td class=\"num\">2.000</td><td class=\"num\">+100%</td>"));
    EXPECT_THAT(card, HasSubstr("<p>Categoriile sunt grupele de conturi de cheltuieli din planul de conturi (OMFP "
                                "1802/2014). Variația în procente apare numai când ambele sume sunt pozitive.</p>"));
    EXPECT_THAT(card, Not(HasSubstr("Impozit pe profit")));
    EXPECT_THAT(H::CategoriesBlock(WithCategories(), std::nullopt), ::testing::StartsWith("<div class=\"pc\"><div "
                                                                                          "class=\"card\">"));

    // An open period: every variation is a dash and the note says why.
    const std::string open = H::CategoriesCard(WithCategories(), "Variația nu este arătată: x.");
    // Last year's amount stays in the row; only the percentage is withheld.
    EXPECT_THAT(open, HasSubstr("<td class=\"num\">2.000</td><td class=\"num\">–</td></tr>"));
    EXPECT_THAT(open, Not(HasSubstr("+50%")));
    EXPECT_THAT(open, HasSubstr("(OMFP 1802/2014). Variația nu este arătată: x.</p>"));

    // Income tax has its own row, outside the total, and its own paragraph.
    SintezaPerformance::Result taxed = WithCategories();
    // Tax is set for this year only. The years are still compared, so last year's cell shows 0 and
    // not a dash.
    taxed.impozit_ytd = D("160");
    taxed.reversals_ytd = true;
    const std::string with_tax = H::CategoriesCard(taxed, std::nullopt);
    EXPECT_THAT(with_tax, HasSubstr("<tr><td>Impozit pe profit sau pe venit <small>(69)</small></td><td "
                                    "class=\"num\">160</td><td class=\"num\"></td><td class=\"num\">0</td><td "
                                    "class=\"num\">–</td></tr>"));
    EXPECT_THAT(with_tax, HasSubstr("sunt pozitive. Reluările de provizioane și ajustări"));
    EXPECT_THAT(with_tax, HasSubstr("<p>Impozitul pe profit sau pe venit nu intră în total"));

    // Categories that all round to 0 lei still write the table with its total row.
    SintezaPerformance::Result tiny = WithCategories();
    tiny.categories = {{"61", "Servicii", D("0.4"), D("0.2")}};
    // The list is not empty, so the early return for no expenses does not apply, although the
    // table has no category row.
    EXPECT_THAT(H::CategoriesCard(tiny, std::nullopt), HasSubstr("<tr class=\"t\"><td>Total cheltuieli</td><td "
                                                                 "class=\"num\">0</td>"));

    // Twelve() sets no categories, which leads to the short card without a table.
    SintezaPerformance::Result empty = Twelve();
    EXPECT_THAT(H::CategoriesCard(empty, std::nullopt),
                EndsWith("<div class=\"note\"><p>Nicio cheltuială înregistrată în ian–iun 2025.</p></div>\r\n"
                         "</div>\r\n"));
}

TEST(SintezaExtinsaHtmlPerformanceTest, CategoriesWithoutAComparableYear) {
    SintezaPerformance::Result result = WithCategories();
    result.has_prior_ytd = false;
    std::string card = H::CategoriesCard(result, std::nullopt);
    // The share of the total needs only this year's figures, so it stays while the prior amount
    // and the variation turn to dashes.
    EXPECT_THAT(card, HasSubstr("<td class=\"num\">75%</td><td class=\"num\">–</td><td class=\"num\">–</td>"));
    EXPECT_THAT(card, HasSubstr("<p>Nu există înregistrări în contabilitate pentru ian–iun 2024, deci nu există termen "
                                "de comparație.</p>"));

    result.has_prior_ytd = true;
    // Postings exist for the earlier year, but the reason set here rules out the comparison. The
    // month in the sentence comes from data_start.
    result.prior_why = Why::BeforeFirstPosting;
    result.data_start = 2024y / March / 1;
    card = H::CategoriesCard(result, std::nullopt);
    // Sentences built by NoComparisonSentence name the months in full, unlike the short form in
    // the column heads.
    EXPECT_THAT(card, HasSubstr("<p>Nu există termen de comparație pentru ianuarie–iunie 2024: primele înregistrări de "
                                "venituri sau cheltuieli ale firmei sunt din martie 2024.</p>"));
    EXPECT_THAT(card, HasSubstr("<td class=\"num\">100%</td><td class=\"num\">–</td><td class=\"num\">–</td>"));
}

TEST(SintezaExtinsaHtmlPerformanceTest, CategoriesOpenNote) {
    SintezaModel model;
    model.from = 2025y / January / 1;
    model.to = 2025y / March / 31;
    // With neither a last posting nor an open month set, nothing withholds the variation.
    EXPECT_EQ(H::CategoriesOpenNote(model), std::nullopt);
    model.open = SintezaOpenPeriod::Result{.months = {{.month = 2025y / March / 1}}};
    EXPECT_EQ(H::CategoriesOpenNote(model), "Variația nu este arătată: martie 2025 nu pare încă închisă.");
    model.last_posting = 2025y / March / 20;
    // The open month from the previous step is still set, so this also proves that the posting
    // date takes precedence. The last posting, 20 March, lies before the period's end on 31 March.
    EXPECT_EQ(H::CategoriesOpenNote(model), "Variația nu este arătată: înregistrări până la 20.03.2025.");
}

}  // namespace
}  // namespace tallyvane::reports
