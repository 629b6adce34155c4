/*
 * Adds up the debit and credit side of four trial balance equalities in a single pass over the
 * lines, then compares the sides. Pairs that differ significantly are joined into one text, which
 * becomes a single warning. If no pair fails, the result is empty.
 */
#include "core/reports/closing/rules/trial_balance_tie_rule.h"

#include <string>

#include "core/reports/closing/rules/closing_balance_math.h"
#include "core/reports/closing/rules/closing_texts.h"

namespace tallyvane::reports {

using common::Decimal;
using repositories::Finding;

std::vector<Finding> TrialBalanceTieRule::Evaluate(const ClosingCheckContext& context) {
    struct Pair {
        const char* label;
        Decimal debit, credit;
    };
    // The positions matter: the loop below addresses the pairs as 0 to 3, and the message names
    // failing ones in this order.
    Pair pairs[] = {
        {"sume precedente", {}, {}}, {"rulaje perioadă", {}, {}}, {"sume totale", {}, {}}, {"solduri finale", {}, {}}};
    for (const auto& row : ClosingBalanceMath::Lines(context)) {
        pairs[0].debit += row.BroughtForwardDebit();
        pairs[0].credit += row.BroughtForwardCredit();
        pairs[1].debit += row.debit_turnover;
        pairs[1].credit += row.credit_turnover;
        // Totals combine the amount brought forward with the year's totals; the period's turnover
        // is not added, as it has its own pair.
        const Decimal debit = row.BroughtForwardDebit() + row.current_year_debit_total;
        const Decimal credit = row.BroughtForwardCredit() + row.current_year_credit_total;
        pairs[2].debit += debit;
        pairs[2].credit += credit;
        // Each line is netted before it is summed: debit 100 and credit 30 add 70 to the debit
        // side, while 30 and 100 give −70, whose subtraction adds 70 to the credit side. The
        // closing pair therefore differs by the same amount as the totals pair.
        const Decimal net = debit - credit;
        if (net > 0) pairs[3].debit += net;
        if (net < 0) pairs[3].credit -= net;
    }
    std::string failing;
    for (const Pair& pair : pairs) {
        const Decimal difference = (pair.debit - pair.credit).Abs();
        if (!ClosingBalanceMath::Significant(difference)) continue;
        failing += (failing.empty() ? "" : "; ") + std::string(pair.label) + " (debit " +
                   ClosingTexts::Money(pair.debit) + " ≠ credit " + ClosingTexts::Money(pair.credit) + ", diferență " +
                   ClosingTexts::Money(difference) + ")";
    }
    // An empty text means that every pair passed, so it doubles as the success flag.
    if (failing.empty()) return {};
    return {Finding{
        .severity = repositories::Severity::Warning,
        .rule_id = "A2",
        .account = "(balanță)",
        .message = "Nu am putut reconcilia balanța de verificare: " + failing +
                   ". Verificați dacă perioada este completă și dacă există conturi analitice agregate de două ori "
                   "— Saga calculează balanța din înregistrări, deci diferența provine cel mai probabil din modul "
                   "de citire.",
        .headline = "Balanța nu se reconciliază",
        .fix_location = "Balanța de verificare (Saga) — comparați cu balanța tipărită de Saga.",
    }};
}

}  // namespace tallyvane::reports
