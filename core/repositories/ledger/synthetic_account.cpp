/*
 * Answers questions about an account code from its text alone: its synthetic part, whether it is
 * an account, and whether it is off the balance sheet. Each rule trims its own copy, so callers
 * may pass padded codes.
 */
#include "core/repositories/ledger/synthetic_account.h"

#include <cstdint>

#include <unicode/uchar.h>
#include <unicode/utf8.h>

#include "core/common/text.h"

namespace tallyvane::repositories {

std::string SyntheticAccount::Key(std::string_view code) {
    std::string key = common::Trim(code);
    if (const auto dot = key.find('.'); dot != std::string::npos) key.resize(dot);
    return key;
}

bool SyntheticAccount::IsAcceptable(std::string_view code) {
    const std::string trimmed = common::Trim(code);
    if (trimmed.empty()) return false;
    const auto* bytes = reinterpret_cast<const std::uint8_t*>(trimmed.data());
    std::int32_t at = 0;
    UChar32 first = 0;
    // Decodes a whole code point, not a byte, so "ă401" is judged by its letter. Malformed UTF-8
    // gives a negative value and is refused below.
    U8_NEXT(bytes, at, static_cast<std::int32_t>(trimmed.size()), first);
    if (first < 0) return false;
    switch (u_charType(first)) {
        case U_UPPERCASE_LETTER:
        case U_LOWERCASE_LETTER:
        case U_TITLECASE_LETTER:
        case U_MODIFIER_LETTER:
        case U_OTHER_LETTER:
        case U_DECIMAL_DIGIT_NUMBER: return true;
        default: return false;
    }
}

bool SyntheticAccount::IsOffBalanceSheet(std::string_view code) {
    const std::string trimmed = common::Trim(code);
    return !trimmed.empty() && (trimmed.front() == '8' || trimmed.front() == '9');
}

}  // namespace tallyvane::repositories
