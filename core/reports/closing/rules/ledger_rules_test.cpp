// The rules over the trial balance's lines: its tie, the sign of balances,
// analytics, suspense and advance accounts.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/reports/closing/rules/account_sign_rule.h"
#include "core/reports/closing/rules/advance_settlement_rule.h"
#include "core/reports/closing/rules/analytic_rollup_rule.h"
#include "core/reports/closing/rules/closing_rules_test_rows.h"
#include "core/reports/closing/rules/suspense_account_rule.h"
#include "core/reports/closing/rules/trial_balance_tie_rule.h"

namespace tallyvane::reports {
namespace {

using namespace std::chrono;
using repositories::BalantaRow;
using repositories::Finding;
using repositories::Severity;
using test::Lei;
using test::Line;
using test::Totals;

// The span runs from 1 January of the end date's year to the end date, so a test picks mid-year or
// year-end behaviour through `to` alone. The default, 30 June 2024, is a mid-year close.
ClosingCheckContext With(std::vector<BalantaRow> lines, year_month_day to = 2024y / 6 / 30) {
    ClosingCheckContext context = test::Span(year_month_day{to.year() / 1 / 1}, to);
    context.balanta = std::move(lines);
    return context;
}

// Keeps the findings' order, so a single comparison checks which accounts were reported, how many,
// and in what sequence.
std::vector<std::string> Accounts(const std::vector<Finding>& findings) {
    std::vector<std::string> accounts;
    for (const Finding& finding : findings) accounts.push_back(finding.account);
    return accounts;
}

// A rule that stays silent returns an empty vector, so the passing cases test for emptiness and
// the failing ones compare text.
TEST(TrialBalanceTieRuleTest, EachEqualityToWithinOneBan) {
    EXPECT_TRUE(TrialBalanceTieRule::Evaluate(With({})).empty()) << "an empty balance ties";
    // Turnover off by exactly 0,01: it passes; 0,02 fails alone.
    EXPECT_TRUE(TrialBalanceTieRule::Evaluate(
                    With({Totals("5121", "100", "0", "100.01", "0"), Totals("1012", "0", "100", "0", "100")}))
                    .empty());
    // The first pair of amounts still balances at 100 against 100; only the turnover pair differs,
    // 100,02 against 100,00. The message must therefore name the period turnover and none of the
    // other equalities.
    const auto findings = TrialBalanceTieRule::Evaluate(
        With({Totals("5121", "100", "0", "100.02", "0"), Totals("1012", "0", "100", "0", "100")}));
    const Finding expected{
        .severity = Severity::Warning,
        .rule_id = "A2",
        .account = "(balanță)",
        .message =
            "Nu am putut reconcilia balanța de verificare: rulaje perioadă (debit 100,02 ≠ credit 100,00, "
            "diferență 0,02). Verificați dacă perioada este completă și dacă există conturi analitice agregate "
            "de două ori — Saga calculează balanța din înregistrări, deci diferența provine cel mai probabil din "
            "modul de citire.",
        .headline = "Balanța nu se reconciliază",
        .fix_location = "Balanța de verificare (Saga) — comparați cu balanța tipărită de Saga.",
    };
    // The fatal assertion comes first because indexing an empty vector on the next line would be
    // undefined behaviour.
    ASSERT_EQ(findings.size(), 1u);
    EXPECT_EQ(findings[0], expected);

    // Opening, totals and closing balances all off: three parts, in order.
    BalantaRow opening = test::WithPrior(Totals("5121", "0", "0"), "70", "0");
    opening.account_type = "A";
    // The 70,00 brought forward has no counterpart on the credit side. With no turnover it carries
    // unchanged into the total sums and the closing balances, so the same difference shows three
    // times, while the period turnover, 0 against 0, is left out of the message.
    const auto three = TrialBalanceTieRule::Evaluate(With({opening, Line("4111", "0")}));
    ASSERT_EQ(three.size(), 1u);
    // Only the part of the message that lists the differences is matched, down to its closing full
    // stop. That stop proves that no fourth part follows.
    EXPECT_NE(three[0].message.find("sume precedente (debit 70,00 ≠ credit 0,00, diferență 70,00); sume totale "
                                    "(debit 70,00 ≠ credit 0,00, diferență 70,00); solduri finale (debit 70,00 ≠ "
                                    "credit 0,00, diferență 70,00)."),
              std::string::npos)
        << three[0].message;
}

// Account 401 repeats the sum of its two analytics, 100 + 200 = 300. If the parent were added as
// well, credits would come to 600 against debits of 300 and the rule would report a difference
// that isn't there.
TEST(TrialBalanceTieRuleTest, RollUpParentsDoNotCountTwice) {
    BalantaRow parent = Totals("401", "0", "300", "0", "300");
    // The flag, not the shape of the account code, is what this test sets to mark the row as a
    // repetition of its analytics.
    parent.is_synthetic_parent = true;
    EXPECT_TRUE(TrialBalanceTieRule::Evaluate(
                    With({Totals("371", "300", "0", "300", "0"), parent, Totals("401.1", "0", "100", "0", "100"),
                          Totals("401.2", "0", "200", "0", "200")}))
                    .empty());
}

// Two opposite checks share one rule: stock accounts are reported for a credit balance and capital
// accounts for a debit one. A positive amount in these lines is a debit balance, a negative one a
// credit balance.
TEST(AccountSignRuleTest, NegativeStocksAndDebitCapital) {
    const auto findings = AccountSignRule::Evaluate(With({
        Line("301", "-0.01"),  // within the tolerance
        Line("302", "-0.02"),  // a negative stock
        Line("391", "-500"),   // provisions: credit by nature
        Line("3081", "-500"),  // price differences, likewise
        Line("348", "-500"), Line("378.01", "-500"), Line("388", "-500"),
        Line("3", "-1250"),                          // one character still starts with 3
        Line("10", "700"),                           // too short to be 101
        Line(" 1012", "700"),                        // trimmed first
        Line("1011", "0.50"), Line("1013", "-900"),  // a credit balance is the capital's nature
    }));
    EXPECT_EQ(Accounts(findings), (std::vector<std::string>{"302", "3", "1012", "1011"}));
    const Finding stock{
        .severity = Severity::Info,
        .rule_id = "A3",
        .account = "3",
        .message =
            "Contul de stoc 3 are sold creditor (-1.250,00 lei), adică un stoc negativ. Poate fi perfect normal "
            "(o recepție încă neînregistrată) — semnalăm doar pentru verificare, nu este neapărat o eroare.",
        .headline = "Posibil stoc negativ 3",
        .fix_location = "Saga — verificați recepțiile neînregistrate pentru gestiunea respectivă.",
    };
    // Index 1 is the one-character account. Its amount keeps the minus sign in the text and uses
    // the Romanian format, with a point for thousands and a comma for decimals.
    EXPECT_EQ(findings[1], stock);
    const Finding capital{
        .severity = Severity::Info,
        .rule_id = "A3",
        .account = "1012",
        .message =
            "Contul de capital 1012 are sold debitor (700,00 lei), opus funcțiunii uzuale. Poate fi normal în "
            "situații specifice — semnalăm doar pentru verificare.",
        .headline = "Capital 1012 cu sold debitor",
        .fix_location = "Saga — verificați înregistrările pe contul de capital.",
    };
    EXPECT_EQ(findings[2], capital);
    // Two runs over equal input must give equal findings, so the rule may not carry anything over
    // from one call to the next.
    EXPECT_EQ(AccountSignRule::Evaluate(With({Line("302", "-0.02")})),
              AccountSignRule::Evaluate(With({Line("302", "-0.02")})));
}

// The analytics are passed in descending order but the message must list them ascending, which
// shows that the rule sorts them itself. The 500,00 in the text is the synthetic's own turnover,
// not a sum of the analytics' balances of -100 and -400.
TEST(AnalyticRollupRuleTest, OwnTurnoverOnASyntheticWithAnalytics) {
    BalantaRow synthetic = Totals("401", "500", "0", "500", "0");
    synthetic.account_name = "Furnizori";
    const auto findings =
        AnalyticRollupRule::Evaluate(With({synthetic, Line("401.00002", "-100"), Line("401.00001", "-400")}));
    ASSERT_EQ(findings.size(), 1u);
    const Finding expected{
        .severity = Severity::Warning,
        .rule_id = "A6",
        .account = "401",
        .message =
            "Contul sintetic 401 «Furnizori» are rulaj propriu în perioadă (debit 500,00 lei), deși este "
            "defalcat pe 2 conturi analitice (401.00001, 401.00002). O înregistrare făcută direct pe contul "
            "sintetic, în loc de analiticul corespunzător, nu apare în defalcarea pe analitice: suma "
            "analiticelor nu mai egalează sinteticul, exact cu această diferență. Balanța rămâne echilibrată, "
            "deci eroarea nu se vede până când cineva citește fișele de cont pe analitice.",
        .headline = "Postare directă pe sinteticul 401",
        .fix_location =
            "Saga — Note contabile: identificați înregistrările pe contul 401 și mutați-le pe analiticul "
            "corespunzător.",
    };
    EXPECT_EQ(findings[0], expected);
}

TEST(AnalyticRollupRuleTest, TheEdgesOfTurnoverAndOfTheList) {
    // Reduces an evaluation to the first finding's message, or "-" when there is none, so silent
    // and reporting cases can be written as one-line comparisons.
    const auto text = [](std::vector<BalantaRow> lines) {
        const auto findings = AnalyticRollupRule::Evaluate(With(std::move(lines)));
        return findings.empty() ? std::string("-") : findings[0].message;
    };
    // A turnover of 0,01 on both sides stays within the tolerance even though the two sides
    // together make 0,02: each side is measured alone.
    EXPECT_EQ(text({Totals("401", "0", "0", "0.01", "0.01"), Line("401.1", "-1")}), "-");
    // The smallest turnover that is reported. The debit side is zero and so is missing from the
    // text, and one analytic takes the singular "cont analitic".
    EXPECT_NE(text({Totals("401", "0", "0", "0", "0.02"), Line("401.1", "-1")})
                  .find("(credit 0,02 lei), deși este defalcat pe 1 cont analitic (401.1)"),
              std::string::npos);
    EXPECT_EQ(text({Totals("401", "900", "0", "0", "0"), Line("401.1", "-1")}), "-") << "a balance without turnover";
    EXPECT_EQ(text({Totals("401", "0", "0", "50", "0")}), "-") << "no analytics";
    // Five analytics, of which three are named and 5 - 3 = 2 are only counted. The order is that
    // of text, so the deeper code 401.1.7 comes before 401.2, and it counts as an analytic of 401
    // like the others. With turnover on both sides, debit is written first.
    EXPECT_NE(text({Totals("401", "0", "0", "50", "20"), Line("401.5", "1"), Line("401.3", "1"), Line("401.1.7", "1"),
                    Line("401.2", "1"), Line("401.4", "1")})
                  .find("(debit 50,00 lei / credit 20,00 lei), deși este defalcat pe 5 conturi analitice (401.1.7, "
                        "401.2, 401.3 și încă 2)"),
              std::string::npos);
    // A name made only of spaces counts as no name: the message goes straight from the code to
    // "are rulaj", without empty quotation marks.
    BalantaRow blank_name = Totals("401", "0", "0", "50", "0");
    blank_name.account_name = "  ";
    EXPECT_NE(text({blank_name, Line("401.1", "1")}).find("Contul sintetic 401 are rulaj"), std::string::npos);
    // A roll-up parent over the analytics carries their turnover, never its own.
    BalantaRow parent = Totals("401", "0", "0", "0", "300");
    // Without this flag the credit turnover of 300 next to an analytic line would be reported, as
    // in the cases above.
    parent.is_synthetic_parent = true;
    EXPECT_EQ(text({parent, Totals("401.1", "0", "0", "0", "300")}), "-");
}

// One set of lines is evaluated at two dates, so any difference between the two results comes from
// the closing date alone.
TEST(SuspenseAccountRuleTest, ClarificationsWarnAtTheYearEndAndTransfersAlways) {
    const std::vector<BalantaRow> lines = {Line("473", "0.01"), Line("4731", "0.02"), Line("473.02", "-100"),
                                           Line("47", "900"),   Line("581", "10"),    Line("5812", "-0.02")};
    // Of six lines four are reported: 473 at 0,01 is within the tolerance and 47 is too short to
    // belong to 473 despite its balance of 900. Both analytic forms, 4731 and 473.02, match, and a
    // credit balance counts as much as a debit one.
    const auto june = SuspenseAccountRule::Evaluate(With(lines, 2024y / 6 / 30));
    EXPECT_EQ(Accounts(june), (std::vector<std::string>{"4731", "473.02", "581", "5812"}));
    // Mid-year a balance on 473x is information only, and its sentence asks for it to be cleared
    // by the end of the year.
    EXPECT_EQ(june[0].severity, Severity::Info);
    EXPECT_EQ(june[0].message,
              "Contul 4731 «Decontări în curs de clarificare» are sold 0,02 lei. În cursul anului este normal, dar "
              "trebuie lămurit până la închiderea exercițiului.");
    EXPECT_EQ(june[0].headline, "Sold 4731 de clarificat");
    EXPECT_EQ(june[0].fix_location, "Saga — note contabile de clarificare a contului 473.");
    // Index 2 is account 581. It is already a warning in June, since its severity doesn't wait for
    // the year end as that of 473x does.
    EXPECT_EQ(june[2].severity, Severity::Warning);
    EXPECT_EQ(june[2].message,
              "Contul 581 «Viramente interne» are sold 10,00 lei. De regulă acest cont nu prezintă sold — un sold "
              "nenul indică un virament intern nereconciliat (o latură a transferului lipsește sau este în tranzit).");
    EXPECT_EQ(june[2].headline, "Sold 581 viramente interne");

    // At 31 December the 473x balance rises from information to warning and gets a different
    // sentence, not just a different severity. Index 1 is 473.02, whose credit balance is printed
    // with its sign.
    const auto december = SuspenseAccountRule::Evaluate(With(lines, 2024y / 12 / 31));
    EXPECT_EQ(december[1].severity, Severity::Warning);
    EXPECT_EQ(december[1].message,
              "Contul 473.02 «Decontări din operații în curs de clarificare» are sold -100,00 lei la închiderea "
              "exercițiului. Sumele în curs de clarificare trebuie lămurite până la închiderea anuală — clarificați "
              "sau transferați în conturile definitive (cheltuieli/venituri).");
}

// Unlike the 473x balances, an open advance is a warning before the year end too. The date only
// changes the last sentence of the message.
TEST(AdvanceSettlementRuleTest, AnAdvanceLeftOpenIsAWarningWithTheSpansSentence) {
    // Only 542 may be reported: 54 is shorter than the prefix it would have to match, and 5421 is
    // within the tolerance at 0,01.
    const std::vector<BalantaRow> lines = {Line("542", "250"), Line("54", "900"), Line("5421", "0.01")};
    const auto november = AdvanceSettlementRule::Evaluate(With(lines, 2024y / 11 / 30));
    ASSERT_EQ(november.size(), 1u);
    const Finding expected{
        .severity = Severity::Warning,
        .rule_id = "A10",
        .account = "542",
        .message =
            "Contul 542 «Avansuri de trezorerie» are sold 250,00 lei la închidere. Avansurile acordate trebuie "
            "justificate prin decont sau restituite — un sold rămas indică un avans nedecontat. Verificați "
            "deconturile de cheltuieli pentru avansurile rămase deschise.",
        .headline = "Avans de trezorerie 542 nedecontat",
        .fix_location = "Saga — Deconturi / avansuri de trezorerie: înregistrați deconturile sau restituirile.",
    };
    EXPECT_EQ(november[0], expected);
    // A credit balance of -3 on an analytic is reported as well, so the rule looks at the size of
    // the balance and not at its side.
    const auto december = AdvanceSettlementRule::Evaluate(With({Line("5421", "-3")}, 2024y / 12 / 31));
    ASSERT_EQ(december.size(), 1u);
    // The check starts after the account's name and covers the ending, where the year-end sentence
    // replaces the one that asks for the expense reports to be checked.
    EXPECT_TRUE(december[0].message.ends_with(
        "sold -3,00 lei la închidere. Avansurile acordate trebuie justificate prin decont sau restituite — un sold "
        "rămas indică un avans nedecontat. La închiderea exercițiului toate avansurile trebuie regularizate."));
}

}  // namespace
}  // namespace tallyvane::reports
