/*
 * Trims, flattens and folds UTF-8 text and reads fixed-width digits. The trimming functions and
 * IsBlank share two scanners that return byte offsets, and both leave the decision on each
 * character to IsWhiteSpace. Removing diacritics relies on ICU's normalisation.
 */
#include "core/common/text.h"

#include <stdexcept>

#include <unicode/normalizer2.h>
#include <unicode/uchar.h>
#include <unicode/unistr.h>
#include <unicode/utf8.h>

namespace tallyvane::common {
namespace {

// Length in bytes of the leading white space of the text.
size_t LeadingWhiteSpace(std::string_view text) {
    const auto* s = reinterpret_cast<const uint8_t*>(text.data());
    const auto length = static_cast<int32_t>(text.size());
    int32_t i = 0;
    while (i < length) {
        int32_t next = i;
        UChar32 c;
        U8_NEXT(s, next, length, c);
        // An ill-formed byte gives a negative c and ends the scan, so it is kept as text. i moves
        // on only after a character proves to be white space, which keeps it on a character
        // boundary.
        if (c < 0 || !IsWhiteSpace(static_cast<char32_t>(c))) break;
        i = next;
    }
    return static_cast<size_t>(i);
}

// Length in bytes of the text once its trailing white space is cut off.
size_t WithoutTrailingWhiteSpace(std::string_view text) {
    const auto* s = reinterpret_cast<const uint8_t*>(text.data());
    auto i = static_cast<int32_t>(text.size());
    while (i > 0) {
        int32_t previous = i;
        UChar32 c;
        // U8_PREV steps back over a whole character, so a multi-byte space such as U+00A0 is cut
        // off entire.
        U8_PREV(s, 0, previous, c);
        if (c < 0 || !IsWhiteSpace(static_cast<char32_t>(c))) break;
        i = previous;
    }
    return static_cast<size_t>(i);
}

}  // namespace

bool IsWhiteSpace(char32_t c) {
    if (c <= 0x20) return c == 0x20 || (c >= 0x09 && c <= 0x0D);
    // U+0021 to U+0084 hold no white space, so common characters skip the switch.
    if (c < 0x85) return false;
    switch (c) {
        case 0x0085:
        case 0x00A0:
        case 0x1680:
        case 0x2028:
        case 0x2029:
        case 0x202F:
        case 0x205F:
        case 0x3000: return true;
        default: return c >= 0x2000 && c <= 0x200A;
    }
}

std::string Trim(std::string_view text) {
    // The end is cut first; a blank text is then empty and the leading scan returns 0.
    text = text.substr(0, WithoutTrailingWhiteSpace(text));
    return std::string(text.substr(LeadingWhiteSpace(text)));
}

std::string TrimStart(std::string_view text) { return std::string(text.substr(LeadingWhiteSpace(text))); }

std::string TrimEnd(std::string_view text) { return std::string(text.substr(0, WithoutTrailingWhiteSpace(text))); }

bool IsBlank(std::string_view text) { return LeadingWhiteSpace(text) == text.size(); }

std::string OneLine(std::string_view text) {
    std::string line;
    for (const char c : text) {
        if (c == '\n' || c == '\r') {
            // "\r\n" adds one space, since the second break finds the first one's space, and
            // breaks at the start add none.
            if (!line.empty() && line.back() != ' ') line += ' ';
        } else {
            line += c;
        }
    }
    return TrimEnd(line);
}

std::string RemoveDiacritics(std::string_view text) {
    bool ascii = true;
    for (char c : text) ascii = ascii && static_cast<unsigned char>(c) < 0x80;
    // Pure ASCII has no marks to remove, so it is returned without asking ICU for its data.
    if (ascii) return std::string(text);

    UErrorCode status = U_ZERO_ERROR;
    const icu::Normalizer2* nfd = icu::Normalizer2::getNFDInstance(status);
    const icu::Normalizer2* nfc = icu::Normalizer2::getNFCInstance(status);
    if (U_FAILURE(status)) throw std::runtime_error("ICU normalisation data is missing");

    // Decomposition turns ă into a plain "a" followed by a combining breve, which the loop drops.
    const icu::UnicodeString decomposed = nfd->normalize(
        icu::UnicodeString::fromUTF8(icu::StringPiece(text.data(), static_cast<int32_t>(text.size()))), status);
    icu::UnicodeString bare;
    for (int32_t i = 0; i < decomposed.length();) {
        const UChar32 c = decomposed.char32At(i);
        if (u_charType(c) != U_NON_SPACING_MARK) bare.append(c);
        // Characters beyond U+FFFF take two UTF-16 units, so the step depends on the character.
        i += U16_LENGTH(c);
    }
    std::string result;
    // Recomposing restores what was split but lost no mark, such as Korean syllables. ICU calls do
    // nothing once status holds a failure, so the check below covers both normalisations.
    nfc->normalize(bare, status).toUTF8String(result);
    if (U_FAILURE(status)) throw std::runtime_error("ICU could not normalise a text");
    return result;
}

std::optional<int> DigitsAt(std::string_view text, std::size_t at, std::size_t count) {
    if (at + count > text.size()) return std::nullopt;
    int value = 0;
    for (std::size_t i = at; i < at + count; ++i) {
        if (text[i] < '0' || text[i] > '9') return std::nullopt;
        // For "2024-05" with at 5 and count 2, value goes 0, then 5.
        value = value * 10 + (text[i] - '0');
    }
    return value;
}

}  // namespace tallyvane::common
