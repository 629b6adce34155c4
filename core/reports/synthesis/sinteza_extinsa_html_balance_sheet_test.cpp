/*
 * Checks the balance sheet part of the extended synthesis as finished text: which rows the card
 * shows, how amounts are rounded and written, and which explanatory sentences accompany them. The
 * tests start from At(), a column whose totals add up, and, where a model is needed, from Model(),
 * whose cash agrees with that column. They then change a few fields so that a row or sentence
 * appears, changes or vanishes. The later tests keep altering one sheet or column step by step, so
 * an expectation depends on the assignments above it and the blocks can't be reordered freely.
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
using ::testing::HasSubstr;
using ::testing::Not;
using H = SintezaExtinsaHtml;
using Column = SintezaBalanceSheet::Column;

// Amounts are written as text and parsed, so fractions such as 0.4 or 14999.98 never pass through
// a binary double before they reach the rounding under test.
Decimal D(const char* text) { return Decimal::Parse(text); }

// The figures must stay consistent with each other: 10.000 + 20.000 + 15.000 gives the 45.000 of
// current assets, and 50.000 + 45.000 - 30.000 - 5.000 gives the 60.000 of equity. The fields not
// set here keep their defaults, and the tests fill them in to bring up the optional rows.
Column At(year_month_day at) {
    Column c;
    c.at = at;
    c.active_imobilizate = D("50000");
    c.stocuri = D("10000");
    c.creante = D("20000");
    c.casa_banci = D("15000");
    c.active_circulante = D("45000");
    c.datorii_scurt = D("30000");
    c.datorii_lung = D("5000");
    c.capitaluri_proprii = D("60000");
    c.rezultat_reportat = D("20000");
    c.rezultat_exercitiu = D("8000");
    return c;
}

// Cash 3.000 plus bank 12.000 makes 15.000, the same as casa_banci in At(). Changing one without
// the other would bring the cash footnote into the first test, which expects none.
SintezaModel Model() {
    SintezaModel model;
    model.anchor_label = "iunie 2025";
    model.from = 2025y / June / 1;
    model.to = 2025y / June / 30;
    model.disponibil_casa.value = D("3000");
    model.disponibil_banca.value = D("12000");
    return model;
}

// Collects the first plain cell of each table row. It relies on labels sitting in a bare "<td>"
// while amounts carry a class attribute, so the amounts are not picked up.
std::vector<std::string> RowLabels(const std::string& card) {
    std::vector<std::string> labels;
    for (std::size_t at = card.find("<tr"); at != std::string::npos; at = card.find("<tr", at + 1)) {
        const std::size_t open = card.find("<td>", at);
        // The header row has only "<th>" cells, so the search runs on into the following row.
        // Comparing with the end of the current row drops that hit; otherwise "Active" would be
        // listed twice.
        if (open == std::string::npos || open > card.find("</tr>", at)) continue;
        labels.push_back(card.substr(open + 4, card.find("</td>", open) - open - 4));
    }
    return labels;
}

TEST(SintezaExtinsaHtmlBalanceSheetTest, FifteenRowsWithoutTheOptionalOnes) {
    SintezaBalanceSheet::Result sheet{.current = At(2025y / June / 30)};
    // Neither value is zero, but both round to 0 lei, and that must be enough to leave their rows
    // out. The exact list below would show an extra label if the test for an empty row looked at
    // the unrounded amount.
    sheet.current.investitii = D("0.4");
    sheet.current.provizioane = D("-0.4");
    const std::string card = H::BalanceSheetCard(Model(), sheet);
    EXPECT_EQ(RowLabels(card),
              (std::vector<std::string>{
                  "Active", "Active imobilizate", "Stocuri", "Creanțe", "Casa și conturi la bănci", "Total active",
                  "Datorii", "Datorii pe termen scurt (până la un an)", "Datorii pe termen lung (peste un an)",
                  "Total datorii", "Capitaluri proprii", "Capitaluri proprii (activ net)",
                  "din care: capitalul social, rezervele și alte elemente", "din care: rezultatul reportat (cont 117)",
                  "din care: rezultatul exercițiului"}));
    // With no prior column there is a single date heading. The amount in the title is the equity
    // of the current column.
    EXPECT_THAT(card, HasSubstr("<h2>Bilanț pe scurt<span class=\"tot num\">capitaluri proprii: 60.000 lei</span></h2>"
                                "\r\n<table><thead><tr><th>Lei</th><th>30.06.2025</th></tr></thead>"));
    // Total assets are fixed assets plus current assets: 50.000 + 45.000 = 95.000.
    EXPECT_THAT(card, HasSubstr("<tr class=\"t\"><td>Total active</td><td class=\"num\">95.000</td></tr>"));
    // This row is what remains of equity after the two results: 60.000 - 20.000 - 8.000 = 32.000.
    EXPECT_THAT(card, HasSubstr("<tr class=\"sub\"><td>din care: capitalul social, rezervele și alte elemente</td><td "
                                "class=\"num\">32.000</td></tr>"));
    EXPECT_THAT(card, HasSubstr("<tr class=\"sec\"><td>Datorii</td><td></td></tr>"));
    // The cash row equals sheet one's cash: no footnote.
    EXPECT_THAT(card, Not(HasSubstr("«Casa și conturi la bănci» cuprinde")));
}

TEST(SintezaExtinsaHtmlBalanceSheetTest, TwentyRowsWithBothColumns) {
    SintezaBalanceSheet::Result sheet{.current = At(2025y / June / 30), .prior = At(2024y / December / 31)};
    // The five optional rows join the fifteen fixed ones. Some are set only in the current column
    // and some only in the prior one, since a value in either column must bring up the row for
    // both.
    sheet.current.investitii = D("-0.5");
    sheet.prior->cheltuieli_avans = D("100");
    sheet.current.provizioane = D("200");
    sheet.prior->venituri_avans = D("300");
    sheet.current.neincadrate = D("7");
    // An absent result is not the same as zero: it has to be printed as a dash, as expected below.
    sheet.prior->rezultat_exercitiu.reset();
    const std::string card = H::BalanceSheetCard(Model(), sheet);
    EXPECT_EQ(RowLabels(card).size(), 20u);
    // Half a leu rounds away from zero, so -0.5 becomes -1 and takes the negative style, while the
    // untouched prior column shows 0.
    EXPECT_THAT(card, HasSubstr("<tr><td>Investiții pe termen scurt</td><td class=\"num neg\">-1</td><td "
                                "class=\"num\">0</td></tr>"));
    EXPECT_THAT(card, HasSubstr("<tr class=\"sub\"><td>din care: rezultatul exercițiului</td><td class=\"num\">8.000"
                                "</td><td class=\"num\">–</td></tr>"));
    EXPECT_THAT(card, HasSubstr("<th>30.06.2025</th><th>31.12.2024</th>"));
    // The unplaced row without a listed account gives the fixed sentence.
    EXPECT_THAT(card, HasSubstr("<p>Formulele bilanțului firmei nu cuprind întreaga diferență"));
}

TEST(SintezaExtinsaHtmlBalanceSheetTest, NotesInTheirOrder) {
    SintezaBalanceSheet::Result sheet{.current = At(2025y / June / 30), .prior = At(2024y / December / 31)};
    sheet.source.lunaan = "052024";
    sheet.prior_year_unbooked = true;
    // The two account lists are merged without duplicates and sorted as text, so 4424 comes before
    // 461. Of the seven distinct entries six are named; "<x>" sorts after the digits and is only
    // counted, as "alte 1".
    sheet.current.neincadrate_conturi = {"473", "4424", "461", "1071"};
    sheet.prior->neincadrate_conturi = {"461", "5311.02", "8035", "<x>"};
    // Row numbers are merged too, but ordered by their leading number and then the suffix: 3, 3a,
    // 12, with x1 last because it doesn't start with a digit. Plain text order would put 12 first.
    sheet.current.failed_rows = {"12", "3a"};
    sheet.prior->failed_rows = {"3a", "x1", "3"};
    const std::vector<std::string> notes = H::BalanceSheetNotes(sheet, true);
    ASSERT_EQ(notes.size(), 8u);
    EXPECT_EQ(notes[1], "Formulele rândurilor sunt cele din bilanțul firmei calculat pentru 05.2024.");
    EXPECT_THAT(notes[3], HasSubstr("calculat ca în prima parte a raportului (de la 1 ianuarie). Capitalul social"));
    EXPECT_EQ(notes[4],
              "Rezultatul exercițiului 2024 nu este arătat: pentru acel an evidența conține doar soldurile "
              "preluate, fără venituri și cheltuieli.");
    EXPECT_EQ(notes[6],
              "Soldurile conturilor 1071, 4424, 461, 473, 5311.02, 8035 și alte 1 nu intră în nicio formulă "
              "a bilanțului; sunt arătate separat.");
    EXPECT_EQ(notes[7], "Formulele rândurilor 3, 3a, 12, x1 din bilanțul firmei nu au putut fi calculate.");

    sheet.prior_year_unbooked = false;
    // Five characters instead of six can't be read as month and year, so the note must name the
    // default formulas rather than print a broken period.
    sheet.source.lunaan = "52024";
    // One failed row calls for the singular wording. The name also has to come out escaped,
    // because the notes are placed in HTML.
    sheet.current.failed_rows = {"<7>"};
    sheet.prior->failed_rows.clear();
    const std::vector<std::string> other = H::BalanceSheetNotes(sheet, false);
    EXPECT_THAT(other[1], HasSubstr("formulele implicite ale bilanțului"));
    EXPECT_THAT(other[3], HasSubstr("(de la 1 ianuarie; pentru 2024, anul întreg)."));
    // No unplaced row: no unplaced note even with accounts listed.
    EXPECT_THAT(other, Not(Contains(HasSubstr("Soldurile conturilor"))));
    EXPECT_EQ(other.back(), "Formula rândului &lt;7&gt; din bilanțul firmei nu a putut fi calculată.");
}

TEST(SintezaExtinsaHtmlBalanceSheetTest, WhatAccount121AddsToTheFirstEquityRow) {
    Column column = At(2025y / June / 30);
    // The ledger balance equals the 8.000 result of the year, so account 121 adds nothing to the
    // row and there is nothing to explain.
    column.ledger121 = D("8000");
    EXPECT_FALSE(H::Result121Sentence(column, false, false));
    // The balance is now the year's 8.000 plus the prior year's loss of 12.000: 8.000 - 12.000 =
    // -4.000.
    column.ledger121 = D("-4000");
    column.prior_year_on121 = D("-12000");
    column.capitaluri_proprii = D("16000");
    // 16.000 - 20.000 - 8.000 = -12.000: negative only through the prior year's loss.
    EXPECT_EQ(*H::Result121Sentence(column, false, false),
              "Primul rând de sub capitalurile proprii cuprinde și rezultatul anului 2024 (pierderea de 12.000 lei), "
              "rămas în contul 121: preluarea lui în rezultatul reportat (117), care se face la începutul anului 2025, "
              "nu este încă înregistrată. Această sumă face rândul negativ; capitalul social și rezervele nu sunt "
              "negative.");
    // Without a known prior year result the same gap, -4.000 - 8.000 = -12.000, can't be put down
    // to 2024 and is described as coming from the opening balances note. Equity is back at 60.000,
    // so the remark about a negative row goes away.
    column.prior_year_on121.reset();
    column.capitaluri_proprii = D("60000");
    EXPECT_EQ(*H::Result121Sentence(column, true, false),
              "La 30.06.2025, primul rând de sub capitalurile proprii cuprinde și -12.000 lei din contul 121 care nu "
              "provin din veniturile și cheltuielile anului 2025: sume înregistrate prin nota de preluare a soldurilor "
              "(cont 891).");
    // With the last argument true the sentence must speak of both parts: the 2025 result taken
    // over with the balances, and the 2024 result still on 121.
    column.prior_year_on121 = D("500");
    EXPECT_THAT(*H::Result121Sentence(column, false, true),
                HasSubstr("rezultatul anului 2025 preluat prin nota de preluare a soldurilor (cont 891), nu calculat "
                          "din veniturile și cheltuielile înregistrate în evidență, și rezultatul anului 2024 încă "
                          "nepreluat în contul 117."));
}

TEST(SintezaExtinsaHtmlBalanceSheetTest, CashFootnote) {
    SintezaBalanceSheet::Result sheet{.current = At(2025y / June / 30)};
    // The named parts explain the row exactly: 15.000 + 1.500 - 250 = 16.250. Account 5125 holds
    // 0.3, which rounds to zero, so it isn't mentioned.
    sheet.current.casa_banci = D("16250");
    sheet.cash = {
        .perimeter = D("15000"), .parts = {{"542", D("1500.4")}, {"581", D("-250.2")}, {"5125", D("0.3")}}, .ok = true};
    EXPECT_EQ(*H::CashFootnote(sheet, D("15000"), D("15000")),
              "«Casa și conturi la bănci» cuprinde, pe lângă casa și banca din prima parte a raportului (15.000 lei), "
              "avansurile de trezorerie (542): 1.500 lei și viramentele interne (581): -250 lei. Suma cu minus este un "
              "sold creditor, scăzut din rând ca în formula bilanțului.");
    // One leu more than the rounded parts add up to, so the rounding sentence is appended, in the
    // singular.
    sheet.current.casa_banci = D("16251");
    EXPECT_THAT(*H::CashFootnote(sheet, D("15000"), D("15000")),
                HasSubstr("formula bilanțului. Diferența de 1 leu față de rând provine din rotunjire."));
    // The sign of the difference is dropped in the text.
    EXPECT_EQ(H::CashRoundingSentence(D("-3")), "Diferența de 3 lei față de rând provine din rotunjire.");
    // The perimeter is now 0.02 away from the cash of the first part, so the breakdown no longer
    // starts from the same sum. The footnote then stays general and gives no amounts per account.
    sheet.cash.perimeter = D("14999.98");
    EXPECT_EQ(*H::CashFootnote(sheet, D("15000"), D("15000")),
              "«Casa și conturi la bănci» cuprinde, pe lângă casa și banca din prima parte a raportului (15.000 lei), "
              "și alte conturi de trezorerie din formula bilanțului.");
    // 15000.4 rounds to the 15.000 already shown, so a reader sees no difference and no footnote
    // is due.
    sheet.current.casa_banci = D("15000.4");
    EXPECT_FALSE(H::CashFootnote(sheet, D("15000"), D("15000")));

    const std::string sheet_html = H::FinancialSheet(Model(), sheet);
    EXPECT_THAT(sheet_html, HasSubstr("<div class=\"card fn-bs\">"));
}

}  // namespace
}  // namespace tallyvane::reports
