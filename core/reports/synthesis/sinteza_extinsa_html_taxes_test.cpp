/*
 * Checks the Romanian tax cards that SintezaExtinsaHtml renders, by comparing generated HTML and
 * its sentence fragments with literal text. Small builders turn string amounts into lines, terms
 * and a Result dated 31 March 2025, so the tests work from hand-made results. Each test then
 * adjusts individual fields and calls a card, sheet or wording helper. Because the expectations
 * hold rounded figures, separators and Romanian sentences verbatim, a change in wording, rounding
 * or paragraph order shows up here. Where a test reuses one Result for several checks, fields set
 * earlier stay in force for the later ones.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "core/common/decimal.h"
#include "core/reports/synthesis/sinteza_extinsa_html.h"
#include "core/reports/synthesis/sinteza_html.h"
#include "core/reports/synthesis/sinteza_model.h"

namespace tallyvane::reports {
namespace {

using common::Decimal;
using namespace std::chrono;
using ::testing::EndsWith;
using ::testing::HasSubstr;
using ::testing::Not;
using ::testing::StartsWith;
using H = SintezaExtinsaHtml;
using Kind = SintezaTaxes::Kind;
using Line = SintezaTaxes::Line;
using Term = SintezaTaxes::Term;

// Amounts go in as text with a decimal point, so fractions such as 0.40 reach the rounding code
// exactly and not through a binary double.
Decimal D(const char* text) { return Decimal::Parse(text); }

std::size_t Count(const std::string& text, std::string_view part) {
    std::size_t count = 0;
    // Moving on by one character, not by the length of the part, would count overlapping matches
    // too. The row marker counted below cannot overlap itself, so there the result is the plain
    // number of rows.
    for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++count;
    return count;
}

// The expected "31.03.2025" headings and the "ian–mar 2025" period follow from this date; moving
// it means rewriting those literals.
constexpr year_month_day kTo{2025y / March / 31};

//! A line as the analysis makes it: a dated line with a positive balance is
//! split into its future terms, the taken-over part and the rest past due.
Line L(Kind kind, const char* balance, const char* paid = "0", std::vector<Term> future = {},
       const char* taken_over = "0") {
    // Code, label and the dated flag come from the production table, so an account number or label
    // changed there also changes what these tests render.
    const SintezaTaxes::KindRow& row = SintezaTaxes::RowOf(kind);
    Line line;
    line.kind = kind;
    line.code = std::string(row.code);
    line.label = std::string(row.label);
    line.dated = row.dated;
    line.balance = D(balance);
    line.future = std::move(future);
    line.paid_ytd = D(paid);
    line.take_over_not_yet_due = D(taken_over);
    // For an undated kind, or a balance of zero or less, the two split amounts keep their defaults
    // even when terms were passed in.
    if (line.dated && line.balance.Sign() > 0) {
        Decimal ahead;
        for (const Term& term : line.future) ahead += term.amount;
        line.not_yet_due = ahead;
        // Exact amounts are used here, without rounding: 1500.60 with 1200.40 taken over leaves
        // 300.20 past due. Nothing checks the sum, so terms larger than the balance would give a
        // negative past-due amount.
        line.past_due = line.balance - ahead - line.take_over_not_yet_due;
    }
    return line;
}

// The nominal and the actual due day are the same here, so a caller passes the day already moved
// for a weekend, such as 27 April 2026 in place of Saturday the 25th.
Term T(int year, int month, year_month_day due, const char* amount) {
    return Term{.year = year, .month = month, .nominal = due, .due = due, .amount = D(amount)};
}

// Fields not set here keep their defaults; tests that need account 473, 4424 or VAT data assign
// them on the returned value.
SintezaTaxes::Result Taxes(std::vector<Line> lines) {
    SintezaTaxes::Result taxes;
    taxes.to = kTo;
    taxes.lines = std::move(lines);
    // Three zeros, one for each month from January to the March end date. The prior-year list is
    // copied from it, so both have the same length.
    taxes.paid_months = {D("0"), D("0"), D("0")};
    taxes.paid_prior_months = taxes.paid_months;
    return taxes;
}

//! The note under the table, from its opening tag to the end of the card.
std::string Note(const std::string& card) { return card.substr(card.find("<div class=\"note\">")); }

// A line is an owed row when its balance, rounded to whole lei, is not negative. So -0.40 rounds
// to 0 and counts, while -0.60 rounds to -1 and does not.
TEST(SintezaExtinsaHtmlTaxesTest, OwedRowsAndThePageSplit) {
    struct Case {
        const char* name;
        std::vector<const char*> balances;
        int rows;
        bool one_page;
    };
    const Case cases[] = {
        {"nine rows keep one page", std::vector<const char*>(9, "100"), 9, true},
        {"ten rows move the paid card to a page of its own", std::vector<const char*>(10, "100"), 10, false},
        {"a balance rounding to 0 is an owed row", {"100", "0.40", "-0.40", "0"}, 4, true},
        {"an overpaid balance is no table row", {"100", "-0.60", "-250"}, 1, true},
        {"no line", {}, 0, true},
    };
    for (const Case& c : cases) {
        std::vector<Line> lines;
        // The same kind is repeated on purpose: rows are counted per line, and lines of one
        // account are not merged.
        for (const char* balance : c.balances) lines.push_back(L(Kind::Salarii, balance));
        const SintezaTaxes::Result taxes = Taxes(lines);
        EXPECT_EQ(H::OwedRowCount(taxes), c.rows) << c.name;
        // With nine rows expected to fit and ten not, these cases fix the limit at exactly nine.
        EXPECT_EQ(H::OwedRowCount(taxes) <= H::OwedRowsOnOnePage, c.one_page) << c.name;
        const std::string card = H::OwedCard(taxes, "");
        // The header row opens with a th cell and the total row carries a class, so this marker
        // matches data rows only.
        EXPECT_EQ(Count(card, "<tr><td>"), static_cast<std::size_t>(c.rows)) << c.name;
    }
}

TEST(SintezaExtinsaHtmlTaxesTest, TableCells) {
    // The VAT terms are given latest first, so the test also shows that the card picks and lists
    // them by date. The card prints the future list as given: the 25 March term appears although
    // it lies before the closing date.
    SintezaTaxes::Result taxes = Taxes({
        L(Kind::Tva, "800", "1000.5",
          {T(2025, 3, 2025y / April / 25, "500"), T(2025, 2, 2025y / March / 25, "200.40")}),
        L(Kind::Profit, "0", "500"),
        L(Kind::Cas, "1500.60", "0.5", {}, "1200.40"),
        L(Kind::Alte446, "0.3"),
    });
    // The label has markup characters to prove that it is escaped on output. The index relies on
    // the VAT line being first in the list.
    taxes.lines[0].label = "TVA <de> plată & co";
    const std::string card = H::OwedCard(taxes, "");
    EXPECT_THAT(card,
                StartsWith("<div class=\"card\">\r\n<h2>Obligații fiscale de plată la 31.03.2025<span class=\"tot "
                           "num\">2.301 lei</span></h2>\r\n<table class=\"ob\"><tr><th>Obligație</th><th>Sold</th>"
                           "<th>Cu termen viitor</th><th>Termen</th><th>Cu termen depășit</th><th>Plătit ian–mar "
                           "2025</th></tr>"));
    // The earliest term; the past-due part from the rounded figures (800 - 700); the paid column is
    // rounded as one list to the year's 1.501 lei, so 1.000,50 shows 1.000 and 0,50 shows 1.
    EXPECT_THAT(card, HasSubstr("<tr><td>TVA &lt;de&gt; plată &amp; co <small>(4423)</small></td><td class=\"num\">800"
                                "</td><td class=\"num\">700</td><td>25.03.2025</td><td class=\"num\">100</td><td "
                                "class=\"num\">1.000</td></tr>"));
    // Fully paid in the year: 0, dashes and what was paid.
    EXPECT_THAT(card, HasSubstr("<small>(4411)</small></td><td class=\"num\">0</td><td class=\"num\">–</td><td>–</td>"
                                "<td class=\"num\">–</td><td class=\"num\">500</td></tr>"));
    // The taken-over part has no term and stays out of the past-due cell, which is the rounded balance
    // less the rounded taken-over part (1.501 - 1.200), so the row adds up.
    EXPECT_THAT(card, HasSubstr("<small>(4315)</small></td><td class=\"num\">1.501</td><td class=\"num\">0</td><td>"
                                "preluat</td><td class=\"num\">301</td><td class=\"num\">1</td></tr>"));
    // An undated account has dashes instead of a split and points to the note in the term column.
    // The row stays although 0.3 prints as 0.
    EXPECT_THAT(card, HasSubstr("<small>(446)</small></td><td class=\"num\">0</td><td class=\"num\">–</td><td>vezi nota"
                                "</td><td class=\"num\">–</td><td class=\"num\">0</td></tr>"));
    // The split columns give 700 + 401 = 1.101, and the 1.200 taken over makes up the rest of
    // 2.301. Paid is 1.501 from the exact sum 1000.5 + 500 + 0.5 + 0; rounding each cell up on its
    // own would have added up to 1.502.
    EXPECT_THAT(card, HasSubstr("<tr class=\"t\"><td>Total</td><td class=\"num\">2.301</td><td class=\"num\">700</td>"
                                "<td></td><td class=\"num\">401</td><td class=\"num\">1.501</td></tr>"));
    EXPECT_THAT(card, HasSubstr("<p>„preluat”: 1.200 lei din soldul 4315 vin din nota de preluare a soldurilor (cont "
                                "891) și nu au un termen cunoscut, așa că nu sunt incluși la termen depășit.</p>"));
    // Listed by ascending due day, each amount rounded on its own: 200.40 becomes 200.
    EXPECT_THAT(card, HasSubstr("<p>Contul 4423 are mai multe termene neajunse: 200 lei până la 25.03.2025 și 500 lei "
                                "până la 25.04.2025.</p>"));
    EXPECT_THAT(card, HasSubstr("<p>Soldul contului 446 nu este împărțit după termen, pentru că termenul depinde de "
                                "impozit"));
    // The 446 balance rounds to 0, so the columns still add up: no gap paragraph.
    EXPECT_THAT(card, Not(HasSubstr("Coloanele «Cu termen viitor»")));

    // The heading suffix depends on the flag alone, so an empty result is enough to show it.
    SintezaTaxes::Result at_last = Taxes({});
    at_last.date_short = true;
    EXPECT_THAT(H::OwedCard(at_last, ""), HasSubstr("<h2>Obligații fiscale de plată la 31.03.2025 (ultima înregistrare)"
                                                    "<span"));
}

// Compares the whole card, which fixes the order of the note when there is no table: the
// nothing-owed sentence, the caller's text, the 473 paragraph, then the overpayment. The second
// argument is inserted as ready HTML, unlike a label, which is escaped.
TEST(SintezaExtinsaHtmlTaxesTest, NothingOwed) {
    SintezaTaxes::Result taxes = Taxes({L(Kind::Tva, "-250", "1000")});
    taxes.balance_473 = D("200");
    taxes.cleared_from_473_last_12 = D("900");
    const std::string card = H::OwedCard(taxes, "<p>Nota firmei.</p>");
    EXPECT_EQ(
        card,
        "<div class=\"card\">\r\n<h2>Obligații fiscale de plată la 31.03.2025<span class=\"tot num\">0 lei</span>"
        "</h2>\r\n<div class=\"note\"><p>Nicio obligație fiscală de plată la 31.03.2025.</p><p>Nota firmei.</p>"
        "<p>Decontări din operațiuni în curs de clarificare (473, sold debitor): 200 lei. În ultimele 12 luni, din "
        "contul 473 au fost repartizați pe obligații fiscale 900 lei; soldul poate cuprinde plăți către buget "
        "încă nerepartizate. Situația exactă este în fișa sintetică de la ANAF.</p><p>Sumă plătită în plus la TVA "
        "(4423): 250 lei (se poate compensa cu alte obligații); plătit în ian–mar 2025: 1.000 lei.</p></div>\r\n"
        "</div>\r\n");
}

// The paragraph on earlier payments is capped by the 473 debit: with 5.000 past due and 200 on the
// account, at most 200 may already be paid.
TEST(SintezaExtinsaHtmlTaxesTest, OutsideTheTableAndEarlierPayments) {
    SintezaTaxes::Result taxes = Taxes({L(Kind::Salarii, "5000")});
    taxes.balance_473 = D("200");
    taxes.balance_4424 = D("0.30");  // prints as 0: no item
    taxes.cleared_from_473_last_12 = D("900");
    std::string note = Note(H::OwedCard(taxes, "<p>Întâi.</p>"));
    EXPECT_THAT(note,
                StartsWith("<div class=\"note\"><p>Întâi.</p><p>În afara tabelului: decontări din operațiuni în "
                           "curs de clarificare (473, sold debitor) 200 lei; suma nu este scăzută din obligațiile "
                           "de mai sus. În ultimele 12 luni, din contul 473 au fost repartizați pe obligații "
                           "fiscale 900 lei; soldul poate cuprinde plăți către buget încă nerepartizate.</p><p>Din "
                           "suma cu termenul depășit (5.000 lei), cel mult 200 lei pot fi deja achitați printr-o "
                           "plată în contul unic"));

    // Nothing past due: the clearing sentence keeps its pointer to ANAF, and no earlier-payment paragraph.
    taxes.lines = {L(Kind::Salarii, "5000", "0", {T(2025, 3, 2025y / April / 25, "5000")})};
    // With all 5.000 in a future term the past-due amount is 0. Both openings of the
    // earlier-payment paragraph are then ruled out, since the wording differs with and without a
    // 473 debit.
    note = Note(H::OwedCard(taxes, ""));
    EXPECT_THAT(note, HasSubstr("încă nerepartizate. Situația exactă este în fișa sintetică de la ANAF.</p>"));
    EXPECT_THAT(note, Not(HasSubstr("Suma cu termenul depășit")));
    EXPECT_THAT(note, Not(HasSubstr("Din suma cu termenul depășit")));

    // A 473 balance of one leu against a past-due total of 5.000 lei.
    taxes.lines = {L(Kind::Salarii, "5000")};
    // One leu needs the singular verb and participle, "poate fi achitat", where 200 lei takes "pot
    // fi achitați".
    taxes.balance_473 = D("1");
    EXPECT_THAT(H::OwedCard(taxes, ""), HasSubstr("cel mult 1 leu poate fi deja achitat printr-o"));
    // A credit balance on 473 gives no amount to quote, so the paragraph falls back to its general
    // opening.
    taxes.balance_473 = D("-5");
    EXPECT_THAT(H::OwedCard(taxes, ""),
                HasSubstr("<p>Suma cu termenul depășit (5.000 lei) nu este neapărat o restanță"));
}

// The list takes amounts already formatted, and nullopt drops an item. The remark about not being
// subtracted appears only when there is a table and 473 is among the items; a lone item without a
// table takes a colon before its amount.
TEST(SintezaExtinsaHtmlTaxesTest, OutsideWording) {
    struct Case {
        const char* name;
        std::optional<std::string> vat;
        std::optional<std::string> other;
        std::optional<std::string> clearing;
        bool in_table;
        const char* text;
    };
    const Case cases[] = {
        {"nothing", std::nullopt, std::nullopt, std::nullopt, true, ""},
        {"in the table, no 473", "1.200", "1", std::nullopt, true,
         "În afara tabelului: TVA de recuperat (4424) 1.200 lei; alte creanțe privind bugetul statului (4482, sold "
         "debitor) 1 leu."},
        {"in the table, 473 among others", "5", std::nullopt, "20", true,
         "În afara tabelului: TVA de recuperat (4424) 5 lei; decontări din operațiuni în curs de clarificare (473, "
         "sold debitor) 20 lei. Sumele nu sunt scăzute din obligațiile de mai sus."},
        {"no table, 473 alone", std::nullopt, std::nullopt, "1", false,
         "Decontări din operațiuni în curs de clarificare (473, sold debitor): 1 leu."},
        {"no table, several", std::nullopt, "7", "20", false,
         "Alte creanțe privind bugetul statului (4482, sold debitor) 7 lei; decontări din operațiuni în curs de "
         "clarificare (473, sold debitor) 20 lei."},
    };
    for (const Case& c : cases) EXPECT_EQ(H::OutsideList(c.vat, c.other, c.clearing, c.in_table), c.text) << c.name;
    // The clearing sentence needs the 473 balance.
    EXPECT_EQ(H::Outside("5", std::nullopt, std::nullopt, true, "900", false),
              "În afara tabelului: TVA de recuperat (4424) 5 lei.");

    // Only a balance that still prints as at least 1 leu counts as a debit: 0.49 rounds to 0 and
    // gives nothing, while 1234.5 rounds up and gets a thousands dot.
    EXPECT_EQ(H::Debit(D("0.49")), std::nullopt);
    EXPECT_EQ(H::Debit(D("-100")), std::nullopt);
    EXPECT_EQ(H::Debit(D("1234.5")), "1.235");
    SintezaTaxes::Result taxes = Taxes({});
    taxes.cleared_from_473_last_12 = D("900");
    EXPECT_EQ(H::Cleared473(taxes), std::nullopt);  // 473 shows no debit
    taxes.balance_473 = D("10");
    EXPECT_EQ(H::Cleared473(taxes), "900");
    // The cleared amount must also survive rounding; 0.2 would print as 0, so the sentence is
    // dropped even though 473 has a debit.
    taxes.cleared_from_473_last_12 = D("0.2");
    EXPECT_EQ(H::Cleared473(taxes), std::nullopt);

    // Without a paid amount the clause about payments in the period is left out, and "1" selects
    // "leu".
    EXPECT_EQ(H::Overpaid(Kind::Alte4481, "4481", "1", std::nullopt, "ian–mar 2025"),
              "Sumă plătită în plus la alte datorii față de bugetul statului (4481): 1 leu (se poate compensa cu alte "
              "obligații).");
    EXPECT_EQ(H::OverpaidName(Kind::ProfitMinim), "impozitul pe profit la nivelul impozitului minim");
}

TEST(SintezaExtinsaHtmlTaxesTest, LegalTerms) {
    // This text opens the paragraph and kNonWorking closes it. Joined in the expectations, the
    // pieces must follow one another with nothing in between.
    constexpr std::string_view kGeneral =
        "<p>Termenul de plată este cel legal: data de 25 a lunii următoare pentru salarii și contribuții (Codul fiscal "
        "art. 80, 146, 168 și 220⁶) și pentru TVA cu decont lunar; data de 25 a lunii următoare trimestrului pentru "
        "TVA "
        "cu decont trimestrial (art. 322-326), pentru impozitul pe profit și pentru impozitul pe veniturile "
        "microîntreprinderilor (art. 41 și 56).";
    constexpr std::string_view kQuarterly =
        " Pentru impozitul pe profit s-a considerat sistemul trimestrial; sistemul anual cu plăți anticipate (art. 41 "
        "alin. (2)) nu se poate deduce din contabilitate.";
    constexpr std::string_view kNonWorking =
        " Când termenul cade într-o zi nelucrătoare, plata se poate face în prima zi lucrătoare următoare (Codul de "
        "procedură fiscală art. 75 și Codul de procedură civilă art. 181), iar termenul de 25 decembrie devine 21 "
        "decembrie sau, când 21 decembrie este zi nelucrătoare, ultima zi lucrătoare dinaintea acesteia (Codul de "
        "procedură fiscală art. 155); tabelul arată data astfel mutată, nu data de 25.</p>";

    // Profit tax of two years' December and a micro-enterprise December.
    SintezaTaxes::Result taxes =
        Taxes({L(Kind::Profit, "3000", "0",
                 {T(2025, 12, 2026y / June / 25, "1000"), T(2026, 1, 2026y / April / 27, "1000"),
                  T(2024, 12, 2025y / June / 25, "1000")}),
               L(Kind::Micro, "-10", "0", {T(2020, 12, 2021y / January / 25, "0")})});
    // Only December terms get a sentence of their own, so January 2026 adds none, and the years
    // come out ascending although 2025 was given first. The micro-enterprise sentence appears
    // despite its balance of -10, so it depends on the term and not on an amount owed.
    EXPECT_THAT(H::OwedCard(taxes, ""),
                HasSubstr(std::string(kGeneral) +
                          " Impozitul pe profit al anului 2024 se plătește până la 25 iunie 2025 (OUG 153/2020). "
                          "Impozitul pe profit al anului 2025 se plătește până la 25 iunie 2026 (OUG 153/2020). "
                          "Impozitul pe veniturile microîntreprinderilor pentru trimestrul IV 2020 se plătește până la "
                          "25 ianuarie 2021 (art. 56)." +
                          std::string(kQuarterly) + std::string(kNonWorking)));

    // VAT alone: the general and the non-working-day sentences.
    taxes = Taxes({L(Kind::Tva, "100")});
    // The quarterly-system sentence belongs to profit tax, so with VAT alone the general text runs
    // straight into the non-working-day text.
    EXPECT_THAT(H::OwedCard(taxes, ""), HasSubstr(std::string(kGeneral) + std::string(kNonWorking)));

    // Only undated or non-positive dated balances: no legal terms, and a split term needs two due days.
    taxes = Taxes({L(Kind::Tva, "0", "100"), L(Kind::Fonduri447, "50")});
    EXPECT_THAT(H::OwedCard(taxes, ""), Not(HasSubstr("Termenul de plată este cel legal")));
    // Three periods fall due on the same day, 25 April, so there is a single due day and nothing
    // to list.
    taxes = Taxes({L(Kind::Profit, "300", "0",
                     {T(2025, 3, 2025y / April / 25, "100"), T(2025, 2, 2025y / April / 25, "100"),
                      T(2025, 1, 2025y / April / 25, "100")})});
    EXPECT_THAT(H::OwedCard(taxes, ""), Not(HasSubstr("mai multe termene")));
}

// Accounts without a due-date split are explained in the note, followed by a paragraph on why the
// two term columns fall short of the balance column.
TEST(SintezaExtinsaHtmlTaxesTest, UndatedAccounts) {
    SintezaTaxes::Result taxes = Taxes({L(Kind::Tva, "100"), L(Kind::Alte446, "120"), L(Kind::Fonduri447, "50")});
    std::string note = Note(H::OwedCard(taxes, ""));
    EXPECT_THAT(note, HasSubstr("<p>Soldul contului 446 nu este împărțit după termen, pentru că"));
    EXPECT_THAT(note, HasSubstr("<p>Soldul contului 447 nu este împărțit după termen: termenul este cel din actul sau "
                                "decizia care a stabilit suma.</p>"));
    // Matching the end of the card proves the gap paragraph comes last. Its amount is 120 + 50 =
    // 170; the dated VAT balance is left out.
    EXPECT_THAT(note,
                EndsWith("<p>Coloanele «Cu termen viitor» și «Cu termen depășit» nu cuprind soldurile neîmpărțite "
                         "după termen (446 și 447: 170 lei), de aceea totalul celor două coloane este mai mic "
                         "decât totalul coloanei «Sold».</p></div>\r\n</div>\r\n"));
    EXPECT_LT(note.find("Soldul contului 446"), note.find("Soldul contului 447"));

    // Several undated accounts other than 446 share one plural sentence, while 446 has its own
    // because its reason differs. The gap here is 10 + 5 + 1 = 16.
    taxes = Taxes({L(Kind::Specific, "10"), L(Kind::Fonduri447, "5"), L(Kind::Alte4481, "1")});
    note = Note(H::OwedCard(taxes, ""));
    EXPECT_THAT(note, HasSubstr("<p>Soldul conturilor 4415, 447 și 4481 nu este împărțit după termen"));
    EXPECT_THAT(note, HasSubstr("nu cuprind soldurile neîmpărțite după termen (4415, 447 și 4481: 16 lei)"));
    EXPECT_THAT(note, Not(HasSubstr("Soldul contului 446")));

    // The test is on the exact balance, not the printed one: -0.2 shows as a 0 row and still needs
    // its explanation, while a true zero needs none.
    EXPECT_TRUE(H::HasUndatedNote(L(Kind::Alte4481, "-0.2")));
    EXPECT_FALSE(H::HasUndatedNote(L(Kind::Alte4481, "0")));
    EXPECT_FALSE(H::HasUndatedNote(L(Kind::Tva, "100")));
}

TEST(SintezaExtinsaHtmlTaxesTest, SheetHoldsTheHeadVatNoteAndBothCards) {
    SintezaModel model;
    model.cabinet_name = "Cabinet <A>";
    model.anchor_label = "martie 2025";
    model.from = 2025y / March / 1;
    model.to = kTo;
    SintezaTaxes::Result taxes = Taxes({L(Kind::Tva, "100")});
    taxes.vat.status = repositories::VatRegistration::Lunar;
    // Set together with a monthly VAT status so that both the payer note and the stray 4423
    // paragraph appear in one sheet and their order can be compared.
    taxes.non_payer_vat = SintezaTaxes::NonPayer4423{.balance = D("40")};
    const std::string sheet = H::TaxesSheet(model, taxes);
    EXPECT_THAT(sheet, StartsWith(SintezaHtml::ContinuationHead(model)));
    const std::size_t vat = sheet.find("<div class=\"note\"><p>Firma este plătitoare de TVA, cu decont lunar.");
    const std::size_t owed = sheet.find("<h2>Obligații fiscale de plată la");
    const std::size_t stray = sheet.find("<p>Firma nu este plătitoare de TVA, dar contul 4423");
    const std::size_t paid = sheet.find("<h2>Obligații fiscale plătite");
    // A failed search yields npos, the largest size_t. The chain of less-than checks plus the
    // final check on the paid heading therefore proves that each piece is present as well as in
    // order.
    ASSERT_NE(vat, std::string::npos);
    EXPECT_LT(vat, owed);
    EXPECT_LT(owed, stray);
    EXPECT_LT(stray, paid);
    EXPECT_NE(paid, std::string::npos);
}

}  // namespace
}  // namespace tallyvane::reports
