/*
 * Reduces the counts of unvalidated documents to at most one warning. Evaluate drops kinds without
 * documents, sums the rest and has Label turn each kind into the name shown to the user. The same
 * total picks the singular or plural form in both message and headline.
 */
#include "core/reports/closing/rules/unvalidated_documents_rule.h"

#include <cstdint>
#include <utility>

#include "core/reports/closing/rules/closing_texts.h"
#include "core/repositories/operations/closing_check.h"

namespace tallyvane::reports {

using repositories::ClosingCheck;
using repositories::Finding;

// Compares the kind exactly, case included, so "intrari" becomes "Intrări" but "Intrari" comes
// back unchanged.
std::string UnvalidatedDocumentsRule::Label(std::string_view kind) {
    static constexpr std::pair<std::string_view, std::string_view> kLabels[] = {
        {"intrari", "Intrări"},
        {"intrd", "Intrări - valută"},
        {"iesiri", "Ieșiri"},
        {"export", "Ieșiri - valută"},
        {"state", "State salarii"},
        {"bonuri", "Bonuri de consum"},
        {"darefolosinta", "PV de dare în folosință"},
        {"pred_det", "Bonuri de producție"},
        {"transferuri", "Transferuri"},
        {"special", "Operații speciale"},
        {"inventar", "Inventare"},
    };
    for (const auto& [key, label] : kLabels) {
        if (key == kind) return std::string(label);
    }
    // Returning the raw kind keeps a kind absent from the table visible in the message instead of
    // losing its count.
    return std::string(kind);
}

std::vector<Finding> UnvalidatedDocumentsRule::Evaluate(const ClosingCheckContext& context) {
    std::int64_t total = 0;
    std::vector<std::string> parts;
    for (const auto& documents : context.unvalidated_documents) {
        // Skipping here keeps a zero out of both the sum and the list. It also makes an empty
        // `parts` mean that there is nothing to report.
        if (documents.count <= 0) continue;
        total += documents.count;
        parts.push_back(Label(documents.kind) + ": " + std::to_string(documents.count));
    }
    if (parts.empty()) return {};
    const auto count = static_cast<std::int32_t>(total);
    // The list shows at most eight kinds, but the count covers all of them, so the printed numbers
    // can add up to less than the total.
    return {Finding{
        .severity = repositories::Severity::Warning,
        .rule_id = "A14",
        .account = "(documente)",
        .message = ClosingCheck::Items(count, "document din perioadă nu este validat",
                                       "documente din perioadă nu sunt validate") +
                   " (" + ClosingTexts::JoinFirst(parts, 8) +
                   "). Pentru documentele nevalidate Saga nu generează notă contabilă, așa că ele nu apar în "
                   "jurnalele de TVA, în balanță și nici în sinteza financiară — cifrele raportate pentru perioadă "
                   "sunt incomplete atât timp cât rămân așa. Validați-le dacă aparțin perioadei, sau mutați-le în "
                   "luna în care aparțin.",
        .headline = ClosingCheck::Items(count, "document nevalidat", "documente nevalidate"),
        .fix_location = "Saga — pe ecranul documentului (Intrări / Ieșiri / …): filtrați lista după documentele "
                        "nevalidate și apăsați «Validez» pentru a le valida pe toate odată.",
    }};
}

}  // namespace tallyvane::reports
