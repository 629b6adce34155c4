/*
 * Walks the trial balance and reports accounts whose balance lies on the unusual side: stock
 * accounts in credit and share capital in debit. The sign comes from the net debit, where a
 * negative value means a credit balance. Both findings share one rule id and are informational, in
 * the order of the balance lines.
 */
#include "core/reports/closing/rules/account_sign_rule.h"

#include <string>

#include "core/reports/closing/rules/closing_balance_math.h"
#include "core/reports/closing/rules/closing_texts.h"

namespace tallyvane::reports {

using repositories::Finding;
using repositories::Severity;

// Compares prefixes, so analytics are covered with their parent: 378.01 counts as a contra
// account, 371.01 does not.
bool AccountSignRule::IsStockContra(std::string_view code) {
    for (const std::string_view prefix : {"39", "308", "348", "378", "388"}) {
        if (code.starts_with(prefix)) return true;
    }
    return false;
}

std::vector<Finding> AccountSignRule::Evaluate(const ClosingCheckContext& context) {
    std::vector<Finding> findings;
    for (const auto& row : ClosingBalanceMath::Lines(context)) {
        const std::string code(ClosingBalanceMath::Code(row));
        const common::Decimal net = ClosingBalanceMath::NetDebit(row);
        // Drops negligible balances before the sign is looked at, so a rounding remainder is not
        // reported as negative stock.
        if (!ClosingBalanceMath::Significant(net)) continue;
        // Contra accounts start with 3 as well and normally stand in credit; without the exclusion
        // an ordinary price difference on 378 would be reported. A stock account in debit falls
        // through to the next test, which it cannot meet since it does not start with 101.
        if (code.starts_with('3') && !IsStockContra(code) && net < 0) {
            findings.push_back(Finding{
                .severity = Severity::Info,
                .rule_id = "A3",
                .account = code,
                .message = "Contul de stoc " + code + " are sold creditor (" + ClosingTexts::Money(net) +
                           " lei), adică un stoc negativ. Poate fi perfect normal (o recepție încă neînregistrată) "
                           "— semnalăm doar pentru verificare, nu este neapărat o eroare.",
                .headline = "Posibil stoc negativ " + code,
                .fix_location = "Saga — verificați recepțiile neînregistrate pentru gestiunea respectivă.",
            });
        } else if (code.size() >= 3 && code.starts_with("101") && net > 0) {
            findings.push_back(Finding{
                .severity = Severity::Info,
                .rule_id = "A3",
                .account = code,
                .message = "Contul de capital " + code + " are sold debitor (" + ClosingTexts::Money(net) +
                           " lei), opus funcțiunii uzuale. Poate fi normal în situații specifice — semnalăm doar "
                           "pentru verificare.",
                .headline = "Capital " + code + " cu sold debitor",
                .fix_location = "Saga — verificați înregistrările pe contul de capital.",
            });
        }
    }
    return findings;
}

}  // namespace tallyvane::reports
