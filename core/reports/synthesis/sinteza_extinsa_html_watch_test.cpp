/*
 * Checks the watch line, the tax clause behind it, the rule for short charts, the equity card and
 * the office's contact in the footer. Small builders make trial-balance rows and tax lines from
 * text amounts, and WithEquity turns a capital and a result into a model whose net assets are
 * their sum. The tests then change one or two fields, so that a case differs from its neighbour by
 * the condition it is about. Watch lines and footers are compared whole, while the equity card is
 * searched for fragments that must or must not be there.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "core/common/decimal.h"
#include "core/models/accounting_company_info.h"
#include "core/reports/closing/rules/net_asset_rule.h"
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
using repositories::BalantaRow;

// Text keeps amounts such as 10.50 exact, which the rounding cases depend on.
Decimal D(const char* text) { return Decimal::Parse(text); }

//! A line that moved `credit` net in the year (a debit when negative) on a net credit of `prior_credit` at the
//! end of the year before.
BalantaRow Row(const char* account, const char* credit, const char* prior_credit = "0") {
    BalantaRow row;
    row.account_code = account;
    // The sign picks the side, and the amount is stored without it: "-110" becomes a debit total
    // of 110 and "200" a credit total of 200.
    const Decimal amount = D(credit);
    (amount.IsNegative() ? row.current_year_debit_total : row.current_year_credit_total) = amount.Abs();
    // The prior year follows the same rule. The default "0" leaves the prior totals at zero, so
    // the equity card shows no figure for the year before.
    const Decimal prior = D(prior_credit);
    (prior.IsNegative() ? row.prior_year_debit_total : row.prior_year_credit_total) = prior.Abs();
    return row;
}

// The report is the month that ends on `to`, and period_from is set, so rows are what is still
// needed for a net-asset figure.
SintezaModel Model(year_month_day to = 2025y / June / 30) {
    SintezaModel model;
    model.from = to.year() / to.month() / 1;
    model.to = to;
    model.period_from = model.from;
    return model;
}

//! Capital of `capital` lei on 1012 and a result of the year of `result` lei.
SintezaModel WithEquity(const char* capital, const char* result, year_month_day to = 2025y / June / 30) {
    SintezaModel model = Model(to);
    std::vector<BalantaRow> rows;
    // A capital of zero adds no row, which makes the firm one without booked capital instead of
    // one with a zero balance on the account.
    if (D(capital).Sign() != 0) rows.push_back(Row("1012", capital));
    // A loss goes in as a debit on 628 and a profit as a credit on 704, since Row puts negative
    // amounts on the debit side.
    if (D(result).IsNegative()) rows.push_back(Row("628", result));
    if (D(result).Sign() > 0) rows.push_back(Row("704", result));
    // An empty list would mean "no trial balance" and hide the net assets altogether, so a row
    // without amounts keeps it filled.
    if (rows.empty()) rows.push_back(Row("5121", "0"));
    model.period_rows = std::move(rows);
    return model;
}

// std::nullopt leaves a field unset, which is not the same as "0": a line with no past due is left
// out of the total, whatever its balance.
SintezaTaxes::Line TaxLine(const char* balance, std::optional<const char*> not_yet_due,
                           std::optional<const char*> past_due, const char* taken_over = "0") {
    SintezaTaxes::Line line;
    line.balance = D(balance);
    if (not_yet_due) line.not_yet_due = D(*not_yet_due);
    if (past_due) line.past_due = D(*past_due);
    // The part of a taken-over balance that is not yet due; it comes off the past due in the cases
    // below.
    line.take_over_not_yet_due = D(taken_over);
    return line;
}

SintezaTaxes::Result Taxes(std::vector<SintezaTaxes::Line> lines) {
    SintezaTaxes::Result taxes;
    taxes.to = 2025y / June / 30;
    taxes.lines = std::move(lines);
    return taxes;
}

// One line of 1500 with 1000 not yet due, so 500 is overdue and the tax clause holds.
SintezaTaxes::Result Overdue(bool cleared_473) {
    SintezaTaxes::Result taxes = Taxes({TaxLine("1500", "1000", "500")});
    // Both the balance of 473 and the amount cleared from it in the last twelve months are filled,
    // so that the watch line has a clearing to mention.
    if (cleared_473) {
        taxes.balance_473 = D("300");
        taxes.cleared_from_473_last_12 = D("2000");
    }
    return taxes;
}

// The total must be built from amounts already rounded, since the reader adds up what the card
// prints.
TEST(SintezaExtinsaHtmlWatchTest, PrintedPastDueIsTheOwedCardsPastDueTotal) {
    struct Case {
        const char* name;
        std::vector<SintezaTaxes::Line> lines;
        const char* sum;
    };
    // First case: 1000.50 rounds to 1001 and 400.40 to 400, leaving 601; with 200 from the second
    // line that makes 801. Second case: 11 - 0 = 11, though 10.10 by itself would round to 10.
    // Last case: 1500 - 500 - 800 = 200. A balance of -0.60 rounds to -1 and is left out.
    const Case cases[] = {
        {"each row's rounded balance less its rounded term, as the card prints it",
         {TaxLine("1000.50", "400.40", "600.10"), TaxLine("200.49", std::nullopt, "200.49")},
         "801"},
        {"halves that round apart: 11 - 0, not 10,10 rounded", {TaxLine("10.50", "0.40", "10.10")}, "11"},
        {"a line without a past due does not count", {TaxLine("900", "900", std::nullopt)}, "0"},
        {"a negative rounded balance does not count", {TaxLine("-0.60", std::nullopt, "-0.60")}, "0"},
        {"a take-over covering the whole past due counts 0", {TaxLine("1200.40", std::nullopt, "0", "1200.40")}, "0"},
        {"a take-over part", {TaxLine("1500", "500", "200", "800")}, "200"},
    };
    for (const Case& c : cases) EXPECT_EQ(H::PrintedPastDue(Taxes(c.lines)), D(c.sum)) << c.name;
}

// One model goes through the states in turn, and the steps build on one another, so their order
// matters.
TEST(SintezaExtinsaHtmlWatchTest, TaxClauseLooksBeforeTheBankGap) {
    SintezaModel model = Model();
    EXPECT_FALSE(H::TaxClause(model));
    model.taxes = Overdue(false);
    EXPECT_TRUE(H::TaxClause(model));
    // A debt that is wholly within its term must not count as overdue.
    model.taxes = Taxes({TaxLine("1000", "1000", "0")});
    EXPECT_FALSE(H::TaxClause(model));

    // An open month that is not about the bank keeps the period-end figure.
    model.taxes = Overdue(false);
    // An open period by itself changes nothing; the switch to the earlier figure hangs on
    // bank_missing.
    model.open = SintezaOpenPeriod::Result{};
    EXPECT_TRUE(H::TaxClause(model));

    // Missing bank statements: only what was overdue before they stop counts.
    model.open->bank_missing = true;
    // The period-end figure still shows 500 overdue, but with no figure from before the gap the
    // clause stays silent.
    EXPECT_FALSE(H::TaxClause(model));
    // Now 300 was overdue before the statements stop, so the clause holds again.
    model.taxes_before_bank_gap = Taxes({TaxLine("300", std::nullopt, "300")});
    EXPECT_TRUE(H::TaxClause(model));
    // The same 300, this time not yet due before the gap, while the period-end figure is still
    // overdue: the earlier one must win.
    model.taxes_before_bank_gap = Taxes({TaxLine("300", "300", "0")});
    EXPECT_FALSE(H::TaxClause(model));
}

TEST(SintezaExtinsaHtmlWatchTest, WatchLineItemsAndWhereTheDetailsAre) {
    struct Case {
        const char* name;
        SintezaModel model;
        std::string line;
    };
    // The loss is set apart from the rows, which still give net assets of 200 on a capital of 200.
    // That way the loss is the single item. It prints as 12.346, rounded from 12345.60.
    SintezaModel loss = WithEquity("200", "0");
    loss.profit_contabil_cumulat = D("-12345.60");

    // Rounds to 0 lei, so the line must be empty although the result is negative.
    SintezaModel small_loss = loss;
    small_loss.profit_contabil_cumulat = D("-0.40");

    // A last posting on 20 June, before the end of the month, makes the period count as open.
    SintezaModel open_loss = loss;
    open_loss.last_posting = 2025y / June / 20;

    // No capital and a loss of 5000 give net assets of -5000, so the three items come together and
    // the two sections are joined by "și".
    SintezaModel three = WithEquity("0", "-5000");
    three.profit_contabil_cumulat = D("-5000");
    three.taxes = Overdue(false);

    SintezaModel taxes_473 = WithEquity("200", "0");
    taxes_473.taxes = Overdue(true);

    // 200 - 110 = 90, under the half of 100 but not negative, which gives the wording without an
    // amount.
    SintezaModel half_473 = WithEquity("200", "-110");
    // Keeps the loss item out, although the rows hold a loss, so that two items remain.
    half_473.profit_contabil_cumulat = D("0");
    half_473.taxes = Overdue(true);

    // Same items as the case before but no clearing on 473, so the plain tail is expected.
    SintezaModel half = half_473;
    half.taxes = Overdue(false);

    // A clearing of 0.40 would print as 0 and counts as none, so the tail must not mention 473.
    SintezaModel small_473 = taxes_473;
    small_473.taxes->cleared_from_473_last_12 = D("0.40");

    // The overdue taxes at the period's end are set, but those before the gap are not, so nothing
    // is left to watch.
    SintezaModel bank_gap = WithEquity("200", "0");
    bank_gap.taxes = Overdue(false);
    bank_gap.open = SintezaOpenPeriod::Result{.bank_missing = true};

    // With no rows the net-asset item is skipped and the loss still appears.
    SintezaModel without_rows = Model();
    without_rows.profit_contabil_cumulat = D("-100");

    const Case cases[] = {
        {"a loss alone", loss,
         "<div class=\"ln\">De urmărit: pierderea contabilă de <b>12.346 lei</b> de la 1 ianuarie.</div>"},
        {"a loss that prints as zero", small_loss, ""},
        {"a loss in an open period", open_loss, ""},
        {"loss, negative net assets and overdue taxes", three,
         "<div class=\"ln\">De urmărit: pierderea contabilă de <b>5.000 lei</b> de la 1 ianuarie, activul net negativ "
         "(<b>-5.000 lei</b>) și obligațiile fiscale cu termenul depășit; detaliile sunt la „Capitaluri proprii (activ "
         "net)” și „Obligații fiscale de plată”.</div>"},
        {"overdue taxes with a 473 clearing", taxes_473,
         "<div class=\"ln\">De urmărit: obligațiile fiscale cu termenul depășit; detaliile, inclusiv soldul contului "
         "473, sunt la „Obligații fiscale de plată”.</div>"},
        {"net assets below half and taxes with a 473 clearing", half_473,
         "<div class=\"ln\">De urmărit: activul net sub jumătate din capitalul social subscris și obligațiile fiscale "
         "cu termenul depășit; detaliile sunt la „Capitaluri proprii (activ net)” și la „Obligații fiscale de plată”, "
         "unde este și soldul contului 473.</div>"},
        {"net assets below half and taxes", half,
         "<div class=\"ln\">De urmărit: activul net sub jumătate din capitalul social subscris și obligațiile fiscale "
         "cu termenul depășit; detaliile sunt la „Capitaluri proprii (activ net)” și „Obligații fiscale de plată”."
         "</div>"},
        {"a 473 clearing that prints as zero", small_473,
         "<div class=\"ln\">De urmărit: obligațiile fiscale cu termenul depășit; detaliile sunt la „Obligații fiscale "
         "de plată”.</div>"},
        {"missing bank statements and no taxes before the gap", bank_gap, ""},
        {"no trial balance: no net-asset item", without_rows,
         "<div class=\"ln\">De urmărit: pierderea contabilă de <b>100 lei</b> de la 1 ianuarie.</div>"},
        {"nothing to watch", WithEquity("200", "500"), ""},
    };
    // Whole strings are compared, so a stray separator, a missing full stop or a changed order
    // fails too.
    for (const Case& c : cases) EXPECT_EQ(H::WatchLine(c.model), c.line) << c.name;
}

TEST(SintezaExtinsaHtmlWatchTest, ShortChartsWithBothTheTakeOverAndTheSettlementLine) {
    // Cash and bank went from 9.500 to 10.500 with a flow of 700 lei, 100 lei of it by the take-over note and
    // 204 lei out of settlement: sheet one carries the settlement line.
    SintezaModel model = Model(2025y / March / 31);
    model.incasari = {.label = "Încasări", .value = D("8000")};
    model.disponibil_casa = {.value = D("500"), .prior = D("400")};
    model.disponibil_banca = {.value = D("10000"), .prior = D("9100")};
    model.flux_numerar.value = D("700");
    // Negative, as the settlement line needs a change that is not zero; the sign stands for money
    // that came out of settlement.
    model.decontare_delta = D("-204");
    model.preluare_disponibil = D("100");
    // Without this check a missing settlement line could make ShortCharts false for the wrong
    // reason.
    ASSERT_NE(SintezaHtml::DecontareLine(model), "");
    EXPECT_FALSE(H::ShortCharts(model));  // the take-over line is the short one
    // The last condition that was still missing, so the answer turns true by this date alone.
    model.preluare_rulaje_pana = 2025y / February / 28;
    EXPECT_TRUE(H::ShortCharts(model));

    // Takes the settlement change away and leaves the take-over as it was, so the settlement
    // condition is tested by itself.
    SintezaModel no_settlement = model;
    no_settlement.decontare_delta = D("0");
    EXPECT_FALSE(H::ShortCharts(no_settlement));
    // A take-over that moved the cash by less than half a leu prints the short take-over line.
    SintezaModel taken_nothing = model;
    // Flow and settlement are moved along with the take-over so that the cash still adds up: 800 +
    // 200 + 0.40 is about the 1000 by which it grew. The settlement line stays, and the rounding
    // of 0.40 to 0 decides.
    taken_nothing.flux_numerar.value = D("800");
    taken_nothing.decontare_delta = D("-200");
    taken_nothing.preluare_disponibil = D("0.40");
    ASSERT_NE(SintezaHtml::DecontareLine(taken_nothing), "");
    EXPECT_FALSE(H::ShortCharts(taken_nothing));
}

TEST(SintezaExtinsaHtmlWatchTest, EquityCardBelowHalfTheCapital) {
    // Net assets of 200 - 110 = 90 against a threshold of 100. The start of the card is matched in
    // one piece, which also fixes the order of its figures.
    const std::string card = H::EquityBlock(WithEquity("200", "-110"));
    EXPECT_THAT(card, StartsWith("<div class=\"card eq\">\r\n<h2>Capitaluri proprii (activ net)</h2>\r\n<div "
                                 "class=\"figs\"><div class=\"fig\"><div class=\"k\">Activ net la 30.06.2025</div><div "
                                 "class=\"v num\">90 lei</div><div class=\"u\">capitaluri proprii, inclusiv "
                                 "rezultatul neînchis</div></div><div class=\"fig\"><div class=\"k\">Capital social "
                                 "subscris</div><div class=\"v num\">200 lei</div><div class=\"u\">din contabilitate "
                                 "(cont 101) · jumătate: 100 lei</div></div></div>\r\n"));
    // June is not a year's end, so the paragraph on the trial balance closes the alert.
    EXPECT_THAT(card,
                HasSubstr("<div class=\"alert\"><p>Activul net (90 lei) este sub jumătate din capitalul social "
                          "subscris (200 lei; pragul: 100 lei).</p><p>Legea 31/1990, art. 153²⁴, prevede că, atunci "
                          "când situația rezultă din situațiile financiare anuale aprobate, adunarea generală "
                          "extraordinară se convoacă de îndată și decide dacă societatea se dizolvă; dacă nu, activul "
                          "net trebuie reconstituit sau capitalul social redus până la încheierea exercițiului "
                          "financiar următor.</p><p>Cât timp situațiile financiare anuale aprobate arată activul net "
                          "sub această jumătate, legea limitează restituirea împrumuturilor de la asociați și "
                          "distribuirea de dividende (art. 67 alin. (2⁴) și art. 69¹).</p><p>Cifra este calculată din "
                          "balanța perioadei, nu din situațiile financiare anuale aprobate.</p></div>\r\n</div>\r\n"));
    // The rows hold no prior-year amounts, so there must be no second net-asset figure.
    EXPECT_THAT(card, Not(HasSubstr("Activ net la 31.12.")));

    // At the year's end the figure is the one of the annual statements: no trial-balance paragraph.
    const std::string year_end = H::EquityBlock(WithEquity("200", "-110", 2025y / December / 31));
    EXPECT_THAT(year_end, HasSubstr("art. 69¹).</p></div>\r\n</div>\r\n"));
    EXPECT_THAT(year_end, Not(HasSubstr("Cifra este calculată")));
}

// A case lists fragments that must be in the card and others that must not, which lets one table
// cover the alert, the note and the prior-year figure.
TEST(SintezaExtinsaHtmlWatchTest, EquityCardCases) {
    struct Case {
        const char* name;
        SintezaModel model;
        std::vector<std::string> present;
        std::vector<std::string> absent;
    };
    SintezaModel prior = WithEquity("200", "-50");
    // The capital stands in the prior-year total alone, so net assets were 200 at the end of 2024
    // and are 200 - 50 = 150 now, hence "în scădere".
    prior.period_rows = std::vector<BalantaRow>{Row("1012", "0", "200"), Row("628", "-50")};
    // 200.40 and 200 print alike, so the note about differing capitals must stay away.
    SintezaModel settings_same = WithEquity("200.40", "0");
    settings_same.settings_capital = D("200");
    // 1000 in the settings against about 200 in the ledger is a difference that shows, so the note
    // is expected.
    SintezaModel settings_other = settings_same;
    settings_other.settings_capital = D("1000");
    // The settings name a capital but the ledger has none, so there is no threshold for the note
    // to explain.
    SintezaModel settings_no_capital = WithEquity("0", "100");
    settings_no_capital.settings_capital = D("1000");

    // "Cât timp" opens the paragraph on loans and dividends, which needs a capital: it is absent
    // for -5000 without one and present for 200 - 1000 = -800. "Above half" has 150 against 100,
    // so neither alert nor note may appear.
    const Case cases[] = {
        {"negative net assets without capital",
         WithEquity("0", "-5000"),
         {"<div class=\"v num neg\">-5.000 lei</div>",
          "<div class=\"alert\"><p>Activul net este negativ (-5.000 lei), deci sub jumătate din capitalul social "
          "subscris. Firma nu are capital social înregistrat în conturile 101x, deci pragul de ½ nu poate fi "
          "calculat.</p><p>Legea 31/1990"},
         {"Capital social subscris", "Cât timp"}},
        {"negative net assets with capital",
         WithEquity("200", "-1000"),
         {"<p>Activul net este negativ (-800 lei), deci sub jumătate din capitalul social subscris.</p>", "Cât timp"},
         {"Firma nu are capital"}},
        {"above half",
         WithEquity("200", "-50"),
         {"<div class=\"v num\">150 lei</div>"},
         {"<div class=\"alert\">", "<div class=\"note\">", "neg"}},
        {"a prior year",
         prior,
         {"<div class=\"fig\"><div class=\"k\">Activ net la 31.12.2024</div><div class=\"v num\">200 lei</div><div "
          "class=\"u\">de atunci: în scădere</div></div></div>"},
         {}},
        {"settings capital printing as the ledger's", settings_same, {}, {"În setările firmei"}},
        {"settings capital unlike the ledger's",
         settings_other,
         {"<div class=\"note\"><p>În setările firmei capitalul social este 1.000 lei; pragul se calculează pe soldul "
          "contului 101 din contabilitate.</p></div>"},
         {}},
        {"settings capital and no capital in the ledger", settings_no_capital, {}, {"În setările firmei"}},
    };
    for (const Case& c : cases) {
        // The two inner loops make several checks per case, so the name is attached to their
        // failures here.
        SCOPED_TRACE(c.name);
        const std::string card = H::EquityBlock(c.model);
        for (const std::string& text : c.present) EXPECT_THAT(card, HasSubstr(text));
        for (const std::string& text : c.absent) EXPECT_THAT(card, Not(HasSubstr(text)));
    }

    // No rows gives no card at all, not a card with zeros.
    EXPECT_EQ(H::EquityBlock(Model()), "");
    // Rows without a start date are not enough either.
    SintezaModel no_start = WithEquity("200", "0");
    no_start.period_from.reset();
    EXPECT_EQ(H::EquityBlock(no_start), "");
}

TEST(SintezaExtinsaHtmlWatchTest, OfficeAttribution) {
    struct Case {
        const char* name;
        // Empty stands for no office and is passed on as a null pointer.
        std::optional<models::AccountingCompanyInfo> office;
        std::optional<year_month_day> generated_on;
        std::string span;
    };
    // The cases follow the choice of contact: none, e-mail over phone, phone when the e-mail is
    // blank, and nothing when both are. Spaces around the contact are trimmed. The escaped case
    // expects "î" as a numeric entity, next to the usual ones for "&" and the angle brackets.
    const Case cases[] = {
        {"no office", std::nullopt, 2025y / July / 3, "<span>generat la 03.07.2025</span>"},
        {"the e-mail first", models::AccountingCompanyInfo{.phone = "0722", .email = " birou@cabinet.ro "},
         2025y / July / 3, "<span>birou@cabinet.ro · generat la 03.07.2025</span>"},
        {"a blank e-mail gives the trimmed phone",
         models::AccountingCompanyInfo{.phone = "  0722 123 456 ", .email = " "}, 2025y / July / 3,
         "<span>0722 123 456 · generat la 03.07.2025</span>"},
        {"a blank office", models::AccountingCompanyInfo{.phone = "\t", .email = ""}, 2025y / July / 3,
         "<span>generat la 03.07.2025</span>"},
        {"the contact escaped", models::AccountingCompanyInfo{.email = "Ion & Fiii <î>"}, 2025y / July / 3,
         "<span>Ion &amp; Fiii &lt;&#238;&gt; · generat la 03.07.2025</span>"},
        {"no generation date: the period end alone", models::AccountingCompanyInfo{.email = "a@b.ro"}, std::nullopt,
         "<span>a@b.ro · 30.06.2025</span>"},
    };
    for (const Case& c : cases) {
        SintezaModel model = Model();
        // Unset in the last case, where the end of the period from Model, 30.06.2025, takes its
        // place without "generat la".
        model.generated_on = c.generated_on;
        EXPECT_EQ(H::CabinetAttribution(model, c.office ? &*c.office : nullptr), c.span) << c.name;
    }
}

}  // namespace
}  // namespace tallyvane::reports
