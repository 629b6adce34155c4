/*
 * Checks the dividends card by building small models in memory and looking for exact pieces of
 * HTML in what DividendsBlock returns. Dividends() gives the two compared spans, WithDividends()
 * wraps them in a model, and Closing() adds trial balance rows where a test needs account 117 or
 * the capital. Without such rows the card is built with no 117 balance and no net asset check, and
 * the tests cover both situations. Several sentence builders are also called directly for cases
 * the cards do not reach.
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

Decimal D(const char* text) { return Decimal::Parse(text); }

// Two full half-years, January to June 2025 and 2024, with no amounts and no data_start, so each
// test sets just the figures it is about.
SintezaDividends::Result Dividends() {
    SintezaDividends::Result d;
    d.from = 2025y / January / 1;
    d.to = 2025y / June / 30;
    d.prior_from = 2024y / January / 1;
    d.prior_to = 2024y / June / 30;
    return d;
}

// The same amount goes into the year's credit total and the credit turnover, with no debit side,
// so the account ends with exactly that credit balance.
repositories::BalantaRow Closing(const char* account, const char* credit_balance) {
    repositories::BalantaRow row;
    row.account_code = account;
    row.current_year_credit_total = D(credit_balance);
    row.credit_turnover = D(credit_balance);
    return row;
}

// Leaves period_from and period_rows unset, so the card is built without a closing context until a
// test fills them in. The dates are copied before `d` is moved from.
SintezaModel WithDividends(SintezaDividends::Result d) {
    SintezaModel model;
    model.from = d.from;
    model.to = d.to;
    model.dividends = std::move(d);
    return model;
}

TEST(SintezaExtinsaHtmlDividendsTest, NothingToShowGivesNoCard) {
    SintezaDividends::Result d = Dividends();
    // Both amounts are under half a leu in size, one positive and one negative, so neither is
    // enough to bring up the card.
    d.current.platite = D("0.40");
    d.sold_463 = D("-0.49");
    EXPECT_EQ(H::DividendsBlock(WithDividends(d)), "");
    EXPECT_EQ(H::DividendsBlock(SintezaModel{}), "");
}

TEST(SintezaExtinsaHtmlDividendsTest, RowsHeadingAndNotes) {
    SintezaDividends::Result d = Dividends();
    d.current.declarate = D("5000");
    // A negative figure, to show that the sign and the "neg" class reach the cell.
    d.current.platite = D("-120");
    d.prior.impozit = D("0.4");  // below half a leu: a dash
    // Exactly one leu, which needs the singular noun and participle; the direct call with 2
    // further down covers the plural.
    d.current.excluse = D("1");
    const std::string card = H::DividendsBlock(WithDividends(d));
    EXPECT_THAT(card, HasSubstr("<h2>Distribuiri către asociați<span class=\"tot\">de la 1 ianuarie, comparativ cu "
                                "aceeași perioadă din 2024</span></h2>"));
    EXPECT_THAT(card, HasSubstr("<table><colgroup><col><col class=\"v\"><col class=\"v\"></colgroup><thead><tr><th>Lei"
                                "</th><th>ian–iun 2025</th><th>ian–iun 2024</th></tr></thead>"));
    EXPECT_THAT(card, HasSubstr("<tr><td>Dividende plătite</td><td class=\"num\"><span class=\"neg\">-120</span></td>"
                                "<td class=\"num\">–</td></tr>"));
    EXPECT_THAT(card, HasSubstr("<tr><td>Impozit pe dividende înregistrat</td><td class=\"num\">–</td>"
                                "<td class=\"num\">–</td></tr>"));
    // Neither optional line has an amount in either year, so both must be missing. The search for
    // "cont 455" covers the row and its note at once.
    EXPECT_THAT(card, Not(HasSubstr("class=\"sub\"")));
    EXPECT_THAT(card, Not(HasSubstr("cont 455")));
    EXPECT_THAT(card, HasSubstr("<p>Nu sunt incluse la dividendele declarate 1 leu înregistrat în creditul"));
    EXPECT_THAT(H::ExcludedSentence(D("2")), HasSubstr("declarate 2 lei înregistrați în creditul"));

    d.current.din_care_regularizate = D("1000");
    // Set for the prior year only, to show that one year is enough for the row and for the note.
    d.prior.lasate_la_dispozitie = D("300");
    // A date in the middle of the month: the heading goes back to 1 March and the column label
    // begins with "mar".
    d.data_start = 2025y / March / 10;
    const std::string later = H::DividendsBlock(WithDividends(d));
    EXPECT_THAT(later, HasSubstr("<tr class=\"sub\"><td>din care regularizate cu dividendele interimare (cont 463)"));
    EXPECT_THAT(later, HasSubstr("<tr><td>Dividende lăsate la dispoziția societății (cont 455)</td><td class=\"num\">–"
                                 "</td><td class=\"num\">300</td></tr>"));
    EXPECT_THAT(later, HasSubstr("<p>Dividendele lăsate la dispoziția societății (cont 455) nu sunt incluse"));
    // Books that start in March: the span and the heading start there.
    EXPECT_THAT(later,
                HasSubstr("<span class=\"tot\">de la 1 martie 2025, comparativ cu perioada ian–iun 2024</span>"));
    EXPECT_THAT(later, HasSubstr("<th>mar–iun 2025</th><th>ian–iun 2024</th>"));
}

// The limit is the net result of 4.000 plus the 3.000 carried on account 117, that is 7.000, so
// 10.000 lei of interim dividends exceed it by 3.000.
TEST(SintezaExtinsaHtmlDividendsTest, InterimDividendsAboveTheLegalLimit) {
    SintezaDividends::Result d = Dividends();
    d.current.interimare = D("10000");
    d.sold_463 = D("10000");
    d.net_result_ytd = D("4000");
    SintezaModel model = WithDividends(d);
    model.period_from = 2025y / January / 1;
    // The capital row is there beside 117 to show that its 200 lei do not enter the limit, which
    // is read from the 117 prefix alone.
    model.period_rows = std::vector<repositories::BalantaRow>{Closing("117", "3000"), Closing("1012", "200")};
    const std::string card = H::DividendsBlock(model);
    EXPECT_THAT(card, HasSubstr("<div class=\"alert\"><p><b>Dividende interimare peste limita legală a anului 2025: "
                                "3.000 lei</b></p><p>Dividendele interimare repartizate în 2025 și încă neregularizate "
                                "(10.000 lei, cont 463) depășesc limita"));
    EXPECT_THAT(card, HasSubstr("Calculată din contabilitate la 30.06.2025, limita este de 7.000 lei: rezultatul net "
                                "de la începutul anului, 4.000 lei, plus profitul reportat (cont 117) de 3.000 lei. "
                                "Rezervele"));

    // Without the period's trial balance the 117 balance counts as 0 and is not named.
    model.period_rows = {};
    // period_from is still set here, so it is the empty row list that removes the context. The
    // excess grows to 10.000 - 4.000 = 6.000.
    const std::string bare = H::DividendsBlock(model);
    EXPECT_THAT(bare, HasSubstr("peste limita legală a anului 2025: 6.000 lei</b>"));
    EXPECT_THAT(bare, Not(HasSubstr("cont 117")));
    EXPECT_THAT(bare, Not(HasSubstr("Activul net")));

    EXPECT_EQ(H::NetResultClause(D("-2000")), "rezultatul net de la începutul anului, o pierdere de 2.000 lei");
    // The limit works out at -2000 and must be worded as 0 lei.
    EXPECT_THAT(H::UncoveredSentence(D("500"), D("-2000"), std::nullopt, 2025, 2025y / June / 30),
                HasSubstr("la 30.06.2025, limita este 0 lei: rezultatul net de la începutul anului, o pierdere de "
                          "2.000 lei. Rezervele"));
    EXPECT_EQ(H::CeilingSold117Clause(D("-150")), ", minus pierderea reportată (cont 117) de 150 lei");
    // Too small to print, so no clause is expected, not even the comma.
    EXPECT_EQ(H::CeilingSold117Clause(D("0.3")), "");
}

TEST(SintezaExtinsaHtmlDividendsTest, LastYearsInterimDividendsAndNetAssets) {
    SintezaDividends::Result d = Dividends();
    // The balance is the same as last year's, so nothing has been regularised yet and the block is
    // expected in its "info" form.
    d.sold_463 = D("800");
    d.sold_463_prev = D("800");
    SintezaModel model = WithDividends(d);
    EXPECT_THAT(
        H::DividendsBlock(model),
        HasSubstr("<div class=\"info\"><p><b>Dividende interimare din 2024 încă neregularizate (cont 463): "
                  "800 lei</b></p><p>Se regularizează pe seama dividendelor aprobate prin situațiile financiare "
                  "anuale ale anului 2024 (OMFP 1802/2014 pct. 423²).</p></div>"));
    // Any booked regularisation is meant to turn the same 800 lei from information into a warning.
    d.current.regularizate = D("100");
    model = WithDividends(d);
    EXPECT_THAT(H::DividendsBlock(model), HasSubstr("<div class=\"alert\"><p><b>Dividende interimare din 2024"));

    // Capital 10.000 lei against a loss that leaves 2.000 lei of net assets.
    model.period_from = 2025y / January / 1;
    // Built by hand because Closing() fills only the credit side and a carried loss is a debit
    // balance.
    repositories::BalantaRow loss;
    loss.account_code = "117";
    loss.current_year_debit_total = D("8000");
    loss.debit_turnover = D("8000");
    // 10.000 - 8.000 leaves 2.000 lei, below half the capital, which is 5.000.
    model.period_rows = std::vector<repositories::BalantaRow>{Closing("1012", "10000"), loss};
    EXPECT_THAT(H::DividendsBlock(model), HasSubstr("<div class=\"alert\"><p>Activul net este sub jumătate din "
                                                    "capitalul social subscris"));
}

}  // namespace
}  // namespace tallyvane::reports
