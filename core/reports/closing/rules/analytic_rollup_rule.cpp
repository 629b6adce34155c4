/*
 * Finds synthetic accounts that were posted to directly although they have analytics. Evaluate
 * passes over the trial balance twice, first grouping dotted codes under their synthetic, then
 * checking the undotted lines that own such a group. The other functions supply the grouping key
 * and the pieces of the message.
 */
#include "core/reports/closing/rules/analytic_rollup_rule.h"

#include <map>
#include <set>

#include "core/common/text.h"
#include "core/reports/closing/rules/closing_balance_math.h"
#include "core/reports/closing/rules/closing_texts.h"

namespace tallyvane::reports {

using common::Decimal;
using repositories::Finding;

// Without a dot, find returns npos and substr keeps the whole code. The result is a view into the
// argument, so Evaluate copies it into a string before using it as a key.
std::string_view AnalyticRollupRule::Synthetic(std::string_view code) { return code.substr(0, code.find('.')); }

std::string AnalyticRollupRule::NameSuffix(std::string_view name) {
    if (common::IsBlank(name)) return {};
    return " «" + common::Trim(name) + "»";
}

// Negligible sides are left out, and the separator appears only if the debit side was written.
// Debit 500 with credit 0 gives "debit 500,00 lei" with no trailing " / ".
std::string AnalyticRollupRule::Movement(const Decimal& debit, const Decimal& credit) {
    std::string text;
    if (ClosingBalanceMath::Significant(debit)) text = "debit " + ClosingTexts::Money(debit) + " lei";
    if (ClosingBalanceMath::Significant(credit))
        text += (text.empty() ? "" : " / ") + std::string("credit ") + ClosingTexts::Money(credit) + " lei";
    return text;
}

std::string AnalyticRollupRule::Listed(std::span<const std::string> codes) {
    // Handles short and empty lists here, so the line below may index the first three codes. Four
    // codes print as three and "și încă 1".
    if (codes.size() < 4) return ClosingTexts::JoinFirst(codes, codes.size());
    return codes[0] + ", " + codes[1] + ", " + codes[2] + " și încă " + std::to_string(codes.size() - 3);
}

std::vector<Finding> AnalyticRollupRule::Evaluate(const ClosingCheckContext& context) {
    // The set drops repeated codes, so the count in the message is of distinct analytics, and it
    // sorts them as text: 401.10 comes before 401.2.
    std::map<std::string, std::set<std::string>, std::less<>> analytics;
    // A full pass of its own, so that a synthetic is recognised even if its line precedes its
    // analytics. A code with two dots, such as 401.1.2, is filed under 401.
    for (const auto& row : ClosingBalanceMath::Lines(context)) {
        const std::string_view code = ClosingBalanceMath::Code(row);
        if (code.find('.') != std::string_view::npos) analytics[std::string(Synthetic(code))].emplace(code);
    }
    std::vector<Finding> findings;
    for (const auto& row : ClosingBalanceMath::Lines(context)) {
        const std::string code(ClosingBalanceMath::Code(row));
        if (code.find('.') != std::string::npos) continue;
        const auto entry = analytics.find(code);
        if (entry == analytics.end()) continue;
        // Both sides must be negligible to skip the account. They are tested separately and not
        // netted, so a direct debit of 100 and credit of 100 is still reported.
        if (!ClosingBalanceMath::Significant(row.debit_turnover) &&
            !ClosingBalanceMath::Significant(row.credit_turnover))
            continue;
        const std::vector<std::string> codes(entry->second.begin(), entry->second.end());
        const std::size_t n = codes.size();
        findings.push_back(Finding{
            .severity = repositories::Severity::Warning,
            .rule_id = "A6",
            .account = code,
            .message = "Contul sintetic " + code + NameSuffix(row.account_name.value_or("")) +
                       " are rulaj propriu în perioadă (" + Movement(row.debit_turnover, row.credit_turnover) +
                       "), deși este defalcat pe " + std::to_string(n) + " " +
                       (n == 1 ? "cont analitic" : "conturi analitice") + " (" + Listed(codes) +
                       "). O înregistrare făcută direct pe contul sintetic, în loc de analiticul corespunzător, nu "
                       "apare în defalcarea pe analitice: suma analiticelor nu mai egalează sinteticul, exact cu "
                       "această diferență. Balanța rămâne echilibrată, deci eroarea nu se vede până când cineva "
                       "citește fișele de cont pe analitice.",
            .headline = "Postare directă pe sinteticul " + code,
            .fix_location = "Saga — Note contabile: identificați înregistrările pe contul " + code +
                            " și mutați-le pe analiticul corespunzător.",
        });
    }
    return findings;
}

}  // namespace tallyvane::reports
