/*
 * Reduces UTF-8 text to what WIN1250 can represent, without leaving UTF-8. FoldToWin1250 walks the
 * text once: Decode takes a code point and moves the index, FoldCommaBelow swaps the four
 * comma-below letters, InWin1250 looks the result up, and Encode writes it back. A failed decode
 * or a code point missing from the table gives one '?'.
 */
#include "testing/saga/win1250_text.h"

#include <algorithm>
#include <array>
#include <optional>

namespace tallyvane::testing {
namespace {

//! Unicode of the WIN1250 bytes 0x80 to 0xFF; 0 marks a byte without a character.
constexpr std::array<char32_t, 128> kUpperHalf = {
    0x20AC, 0x0000, 0x201A, 0x0000, 0x201E, 0x2026, 0x2020, 0x2021, 0x0000, 0x2030, 0x0160, 0x2039, 0x015A,
    0x0164, 0x017D, 0x0179, 0x0000, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014, 0x0000, 0x2122,
    0x0161, 0x203A, 0x015B, 0x0165, 0x017E, 0x017A, 0x00A0, 0x02C7, 0x02D8, 0x0141, 0x00A4, 0x0104, 0x00A6,
    0x00A7, 0x00A8, 0x00A9, 0x015E, 0x00AB, 0x00AC, 0x00AD, 0x00AE, 0x017B, 0x00B0, 0x00B1, 0x02DB, 0x0142,
    0x00B4, 0x00B5, 0x00B6, 0x00B7, 0x00B8, 0x0105, 0x015F, 0x00BB, 0x013D, 0x02DD, 0x013E, 0x017C, 0x0154,
    0x00C1, 0x00C2, 0x0102, 0x00C4, 0x0139, 0x0106, 0x00C7, 0x010C, 0x00C9, 0x0118, 0x00CB, 0x011A, 0x00CD,
    0x00CE, 0x010E, 0x0110, 0x0143, 0x0147, 0x00D3, 0x00D4, 0x0150, 0x00D6, 0x00D7, 0x0158, 0x016E, 0x00DA,
    0x0170, 0x00DC, 0x00DD, 0x0162, 0x00DF, 0x0155, 0x00E1, 0x00E2, 0x0103, 0x00E4, 0x013A, 0x0107, 0x00E7,
    0x010D, 0x00E9, 0x0119, 0x00EB, 0x011B, 0x00ED, 0x00EE, 0x010F, 0x0111, 0x0144, 0x0148, 0x00F3, 0x00F4,
    0x0151, 0x00F6, 0x00F7, 0x0159, 0x016F, 0x00FA, 0x0171, 0x00FC, 0x00FD, 0x0163, 0x02D9,
};

bool InWin1250(char32_t code_point) {
    // Zero is answered here, so the zeros that mark empty places in the table can never match.
    if (code_point < 0x80) return true;
    return std::find(kUpperHalf.begin(), kUpperHalf.end(), code_point) != kUpperHalf.end();
}

char32_t FoldCommaBelow(char32_t code_point) {
    switch (code_point) {
        case 0x0218: return 0x015E;  // Ș -> Ş
        case 0x0219: return 0x015F;  // ș -> ş
        case 0x021A: return 0x0162;  // Ț -> Ţ
        case 0x021B: return 0x0163;  // ț -> ţ
        default: return code_point;
    }
}

//! Decodes the code point at text[i], advancing i; none for an invalid sequence
//! (i then moves past one byte).
std::optional<char32_t> Decode(std::string_view text, std::size_t& i) {
    const auto lead = static_cast<unsigned char>(text[i]);
    // The top bits of the lead byte give the length; a stray continuation byte, or 0xF8 and above,
    // gives 0.
    int length = lead < 0x80 ? 1 : (lead >> 5) == 0x6 ? 2 : (lead >> 4) == 0xE ? 3 : (lead >> 3) == 0x1E ? 4 : 0;
    if (length == 0 || i + length > text.size()) {
        ++i;
        return std::nullopt;
    }
    // The mask drops the length bits. For Ș, bytes C8 98: C8 & 1F is 08, then 08 << 6 | 18 is
    // 0x218.
    char32_t code_point = length == 1 ? lead : lead & (0x7F >> length);
    for (int k = 1; k < length; ++k) {
        const auto next = static_cast<unsigned char>(text[i + k]);
        if ((next & 0xC0) != 0x80) {
            // Only the lead is consumed, so the byte that broke the sequence is decoded afresh: C3
            // followed by b gives '?' and then b.
            ++i;
            return std::nullopt;
        }
        code_point = (code_point << 6) | (next & 0x3F);
    }
    i += length;
    return code_point;
}

void Encode(char32_t code_point, std::string& out) {
    if (code_point < 0x80) {
        out += static_cast<char>(code_point);
    } else if (code_point < 0x800) {
        // For Ş, 0x15E: 0x15E >> 6 is 5, giving C5, and the low six bits, 1E, give 9E.
        out += static_cast<char>(0xC0 | (code_point >> 6));
        out += static_cast<char>(0x80 | (code_point & 0x3F));
    } else if (code_point < 0x10000) {
        out += static_cast<char>(0xE0 | (code_point >> 12));
        out += static_cast<char>(0x80 | ((code_point >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (code_point & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (code_point >> 18));
        out += static_cast<char>(0x80 | ((code_point >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((code_point >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (code_point & 0x3F));
    }
}

}  // namespace

std::string FoldToWin1250(std::string_view utf8) {
    std::string out;
    // The result is never longer than the input: a '?' replaces at least one byte, and a cedilla
    // letter takes two bytes like its comma-below form.
    out.reserve(utf8.size());
    for (std::size_t i = 0; i < utf8.size();) {
        std::optional<char32_t> code_point = Decode(utf8, i);
        // Folding comes before the lookup, which would reject the comma-below letters.
        if (code_point) code_point = FoldCommaBelow(*code_point);
        if (code_point && InWin1250(*code_point)) {
            Encode(*code_point, out);
        } else {
            out += '?';
        }
    }
    return out;
}

}  // namespace tallyvane::testing
