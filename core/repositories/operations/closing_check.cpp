/*
 * Turns a firm's findings into one verdict and supplies the Romanian wording for it. The verdict
 * goes on to either banner function, while severities and counts are worded on their own. Nothing
 * here keeps state: the labels are views of string literals, so they stay valid for the whole
 * program, and the count texts are new strings.
 */
#include "core/repositories/operations/closing_check.h"

namespace tallyvane::repositories {

namespace {

//! The count, then " de " or a blank, then the noun.
std::string Counted(std::int32_t count, std::string_view noun) {
    return std::to_string(count) + (ClosingCheck::NeedsDe(count) ? " de " : " ") + std::string(noun);
}

}  // namespace

CloseReadiness ClosingCheck::Readiness(std::span<const Finding> findings) noexcept {
    bool warning = false;
    for (const Finding& finding : findings) {
        // One critical finding settles the verdict at once. A warning is only noted, because a
        // critical finding may still follow it.
        if (finding.severity == Severity::Critical) return CloseReadiness::NotReady;
        warning = warning || finding.severity == Severity::Warning;
    }
    return warning ? CloseReadiness::Check : CloseReadiness::Ready;
}

std::string_view ClosingCheck::ReadinessBanner(CloseReadiness readiness) noexcept {
    switch (readiness) {
        case CloseReadiness::NotReady: return "🔴 NU ÎNCHIDE — repară întâi";
        case CloseReadiness::Check: return "🟡 VERIFICĂ înainte de închidere";
        default: return "🟢 GATA de închidere";
    }
}

std::string_view ClosingCheck::ReadinessBannerPlain(CloseReadiness readiness) noexcept {
    switch (readiness) {
        case CloseReadiness::NotReady: return "NU ÎNCHIDE — repară întâi";
        case CloseReadiness::Check: return "VERIFICĂ înainte de închidere";
        default: return "GATA de închidere";
    }
}

std::string_view ClosingCheck::SeverityLabel(Severity severity) noexcept {
    switch (severity) {
        case Severity::Critical: return "EROARE";
        case Severity::Warning: return "ATENȚIE";
        default: return "INFO";
    }
}

bool ClosingCheck::NeedsDe(std::int32_t count) noexcept {
    // 119 leaves 19 and takes no "de", 120 leaves 20 and does. Zero leaves 0, so Days(0) gives "0
    // de zile".
    const std::int32_t last_two = count % 100;
    return last_two == 0 || last_two >= 20;
}

std::string ClosingCheck::Months(std::int32_t count) { return count == 1 ? "o lună" : Counted(count, "luni"); }

std::string ClosingCheck::Days(std::int32_t count) { return count == 1 ? "o zi" : Counted(count, "zile"); }

std::string ClosingCheck::Items(std::int32_t count, std::string_view singular, std::string_view plural) {
    // Only exactly 1 takes the singular; 101 goes through Counted and gets the plural without
    // "de".
    return count == 1 ? "1 " + std::string(singular) : Counted(count, plural);
}

}  // namespace tallyvane::repositories
