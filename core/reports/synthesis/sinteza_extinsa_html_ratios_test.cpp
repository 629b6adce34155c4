/*
 * Checks the wording, order and markup of the ratios card against columns filled in by hand. Year
 * builds a complete, closed year, and each test then changes only the fields that should cause a
 * label, row or note. The ratio values are set directly rather than computed from the operands, so
 * a test that removes a ratio must also set the field that explains why. Most checks go through
 * RatiosBlock for the markup or RatiosNotes for the sentences, and a few call a sentence builder
 * directly.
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
using ::testing::Contains;
using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::Not;
using H = SintezaExtinsaHtml;
using Column = SintezaRatios::Column;

Decimal D(const char* text) { return Decimal::Parse(text); }

//! A whole year, booked and closed, with every ratio computed and no stock.
Column Year(int year) {
    // The operands and the ratios agree with each other: 150000 ÷ 100000 is 1.5, 20000 ÷ 80000 is
    // 25%, and -55350 is -12.3% of 450000 and -11.1% of 500000. Keep them in step when changing
    // one, as nothing here recomputes them.
    Column c;
    c.in.from = std::chrono::year{year} / January / 1;
    c.in.to = std::chrono::year{year} / December / 31;
    // The full day count makes the first counted day 1 January, so neither the labels nor the
    // notes report a later start. A leap year needs 366, or the count would begin on 2 January.
    c.in.zile = std::chrono::year{year}.is_leap() ? 366 : 365;
    c.in.zile_an = c.in.zile;
    // With an opening balance the column gets no basis note, and the average of current assets is
    // (150000 + 130000) ÷ 2 = 140000, the divisor the tests look for.
    c.in.has_opening = true;
    c.in.year_over = true;
    c.in.active_circulante = D("150000");
    c.in.active_circulante_opening = D("130000");
    c.in.datorii_scurt = D("100000");
    c.in.datorii_lung = D("20000");
    c.in.capitaluri_proprii = D("80000");
    c.in.cifra_afaceri = D("500000");
    c.in.cheltuieli_exploatare = D("450000");
    c.in.rezultat_exploatare = D("-55350");
    c.lichiditate = D("1.5");
    c.indatorare = D("25.0");
    c.rentabilitate_resurse = D("-12.3");
    c.rentabilitate_vanzari = D("-11.1");
    c.rotatii_active_circulante = D("3.57");
    return c;
}

SintezaModel Model(SintezaRatios::Result ratios) {
    SintezaModel model;
    model.ratios = std::move(ratios);
    return model;
}

// Cuts one row out of the card, from its opening tags up to but not including the closing row tag.
// An unknown label gives an empty string, so a substring check on a missing row fails instead of
// matching text elsewhere in the card.
std::string RowOf(const std::string& card, std::string_view label) {
    const std::size_t at = card.find("<tr><td>" + std::string(label));
    if (at == std::string::npos) return {};
    return card.substr(at, card.find("</tr>", at) - at);
}

TEST(SintezaExtinsaHtmlRatiosTest, ValuesOperandsAndThePaddedColumn) {
    SintezaModel model = Model({.current = Year(2024)});
    const std::string plain = H::RatiosBlock(model);
    EXPECT_THAT(plain, HasSubstr("<h2>Indicatori financiari<span class=\"tot\">de la 1 ianuarie 2024</span></h2>"));
    EXPECT_THAT(plain, HasSubstr("<table><colgroup><col><col class=\"v\"></colgroup><thead><tr><th>Indicator</th>"
                                 "<th>ian–dec 2024</th></tr></thead>"));
    // The trailing < in the label ends the match at the full name; without it, the prefix would
    // also fit the two liquidity rows that leave out 542 or 463.
    EXPECT_EQ(RowOf(plain, "Lichiditate curentă<"),
              "<tr><td>Lichiditate curentă<small>active circulante ÷ datorii pe termen scurt</small></td><td "
              "class=\"num\"><b>1,50</b><small>150.000 ÷ 100.000</small></td>");
    // A negative percentage arrives already wrapped in a span, inside the bold tag, while its
    // operands stay plain text with a minus sign.
    EXPECT_THAT(RowOf(plain, "Rata rentabilității resurselor"),
                HasSubstr("<b><span class=\"neg\">-12,3%</span></b><small>-55.350 ÷ 450.000</small>"));
    EXPECT_THAT(RowOf(plain, "Datorii totale"), HasSubstr("<b>150,0%</b><small>120.000 ÷ 80.000</small>"));
    EXPECT_THAT(RowOf(plain, "Numărul mediu"), HasSubstr("<b>3,57</b><small>500.000 ÷ 140.000</small></td>"));
    // No stock anywhere: no stock row, and the note says so.
    EXPECT_THAT(plain, Not(HasSubstr("Durata medie a unei rotații a stocurilor")));
    EXPECT_THAT(plain,
                HasSubstr("<p>Firma nu are stocuri, așa că durata de rotație a stocurilor nu este arătată.</p>"));
    // No ratio is missing, so the card must not carry a legend for a dash it does not show.
    EXPECT_THAT(plain, Not(HasSubstr("„–”")));
    // The display order.
    std::size_t at = 0;
    // Each search starts where the previous label was found, so a label that comes too early is
    // not found and the assertion fails. This is the order of the row calls, not that of the
    // RatioLabels entries.
    for (const char* label : {"Lichiditate curentă<", "Grad de îndatorare", "Datorii totale",
                              "Rata rentabilității "
                              "resurselor",
                              "Rata rentabilității vânzărilor", "Numărul mediu"}) {
        const std::size_t found = plain.find(label, at);
        ASSERT_NE(found, std::string::npos) << label;
        at = found;
    }

    // A single paid amount is enough for the dividends to count as present, which switches on the
    // blank second column in the definitions, the header and every row.
    model.dividends = SintezaDividends::Result{};
    model.dividends->current.platite = D("100");
    const std::string padded = H::RatiosBlock(model);
    EXPECT_THAT(padded, HasSubstr("<colgroup><col><col class=\"v\"><col class=\"v\"></colgroup><thead><tr><th>Indicator"
                                  "</th><th>ian–dec 2024</th><th></th></tr>"));
    EXPECT_THAT(RowOf(padded, "Grad de îndatorare"), HasSubstr("</small></td><td class=\"num\"></td>"));
    EXPECT_EQ(H::RatiosBlock(SintezaModel{}), "");
}

TEST(SintezaExtinsaHtmlRatiosTest, LabelsOfTwoColumns) {
    Column current = Year(2025);
    current.in.to = 2025y / June / 30;
    // 1 January to 30 June 2025, both days included, so the current column starts with the year
    // and the subtitle says so.
    current.in.zile = 181;
    Column prior = Year(2024);
    SintezaRatios::Result ratios{.current = current, .prior = prior};
    EXPECT_EQ(H::RatiosSubtitle(ratios), "de la 1 ianuarie 2025, comparativ cu anul 2024 întreg");
    EXPECT_EQ(H::RatioColumnLabel(prior, true), "2024");
    // Books that start in April of the prior year.
    ratios.prior->in.zile = 275;  // 1 April to 31 December of a leap year
    // The shorter day count alone changes the label; in.from is still 1 January. The subtitle
    // below follows the label and speaks of a period, not of a whole year.
    EXPECT_EQ(H::RatioColumnLabel(*ratios.prior, true), "apr–dec 2024");
    EXPECT_EQ(H::RatiosSubtitle(ratios), "de la 1 ianuarie 2025, comparativ cu perioada apr–dec 2024");
    ratios.current.in.zile = 30;  // counted from 1 June
    EXPECT_EQ(H::RatiosSubtitle(ratios), "de la 1 iunie 2025, comparativ cu perioada apr–dec 2024");
    EXPECT_EQ(H::RatioColumnLabel(ratios.current, false), "iun 2025");
}

TEST(SintezaExtinsaHtmlRatiosTest, NotesExplainEveryGap) {
    // Rotations over 120 of 365 days, cut short by the last posting in the month of the end.
    Column current = Year(2025);
    current.in.to = 2025y / April / 30;
    // The days up to 30 April. The last posting on 20 April brings the rotations down to 110 days,
    // the number expected in both the note and the operands.
    current.in.zile = 120;
    current.in.year_over = false;
    current.in.last_posting = 2025y / April / 20;
    current.rentabilitate_resurse.reset();
    current.rentabilitate_vanzari.reset();
    // A stock balance brings the stock row into play, so a missing duration has to be explained
    // and not passed over.
    current.in.stocuri = D("1000");
    current.zile_stoc.reset();
    current.r5_blanked_by_open = true;
    Column prior = Year(2024);
    // Only the prior column holds products, so the sentence must name 2024; once both columns hold
    // them, at the end of this test, the label must be gone.
    prior.in.produse = true;
    SintezaRatios::Result ratios{.current = current, .prior = prior};
    const std::vector<std::string> notes = H::RatiosNotes(ratios);
    EXPECT_THAT(notes, Contains(HasSubstr("Durata de rotație a stocurilor nu se calculează pentru 2024: stocurile "
                                          "cuprind producție în curs")));
    EXPECT_THAT(notes, Contains("Numărul de rotații este adus la un an întreg: × 365 ÷ 110 pentru 01.01.2025–"
                                "20.04.2025, data ultimei înregistrări."));
    EXPECT_THAT(notes, Contains("Ratele de rentabilitate și durata de rotație a stocurilor nu sunt arătate pentru "
                                "ian–apr 2025: luna aprilie 2025 are înregistrări doar până la 20.04.2025."));
    EXPECT_THAT(H::RatiosBlock(Model(ratios)), HasSubstr("<b>3,57</b><small>500.000 ÷ 140.000 × 365 ÷ 110</small>"));
    // The last posting falls in the month before the end, so the sentence blames the books as a
    // whole and not April. The false flag also leaves out the stock duration.
    EXPECT_EQ(H::CutRatiosSentence(2025y / March / 28, 2025y / April / 30, "ian–apr 2025", false),
              "Ratele de rentabilitate nu sunt arătate pentru ian–apr 2025: contabilitatea are înregistrări doar până "
              "la 28.03.2025.");

    // Both columns with products: no label.
    ratios.current.in.produse = true;
    EXPECT_THAT(H::RatiosNotes(ratios),
                Contains(HasSubstr("Durata de rotație a stocurilor nu se calculează: stocurile")));
}

TEST(SintezaExtinsaHtmlRatiosTest, UnbookedMonthsAndATakeOverOnlyPriorYear) {
    Column current = Year(2024);
    current.in.unbooked_months = {2024y / November / 1};
    current.rotatii_active_circulante.reset();
    Column prior = Year(2023);
    // An unbooked year must silence the other notes on this column. The last posting in June would
    // otherwise call for the sentence on books that stop early, which the loop below rules out.
    prior.in.year_unbooked = true;
    prior.in.has_opening = false;
    prior.in.last_posting = 2023y / June / 30;
    prior.rentabilitate_resurse.reset();
    prior.rentabilitate_vanzari.reset();
    prior.rotatii_active_circulante.reset();
    const std::vector<std::string> notes = H::RatiosNotes({.current = current, .prior = prior});
    EXPECT_THAT(notes, Contains("Luna noiembrie 2024 nu are venituri și cheltuieli înregistrate, așa că numărul de "
                                "rotații nu este arătat pentru ian–dec 2024."));
    EXPECT_THAT(notes,
                Contains("Pentru 2023 evidența conține doar soldurile preluate, fără venituri și cheltuieli, așa "
                         "că indicatorii calculați din venituri și cheltuieli nu sunt arătați."));
    for (const std::string& note : notes) {
        EXPECT_THAT(note, Not(HasSubstr("pentru 2023:")));
        EXPECT_THAT(note, Not(HasSubstr("Pentru 2023 nu există")));
    }
    // Every dash in both columns has its own sentence, so the last note must not be the legend.
    EXPECT_THAT(notes.back(), Not(HasSubstr("„–”")));

    // An unfinished year adds încă, and the second month switches the sentence to the plural. The
    // last argument stands for a card with a stock row, so both rotation ratios are named.
    current.in.year_over = false;
    current.in.unbooked_months.push_back(2024y / December / 1);
    EXPECT_EQ(
        H::UnbookedRatiosSentence(current, "ian–dec 2024", true),
        "Lunile noiembrie 2024 și decembrie 2024 nu au încă venituri și cheltuieli înregistrate, așa că durata de "
        "rotație a stocurilor și numărul de rotații nu sunt arătate pentru ian–dec 2024.");
}

TEST(SintezaExtinsaHtmlRatiosTest, TheDashLegend) {
    Column column = Year(2024);
    // Turnover stays at 500000, so zero or negative operands cannot explain the missing margin and
    // the long legend is expected.
    column.rentabilitate_vanzari.reset();  // a result beyond a positive turnover
    EXPECT_EQ(H::RatiosNotes({.current = column}).back(),
              "„–”: indicatorul nu se calculează (o valoare din calcul este zero sau negativă ori rezultatul depășește "
              "cifra de afaceri, în valoare absolută).");
    column = Year(2024);
    // The margin is still present here, so the missing liquidity alone asks for the legend, in its
    // short form.
    column.lichiditate.reset();
    column.in.datorii_scurt = D("0");
    EXPECT_EQ(H::RatiosNotes({.current = column}).back(),
              "„–”: indicatorul nu se calculează (o valoare din calcul este zero sau negativă).");
    column = Year(2024);
    // A missing debt ratio with negative equity has a note of its own, so this case looks for that
    // sentence and not for the legend.
    column.indatorare.reset();
    column.in.capitaluri_proprii = D("-10");
    EXPECT_THAT(H::RatiosNotes({.current = column}),
                Contains("Gradul de îndatorare și raportul datoriilor totale la capitalurile proprii nu se calculează "
                         "când capitalurile proprii sunt zero sau negative."));
}

TEST(SintezaExtinsaHtmlRatiosTest, TreasuryAdvancesAndColumnBasis) {
    Column column = Year(2024);
    column.in.avans542 = D("20000");
    // Stops the test early if 20000 is not material for this column, since the note and the extra
    // row both depend on it.
    ASSERT_TRUE(column.Material542());
    const std::vector<std::string> notes = H::RatiosNotes({.current = column});
    // The column ends on 31 December, so the balance in the books is appended to the general note;
    // the match spans the point where the two texts meet.
    EXPECT_THAT(notes, Contains(HasSubstr("personalul (4282). Contabilitatea are însă la 31.12.2024 un sold de 20.000 "
                                          "lei în contul 542, cuprins în activele circulante")));
    EXPECT_THAT(H::RatiosBlock(Model({.current = column})),
                HasSubstr("<tr><td>Lichiditate curentă fără avansurile de trezorerie<small>"));
    // With both dates set, the sentence joins the missing opening balance and the later start of
    // the day count with și.
    EXPECT_EQ(H::ColumnBasisSentence("apr–dec 2024", 2024y / December / 31, 2024y / April / 1),
              "Pentru apr–dec 2024 nu există sold la 31 decembrie al anului anterior: mediile sunt soldurile de la "
              "31.12.2024 și zilele se numără de la 01.04.2024.");
    EXPECT_EQ(H::ZeroOpeningSentence("apr–dec 2024", 2024y / April / 1),
              "Pentru apr–dec 2024 contabilitatea începe la 01.04.2024, fără solduri preluate: soldul de la 31 "
              "decembrie al anului anterior este 0, iar zilele se numără de la 01.04.2024.");
    EXPECT_THAT(H::AppendixRuleSentence(20, 8),
                HasSubstr("Sunt afișate primele 20 conturi de cheltuieli și primele 8"));
}

}  // namespace
}  // namespace tallyvane::reports
