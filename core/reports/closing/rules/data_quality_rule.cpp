/*
 * Turns two lists already gathered in the context into at most one finding each, partners first
 * and accounts second. Both findings carry rule id A4 and are told apart by the bracketed word in
 * the account field. An empty list adds nothing, so a context without either problem gives an
 * empty result.
 */
#include "core/reports/closing/rules/data_quality_rule.h"

#include <cstdint>

#include "core/reports/closing/rules/closing_texts.h"
#include "core/repositories/operations/closing_check.h"

namespace tallyvane::reports {

using repositories::ClosingCheck;
using repositories::Finding;
using repositories::Severity;

std::string DataQualityRule::Join(std::span<const std::string> items) { return ClosingTexts::JoinFirst(items, 8); }

std::vector<Finding> DataQualityRule::Evaluate(const ClosingCheckContext& context) {
    std::vector<Finding> findings;
    if (!context.orphan_partners.empty()) {
        // The count covers the whole list while Join names eight at most: for twelve partners the
        // message says 12, names eight and ends the list with an ellipsis.
        const auto n = static_cast<std::int32_t>(context.orphan_partners.size());
        std::vector<std::string> labels;
        for (const auto& partner : context.orphan_partners) {
            // A missing name and an empty one are treated alike: the label is then the bare code,
            // without an empty pair of brackets.
            const std::string name = partner.name.value_or("");
            labels.push_back(name.empty() ? partner.code : partner.code + " (" + name + ")");
        }
        findings.push_back(Finding{
            .severity = Severity::Warning,
            .rule_id = "A4",
            .account = "(parteneri)",
            .message = ClosingCheck::Items(n, "partener apare", "parteneri apar") +
                       " pe documente dar nu există în nomenclator: " + Join(labels) +
                       ". Soldul analitic nu poate fi reconciliat și poate afecta D394 / SAF-T.",
            .headline = ClosingCheck::Items(n, "partener", "parteneri") + " lipsă din nomenclator",
            .fix_location = "Saga — adăugați partenerii lipsă în nomenclatorul de furnizori/clienți.",
        });
    }
    if (!context.undescribed_accounts.empty()) {
        const auto n = static_cast<std::int32_t>(context.undescribed_accounts.size());
        std::vector<std::string> codes;
        for (const auto& account : context.undescribed_accounts) codes.push_back(account.account_code);
        // Information, not a warning: with this finding alone the check ends as Notes and not as
        // ToCheck.
        findings.push_back(Finding{
            .severity = Severity::Info,
            .rule_id = "A4",
            .account = "(conturi)",
            .message = ClosingCheck::Items(n, "cont are", "conturi au") +
                       " mișcări în perioadă dar fără denumire în planul de conturi: " + Join(codes) +
                       ". Completați denumirea pentru rapoarte / SAF-T corecte.",
            .headline = ClosingCheck::Items(n, "cont", "conturi") + " fără denumire",
            .fix_location = "Saga — completați denumirea conturilor în planul de conturi.",
        });
    }
    return findings;
}

}  // namespace tallyvane::reports
