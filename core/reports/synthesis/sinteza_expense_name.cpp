/*
 * Strips the leading "expenses with" phrase from an account name and re-cases what is left,
 * falling back to the trimmed name when there is nothing useful to keep.
 */
#include "core/reports/synthesis/sinteza_expense_name.h"

#include "core/common/regex.h"
#include "core/common/ro_culture.h"
#include "core/common/text.h"
#include "core/common/text_case.h"

namespace tallyvane::reports {

namespace {

const common::Regex& ExpensePhrase() {
    // The link word must be followed by a space, so a trimmed "CHELTUIELI CU" does not match and
    // stays whole.
    static const common::Regex kPhrase("^(?:ALTE\\s+)?CHE?LT[A-ZĂÂÎȘȚ]*\\.?\\s*(?:(?:CU|PRIVIND|DE|DIN|LA)\\s+)+",
                                       common::Regex::kCaseless);
    return kPhrase;
}

bool HasLetter(std::string_view text) {
    static const common::Regex kLetter("\\p{L}");
    return kLetter.IsMatch(text);
}

}  // namespace

std::string SintezaExpenseName::Recase(std::string_view text, bool lower) {
    const std::string cased = lower ? common::ToLowerInvariant(text) : std::string(text);
    return common::RoCulture::Capitalize(cased);
}

std::string SintezaExpenseName::Short(const std::optional<std::string_view>& name) {
    const std::string trimmed = name ? common::Trim(*name) : std::string();
    if (trimmed.empty()) return trimmed;
    const auto match = ExpensePhrase().Match(trimmed);
    if (!match) return trimmed;
    const std::string rest = common::Trim(std::string_view(trimmed).substr((*match)[0].size()));
    if (rest.empty() || !HasLetter(rest)) return trimmed;
    // Judged on the whole name, not the rest: "Cheltuieli cu TVA" has small letters, so "TVA" is
    // kept and does not become "Tva".
    const bool no_lower_case = common::ToUpperInvariant(trimmed) == trimmed;
    return Recase(rest, no_lower_case);
}

}  // namespace tallyvane::reports
