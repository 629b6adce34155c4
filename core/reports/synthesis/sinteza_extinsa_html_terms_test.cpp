/*
 * Checks the Romanian wording of the collection and payment term cards, mostly by looking for
 * fragments of the HTML that PeriodCard returns. Window builds a full-year term with chosen
 * balances and flow, Model the report around it, and the tests then change single fields to reach
 * one branch at a time. The day and window words are compared whole, since the card's sentences
 * are put together from them. The last test also goes through DsoBlock, which decides whether
 * there is a client card at all.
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
using ::testing::HasSubstr;
using ::testing::Not;
using H = SintezaExtinsaHtml;

// Amounts are written as text, so cases such as 1.5 reach the rounding as exact decimals.
Decimal D(const char* text) { return Decimal::Parse(text); }

// A full leap-year window whose first posting lies years before it, so the terms can be computed
// unless a test changes a field or passes a flow that is not positive.
ReceivablesAging::Dso Window(const char* opening, const char* closing, const char* turnover) {
    ReceivablesAging::Dso dso;
    dso.window_start = 2024y / January / 1;
    dso.to = 2024y / December / 31;  // 366 days
    dso.months = 12;
    dso.opening = D(opening);
    dso.closing = D(closing);
    dso.turnover = D(turnover);
    dso.first_posting = 2019y / May / 2;
    return dso;
}

// period_from stays unset, so with a 12-month window the card explains why it covers more than the
// report's month.
SintezaModel Model() {
    SintezaModel model;
    model.from = 2024y / December / 1;
    model.to = 2024y / December / 31;
    model.is_vat_payer = true;
    return model;
}

TEST(SintezaExtinsaHtmlTermsTest, DaysAndWindowInWords) {
    struct Case {
        const char* days;
        const char* text;
    };
    // The pairs sit on the edges: 1.4 and 1.5 part "1 zi" from "2 zile", 19.5 reaches 20 and with
    // it the "de", and 1000 also needs the thousands dot.
    const Case cases[] = {{"1.4", "1 zi"},     {"0.4", "0 zile"},        {"1.5", "2 zile"},
                          {"12", "12 zile"},   {"30.42", "30 de zile"},  {"19.5", "20 de zile"},
                          {"101", "101 zile"}, {"1000", "1.000 de zile"}};
    for (const Case& c : cases) EXPECT_EQ(H::Days(D(c.days)), c.text) << c.days;
    EXPECT_EQ(H::WindowWords(1), "ultima lună");
    EXPECT_EQ(H::WindowWords(7), "ultimele 7 luni");
    EXPECT_EQ(H::WindowWords(12), "ultimele 12 luni");
}

// The average is (90000 + 110000) ÷ 2 = 100000, so the term is 100000 ÷ 1200000 × 365 = 30.4,
// shown as 30. On the closing balance it is 110000 ÷ 1200000 × 365 = 33.5 short of the half, shown
// as 33.
TEST(SintezaExtinsaHtmlTermsTest, TermsOnTheAverageAndTheClosingBalance) {
    ReceivablesAging::Dso dso = Window("90000", "110000", "1200000");
    // Starting a day later makes the window 365 days and moves the opening balance to 01.01.2024,
    // the date expected in the formula.
    dso.window_start = 2024y / January / 2;  // 365 days
    const std::string card = H::PeriodCard(Model(), dso, H::ClientTermWords, true);
    EXPECT_THAT(card, HasSubstr("<h2>Termen mediu de încasare</h2>"));
    EXPECT_THAT(card, HasSubstr("<div class=\"fig\"><div class=\"k\">Pe soldul mediu</div><div class=\"v num\">30 de "
                                "zile</div><div class=\"u\">sold mediu: 100.000 lei</div></div>"));
    EXPECT_THAT(card, HasSubstr("<div class=\"k\">Pe soldul la 31.12.2024</div><div class=\"v num\">33 de zile</div>"
                                "<div class=\"u\">sold final: 110.000 lei</div>"));
    EXPECT_THAT(card, HasSubstr("<div class=\"k\">Cifra de afaceri netă</div><div class=\"v num\">1.200.000 lei</div>"
                                "<div class=\"u\">02.01.2024 – 31.12.2024: 365 de zile</div>"));
    EXPECT_THAT(card,
                HasSubstr("<p>Termen = sold clienți (cont 411) ÷ cifra de afaceri netă pe ultimele 12 luni × 365. "
                          "Sold mediu = (sold la 01.01.2024 90.000 lei + sold la 31.12.2024 110.000 lei) ÷ 2. "
                          "Termenul se calculează pe ultimele 12 luni, nu doar pe luna raportului, ca să nu "
                          "depindă de facturile emise într-o lună.</p>"));
    EXPECT_THAT(card, Not(HasSubstr("nu se arată")));
    EXPECT_THAT(card, HasSubstr("<p>Soldul clienților include TVA, cifra de afaceri nu."));
}

TEST(SintezaExtinsaHtmlTermsTest, WhyNoTermIsShown) {
    struct Case {
        const char* name;
        ReceivablesAging::Dso dso;
        const char* sentence;
    };
    // The balances and flow would give terms, so it is the unbooked month that must hold them
    // back. With the year over, the sentence has no "încă".
    ReceivablesAging::Dso unbooked = Window("100", "100", "1000");
    unbooked.unbooked_months = {2024y / November / 1};
    unbooked.year_over = true;
    ReceivablesAging::Dso two_unbooked = unbooked;
    two_unbooked.unbooked_months = {2024y / March / 1, 2024y / April / 1};
    two_unbooked.year_over = false;
    // The flow is 0 too, so this case also shows that a first posting after the window is reported
    // ahead of a flow that is not positive.
    ReceivablesAging::Dso before = Window("0", "0", "0");
    before.first_posting = 2025y / February / 1;
    // Differs from the case before by the take-over date alone, which falls inside the window and
    // so is the date named.
    ReceivablesAging::Dso taken_over = before;
    taken_over.take_over = 2024y / September / 30;
    // The first three cases put one or both balances over a flow of 1000: averages of 1550, 800
    // and 2000 against closings of 100, 1500 and 2000. The over-bound sentences go on to the
    // pointer, while "no flow" must end its paragraph without it.
    const Case cases[] = {
        {"average over", Window("3000", "100", "1000"),
         "<p>Pe soldul mediu, termenul nu se arată: soldul mediu este mai mare decât cifra de afaceri netă pe ultimele "
         "12 luni, deci ar depăși 366 de zile, adică toată perioada de calcul. Vechimea facturilor neîncasate este în "
         "tabelul de mai sus.</p>"},
        {"closing over", Window("100", "1500", "1000"),
         "<p>Pe soldul la 31.12.2024, termenul nu se arată: soldul final este mai mare decât cifra de afaceri netă pe "
         "ultimele 12 luni, deci ar depăși 366 de zile, adică toată perioada de calcul. Vechimea"},
        {"both over", Window("2000", "2000", "1000"),
         "<p>Termenul nu se arată: soldul clienților este mai mare decât cifra de afaceri netă pe ultimele 12 luni, "
         "deci ar depăși 366 de zile, adică toată perioada de calcul. Vechimea"},
        {"no flow", Window("100", "100", "-5"),
         "<p>Termenul nu se calculează: cifra de afaceri netă pe ultimele 12 luni nu este pozitivă.</p>"},
        {"one unbooked month in a year that is over", unbooked,
         "<p>Luna noiembrie 2024 nu are venituri și cheltuieli înregistrate, așa că termenul nu este arătat.</p>"},
        {"two unbooked months", two_unbooked,
         "<p>Lunile martie 2024 și aprilie 2024 nu au încă venituri și cheltuieli înregistrate, așa că termenul nu "
         "este arătat.</p>"},
        {"before the first posting", before,
         "<p>Termenul nu se calculează: până la 31.12.2024, contabilitatea nu are venituri și cheltuieli "
         "înregistrate.</p>"},
        {"only a take-over note", taken_over,
         "<p>Termenul nu se calculează: până la 30.09.2024, veniturile și cheltuielile firmei sunt doar în nota de "
         "preluare (cont 891), nu în înregistrări lunare.</p>"},
    };
    for (const Case& c : cases)
        EXPECT_THAT(H::PeriodCard(Model(), c.dso, H::ClientTermWords, true), HasSubstr(c.sentence)) << c.name;

    // The average term is withheld, yet the closing one stays: 100 ÷ 1000 × 366 = 36.6, shown as
    // 37. With no aging table above, the pointer must be gone.
    const std::string over = H::PeriodCard(Model(), Window("3000", "100", "1000"), H::ClientTermWords, false);
    EXPECT_THAT(over, HasSubstr("<div class=\"v num\">–</div><div class=\"u\">sold mediu: 1.550 lei</div>"));
    EXPECT_THAT(over, HasSubstr("<div class=\"v num\">37 de zile</div>"));
    EXPECT_THAT(over, Not(HasSubstr("Vechimea")));

    // Here the flow figure is a dash as well, and the formula paragraph is missing.
    const std::string early = H::PeriodCard(Model(), before, H::ClientTermWords, true);
    EXPECT_THAT(early, HasSubstr("<div class=\"v num\">–</div><div class=\"u\">fără înregistrări lunare</div>"));
    EXPECT_THAT(early, Not(HasSubstr("Termen = ")));
}

TEST(SintezaExtinsaHtmlTermsTest, ShortWindowsSuppliersAndNonPayers) {
    ReceivablesAging::Dso dso = Window("100", "100", "1000");
    // March to September makes seven months, so the card must say since when the firm has monthly
    // postings.
    dso.window_start = 2024y / March / 1;
    dso.to = 2024y / September / 30;
    dso.months = 7;
    SintezaModel model = Model();
    // Swaps the VAT note for the shorter one, which starts straight with the accounts left out.
    model.is_vat_payer = false;
    const std::string card = H::PeriodCard(model, dso, H::ClientTermWords, false);
    EXPECT_THAT(card, HasSubstr(" Firma are înregistrări lunare din martie 2024, așa că termenul se calculează pe "
                                "ultimele 7 luni.</p>"));
    EXPECT_THAT(card, HasSubstr("<p>Nu sunt incluse facturile de întocmit (418)"));
    EXPECT_THAT(card, Not(HasSubstr("include TVA")));

    // The same model that is no VAT payer keeps the supplier notes unchanged.
    const std::string suppliers = H::PeriodCard(model, Window("100", "100", "1000"), H::SupplierTermWords, false);
    EXPECT_THAT(suppliers, HasSubstr("<h2>Termen mediu de plată</h2>"));
    EXPECT_THAT(suppliers, HasSubstr("<p>Achizițiile sunt facturile de la furnizori înregistrate în contul 401"));
    EXPECT_THAT(suppliers, HasSubstr("Termen = sold furnizori (cont 401) ÷ achizițiile de la furnizori pe"));

    // The report now starts with the window, so the paragraph must close right after the formula.
    model.period_from = 2024y / January / 1;
    EXPECT_THAT(H::PeriodCard(model, Window("100", "100", "1000"), H::ClientTermWords, false),
                HasSubstr("+ sold la 31.12.2024 100 lei) ÷ 2.</p>"));
    // September alone: the singular "ultima lună" and a factor of 30 days.
    ReceivablesAging::Dso one = dso;
    one.months = 1;
    one.window_start = 2024y / September / 1;
    EXPECT_THAT(H::PeriodCard(model, one, H::ClientTermWords, false), HasSubstr("pe ultima lună × 30."));

    // No collection data has been set up to here, so there is no card; setting it below is enough
    // to get one.
    EXPECT_EQ(H::DsoBlock(model), "");
    model.collection = dso;
    EXPECT_THAT(H::DsoBlock(model), HasSubstr("Termen mediu de încasare"));
}

}  // namespace
}  // namespace tallyvane::reports
