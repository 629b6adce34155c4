/*
 * Finds the days on which a petty-cash account closed above the ceiling and folds them into at
 * most one warning per ledger. Check titles the result and takes its findings from Evaluate, which
 * runs EvaluateLedger on each ledger; there the days come from CashRegisterDays and each is
 * measured against PlafonOn for its own date. No state is kept between calls, so every limit is
 * looked up by date.
 */
#include "core/reports/closing/rules/cash_ceiling_rule.h"

#include <string>

#include "core/common/number_format.h"
#include "core/reports/closing/rules/cash_rules_common.h"
#include "core/reports/closing/rules/closing_texts.h"
#include "core/repositories/operations/closing_check.h"
#include "core/repositories/tax/sinteza_thresholds.h"

namespace tallyvane::reports {

using common::Decimal;
using repositories::Finding;
using repositories::SintezaThresholds;

namespace {

constexpr const char* kTitle = "Plafon de casă (cont 5311)";

}  // namespace

std::optional<Decimal> CashCeilingRule::PlafonOn(std::chrono::year_month_day day) {
    const auto threshold = SintezaThresholds::InForceOn(SintezaThresholds::PlafonCasa(), day);
    // An empty result means that no limit exists on that day; EvaluateLedger skips such a day, and
    // Check uses it to decide whether the check applies.
    if (!threshold) return std::nullopt;
    return threshold->Amount();
}

std::vector<Finding> CashCeilingRule::Evaluate(const ClosingCheckContext& context) {
    std::vector<Finding> findings;
    for (const CashAccountLedger& ledger : context.cash_ledgers) {
        for (Finding& finding : EvaluateLedger(ledger)) findings.push_back(std::move(finding));
    }
    return findings;
}

std::vector<Finding> CashCeilingRule::EvaluateLedger(const CashAccountLedger& ledger) {
    std::vector<std::string> days;
    std::optional<CashDay> highest;
    Decimal ceiling_then;
    for (const CashDay& day : CashRegisterDays::Of(ledger)) {
        const auto ceiling = PlafonOn(day.day);
        // Only a balance strictly above the limit counts: with a ceiling of 50.000,00, a day
        // ending at exactly that sum passes and 50.000,01 is kept. The missing ceiling must be
        // tested first, before it is dereferenced.
        if (!ceiling || day.end_balance <= *ceiling) continue;
        days.push_back(ClosingTexts::Day(day.day));
        // The strict comparison keeps the earliest of equally high days. ceiling_then changes
        // together with highest, so the message quotes the limit of that very day even if the
        // limit differs elsewhere in the span.
        if (!highest || day.end_balance > highest->end_balance) {
            highest = day;
            ceiling_then = *ceiling;
        }
    }
    // days and highest are filled by the same iterations, so past this return days has at least
    // one entry and both days.front() and highest can be read.
    if (!highest) return {};
    const std::string label = CashRegisterDays::Label(ledger);
    const std::string message =
        days.size() == 1
            ? "Soldul de casă al contului " + label + " a depășit plafonul legal de " +
                  ClosingTexts::Money(ceiling_then) + " lei la sfârșitul zilei de " + days.front() + " (sold " +
                  ClosingTexts::Money(highest->end_balance) +
                  " lei). Conform Legii 70/2015, sumele peste plafon se depun la bancă în termen de 2 zile "
                  "lucrătoare."
            : "Soldul de casă al contului " + label + " a depășit plafonul legal de " +
                  ClosingTexts::Money(ceiling_then) + " lei la sfârșitul a " +
                  repositories::ClosingCheck::Days(static_cast<std::int32_t>(days.size())) + " (" +
                  ClosingTexts::JoinFirst(days, 6) + "), cu un maxim de " + ClosingTexts::Money(highest->end_balance) +
                  " lei în data de " + ClosingTexts::Day(highest->day) +
                  ". Conform Legii 70/2015, sumele peste plafon se depun la bancă în 2 zile lucrătoare.";
    const std::string code = CashRegisterDays::Code(ledger);
    return {Finding{
        .severity = repositories::Severity::Warning,
        .rule_id = "A9",
        .account = code,
        .date = highest->day,
        .message = message,
        .headline = "Plafon casă depășit " + code,
        .fix_location = "Registru de casă (Saga) — depuneți surplusul la bancă (cont 581 → 5121).",
    }};
}

repositories::CheckResult CashCeilingRule::Check(const ClosingCheckContext& context) {
    repositories::CheckResult check{.id = "plafon", .title = kTitle, .findings = Evaluate(context)};
    if (const auto ceiling = PlafonOn(context.to)) {
        check.title += " — sub plafonul legal de " + common::FormatNumber(*ceiling, 0) + " lei";
        if (!PlafonOn(context.from)) {
            // The dereference below needs no test of its own, because PlafonOn has just found a
            // threshold through the same lookup for the same date.
            const auto threshold = SintezaThresholds::InForceOn(SintezaThresholds::PlafonCasa(), context.to);
            check.title += " (din " + ClosingTexts::Day(threshold->EffectiveFrom()) + ")";
        }
        return check;
    }
    check.not_applicable = true;
    check.measure =
        "Nu se aplică — plafonul de casă există din " + ClosingTexts::Day(SintezaThresholds::PlafonCasaFirstDay());
    return check;
}

}  // namespace tallyvane::reports
