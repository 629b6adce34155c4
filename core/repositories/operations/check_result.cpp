/*
 * Reduces a check's findings to one status; the order of the tests is the order of precedence.
 */
#include "core/repositories/operations/check_result.h"

#include <algorithm>

namespace tallyvane::repositories {

CheckStatus CheckResult::Status() const noexcept {
    if (not_applicable) return CheckStatus::NotApplicable;
    if (findings.empty()) return CheckStatus::Passed;
    const auto any = [this](Severity severity) {
        return std::any_of(findings.begin(), findings.end(),
                           [severity](const Finding& finding) { return finding.severity == severity; });
    };
    // Severity decides, not position or number: many warnings and one critical finding give ToFix.
    if (any(Severity::Critical)) return CheckStatus::ToFix;
    if (any(Severity::Warning)) return CheckStatus::ToCheck;
    return CheckStatus::Notes;
}

}  // namespace tallyvane::repositories
