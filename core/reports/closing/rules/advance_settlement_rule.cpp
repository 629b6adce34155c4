/*
 * Warns about each 542 line of the trial balance that still has a significant balance at closing.
 * The period end decides just the last sentence of the message, not the severity or whether a
 * finding is made.
 */
#include "core/reports/closing/rules/advance_settlement_rule.h"

#include <string>

#include "core/reports/closing/rules/closing_balance_math.h"
#include "core/reports/closing/rules/closing_texts.h"

namespace tallyvane::reports {

using repositories::Finding;

std::vector<Finding> AdvanceSettlementRule::Evaluate(const ClosingCheckContext& context) {
    std::vector<Finding> findings;
    for (const auto& row : ClosingBalanceMath::Lines(context)) {
        const std::string code(ClosingBalanceMath::Code(row));
        // Matches by prefix, so 542 and an analytic such as 542.01 are judged line by line, and
        // two open analytics give two findings.
        if (code.size() < 3 || !code.starts_with("542")) continue;
        const common::Decimal net = ClosingBalanceMath::NetDebit(row);
        // No test of the sign follows, so a credit balance on 542 is reported just like a debit
        // one.
        if (!ClosingBalanceMath::Significant(net)) continue;
        findings.push_back(Finding{
            .severity = repositories::Severity::Warning,
            .rule_id = "A10",
            .account = code,
            .message =
                "Contul " + code + " «Avansuri de trezorerie» are sold " + ClosingTexts::Money(net) +
                " lei la închidere. Avansurile acordate trebuie justificate prin decont sau restituite — un "
                "sold rămas indică un avans nedecontat. " +
                (context.IsYearEnd() ? "La închiderea exercițiului toate avansurile trebuie regularizate."
                                     : "Verificați deconturile de cheltuieli pentru avansurile rămase deschise."),
            .headline = "Avans de trezorerie " + code + " nedecontat",
            .fix_location = "Saga — Deconturi / avansuri de trezorerie: înregistrați deconturile sau restituirile.",
        });
    }
    return findings;
}

}  // namespace tallyvane::reports
