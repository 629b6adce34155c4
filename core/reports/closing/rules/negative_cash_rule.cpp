/*
 * Turns each cash account's days into findings: one critical finding for each day that ends below
 * zero, and at most one note for all the days that only dipped. Evaluate joins the results of the
 * ledgers, while EvaluateLedger does the work for a single account and can be called alone.
 */
#include "core/reports/closing/rules/negative_cash_rule.h"

#include <string>

#include "core/common/ro_culture.h"
#include "core/reports/closing/rules/cash_rules_common.h"
#include "core/reports/closing/rules/closing_texts.h"
#include "core/repositories/operations/closing_check.h"

namespace tallyvane::reports {

using repositories::Finding;
using repositories::Severity;

std::vector<Finding> NegativeCashRule::Evaluate(const ClosingCheckContext& context) {
    std::vector<Finding> findings;
    for (const CashAccountLedger& ledger : context.cash_ledgers) {
        // The returned vector lives until the loop ends and belongs to nobody else, so its
        // findings can be moved out.
        for (Finding& finding : EvaluateLedger(ledger)) findings.push_back(std::move(finding));
    }
    return findings;
}

std::vector<Finding> NegativeCashRule::EvaluateLedger(const CashAccountLedger& ledger) {
    const std::string code = CashRegisterDays::Code(ledger);
    const std::string label = CashRegisterDays::Label(ledger);
    std::vector<Finding> findings;
    std::vector<std::string> dips;
    for (const CashDay& day : CashRegisterDays::Of(ledger)) {
        // No tolerance is applied, and the end of the day is tested first: a day that ends at -50
        // is critical and isn't listed as a dip too, while one that falls to -50 and ends at 20
        // goes to the dips.
        if (day.end_balance < 0) {
            // Relies on first_negative being set for a day that ends below zero, as its document
            // number is read directly.
            findings.push_back(Finding{
                .severity = Severity::Critical,
                .rule_id = "A1",
                .account = code,
                .date = day.day,
                .document = day.first_negative->document_number,
                .message = "Sold de casă negativ la sfârșitul zilei: contul " + label + " ajunge la " +
                           ClosingTexts::Money(day.end_balance) + " lei în data de " + ClosingTexts::Day(day.day) +
                           ". Numerarul nu poate fi negativ — lipsește o încasare, o plată este înregistrată "
                           "dublu/greșit, ori un document are dată eronată.",
                .headline = "Sold casă negativ " + code + " (" + common::RoCulture::Format(day.day, "dd.MM") + ")",
                .fix_location = "Registru de casă (Saga) — verificați mișcările zilei respective.",
            });
        } else if (day.first_negative) {
            dips.push_back(ClosingTexts::Day(day.day));
        }
    }
    // The critical findings collected so far are still returned.
    if (dips.empty()) return findings;
    constexpr const char* kOrdering =
        "Documentele au aceeași dată, fără oră — cel mai probabil o problemă de ordonare, nu o eroare reală.";
    // A single day is named in the sentence; for several the text gives their full count and a
    // list limited by the 6.
    const std::string message =
        dips.size() == 1
            ? "În ziua de " + dips.front() + ", soldul contului " + label +
                  " a coborât sub zero în cursul zilei, dar a revenit pozitiv până la sfârșitul zilei. " + kOrdering
            : "Soldul contului " + label + " a coborât sub zero în cursul zilei în " +
                  repositories::ClosingCheck::Days(static_cast<std::int32_t>(dips.size())) + " (" +
                  ClosingTexts::JoinFirst(dips, 6) + "), dar a revenit pozitiv până la sfârșitul fiecărei zile. " +
                  kOrdering;
    // Carries no date or document, since it can stand for several days.
    findings.push_back(Finding{
        .severity = Severity::Info,
        .rule_id = "A1",
        .account = code,
        .message = message,
        .headline = "Casă negativă intra-zi " + code,
        .fix_location = "Registru de casă (Saga) — verificați doar dacă ordinea documentelor contează.",
    });
    return findings;
}

}  // namespace tallyvane::reports
