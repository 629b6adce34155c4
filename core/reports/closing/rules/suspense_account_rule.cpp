/*
 * Walks the trial balance lines once and turns each significant balance on a 473 or 581 account
 * into a finding of its own. The lines, their codes and net balances come from ClosingBalanceMath,
 * and the amounts are written by ClosingTexts. The end of the span affects the 473 findings alone,
 * in both severity and wording. No state is kept between lines, so the findings come out in line
 * order and an empty result means that no line matched.
 */
#include "core/reports/closing/rules/suspense_account_rule.h"

#include <string>

#include "core/reports/closing/rules/closing_balance_math.h"
#include "core/reports/closing/rules/closing_texts.h"

namespace tallyvane::reports {

using repositories::Finding;
using repositories::Severity;

std::vector<Finding> SuspenseAccountRule::Evaluate(const ClosingCheckContext& context) {
    std::vector<Finding> findings;
    // Read once for the whole span, since it does not depend on the line.
    const bool year_end = context.IsYearEnd();
    for (const auto& row : ClosingBalanceMath::Lines(context)) {
        const std::string code(ClosingBalanceMath::Code(row));
        const common::Decimal net = ClosingBalanceMath::NetDebit(row);
        // Lines without a significant balance leave before any text is built, as do codes too
        // short to hold a three-digit account.
        if (!ClosingBalanceMath::Significant(net) || code.size() < 3) continue;
        const std::string amount = ClosingTexts::Money(net);
        // The match is on the prefix, so 473 and an analytic such as 473.00001 both qualify and
        // are reported separately, without being summed or offset against each other.
        if (code.starts_with("473")) {
            findings.push_back(Finding{
                .severity = year_end ? Severity::Warning : Severity::Info,
                .rule_id = "A4",
                .account = code,
                .message = year_end
                               ? "Contul " + code + " «Decontări din operații în curs de clarificare» are sold " +
                                     amount +
                                     " lei la închiderea exercițiului. Sumele în curs de clarificare trebuie lămurite "
                                     "până la închiderea anuală — clarificați sau transferați în conturile definitive "
                                     "(cheltuieli/venituri)."
                               : "Contul " + code + " «Decontări în curs de clarificare» are sold " + amount +
                                     " lei. În cursul anului este normal, dar trebuie lămurit până la închiderea "
                                     "exercițiului.",
                .headline = "Sold " + code + " de clarificat",
                .fix_location = "Saga — note contabile de clarificare a contului 473.",
            });
        } else if (code.starts_with("581")) {
            // `year_end` plays no part here: a balance on 581 is a warning in any month.
            findings.push_back(Finding{
                .severity = Severity::Warning,
                .rule_id = "A4",
                .account = code,
                .message = "Contul " + code + " «Viramente interne» are sold " + amount +
                           " lei. De regulă acest cont nu prezintă sold — un sold nenul indică un virament intern "
                           "nereconciliat (o latură a transferului lipsește sau este în tranzit).",
                .headline = "Sold " + code + " viramente interne",
                .fix_location = "Saga — identificați transferul în tranzit și completați înregistrarea.",
            });
        }
    }
    return findings;
}

}  // namespace tallyvane::reports
