/*
 * Runs the closing rules over one context and wraps each rule's findings in a titled check result,
 * in a fixed order. Run passes the same read-only context to every rule, so no rule depends on
 * another's outcome. Check does the wrapping, except for the cash ceiling, which builds its own
 * result. Sort is a separate step that Run does not call: it takes a flat list of findings and
 * returns an ordered copy.
 */
#include "core/reports/closing/rules/closing_check_engine.h"

#include <algorithm>
#include <tuple>

#include "core/reports/closing/rules/account_sign_rule.h"
#include "core/reports/closing/rules/advance_settlement_rule.h"
#include "core/reports/closing/rules/analytic_rollup_rule.h"
#include "core/reports/closing/rules/capital_social_rule.h"
#include "core/reports/closing/rules/cash_ceiling_rule.h"
#include "core/reports/closing/rules/data_quality_rule.h"
#include "core/reports/closing/rules/legal_reserve_rule.h"
#include "core/reports/closing/rules/missing_months_rule.h"
#include "core/reports/closing/rules/negative_cash_rule.h"
#include "core/reports/closing/rules/net_asset_rule.h"
#include "core/reports/closing/rules/suspense_account_rule.h"
#include "core/reports/closing/rules/trial_balance_tie_rule.h"
#include "core/reports/closing/rules/unvalidated_documents_rule.h"

namespace tallyvane::reports {

using repositories::CheckResult;
using repositories::Finding;

std::array<CheckResult, ClosingCheckEngine::kChecks> ClosingCheckEngine::Run(const ClosingCheckContext& context) {
    // The position in this list is the position in the returned array. kChecks must follow any
    // change: one entry too many does not compile, while one too few would silently leave an empty
    // result at the end.
    return {
        Check("nevalidate", "Documente validate (fără documente nevalidate în perioadă)",
              UnvalidatedDocumentsRule::Evaluate(context)),
        Check("cash", "Sold de casă (cont 5311) — fără sold negativ pe zi", NegativeCashRule::Evaluate(context)),
        CashCeilingRule::Check(context),
        Check("balance", "Balanța de verificare — egalitățile partidei duble", TrialBalanceTieRule::Evaluate(context)),
        Check("analitic", "Analiticele însumează sinteticul (fără postări directe pe contul sintetic)",
              AnalyticRollupRule::Evaluate(context)),
        Check("sign", "Semnul soldurilor (stocuri, capital)", AccountSignRule::Evaluate(context)),
        Check("suspense", "Conturi de clarificare la închidere (473, 581)", SuspenseAccountRule::Evaluate(context)),
        Check("advances", "Avansuri de trezorerie (cont 542) decontate la închidere",
              AdvanceSettlementRule::Evaluate(context)),
        Check("reserve", "Rezervă legală (cont 1061) — min. 5% din profit, până la 20% din capital",
              LegalReserveRule::Evaluate(context)),
        Check("capital", "Capital social (conturi 101x) — vărsat integral, înregistrat, același cu cel din setări",
              CapitalSocialRule::Evaluate(context)),
        Check("activnet", "Activ net contabil — cel puțin ½ din capitalul social (L. 31/1990, art. 153²⁴)",
              NetAssetRule::Evaluate(context), NetAssetRule::Measure(context)),
        Check("dataquality", "Date complete (parteneri în nomenclator, denumiri conturi)",
              DataQualityRule::Evaluate(context)),
        Check("months", "Continuitate lunară (fără luni lipsă în an)", MissingMonthsRule::Evaluate(context)),
    };
}

CheckResult ClosingCheckEngine::Check(std::string id, std::string title, std::vector<Finding> findings,
                                      std::optional<std::string> measure) {
    // This helper always marks the check as applicable. A rule that may not apply to a span has to
    // return its own CheckResult, as CashCeilingRule::Check does, because its title and measure
    // also depend on the dates.
    return CheckResult{.id = std::move(id),
                       .title = std::move(title),
                       .findings = std::move(findings),
                       .measure = std::move(measure),
                       .not_applicable = false};
}

std::vector<Finding> ClosingCheckEngine::Sort(std::span<const Finding> findings) {
    // The span only borrows the caller's findings, so the sorting is done on a copy and the
    // caller's order stays as it was.
    std::vector<Finding> sorted(findings.begin(), findings.end());
    const auto key = [](const Finding& finding) {
        constexpr std::chrono::year_month_day kUndated{std::chrono::year{9999} / 12 / 31};
        // Compared from left to right: severity by its enumerator value, then the account as text,
        // then the date, where an undated finding takes 31.12.9999 and so follows the dated ones.
        // The last part is false for A13, and false sorts before true, so A13 leads among findings
        // equal in the rest. The account is only viewed, so a key must not outlive its finding.
        return std::tuple(static_cast<int>(finding.severity), std::string_view(finding.account),
                          finding.date.value_or(kUndated), finding.rule_id != "A13");
    };
    // Stability matters because the key leaves out the message and most of the rule id: two
    // findings with equal keys, say A1 and A9 on the same account, day and severity, keep the
    // order in which they came in.
    std::stable_sort(sorted.begin(), sorted.end(),
                     [&key](const Finding& a, const Finding& b) { return key(a) < key(b); });
    return sorted;
}

}  // namespace tallyvane::reports
