/*
 * Derives the net assets from the trial balance and reports them when they are negative or under
 * half of the share capital. The same calculation runs on the current and on the prior-year
 * figures, chosen by the selector passed to Figures, so the two can be compared. Evaluate produces
 * the finding, with PriorSentence telling whether the problem is new or inherited; Measure gives a
 * short text whether or not the threshold is met. Nothing is stored between calls: each public
 * method works from the context or the figures it receives.
 */
#include "core/reports/closing/rules/net_asset_rule.h"

#include <algorithm>

#include "core/models/firm_info.h"
#include "core/reports/closing/rules/capital_social_rule.h"
#include "core/reports/closing/rules/closing_balance_math.h"
#include "core/reports/closing/rules/closing_texts.h"

namespace tallyvane::reports {

using common::Decimal;
using repositories::BalantaRow;
using repositories::Finding;

namespace {

// The selector gives a row's net credit, so expenses in class 6 count as negative and adding
// classes 6 and 7 yields the result not yet closed. Equity of 5000 and an unclosed loss of 4000
// make net assets of 1000.
NetAssetFigures Figures(const ClosingCheckContext& context, const ClosingBalanceMath::Selector& value) {
    const Decimal equity = ClosingBalanceMath::SumByPrefixes(context, value, {"10", "11", "12", "14"});
    const Decimal result = ClosingBalanceMath::SumByPrefixes(context, value, {"6", "7"});
    // The values are matched to the struct's fields by position. Capital on 101 is already part of
    // the "10" group, so it is returned for the threshold and not added again.
    return {equity + result, ClosingBalanceMath::SumByPrefixes(context, value, {"101"}), result};
}

// Ends every finding of this rule. Its last sentence sets the limit of the figure: it comes from
// the period's balance, while the legal threshold is judged on approved annual statements.
constexpr const char* kLegalNote =
    "Legea 31/1990, art. 153²⁴ (aplicabil și SRL-urilor, alin. (4⁴)): când pierderile stabilite prin situațiile "
    "financiare anuale aprobate aduc activul net sub jumătate din capitalul social subscris, adunarea generală "
    "extraordinară se convoacă de îndată și decide dacă societatea se dizolvă; dacă nu, activul net trebuie "
    "reconstituit sau capitalul social redus cel târziu până la încheierea exercițiului financiar următor celui în "
    "care au fost constatate pierderile (alin. (4)). Legea 239/2025 a adăugat amenzi pentru nerespectarea acestor "
    "obligații (alin. (4¹)–(4³)), aplicate de ANAF din 2027 (alin. (4⁵)), și, cât timp situațiile financiare anuale "
    "aprobate arată activul net sub această jumătate, interdicția de a restitui împrumuturile de la asociați (art. 67 "
    "alin. (2⁴)) și de a distribui dividende (art. 69¹). Cifra de aici este calculată din balanța perioadei; pragul "
    "legal se apreciază pe situațiile financiare anuale aprobate.";

}  // namespace

NetAssetFigures NetAssetRule::Compute(const ClosingCheckContext& context) {
    return Figures(context, &ClosingBalanceMath::NetCredit);
}

NetAssetFigures NetAssetRule::ComputeAtPriorYearEnd(const ClosingCheckContext& context) {
    return Figures(context, &ClosingBalanceMath::PriorNetCredit);
}

// Looks at the gross totals and not at a net amount, so a prior year whose debits and credits
// cancel out still counts as present.
bool NetAssetRule::HasPriorYear(const ClosingCheckContext& context) {
    return std::ranges::any_of(ClosingBalanceMath::Lines(context), [](const BalantaRow& row) {
        return !row.prior_year_debit_total.IsZero() || !row.prior_year_credit_total.IsZero();
    });
}

bool NetAssetRule::IsNegative(const NetAssetFigures& figures) {
    return figures.net_assets < -ClosingBalanceMath::Cent();
}

bool NetAssetRule::HasCapital(const NetAssetFigures& figures) { return figures.capital > ClosingBalanceMath::Cent(); }

// Negative net assets are below the threshold even without capital. With capital of 200 half is
// 100, and the one-cent margin lets 99,99 pass while 99,98 is reported.
bool NetAssetRule::BelowThreshold(const NetAssetFigures& figures) {
    return IsNegative(figures) ||
           (HasCapital(figures) && figures.net_assets < figures.capital / 2 - ClosingBalanceMath::Cent());
}

// Crossing the threshold is told before any change in amount: with capital of 200, going from 90
// to 110 reads as a return above it, not merely as growth. Each side is judged by its own capital,
// so a change of capital alone can cause a crossing.
std::string NetAssetRule::Direction(const NetAssetFigures& current, const NetAssetFigures& prior) {
    const bool now_below = BelowThreshold(current), was_below = BelowThreshold(prior);
    if (was_below && !now_below) return "a revenit peste prag";
    if (!was_below && now_below) return "a coborât sub prag";
    const Decimal change = current.net_assets - prior.net_assets;
    if (change > ClosingBalanceMath::Cent()) return "în creștere";
    if (change < -ClosingBalanceMath::Cent()) return "în scădere";
    return "neschimbat";
}

// Taken from the start of the span, not its end: a span that begins in 2024 gives 31.12.2023.
std::string NetAssetRule::PriorLabel(const ClosingCheckContext& context) {
    return "31.12." + std::to_string(static_cast<int>(context.from.year()) - 1);
}

std::string NetAssetRule::Measure(const ClosingCheckContext& context) {
    const NetAssetFigures current = Compute(context);
    std::string text = "Activ net " + ClosingTexts::Money(current.net_assets) + " lei";
    if (HasPriorYear(context)) {
        const NetAssetFigures prior = ComputeAtPriorYearEnd(context);
        text += " (" + PriorLabel(context) + ": " + ClosingTexts::Money(prior.net_assets) + " lei, " +
                Direction(current, prior) + ")";
    }
    return text;
}

// Expects current figures that are below the threshold, as Evaluate ensures; otherwise the
// sentence about falling under it this year would be untrue. The text begins with a space because
// it is appended directly to the preceding sentence.
std::string NetAssetRule::PriorSentence(const ClosingCheckContext& context, const NetAssetFigures& current) {
    if (!HasPriorYear(context)) return {};
    const NetAssetFigures prior = ComputeAtPriorYearEnd(context);
    const std::string sentence =
        " La " + PriorLabel(context) + " activul net era " + ClosingTexts::Money(prior.net_assets) + " lei";
    if (!BelowThreshold(prior))
        return sentence + ", peste prag — activul net a coborât sub prag în cursul acestui exercițiu.";
    // Both years are below the threshold here, so Direction can only answer with growth, decline
    // or no change.
    return sentence + ", deja sub prag — situația vine din exercițiul precedent (" + Direction(current, prior) +
           " față de atunci).";
}

std::vector<Finding> NetAssetRule::Evaluate(const ClosingCheckContext& context) {
    const NetAssetFigures figures = Compute(context);
    if (!BelowThreshold(figures)) return {};
    std::string half;
    // Without capital this point is reached only through negative net assets, and the text then
    // explains why no half is given.
    if (HasCapital(figures)) {
        half = "Jumătate din capitalul social subscris (cont 101x, " + ClosingTexts::Money(figures.capital) +
               " lei) înseamnă " + ClosingTexts::Money(figures.capital / 2) + " lei.";
        // The settings figure yields an alternative threshold in the text only; the decision has
        // already been made on the booked capital.
        if (const auto settings = CapitalSocialRule::DifferingSettingsCapital(context, figures.capital)) {
            half += " În setările firmei capitalul social este " + models::FirmInfo::CapitalLei(*settings) +
                    " lei; pragul se calculează pe soldul conturilor 101x din contabilitate — vedeți verificarea "
                    "«Capital social». Dacă cifra din setări este cea de la Registrul Comerțului, pragul este " +
                    ClosingTexts::Money(*settings / 2) + " lei.";
        }
    } else {
        half = "Firma nu are capital social înregistrat în conturile 101x, deci pragul de ½ nu poate fi calculat.";
    }
    // The year end raises the severity but doesn't affect whether there is a finding. Net assets
    // of -50 with capital of 200 meet both conditions, and the headline then names the negative
    // value.
    return {Finding{
        .severity = context.IsYearEnd() ? repositories::Severity::Warning : repositories::Severity::Info,
        .rule_id = "A13",
        .account = "101",
        .message = "Activul net contabil (capitaluri proprii, inclusiv rezultatul neînchis de " +
                   ClosingTexts::Money(figures.result) + " lei) este " + ClosingTexts::Money(figures.net_assets) +
                   " lei. " + half + PriorSentence(context, figures) + " " + kLegalNote,
        .headline = IsNegative(figures) ? "Activ net negativ" : "Activ net sub ½ din capitalul social",
        .fix_location = "Saga — balanța de verificare, conturile 101x/106x/117/121 și rulajele claselor 6 și 7.",
    }};
}

}  // namespace tallyvane::reports
