/*
 * Checks the sentences of the summary and the cards of sheet two, mostly as tables of cases
 * compared with the complete Romanian output. Every test begins with a fresh March 2025 model in
 * which the figures agree with each other, then changes what the case is about. Values sit close
 * to the points where wording flips: rounding to zero, one leu against several, the cap on
 * percentages and the tolerance for settlements. The last two tests look at the assembled text,
 * one for the order of the sentences and one for what the cards contain.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>

#include "core/common/decimal.h"
#include "core/reports/synthesis/sinteza_html.h"
#include "core/reports/synthesis/sinteza_model.h"

namespace tallyvane::reports {
namespace {

using common::Decimal;
using namespace std::chrono;
using ::testing::HasSubstr;
using ::testing::Not;

// Parsing from text keeps amounts such as 9999.60 exact, which matters for the cases that sit
// right on a rounding limit.
Decimal D(const char* text) { return Decimal::Parse(text); }

//! March 2025 of a VAT payer under profit tax, with every tile posted and no ceiling in the summary.
SintezaModel MarchModel() {
    SintezaModel model;
    model.anchor_label = "martie 2025";
    model.anchor_year = 2025;
    model.anchor_month = 3;
    model.prior_period_label = "luna trecută";
    model.from = 2025y / March / 1;
    model.to = 2025y / March / 31;
    model.is_vat_payer = true;
    model.regime = repositories::TaxRegime::ProfitTax;
    model.vanzari = {.label = "Vânzări", .value = D("12000.40")};
    model.incasari = {.label = "Încasări", .value = D("8000")};
    model.plati = {.label = "Plăți", .value = D("7000")};
    model.flux_numerar = {.label = "Flux de numerar", .value = D("1000")};
    // These print as 500 and 10.000 against openings of 400 and 9.100. The rise of 1.000 lei
    // equals the flow set above, so the settlement line stays silent unless a test disturbs the
    // balance.
    model.disponibil_casa = {.label = "Casa", .value = D("500.40"), .prior = D("400")};
    model.disponibil_banca = {.label = "Banca", .value = D("9999.60"), .prior = D("9100")};
    model.total_de_incasat = D("3000");
    model.total_de_platit = D("2000");
    return model;
}

// run_start may lie before the open month. The bank cases use it to say since when statements have
// been absent, which can reach back beyond the reported period.
SintezaOpenPeriod::OpenMonth OpenMonth(year_month_day month, std::vector<RecurringFamily> families,
                                       year_month_day run_start) {
    SintezaOpenPeriod::OpenMonth open{.month = month};
    for (const RecurringFamily family : families) open.families.push_back({family, run_start});
    return open;
}

TEST(SintezaHtmlNarrativeTest, SalesLineByWhatIsMissing) {
    struct Case {
        const char* name;
        std::function<void(SintezaModel&)> change;
        std::string expected;
    };
    // Both the month and the start of the run are March, so these cases differ only in which
    // families are open. The cases capture it by reference, so it has to outlive the table.
    const auto open = [](std::vector<RecurringFamily> families) {
        return SintezaOpenPeriod::Result{.months = {OpenMonth(2025y / March / 1, families, 2025y / March / 1)},
                                         .bank_missing = true};
    };
    const Case cases[] = {
        {"both posted", [](SintezaModel&) {},
         "<div class=\"ln\">În martie 2025 ai vândut în valoare de <b>12.000 lei</b> și ai încasat <b>8.000 "
         "lei</b>.</div>"},
        {"both missing, the open line names sales and bank",
         [&](SintezaModel& m) {
             // Both figures are absent and both reasons are already in the open-period line, so
             // the expected sentence is empty.
             m.vanzari.missing = m.incasari.missing = "lipsă";
             m.open = open({RecurringFamily::Sales, RecurringFamily::Bank});
         },
         ""},
        {"both missing, the open line names only sales",
         [&](SintezaModel& m) {
             // Bank is not among the open families, so silence would leave the missing receipts
             // unexplained and the sentence must appear.
             m.vanzari.missing = m.incasari.missing = "lipsă";
             m.open = open({RecurringFamily::Sales});
         },
         "<div class=\"ln\">În martie 2025 vânzările, încasările și plățile nu sunt arătate: nu sunt încă "
         "înregistrate.</div>"},
        {"both missing, bank named fourth is not named",
         [&](SintezaModel& m) {
             // Bank is open but stands fourth, where the list says just "și altele". For the
             // reader it has not been named, so the sentence is needed here too. The result
             // depends on Families() giving the families in this order.
             m.vanzari.missing = m.incasari.missing = "lipsă";
             m.open = open({RecurringFamily::Sales, RecurringFamily::Salaries, RecurringFamily::Depreciation,
                            RecurringFamily::Bank});
         },
         "<div class=\"ln\">În martie 2025 vânzările, încasările și plățile nu sunt arătate: nu sunt încă "
         "înregistrate.</div>"},
        {"sales missing only, with loans",
         [](SintezaModel& m) {
             // One leu is the smallest loan that prints, and it takes the singular "leu". The
             // phrase stays attached to the receipts even when the sales half of the sentence is
             // replaced.
             m.vanzari.missing = "lipsă";
             m.incasari_din_credite = D("1");
         },
         "<div class=\"ln\">În martie 2025 ai încasat <b>8.000 lei</b>, din care <b>1 leu</b> din credite bancare; "
         "vânzările nu sunt arătate: nu sunt încă înregistrate.</div>"},
        {"receipts missing in a month: every month without statements",
         [&](SintezaModel& m) {
             // The run starts in February although the report covers March alone, so both months
             // are listed.
             m.incasari.missing = "lipsă";
             m.open = SintezaOpenPeriod::Result{
                 .months = {OpenMonth(2025y / March / 1, {RecurringFamily::Bank}, 2025y / February / 1)},
                 .bank_missing = true};
         },
         "<div class=\"ln\">În martie 2025 ai vândut în valoare de <b>12.000 lei</b>; încasările și plățile nu sunt "
         "arătate: lipsesc extrasele de bancă din februarie și martie 2025.</div>"},
        {"receipts missing in a quarter: from the first month without statements",
         [&](SintezaModel& m) {
             // The same run inside a quarter is reduced to its first month. Only the label and the
             // flag differ from the case before.
             m.anchor_label = "trimestrul I 2025";
             m.covers_multiple_months = true;
             m.incasari.missing = "lipsă";
             m.open = SintezaOpenPeriod::Result{
                 .months = {OpenMonth(2025y / March / 1, {RecurringFamily::Bank}, 2025y / February / 1)},
                 .bank_missing = true};
         },
         "<div class=\"ln\">În trimestrul I 2025 ai vândut în valoare de <b>12.000 lei</b>; încasările și plățile "
         "nu sunt arătate: lipsesc extrasele de bancă începând cu februarie 2025.</div>"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SintezaModel model = MarchModel();
        c.change(model);
        // The two phrases are built from the same model and passed in just as Narrative does it.
        // No case sets a sales change, so that phrase is empty throughout this table.
        EXPECT_EQ(SintezaHtml::SalesLine(model, SintezaHtml::SalesChangePhrase(model), SintezaHtml::LoansPhrase(model)),
                  c.expected);
    }
}

TEST(SintezaHtmlNarrativeTest, SalesChangeAndLoansPhrases) {
    struct Case {
        std::optional<const char*> delta;
        const char* expected;
    };
    // The change is stored as a fraction: 0.5 means 50%, and 12 means 1200%, well past the cap.
    // 9.994 and 9.995 stand on either side of it, and -0.125 is -12.5%, rounded away from zero to
    // -13%.
    const Case changes[] = {
        {std::nullopt, ""},
        {"12", " (peste +999% față de luna trecută)"},
        {"9.995", " (peste +999% față de luna trecută)"},
        {"9.994", " (+999% față de luna trecută)"},
        {"0", " (0% față de luna trecută)"},
        {"-0.125", " (-13% față de luna trecută)"},
        {"0.004", " (0% față de luna trecută)"},
    };
    for (const Case& c : changes) {
        SintezaModel model = MarchModel();
        // Leaving the delta unset is a case of its own: no comparison gives no phrase, whereas a
        // delta of zero gives "0%".
        if (c.delta) model.vanzari.delta_pct = D(*c.delta);
        EXPECT_EQ(SintezaHtml::SalesChangePhrase(model), c.expected) << (c.delta ? *c.delta : "none");
    }

    struct Loans {
        const char* amount;
        const char* expected;
    };
    // Amounts that print as zero leave the phrase out on either side of zero. 1500.50 rounds up to
    // 1.501 and takes the plural "lei".
    const Loans loans[] = {
        {"0.40", ""},
        {"-0.40", ""},
        {"1", ", din care <b>1 leu</b> din credite bancare"},
        {"1500.50", ", din care <b>1.501 lei</b> din credite bancare"},
    };
    for (const Loans& l : loans) {
        SintezaModel model = MarchModel();
        model.incasari_din_credite = D(l.amount);
        EXPECT_EQ(SintezaHtml::LoansPhrase(model), l.expected) << l.amount;
    }

    SintezaModel model = MarchModel();
    // The label comes from the model and ends up inside markup, so its angle brackets have to be
    // escaped in the phrase itself.
    model.prior_period_label = "<luna>";
    model.vanzari.delta_pct = D("0.5");
    EXPECT_EQ(SintezaHtml::SalesChangePhrase(model), " (+50% față de &lt;luna&gt;)");
}

TEST(SintezaHtmlNarrativeTest, NegativeBalancesCountOnceTheyRoundBelowZero) {
    SintezaModel model = MarchModel();
    // Both balances are below zero but print as zero, so a warning would contradict the figure
    // beside it.
    model.disponibil_banca.value = D("-0.30");
    model.disponibil_casa.value = D("-0.49");
    EXPECT_EQ(SintezaHtml::NegativeBalanceLines(model), "");

    // -1 checks the singular "leu" after a minus sign. -250.5 rounds away from zero and is
    // reported as -251.
    model.disponibil_banca.value = D("-1");
    model.disponibil_casa.value = D("-250.5");
    EXPECT_EQ(SintezaHtml::NegativeBalanceLines(model),
              "<div class=\"ln\">Soldul conturilor bancare este negativ (-1 leu): poate fi un descoperit de cont sau o "
              "înregistrare de verificat în contul 512.</div>"
              "<div class=\"ln\">Soldul casei este negativ (-251 lei), ceea ce nu este posibil în realitate: este o "
              "înregistrare de verificat în contul 531.</div>");
    // Added from the rounded balances: -1 and -251 give -252.
    EXPECT_EQ(SintezaHtml::CashOnHand(model), Decimal(-252));
}

TEST(SintezaHtmlNarrativeTest, TakeOverLine) {
    struct Case {
        const char* name;
        const char* taken;
        std::optional<year_month_day> until;
        std::optional<const char*> sales_until;
        std::string expected;
    };
    // The first three cases have no cut-off date and depend on the amount alone; 0.49 rounds to
    // nothing and is silent. The later ones have a date, so even a zero amount gets a sentence.
    // The last two differ in whether the sales taken over print as more than zero, which changes
    // "veniturile" to "vânzările".
    const Case cases[] = {
        {"no note", "0.49", std::nullopt, std::nullopt, ""},
        {"lowered by one leu", "-1", std::nullopt, std::nullopt,
         "<div class=\"ln\">Nota de preluare a soldurilor (cont 891) a scăzut disponibilul cu <b>1 leu</b>, care nu "
         "este inclus în încasări și plăți.</div>"},
        {"raised", "2500.5", std::nullopt, std::nullopt,
         "<div class=\"ln\">Nota de preluare a soldurilor (cont 891) a crescut disponibilul cu <b>2.501 lei</b>, care "
         "nu sunt incluși în încasări și plăți.</div>"},
        {"cut-off, no cash moved", "0", 2025y / February / 28, std::nullopt,
         "<div class=\"ln\">Încasările și plățile din 01.01–28.02 sunt doar în nota de preluare (891).</div>"},
        {"cut-off with sales taken over", "1200", 2025y / February / 28, "5000",
         "<div class=\"ln\">Încasările, plățile și veniturile din 01.01–28.02 sunt doar în nota de preluare (891), "
         "care a crescut disponibilul cu <b>1.200 lei</b>.</div>"},
        {"cut-off with sales that print as zero", "-300", 2025y / February / 28, "0.2",
         "<div class=\"ln\">Încasările, plățile și vânzările din 01.01–28.02 sunt doar în nota de preluare (891), "
         "care a scăzut disponibilul cu <b>300 lei</b>.</div>"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SintezaModel model = MarchModel();
        model.preluare_disponibil = D(c.taken);
        model.preluare_rulaje_pana = c.until;
        // An unset value means that sales are not mentioned at all, which is different from sales
        // of 0.2 that merely print as zero.
        if (c.sales_until) model.vanzari_pana_la_preluare = D(*c.sales_until);
        EXPECT_EQ(SintezaHtml::PreluareLine(model), c.expected);
    }
}

TEST(SintezaHtmlNarrativeTest, SettlementLineExplainsTheGapWithinItsTolerance) {
    // Cash and bank went from 9.500 to 10.500: a change of 1.000 lei against the flow below.
    struct Case {
        const char* name;
        const char* flow;
        const char* settlement_delta;  // the change of 5125/581 over the period
        const char* taken;
        std::string expected;
    };
    // Traced for the first case: the change is 1000, the flow 800, the gap 200, and a settlement
    // delta of -200 turns into +200, an exact match. With -203 the two differ by 3 and are still
    // accepted, with -204 by 4 and are not, unless a take-over widens the margin. The amount
    // printed is the gap, never the settlement figure.
    const Case cases[] = {
        {"money came in from settlement", "800", "-200", "0",
         "<div class=\"ln\">Disponibilul a crescut cu <b>1.000 lei</b>, cu 200 lei mai mult decât fluxul: sume în "
         "decontare (5125/581) la 28.02 au intrat în bancă.</div>"},
        {"three lei away still explains", "800", "-203", "0",
         "<div class=\"ln\">Disponibilul a crescut cu <b>1.000 lei</b>, cu 200 lei mai mult decât fluxul: sume în "
         "decontare (5125/581) la 28.02 au intrat în bancă.</div>"},
        {"four lei away does not", "800", "-204", "0", ""},
        {"with a take-over four lei still explains", "700", "-204", "100",
         "<div class=\"ln\">În afara notei de preluare, disponibilul a crescut cu <b>900 lei</b>, cu 200 lei mai "
         "mult decât fluxul: sume în decontare (5125/581) la 28.02 au intrat în bancă.</div>"},
        {"receipts left in settlement", "1300", "300", "0",
         "<div class=\"ln\">Disponibilul a crescut cu <b>1.000 lei</b>, cu 300 lei mai puțin decât fluxul: 300 lei "
         "încasați au rămas în decontare (5125/581).</div>"},
        {"the flow runs against the change", "-500", "-1500", "0",
         "<div class=\"ln\">Disponibilul a crescut cu <b>1.000 lei</b>, deși fluxul este un minus de 500 lei: sume "
         "în decontare (5125/581) la 28.02 au intrat în bancă.</div>"},
        {"no gap", "1000", "-200", "0", ""},
        {"nothing settled", "800", "0", "0", ""},
        {"settlement of the other sign", "800", "200", "0", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SintezaModel model = MarchModel();
        // Whole amounts on purpose: the balances add no rounding of their own, so the distance
        // from the tolerance is exactly what the table says.
        model.disponibil_casa = {.value = D("500"), .prior = D("400")};
        model.disponibil_banca = {.value = D("10000"), .prior = D("9100")};
        model.flux_numerar.value = D(c.flow);
        model.decontare_delta = D(c.settlement_delta);
        model.preluare_disponibil = D(c.taken);
        EXPECT_EQ(SintezaHtml::DecontareLine(model), c.expected);
    }

    // Cash unchanged while the flow is a plus; the day before a period that starts on its own day.
    SintezaModel model = MarchModel();
    // Closing equals opening, so the change is zero and the gap is the flow turned round, here
    // -500. That selects the wording "nu s-a modificat" together with "deși", and names the
    // receipts left in settlement.
    model.disponibil_casa = {.value = D("500"), .prior = D("500")};
    model.disponibil_banca = {.value = D("10000"), .prior = D("10000")};
    model.flux_numerar.value = D("500");
    model.decontare_delta = D("500");
    EXPECT_EQ(SintezaHtml::DecontareLine(model),
              "<div class=\"ln\">Disponibilul nu s-a modificat, deși fluxul este un plus de 500 lei: 500 lei încasați "
              "au rămas în decontare (5125/581).</div>");
    // Turning both signs makes the gap +500, which leads to the other cause, the one that prints a
    // date.
    model.flux_numerar.value = D("-500");
    model.decontare_delta = D("-500");
    // An explicit start replaces the first day of the month of the end date. The eve of 1 January
    // falls in the previous year and prints as 31.12.
    model.period_from = 2025y / January / 1;
    EXPECT_EQ(SintezaHtml::DecontareLine(model),
              "<div class=\"ln\">Disponibilul nu s-a modificat, deși fluxul este un minus de 500 lei: sume în "
              "decontare (5125/581) la 31.12 au intrat în bancă.</div>");

    // What the line needs: the receipts, both opening balances, no settlement in the take-over note.
    const std::function<void(SintezaModel&)> without[] = {
        [](SintezaModel& m) { m.incasari.missing = "lipsă"; },
        [](SintezaModel& m) { m.disponibil_casa.prior.reset(); },
        [](SintezaModel& m) { m.disponibil_banca.prior.reset(); },
        [](SintezaModel& m) { m.preluare_decontare = D("0.6"); },
    };
    // The model as it stands produces a line, so an empty result can come only from the one thing
    // each change takes away. The 0.6 rounds to 1 leu and is therefore enough to count as
    // settlement in the take-over note.
    for (const auto& change : without) {
        SintezaModel copy = model;
        change(copy);
        EXPECT_EQ(SintezaHtml::DecontareLine(copy), "");
    }
}

TEST(SintezaHtmlNarrativeTest, CashFlowLine) {
    struct Case {
        const char* flow;
        const char* receipts;
        const char* taken;
        bool quarter;
        std::string expected;
    };
    // The two flows of 0.4 differ only in the take-over: 10 lei moved by the note are enough to
    // drop "fără încasări și plăți înregistrate". In the last case receipts and payments of 100
    // cancel out, which is a zero flow but not an empty month.
    const Case cases[] = {
        {"1000.5", "8000", "0", false,
         "<div class=\"ln\">Fluxul de numerar al lunii: un plus de <b>1.001 lei</b>.</div>"},
        {"-1", "8000", "0", true, "<div class=\"ln\">Fluxul de numerar al perioadei: un minus de <b>1 leu</b>.</div>"},
        {"0.4", "0.3", "0", false,
         "<div class=\"ln\">Fluxul de numerar al lunii: <b>0 lei</b>, fără încasări și plăți înregistrate.</div>"},
        {"0.4", "0.3", "10", false, "<div class=\"ln\">Fluxul de numerar al lunii: <b>0 lei</b>.</div>"},
        {"0", "100", "0", false, "<div class=\"ln\">Fluxul de numerar al lunii: <b>0 lei</b>.</div>"},
    };
    for (const Case& c : cases) {
        SintezaModel model = MarchModel();
        model.flux_numerar.value = D(c.flow);
        model.incasari.value = D(c.receipts);
        // Payments copy the receipts, so both print as zero or neither does.
        model.plati.value = D(c.receipts);
        model.preluare_disponibil = D(c.taken);
        model.covers_multiple_months = c.quarter;
        EXPECT_EQ(SintezaHtml::CashFlowLine(model), c.expected) << c.flow;
    }
    SintezaModel model = MarchModel();
    // Without receipts the flow cannot be stated, so the line disappears instead of showing a
    // partial sum.
    model.incasari.missing = "lipsă";
    EXPECT_EQ(SintezaHtml::CashFlowLine(model), "");
}

TEST(SintezaHtmlNarrativeTest, CeilingLines) {
    // Not a VAT payer in October 2025: the threshold is 395.000 lei.
    SintezaModel model = MarchModel();
    model.to = 2025y / October / 31;
    model.is_vat_payer = false;
    struct Case {
        const char* turnover;
        std::string expected;
    };
    // 394999.5 prints as 395.000, the same as the ceiling, so the sentence must speak of neither
    // room nor excess. One leu above already counts as over.
    const Case vat[] = {
        {"394999.5",
         "<div class=\"ln\">Cifra de afaceri pentru TVA este <b>395.000 lei</b>, iar plafonul este <b>395.000 lei</b> "
         "pe an.</div>"},
        {"395001",
         "<div class=\"ln\">Cifra de afaceri pentru TVA este <b>395.001 lei</b>, peste plafonul de <b>395.000 "
         "lei</b> pe an cu <b>1 leu</b>.</div>"},
        {"300000",
         "<div class=\"ln\">Cifra de afaceri pentru TVA este <b>300.000 lei</b>, iar plafonul este <b>395.000 lei</b> "
         "pe an — mai ai <b>95.000 lei</b>.</div>"},
    };
    for (const Case& c : vat) {
        model.cifra_afaceri_tva_cumulat = D(c.turnover);
        EXPECT_EQ(SintezaHtml::PlafonTvaLine(model), c.expected) << c.turnover;
    }
    // A registered payer has no registration ceiling to watch, so the line is dropped whatever the
    // turnover.
    model.is_vat_payer = true;
    EXPECT_EQ(SintezaHtml::PlafonTvaLine(model), "");

    // A micro-enterprise of 2025: 250.000 euro at 4,9741 is 1.243.525 lei.
    model.regime = repositories::TaxRegime::Micro;
    // One leu below the ceiling leaves "mai ai 1 leu". The larger turnover that follows is past
    // it, and the sentence then gives the ceiling without any remainder.
    model.cifra_afaceri_cumulat = D("1243524");
    EXPECT_EQ(SintezaHtml::PlafonMicroLine(model),
              "<div class=\"ln\">Cifra de afaceri contabilă este <b>1.243.524 lei</b>, iar plafonul pentru "
              "microîntreprinderi este <b>1.243.525 lei</b> pe an — mai ai <b>1 leu</b>.</div>");
    model.cifra_afaceri_cumulat = D("1300000");
    EXPECT_EQ(SintezaHtml::PlafonMicroLine(model),
              "<div class=\"ln\">Cifra de afaceri contabilă este <b>1.300.000 lei</b>, iar plafonul pentru "
              "microîntreprinderi este <b>1.243.525 lei</b> pe an.</div>");
    // The micro ceiling belongs to the tax regime: under profit tax the same turnover produces no
    // line.
    model.regime = repositories::TaxRegime::ProfitTax;
    EXPECT_EQ(SintezaHtml::PlafonMicroLine(model), "");
}

TEST(SintezaHtmlNarrativeTest, SummaryLinesKeepTheirOrder) {
    SintezaModel model = MarchModel();
    // The fields set here switch on the optional sentences: books that stop before the month ends,
    // a negative bank balance, a take-over, and both ceilings. Cash of 500 and bank of -5 give the
    // 495 lei expected below.
    model.last_posting = 2025y / March / 20;
    model.disponibil_banca.value = D("-5");
    model.preluare_disponibil = D("100");
    model.is_vat_payer = false;
    model.regime = repositories::TaxRegime::Micro;
    const std::string text = SintezaHtml::Narrative(model);
    const std::vector<std::string_view> order = {"are înregistrări doar până la 20.03.2025",
                                                 "ai vândut în valoare de",
                                                 "Mai ai de încasat <b>3.000 lei</b>",
                                                 "Disponibilul în casă și bancă este <b>495 lei</b>.",
                                                 "Soldul conturilor bancare este negativ",
                                                 "Nota de preluare",
                                                 "Fluxul de numerar al lunii",
                                                 "Cifra de afaceri pentru TVA",
                                                 "plafonul pentru microîntreprinderi"};
    std::size_t at = 0;
    for (const std::string_view piece : order) {
        // Each search starts where the previous piece was found, so a sentence that is present but
        // too early fails as well. The check has to stop the test, because a failed search would
        // leave no usable position for the next one.
        const std::size_t found = text.find(piece, at);
        ASSERT_NE(found, std::string::npos) << piece << " after " << at << " in " << text;
        at = found;
    }
    // Cash moved very differently from the flow here, but no movement on 5125/581 is set, so there
    // is nothing to explain the gap with and the settlement sentence stays out.
    EXPECT_THAT(text, Not(HasSubstr("decontare")));
}

TEST(SintezaHtmlNarrativeTest, SheetTwo) {
    SintezaModel model = MarchModel();
    model.cabinet_name = "Cabinet & Co";
    model.client_name = "Firma Îndrăzneață SRL";
    model.top_clienti = SharedList<NamedAmount>({{.name = "Alfa <SRL>", .amount = D("2000")}});
    model.alti_clienti_count = 3;
    model.alti_clienti_sum = D("0.4");  // prints as zero: no rest row
    model.top_furnizori = SharedList<NamedAmount>({{.name = "Beta", .amount = D("1500")}});
    // A single remaining supplier uses the singular wording without a number. Its "Î" is expected
    // as "&#206;", so the row label passes through escaping, while the card headings keep their
    // letters as written.
    model.alti_furnizori_count = 1;
    model.alti_furnizori_sum = D("500");
    const std::string sheet = SintezaHtml::Sheet2(model);
    EXPECT_THAT(sheet, HasSubstr("<div class=\"head cont\">"));
    EXPECT_THAT(sheet, HasSubstr("<h2>Top clienți de încasat <span class=\"tot num\">3.000 lei</span></h2>"));
    EXPECT_THAT(sheet, HasSubstr("Alfa &lt;SRL&gt;"));
    // This and the next check look for the plural wording of the clients' row, which must be gone
    // although three clients are counted.
    EXPECT_THAT(sheet, Not(HasSubstr("clienți</span>")));
    EXPECT_THAT(sheet, Not(HasSubstr("Alți 3")));
    EXPECT_THAT(sheet, HasSubstr("<h2>Top furnizori de plătit <span class=\"tot num\">2.000 lei</span></h2>"));
    EXPECT_THAT(sheet, HasSubstr("<span class=\"nm muted\">&#206;ncă un furnizor</span>"));
    EXPECT_THAT(sheet, HasSubstr("<h2>Cheltuieli (luna curentă)</h2>"));
    EXPECT_THAT(sheet, HasSubstr("Fără cheltuieli în luna curentă."));
    EXPECT_THAT(sheet, HasSubstr("<h2>TVA — martie 2025</h2>"));

    // The same model becomes a quarter without any client balance. The clients' card then falls
    // back on the no-balance text dated with the end of the period, and the expenses heading
    // changes to "perioada curentă".
    model.covers_multiple_months = true;
    model.top_clienti = {};
    model.alti_clienti_count = 0;
    // Four remaining suppliers need the plural with the count, the counterpart of the singular row
    // checked above.
    model.alti_furnizori_count = 4;
    const std::string quarter = SintezaHtml::Sheet2(model);
    EXPECT_THAT(quarter, HasSubstr("<h2>Cheltuieli (perioada curentă)</h2>"));
    EXPECT_THAT(quarter, HasSubstr("Niciun sold la 31.03.2025."));
    EXPECT_THAT(quarter, HasSubstr("Alți 4 furnizori"));
}

}  // namespace
}  // namespace tallyvane::reports
