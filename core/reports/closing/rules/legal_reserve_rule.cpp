/*
 * Compares the balance of 1061 with the lower of two amounts: 20% of the capital booked on 101x,
 * and the opening reserve plus 5% of the year's profit. Evaluate leaves as soon as one figure
 * shows that nothing is due, so capital is read first, then the reserve, then the profit. All
 * figures come from the context's balance lines; the capital in the firm's settings only adds an
 * explanatory sentence and never changes the result.
 */
#include "core/reports/closing/rules/legal_reserve_rule.h"

#include "core/models/firm_info.h"
#include "core/reports/closing/rules/capital_social_rule.h"
#include "core/reports/closing/rules/closing_balance_math.h"
#include "core/reports/closing/rules/closing_texts.h"

namespace tallyvane::reports {

using common::Decimal;
using repositories::Finding;

namespace {

// The value 0.20, built once on first use and shared by the ceiling and the settings caveat, so
// both apply the same rate.
const Decimal& Fifth() {
    static const Decimal fifth = Decimal::FromScaled(20, 2);
    return fifth;
}

}  // namespace

Decimal LegalReserveRule::GrossProfit(const ClosingCheckContext& context) {
    Decimal revenues, expenses;
    for (const auto& row : ClosingBalanceMath::Lines(context)) {
        const std::string_view code = ClosingBalanceMath::Code(row);
        if (code.starts_with('7')) {
            // Credit less debit, so a reversal lowers revenue. A revenue account already closed
            // has equal totals on both sides and adds nothing.
            revenues += row.current_year_credit_total - row.current_year_debit_total;
        } else if (code.starts_with('6')) {
            const bool tax = code.size() >= 3 && (code.starts_with("691") || code.starts_with("698"));
            if (!tax) expenses += row.current_year_debit_total - row.current_year_credit_total;
        }
    }
    const Decimal profit = revenues - expenses;
    // With revenues of 1000 and expenses of 600 already closed, both classes net to zero here, and
    // the profit of 400 can only be read from 121, credited with 1000 and debited with 600.
    if (ClosingBalanceMath::Significant(profit)) return profit;
    Decimal closed;
    for (const auto& row : ClosingBalanceMath::Lines(context)) {
        const std::string_view code = ClosingBalanceMath::Code(row);
        if (code.size() >= 3 && code.starts_with("121"))
            closed += row.current_year_credit_total - row.current_year_debit_total;
    }
    return closed;
}

// Empty when the settings don't differ. Otherwise the text ends in a space, because Evaluate puts
// another sentence directly after it.
std::string LegalReserveRule::SettingsCaveat(const ClosingCheckContext& context, const Decimal& capital) {
    const auto settings = CapitalSocialRule::DifferingSettingsCapital(context, capital);
    if (!settings) return {};
    return "În setările firmei capitalul social este " + models::FirmInfo::CapitalLei(*settings) +
           " lei; plafonul de 20% se calculează pe soldul conturilor 101x din contabilitate — vedeți verificarea "
           "«Capital social». Dacă cifra din setări este cea de la Registrul Comerțului, plafonul este " +
           ClosingTexts::Money(*settings * Fifth()) + " lei. ";
}

std::vector<Finding> LegalReserveRule::Evaluate(const ClosingCheckContext& context) {
    const Decimal& cent = ClosingBalanceMath::Cent();
    const Decimal capital = ClosingBalanceMath::NetCreditByPrefix(context, "101");
    // Without a credit balance on 101x there is no ceiling to measure against.
    if (capital <= cent) return {};
    const Decimal ceiling = capital * Fifth();
    const Decimal reserve = ClosingBalanceMath::NetCreditByPrefix(context, "1061");
    // A full reserve needs no further allocation, whatever the profit. With capital of 1000 the
    // ceiling is 200.
    if (reserve >= ceiling - cent) return {};
    const Decimal profit = GrossProfit(context);
    if (profit <= cent) return {};
    // The reserve at the start of the year, from the amounts brought forward. The yearly 5% is
    // added to this and not to the current balance, which may already contain this year's
    // allocation.
    Decimal opening;
    for (const auto& row : ClosingBalanceMath::Lines(context)) {
        const std::string_view code = ClosingBalanceMath::Code(row);
        if (code.size() >= 4 && code.starts_with("1061"))
            opening += row.BroughtForwardCredit() - row.BroughtForwardDebit();
    }
    const Decimal share = opening + profit * Decimal::FromScaled(5, 2);
    // With capital of 10000 the ceiling is 2000. An opening reserve of 300 and a profit of 8000
    // give 300 + 400 = 700, which is the minimum; an opening reserve of 1900 would give 2300 and
    // is capped at 2000.
    const Decimal minimum = ceiling < share ? ceiling : share;
    if (reserve >= minimum - cent) return {};

    const bool year_end = context.IsYearEnd();
    return {Finding{
        .severity = year_end ? repositories::Severity::Warning : repositories::Severity::Info,
        .rule_id = "A11",
        .account = "1061",
        .message = "Rezerva legală (cont 1061) este " + ClosingTexts::Money(reserve) + " lei, sub minimul de " +
                   ClosingTexts::Money(minimum) +
                   " lei pentru acest exercițiu. Conform Legii 31/1990 (art. 183), se repartizează anual cel puțin 5% "
                   "din profitul brut (≈ " +
                   ClosingTexts::Money(profit) + " lei) la rezerva legală, până la 20% din capitalul social (" +
                   ClosingTexts::Money(ceiling) + " lei = 20% × " + ClosingTexts::Money(capital) + " lei). " +
                   SettingsCaveat(context, capital) +
                   (year_end ? "Lipsesc aproximativ " + ClosingTexts::Money(minimum - reserve) +
                                   " lei — verificați repartizarea profitului."
                             : "Pe parcursul anului valoarea este orientativă; se regularizează la închiderea "
                               "exercițiului."),
        .headline = "Rezervă legală sub minim",
        .fix_location = "Saga — repartizarea profitului: notă contabilă 129 → 1061 «Rezerve legale».",
    }};
}

}  // namespace tallyvane::reports
