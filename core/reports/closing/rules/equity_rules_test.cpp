// The rules on a firm's equity: the legal reserve, the share capital and the
// net assets.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/reports/closing/rules/capital_social_rule.h"
#include "core/reports/closing/rules/closing_rules_test_rows.h"
#include "core/reports/closing/rules/legal_reserve_rule.h"
#include "core/reports/closing/rules/net_asset_rule.h"

namespace tallyvane::reports {
namespace {

using namespace std::chrono;
using repositories::BalantaRow;
using repositories::Finding;
using repositories::Severity;
using test::Lei;
using test::Line;
using test::Totals;

// Takes the end of the span before its start, the reverse of test::Span, which lets a test shorten
// the period with one argument. The end matters: several findings below are warnings at 31
// December and information at an earlier date.
ClosingCheckContext With(std::vector<BalantaRow> lines, year_month_day to = 2024y / 12 / 31,
                         year_month_day from = 2024y / 1 / 1) {
    ClosingCheckContext context = test::Span(from, to);
    context.balanta = std::move(lines);
    return context;
}

//! A line opened with a credit balance of `prior` and moved to `net` credit by the year's end.
BalantaRow Credit(std::string code, std::string_view net, std::string_view prior = "0") {
    BalantaRow row = test::WithPrior(Totals(std::move(code), "0", "0"), "0", prior);
    row.account_type = "P";
    // Only the year's own movement goes to the current-year totals. With `net` and `prior` both
    // 3000 it is 0; with `net` 500 and no prior it is a credit of 500; a `net` below `prior` lands
    // on the debit side as a positive amount.
    const common::Decimal moved = Lei(net) - Lei(prior);
    (moved >= 0 ? row.current_year_credit_total : row.current_year_debit_total) = moved.Abs();
    return row;
}

//! A profit of `amount` for the year: revenue on 704.
BalantaRow Revenue(std::string_view amount) { return Totals("704", "0", std::string(amount)); }

// The minimum expected is the smaller of two sums: the opening reserve plus 5% of the gross
// profit, and 20% of the capital. A capital of 200 caps it at 40, far below 5% of 10 000. A
// capital of 100 000 allows 20 000, so 3 000 + 500 = 3 500 applies.
TEST(LegalReserveRuleTest, TheMinimumIsFivePercentOfTheProfitUpToTheCeiling) {
    struct Case {
        const char* name;
        std::vector<BalantaRow> lines;
        const char* reserve;  //!< none: no finding
        const char* minimum;
    };
    // The cases without a finding differ in their reason: 199,99 is within one ban of the ceiling
    // of 200, a loss asks for no reserve, without capital the ceiling is 0, and 500 already covers
    // 5% of 10 000. The first two rows are used again by index below, so their places matter.
    const Case cases[] = {
        {"a small capital's ceiling", {Credit("1012", "200"), Revenue("10000")}, "0,00", "40,00"},
        {"five percent over the opening",
         {Credit("1012", "100000"), Credit("1061", "3000", "3000"), Revenue("10000")},
         "3.000,00",
         "3.500,00"},
        {"at the ceiling less a ban",
         {Credit("1012", "1000"), Credit("1061", "199.99"), Revenue("10000")},
         nullptr,
         nullptr},
        {"a loss", {Credit("1012", "1000"), Totals("628", "500", "0")}, nullptr, nullptr},
        {"no capital", {Revenue("10000")}, nullptr, nullptr},
        {"this year's minimum already set aside",
         {Credit("1012", "100000"), Credit("1061", "500"), Revenue("10000")},
         nullptr,
         nullptr},
    };
    for (const Case& c : cases) {
        const auto findings = LegalReserveRule::Evaluate(With(c.lines));
        // A null reserve marks a case that expects no finding; it has to be handled before the
        // pointer goes into a std::string.
        if (!c.reserve) {
            EXPECT_TRUE(findings.empty()) << c.name;
            continue;
        }
        ASSERT_EQ(findings.size(), 1u) << c.name;
        EXPECT_TRUE(findings[0].message.starts_with("Rezerva legală (cont 1061) este " + std::string(c.reserve) +
                                                    " lei, sub minimul de " + c.minimum + " lei"))
            << findings[0].message;
    }
    // Compares one whole finding, where the table checks only the start of the message. The
    // missing amount is the full 40 because this case has no line on 1061.
    const auto small = LegalReserveRule::Evaluate(With(cases[0].lines));
    const Finding expected{
        .severity = Severity::Warning,
        .rule_id = "A11",
        .account = "1061",
        .message =
            "Rezerva legală (cont 1061) este 0,00 lei, sub minimul de 40,00 lei pentru acest exercițiu. Conform "
            "Legii 31/1990 (art. 183), se repartizează anual cel puțin 5% din profitul brut (≈ 10.000,00 lei) la "
            "rezerva legală, până la 20% din capitalul social (40,00 lei = 20% × 200,00 lei). Lipsesc "
            "aproximativ 40,00 lei — verificați repartizarea profitului.",
        .headline = "Rezervă legală sub minim",
        .fix_location = "Saga — repartizarea profitului: notă contabilă 129 → 1061 «Rezerve legale».",
    };
    EXPECT_EQ(small[0], expected);
    // The same books at mid-year: the shortfall is still reported, but as information, with an
    // ending that calls the figure indicative.
    const auto june = LegalReserveRule::Evaluate(With(cases[1].lines, 2024y / 6 / 30));
    ASSERT_EQ(june.size(), 1u);
    EXPECT_EQ(june[0].severity, Severity::Info);
    EXPECT_TRUE(june[0].message.ends_with(
        "(20.000,00 lei = 20% × 100.000,00 lei). Pe parcursul anului valoarea este orientativă; se regularizează la "
        "închiderea exercițiului."));
}

// The profit comes from classes 6 and 7 while they are open, and from 121 once they net to zero.
// In the second case 704 and 628 cancel out, 121 gives 10 000 - 2 000 = 8 000, and the 700 on 12
// stays out.
TEST(LegalReserveRuleTest, GrossProfitLeavesOutTheTaxesAndFallsBackOn121) {
    // The 691 and 6981 lines are left out, but plain 69 and 6 count as costs: 1 000 - 30 - 20 =
    // 950.
    EXPECT_EQ(LegalReserveRule::GrossProfit(With({Revenue("1000"), Totals("691", "100", "0"), Totals("6981", "50", "0"),
                                                  Totals("69", "30", "0"), Totals("6", "20", "0")})),
              Lei("950"));
    // Classes 6 and 7 closed into 121: the year's credit movement on 121.
    EXPECT_EQ(LegalReserveRule::GrossProfit(With({Totals("704", "5000", "5000"), Totals("628", "2000", "2000"),
                                                  Totals("121", "2000", "10000"), Totals("12", "0", "700")})),
              Lei("8000"));
}

TEST(CapitalSocialRuleTest, UnpaidCapitalAndActivityWithoutCapital) {
    // One ban on 1011 is tolerated; two bani are reported.
    EXPECT_TRUE(CapitalSocialRule::Evaluate(With({Credit("1011", "0.01")})).empty());
    const auto unpaid = CapitalSocialRule::Evaluate(With({Credit("1011", "0.02")}));
    ASSERT_EQ(unpaid.size(), 1u);
    const Finding expected{
        .severity = Severity::Warning,
        .rule_id = "A12",
        .account = "1011",
        .message =
            "Contul 1011 «Capital subscris nevărsat» are sold 0,02 lei — capital social subscris de asociați dar "
            "încă nevărsat integral. Pe măsură ce aportul este depus se transferă din 1011 în 1012; un sold "
            "rămas la închidere indică un vărsământ de capital neefectuat.",
        .headline = "Capital subscris nevărsat",
        .fix_location = "Saga — verificați vărsămintele de capital (1011 → 1012) și actul constitutiv.",
    };
    EXPECT_EQ(unpaid[0], expected);
    const auto none = CapitalSocialRule::Evaluate(With({Revenue("2500")}));
    ASSERT_EQ(none.size(), 1u);
    EXPECT_EQ(none[0].severity, Severity::Info);
    EXPECT_EQ(none[0].headline, "Fără capital social înregistrat");
    EXPECT_EQ(none[0].message,
              "Firma are activitate (venituri ≈ 2.500,00 lei în acest an) dar nu are capital social înregistrat în "
              "conturile 101x. Verificați dacă aportul asociaților / capitalul social din actul constitutiv este "
              "înregistrat contabil.");
}

// Keeps two situations apart: `read` false stands for settings that were not read, while an absent
// `settings` with `read` true is a field left empty. The first silences the comparison, the second
// has its own finding.
ClosingCheckContext Settings(std::vector<BalantaRow> lines, year_month_day to, std::optional<std::string> settings,
                             std::optional<std::string> all_time, bool read = true) {
    ClosingCheckContext context = With(std::move(lines), to);
    context.has_settings = read;
    if (settings) context.settings_capital = Lei(*settings);
    if (all_time) context.capital_all_time = Lei(*all_time);
    return context;
}

TEST(CapitalSocialRuleTest, TheSettingsCapitalAgainstTheBooks) {
    const std::vector<BalantaRow> books = {Credit("1012", "50000")};
    // The all-time capital equals the balance at the span's end, both 50 000, so no later change
    // of capital can explain the 45 000 in the settings and the difference is reported.
    const auto september = CapitalSocialRule::Evaluate(Settings(books, 2024y / 9 / 30, "45000", "50000"));
    ASSERT_EQ(september.size(), 1u);
    EXPECT_EQ(september[0].severity, Severity::Info);
    EXPECT_EQ(september[0].headline, "Capital social diferit în setările firmei");
    EXPECT_EQ(september[0].message,
              "În setările firmei din Saga capitalul social este 45.000 lei — cifra tipărită în antetul rapoartelor. "
              "În contabilitate, capitalul social (conturile 101x) este 50.000,00 lei la 30.09.2024. Legea 31/1990 "
              "(art. 74 alin. (3)) cere ca documentele societății să menționeze capitalul social, iar capitalul "
              "prezentat în situațiile financiare anuale trebuie să corespundă cu cel înregistrat la Registrul "
              "Comerțului (OMFP 1802/2014, pct. 412 alin. (6)). Diferența poate fi temporară — de exemplu o majorare "
              "hotărâtă și înregistrată contabil, dar încă neînregistrată la Registrul Comerțului; la 31 decembrie "
              "cele două cifre trebuie să coincidă cu cea de la Registrul Comerțului.");
    EXPECT_EQ(september[0].fix_location,
              "Saga — Configurare societăți, câmpul «Capital social» (dacă Registrul Comerțului are cifra din "
              "contabilitate); altfel, notele contabile pe 101x.");

    // The same figures at 31 December: a gap that may be temporary in September becomes a warning,
    // and the message ends by asking for a correction.
    const auto december = CapitalSocialRule::Evaluate(Settings(books, 2024y / 12 / 31, "45000", "50000"));
    ASSERT_EQ(december.size(), 1u);
    EXPECT_EQ(december[0].severity, Severity::Warning);
    EXPECT_TRUE(december[0].message.ends_with(
        "Verificați care dintre cele două cifre este cea din certificatul constatator și corectați-o pe cealaltă "
        "înainte de bilanț."));
    // Settings above the books need the opposite explanation: an increase registered but not yet
    // booked, or a reduction booked but not yet registered.
    const auto lower = CapitalSocialRule::Evaluate(Settings(books, 2024y / 9 / 30, "60000", "50000"));
    ASSERT_EQ(lower.size(), 1u);
    EXPECT_TRUE(lower[0].message.ends_with(
        "Diferența poate fi temporară — de exemplu o majorare înregistrată la Registrul Comerțului dar încă "
        "neînregistrată contabil (sau o reducere înregistrată contabil, dar încă nu la Registrul Comerțului); poate fi "
        "și o cifră veche sau greșită în setări. La 31 decembrie cele două cifre trebuie să coincidă cu cea de la "
        "Registrul Comerțului."));

    // A later change of capital, settings not read, settings that agree in whole lei: no finding.
    EXPECT_TRUE(CapitalSocialRule::Evaluate(Settings(books, 2024y / 9 / 30, "45000", "60000")).empty());
    EXPECT_TRUE(CapitalSocialRule::Evaluate(Settings(books, 2024y / 9 / 30, "45000", "50000", false)).empty());
    // The extra 0,4 disappears when the two figures are compared in whole lei.
    EXPECT_TRUE(CapitalSocialRule::Evaluate(Settings(books, 2024y / 9 / 30, "50000.4", "50000")).empty());
    // Without the all-time figure a later change cannot be ruled out, and no finding is given.
    EXPECT_TRUE(CapitalSocialRule::Evaluate(Settings(books, 2024y / 9 / 30, "45000", std::nullopt)).empty());

    // An empty field gets its own headline and points to the settings alone, since there is no
    // second figure to weigh against the books.
    const auto empty =
        CapitalSocialRule::Evaluate(Settings({Credit("1012", "1000")}, 2024y / 6 / 30, std::nullopt, "1000"));
    ASSERT_EQ(empty.size(), 1u);
    EXPECT_EQ(empty[0].headline, "Capitalul social nu este completat în setările firmei");
    EXPECT_TRUE(empty[0].message.starts_with(
        "În setările firmei din Saga câmpul «Capital social» este necompletat, deci antetul rapoartelor nu tipărește "
        "capitalul social. În contabilitate, capitalul social (conturile 101x) este 1.000,00 lei la 30.06.2024. "));
    EXPECT_TRUE(empty[0].message.ends_with("Completați în setări capitalul înregistrat la Registrul Comerțului."));
    EXPECT_EQ(empty[0].fix_location, "Saga — Configurare societăți, câmpul «Capital social».");
}

// Links the reserve rule to the settings comparison. 5% of 100 000 is 5 000, below the ceiling
// from either capital (10 000 from the books, 9 000 from the settings), so here the missing 5 000
// is the same whichever figure is right.
TEST(CapitalSocialRuleTest, TheReserveCarriesTheSettingsCaveat) {
    const auto findings = LegalReserveRule::Evaluate(
        Settings({Credit("1012", "50000"), Revenue("100000")}, 2024y / 12 / 31, "45000", "50000"));
    ASSERT_EQ(findings.size(), 1u);
    EXPECT_NE(
        findings[0].message.find(
            "(10.000,00 lei = 20% × 50.000,00 lei). În setările firmei capitalul social este 45.000 lei; plafonul "
            "de 20% se calculează pe soldul conturilor 101x din contabilitate — vedeți verificarea «Capital "
            "social». Dacă cifra din setări este cea de la Registrul Comerțului, plafonul este 9.000,00 lei. "
            "Lipsesc aproximativ 5.000,00 lei"),
        std::string::npos)
        << findings[0].message;
    // An all-time capital of 60 000 against 50 000 in the books means a later change, which
    // silences the caveat just as it silences the capital check.
    EXPECT_EQ(LegalReserveRule::SettingsCaveat(Settings({Credit("1012", "50000")}, 2024y / 12 / 31, "45000", "60000"),
                                               Lei("50000")),
              "");
}

//! Capital on 1012 and an equity the year's result brings to `net_assets`.
std::vector<BalantaRow> Equity(std::string_view capital, std::string_view net_assets) {
    // The loss on 628 is the gap between the two figures: for 1 000 and 499,99 it is 500,01. The
    // string from ToString lives until the full expression ends, long enough for Line to parse its
    // view.
    return {Credit("1012", capital), Line("628", (Lei(capital) - Lei(net_assets)).ToString())};
}

TEST(NetAssetRuleTest, HalfTheCapitalLessOneBan) {
    struct Case {
        const char* capital;
        const char* net_assets;
        bool below;
        bool negative;
    };
    // At a capital of 1 000 the half is 500: 499,99 still passes and 499,98 does not. With no
    // capital the threshold is zero, so -0,01 passes while -0,02 is both below and negative.
    for (const Case& c :
         {Case{"1000", "499.99", false, false}, Case{"1000", "499.98", true, false}, Case{"0", "-0.01", false, false},
          Case{"0", "-0.02", true, true}, Case{"200", "-50", true, true}}) {
        const auto figures = NetAssetRule::Compute(With(Equity(c.capital, c.net_assets)));
        EXPECT_EQ(figures.net_assets, Lei(c.net_assets));
        EXPECT_EQ(NetAssetRule::BelowThreshold(figures), c.below) << c.capital << " " << c.net_assets;
        EXPECT_EQ(NetAssetRule::IsNegative(figures), c.negative);
        // Evaluate has to agree with BelowThreshold, and negative net assets add no second
        // finding.
        EXPECT_EQ(NetAssetRule::Evaluate(With(Equity(c.capital, c.net_assets))).size(), c.below ? 1u : 0u);
    }
    // Without capital there is no half to compare with, so the message says that in place of the
    // threshold sentence.
    const auto none = NetAssetRule::Evaluate(With(Equity("0", "-0.02"), 2024y / 6 / 30));
    ASSERT_EQ(none.size(), 1u);
    EXPECT_EQ(none[0].severity, Severity::Info);
    EXPECT_EQ(none[0].headline, "Activ net negativ");
    EXPECT_NE(
        none[0].message.find("Firma nu are capital social înregistrat în conturile 101x, deci pragul de ½ nu poate "
                             "fi calculat. Legea 31/1990, art. 153²⁴"),
        std::string::npos);
    // The open result in the message is -50 - 200 = -250, the loss that Equity puts on 628.
    const auto small = NetAssetRule::Evaluate(With(Equity("200", "-50")));
    ASSERT_EQ(small.size(), 1u);
    EXPECT_EQ(small[0].severity, Severity::Warning);
    EXPECT_EQ(small[0].account, "101");
    EXPECT_TRUE(small[0].message.starts_with(
        "Activul net contabil (capitaluri proprii, inclusiv rezultatul neînchis de -250,00 lei) este -50,00 lei. "
        "Jumătate din capitalul social subscris (cont 101x, 200,00 lei) înseamnă 100,00 lei. Legea 31/1990, art. "
        "153²⁴ (aplicabil și SRL-urilor, alin. (4⁴))"))
        << small[0].message;
    EXPECT_TRUE(small[0].message.ends_with("pragul legal se apreciază pe situațiile financiare anuale aprobate."));
    EXPECT_EQ(small[0].fix_location,
              "Saga — balanța de verificare, conturile 101x/106x/117/121 și rulajele claselor 6 și 7.");
    // 400 is positive but under 500, so the headline names the half and not a negative figure.
    const auto half = NetAssetRule::Evaluate(With(Equity("1000", "400")));
    ASSERT_EQ(half.size(), 1u);
    EXPECT_EQ(half[0].headline, "Activ net sub ½ din capitalul social");
}

TEST(NetAssetRuleTest, ThePriorYearEnd) {
    // A first year: no parenthesis and no prior sentence.
    EXPECT_EQ(NetAssetRule::Measure(With(Equity("1000", "400"))), "Activ net 400,00 lei");
    EXPECT_EQ(NetAssetRule::PriorSentence(With(Equity("1000", "400")), {}), "");

    // Above the threshold at the prior year end, below now.
    BalantaRow capital = Credit("1012", "1000", "1000");
    BalantaRow loss = test::WithPrior(Totals("628", "700", "0"), "0", "0");
    BalantaRow carried = test::WithPrior(Totals("117", "0", "0"), "100", "0");  // a prior loss of 100
    // Prior net assets are 1 000 - 100 = 900 and present ones 900 - 700 = 200, on either side of
    // the threshold at 500. The span starts on 1 July, yet the comparison goes back to the end of
    // the previous year and not to 30 June.
    const ClosingCheckContext fell = With({capital, carried, loss}, 2024y / 12 / 31, 2024y / 7 / 1);
    EXPECT_EQ(NetAssetRule::PriorLabel(fell), "31.12.2023");
    EXPECT_EQ(NetAssetRule::Measure(fell), "Activ net 200,00 lei (31.12.2023: 900,00 lei, a coborât sub prag)");
    const auto fell_findings = NetAssetRule::Evaluate(fell);
    ASSERT_EQ(fell_findings.size(), 1u);
    EXPECT_NE(fell_findings[0].message.find(
                  "înseamnă 500,00 lei. La 31.12.2023 activul net era 900,00 lei, peste prag — activul net a coborât "
                  "sub prag în cursul acestui exercițiu. Legea 31/1990"),
              std::string::npos)
        << fell_findings[0].message;

    // Below at both ends, grown by 300 since.
    BalantaRow big_loss = test::WithPrior(Totals("117", "0", "0"), "900", "0");
    // 1 000 - 900 = 100 at the prior year end, then 400 with the revenue of 300: both are under
    // 500, so the measure reports growth and not a crossing.
    const ClosingCheckContext grew = With({capital, big_loss, Revenue("300")});
    EXPECT_EQ(NetAssetRule::Measure(grew), "Activ net 400,00 lei (31.12.2023: 100,00 lei, în creștere)");
    const auto grew_findings = NetAssetRule::Evaluate(grew);
    ASSERT_EQ(grew_findings.size(), 1u);
    EXPECT_NE(grew_findings[0].message.find("La 31.12.2023 activul net era 100,00 lei, deja sub prag — situația vine "
                                            "din exercițiul precedent (în creștere față de atunci). Legea"),
              std::string::npos)
        << grew_findings[0].message;
    // Current figures come first, prior ones second. Crossing the threshold at 500 outranks the
    // plain trend: from 200 to 600 is a return above it, not just growth.
    EXPECT_EQ(NetAssetRule::Direction({Lei("600"), Lei("1000"), {}}, {Lei("200"), Lei("1000"), {}}),
              "a revenit peste prag");
    EXPECT_EQ(NetAssetRule::Direction({Lei("600"), Lei("1000"), {}}, {Lei("700"), Lei("1000"), {}}), "în scădere");
    // A change of one ban counts as none.
    EXPECT_EQ(NetAssetRule::Direction({Lei("600"), Lei("1000"), {}}, {Lei("600.01"), Lei("1000"), {}}), "neschimbat");
}

TEST(NetAssetRuleTest, TheYearsResultCountsUntilItIsClosedInto121) {
    const auto open = NetAssetRule::Compute(With({Credit("1012", "1000"), Revenue("300")}));
    EXPECT_EQ(open, (NetAssetFigures{Lei("1300"), Lei("1000"), Lei("300")}));
    // After closing, 704 nets to zero and 121 holds the 300. The net assets stay at 1 300 while
    // the unclosed result drops to 0, so the profit is counted once.
    const auto closed =
        NetAssetRule::Compute(With({Credit("1012", "1000"), Totals("704", "300", "300"), Credit("121", "300")}));
    EXPECT_EQ(closed, (NetAssetFigures{Lei("1300"), Lei("1000"), Lei("0")}));
}

}  // namespace
}  // namespace tallyvane::reports
