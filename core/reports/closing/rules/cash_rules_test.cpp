/*
 * Pins the two petty-cash rules to exact findings, Romanian texts included. Row and Ledger build
 * small registers whose running balances are typed in directly, so nothing checks that the
 * movements add up. Most cases feed one register to EvaluateLedger; the later ones go through a
 * context, to cover the dates around the ceiling's first day and the order across several
 * accounts.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/reports/closing/rules/cash_ceiling_rule.h"
#include "core/reports/closing/rules/closing_rules_test_rows.h"
#include "core/reports/closing/rules/negative_cash_rule.h"

namespace tallyvane::reports {
namespace {

using namespace std::chrono;
using repositories::CashBankRow;
using repositories::Finding;
using repositories::Severity;
using test::Lei;

//! A register line of the day with the running balance after it.
CashBankRow Row(year_month_day day, std::string_view balance, std::string document = "") {
    CashBankRow row;
    row.date = data::Midnight(day);
    row.closing_balance = Lei(balance);
    // Without a document the field keeps its default, so only the lines a case cares about carry a
    // number.
    if (!document.empty()) row.document_number = std::move(document);
    return row;
}

// The default code is padded with blanks on purpose: the expected findings show a bare 5311, which
// proves that the rules trim it.
CashAccountLedger Ledger(std::vector<CashBankRow> rows, std::string code = " 5311 ", std::string name = "Casa în lei") {
    return {std::move(code), std::move(name), std::move(rows)};
}

TEST(NegativeCashRuleTest, ADayEndingBelowZeroIsCriticalEvenByOneBan) {
    const auto findings = NegativeCashRule::EvaluateLedger(Ledger({
        Row(2024y / 3 / 4, "100"),
        Row(2024y / 3 / 4, "-100", "CH12"),  // dips ...
        Row(2024y / 3 / 4, "50"),            // ... and comes back: a dip day
        Row(2024y / 3 / 5, "20"),
        Row(2024y / 3 / 5, "-0.01", "CH15"),
    }));
    // Two days give two findings of different kinds. 4 March touches -100 but ends at 50, which is
    // a dip; 5 March ends at -0.01, which is critical.
    ASSERT_EQ(findings.size(), 2u);
    const Finding critical{
        .severity = Severity::Critical,
        .rule_id = "A1",
        .account = "5311",
        .date = 2024y / 3 / 5,
        .document = "CH15",
        .message =
            "Sold de casă negativ la sfârșitul zilei: contul 5311 «Casa în lei» ajunge la -0,01 lei în data de "
            "05.03.2024. Numerarul nu poate fi negativ — lipsește o încasare, o plată este înregistrată "
            "dublu/greșit, ori un document are dată eronată.",
        .headline = "Sold casă negativ 5311 (05.03)",
        .fix_location = "Registru de casă (Saga) — verificați mișcările zilei respective.",
    };
    // The critical finding stands first although its day is later than the dip's, so the order
    // goes by kind and not by date.
    EXPECT_EQ(findings[0], critical);
    // No date or document is set here, although CH12 caused the dip: dips are gathered into one
    // finding per account, and the days are named in the message only.
    const Finding dip{
        .severity = Severity::Info,
        .rule_id = "A1",
        .account = "5311",
        .message =
            "În ziua de 04.03.2024, soldul contului 5311 «Casa în lei» a coborât sub zero în cursul zilei, dar "
            "a revenit pozitiv până la sfârșitul zilei. Documentele au aceeași dată, fără oră — cel mai probabil "
            "o problemă de ordonare, nu o eroare reală.",
        .headline = "Casă negativă intra-zi 5311",
        .fix_location = "Registru de casă (Saga) — verificați doar dacă ordinea documentelor contează.",
    };
    EXPECT_EQ(findings[1], dip);
}

TEST(NegativeCashRuleTest, DipDaysListSixThenAnEllipsis) {
    // Six and seven sit on either side of the list's limit: six days are written out in full,
    // while seven show the first six and an ellipsis, with the count in the text still saying 7.
    for (const unsigned days : {6u, 7u}) {
        std::vector<CashBankRow> rows;
        for (unsigned d = 1; d <= days; ++d) {
            // Each day goes to -5 and back to 5, so it dips without ending below zero and no
            // critical finding joins the single one expected.
            rows.push_back(Row(2024y / 4 / day{d}, "-5"));
            rows.push_back(Row(2024y / 4 / day{d}, "5"));
        }
        // The blank name must vanish from the label, which leaves the bare code 5311.01 without
        // the «» marks.
        const auto findings = NegativeCashRule::EvaluateLedger(Ledger(rows, "5311.01", " "));
        ASSERT_EQ(findings.size(), 1u);
        const std::string listed = days == 6 ? "01.04.2024, 02.04.2024, 03.04.2024, 04.04.2024, 05.04.2024, 06.04.2024"
                                             : "01.04.2024, 02.04.2024, 03.04.2024, 04.04.2024, 05.04.2024, "
                                               "06.04.2024 …";
        EXPECT_EQ(findings[0].message, "Soldul contului 5311.01 a coborât sub zero în cursul zilei în " +
                                           std::to_string(days) + " zile (" + listed +
                                           "), dar a revenit pozitiv până la sfârșitul fiecărei zile. Documentele au "
                                           "aceeași dată, fără oră — cel mai probabil o problemă de ordonare, nu o "
                                           "eroare reală.");
    }
    // A register without lines has no days, so neither rule has anything to report.
    EXPECT_TRUE(NegativeCashRule::EvaluateLedger(Ledger({})).empty());
    EXPECT_TRUE(CashCeilingRule::EvaluateLedger(Ledger({})).empty());
}

TEST(CashCeilingRuleTest, FiftyThousandIsAllowedAndOneBanMoreIsNot) {
    // The limit itself is still allowed; the next case adds 0.01 and gets the warning.
    EXPECT_TRUE(CashCeilingRule::EvaluateLedger(Ledger({Row(2024y / 5 / 2, "50000.00")})).empty());
    const auto one = CashCeilingRule::EvaluateLedger(Ledger({Row(2024y / 5 / 2, "50000.01")}));
    ASSERT_EQ(one.size(), 1u);
    const Finding expected{
        .severity = Severity::Warning,
        .rule_id = "A9",
        .account = "5311",
        .date = 2024y / 5 / 2,
        .message =
            "Soldul de casă al contului 5311 «Casa în lei» a depășit plafonul legal de 50.000,00 lei la "
            "sfârșitul zilei de 02.05.2024 (sold 50.000,01 lei). Conform Legii 70/2015, sumele peste plafon se "
            "depun la bancă în termen de 2 zile lucrătoare.",
        .headline = "Plafon casă depășit 5311",
        .fix_location = "Registru de casă (Saga) — depuneți surplusul la bancă (cont 581 → 5121).",
    };
    EXPECT_EQ(one[0], expected);

    // Several days: the highest (the first of equal ones) is the finding's day.
    const auto several = CashCeilingRule::EvaluateLedger(Ledger({
        Row(2024y / 5 / 2, "51000"),
        Row(2024y / 5 / 3, "60000"),
        Row(2024y / 5 / 3, "49000"),
        Row(2024y / 5 / 6, "62000.5"),
        Row(2024y / 5 / 7, "62000.5"),
    }));
    // Three days count, not four: 3 May reaches 60000 but ends at 49000, and only the day's last
    // balance is compared. 6 and 7 May tie at 62000.5, and still the account gets a single
    // finding.
    ASSERT_EQ(several.size(), 1u);
    EXPECT_EQ(several[0].date, 2024y / 5 / 6);
    EXPECT_EQ(several[0].message,
              "Soldul de casă al contului 5311 «Casa în lei» a depășit plafonul legal de 50.000,00 lei la sfârșitul a "
              "3 zile (02.05.2024, 06.05.2024, 07.05.2024), cu un maxim de 62.000,50 lei în data de 06.05.2024. "
              "Conform Legii 70/2015, sumele peste plafon se depun la bancă în 2 zile lucrătoare.");
}

TEST(CashCeilingRuleTest, TheCheckBeforeAndAcrossTheCeilingsFirstDay) {
    // The span starts before the ceiling exists and ends after it. Both days hold the same 70000,
    // so only the date can make the rule treat them differently.
    ClosingCheckContext year = test::Span(2023y / 1 / 1, 2023y / 12 / 31);
    year.cash_ledgers = {Ledger({Row(2023y / 11 / 10, "70000"), Row(2023y / 11 / 11, "70000")})};
    const auto across = CashCeilingRule::Check(year);
    EXPECT_EQ(across.id, "plafon");
    // The bracketed day appears because the span's first day has no ceiling while its last day has
    // one.
    EXPECT_EQ(across.title, "Plafon de casă (cont 5311) — sub plafonul legal de 50.000 lei (din 11.11.2023)");
    ASSERT_EQ(across.findings.size(), 1u);
    EXPECT_EQ(across.findings[0].date, 2023y / 11 / 11) << "the day before the ceiling cannot exceed it";
    EXPECT_FALSE(across.not_applicable);
    EXPECT_EQ(across.measure, std::nullopt);

    // The last day decides: on 31 October 2023 no ceiling is in force yet, so the check is not
    // applicable instead of passed, and the title keeps its short form.
    const auto before = CashCeilingRule::Check(test::Span(2023y / 10 / 1, 2023y / 10 / 31));
    EXPECT_EQ(before.title, "Plafon de casă (cont 5311)");
    EXPECT_TRUE(before.not_applicable);
    EXPECT_EQ(before.measure, "Nu se aplică — plafonul de casă există din 11.11.2023");
    EXPECT_EQ(before.Status(), repositories::CheckStatus::NotApplicable);

    // With the ceiling in force on both ends the title drops the starting day, and an applicable
    // check without findings counts as passed.
    const auto after = CashCeilingRule::Check(test::Span(2024y / 1 / 1, 2024y / 3 / 31));
    EXPECT_EQ(after.title, "Plafon de casă (cont 5311) — sub plafonul legal de 50.000 lei");
    EXPECT_EQ(after.Status(), repositories::CheckStatus::Passed);
}

TEST(CashRulesTest, EachCashAccountHasItsOwnFindingsInOrder) {
    ClosingCheckContext context = test::Span(2024y / 1 / 1, 2024y / 1 / 31);
    // Each account has one day below zero and one above the ceiling, so each rule owes one finding
    // per account. The first ledger has the later dates, which shows that the results follow the
    // ledger order and not the calendar.
    context.cash_ledgers = {Ledger({Row(2024y / 1 / 9, "-1"), Row(2024y / 1 / 10, "60000")}, "5311.01", ""),
                            Ledger({Row(2024y / 1 / 3, "-2"), Row(2024y / 1 / 4, "51000")}, "5311.02", "")};
    const auto negative = NegativeCashRule::Evaluate(context);
    ASSERT_EQ(negative.size(), 2u);
    EXPECT_EQ(negative[0].account, "5311.01");
    EXPECT_EQ(negative[1].account, "5311.02");
    const auto ceiling = CashCeilingRule::Evaluate(context);
    ASSERT_EQ(ceiling.size(), 2u);
    EXPECT_EQ(ceiling[0].account, "5311.01");
    EXPECT_EQ(ceiling[1].account, "5311.02");
}

}  // namespace
}  // namespace tallyvane::reports
