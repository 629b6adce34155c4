/*
 * Decodes account codes as UTF-8 with ICU and classifies their characters. One walk serves both
 * digit tests: a callback gets one code point at a time and ends the walk by returning false.
 * Converting a digit to its value or back to text needs no walk.
 */
#include "core/reports/ledger/account_code_text.h"

#include <cstdint>

#include <unicode/uchar.h>
#include <unicode/utf8.h>

#include "core/common/text.h"

namespace tallyvane::reports {

namespace {

//! The code points of the text in order; a malformed byte stops the walk and
//! counts as a character that is not a digit.
template <class Visit>
bool ForEachCodePoint(std::string_view text, Visit visit) {
    const auto* bytes = reinterpret_cast<const std::uint8_t*>(text.data());
    const auto length = static_cast<std::int32_t>(text.size());
    std::int32_t at = 0;
    while (at < length) {
        UChar32 c = 0;
        // U8_NEXT moves `at` past the character and sets c negative for malformed bytes, so the
        // loop advances on bad input too.
        U8_NEXT(bytes, at, length, c);
        if (!visit(c)) return false;
    }
    return true;
}

// The sign test comes first because a malformed byte arrives as a negative value.
bool IsDecimalDigit(UChar32 c) { return c >= 0 && u_charType(c) == U_DECIMAL_DIGIT_NUMBER; }

}  // namespace

std::optional<char32_t> AccountCodeText::LeadingDigit(std::string_view code) {
    const std::string trimmed = common::Trim(code);
    std::optional<char32_t> first;
    ForEachCodePoint(trimmed, [&](UChar32 c) {
        if (IsDecimalDigit(c)) first = static_cast<char32_t>(c);
        return false;  // only the first character matters
    });
    return first;
}

std::optional<int> AccountCodeText::DigitCount(std::string_view text) {
    int count = 0;
    const bool all_digits = ForEachCodePoint(text, [&](UChar32 c) {
        ++count;
        return IsDecimalDigit(c);
    });
    // "4011" gives 4, while "401.A" stops at the dot and gives none, whatever was counted by then.
    if (!all_digits) return std::nullopt;
    return count;
}

int AccountCodeText::DigitValue(char32_t digit) { return u_charDigitValue(static_cast<UChar32>(digit)); }

std::string AccountCodeText::Utf8(char32_t character) {
    char buffer[U8_MAX_LENGTH];
    std::int32_t length = 0;
    UBool error = false;
    U8_APPEND(reinterpret_cast<std::uint8_t*>(buffer), length, U8_MAX_LENGTH, static_cast<UChar32>(character), error);
    // Surrogates and values above 0x10FFFF cannot be encoded and come out as "?".
    if (error) return "?";
    return std::string(buffer, static_cast<std::size_t>(length));
}

}  // namespace tallyvane::reports
