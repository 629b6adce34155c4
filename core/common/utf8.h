#pragma once

#include <cstddef>
#include <string>
#include <string_view>

//! UTF-8 read and written byte by byte, for text that may not be well formed
//! (an outside library's messages, a file from another computer): nothing is
//! rejected, so a scan over such text never stops half-way. Inline because
//! the dBASE reader calls AppendUtf8 once per byte of every field.
namespace tallyvane::common {

//! A character read from UTF-8 text and the number of bytes it took.
struct Utf8Char {
    char32_t code_point;
    std::size_t length;
};

//! The character that starts at text[at] (at < text.size()). A byte that
//! starts no sequence, or a sequence cut off by the end of the text, reads as
//! itself, one byte long; continuation bytes are taken as they come.
inline Utf8Char DecodeUtf8At(std::string_view text, std::size_t at) {
    const auto lead = static_cast<unsigned char>(text[at]);
    std::size_t length = lead < 0x80           ? 1
                         : (lead >> 5) == 0x6  ? 2
                         : (lead >> 4) == 0xE  ? 3
                         : (lead >> 3) == 0x1E ? 4
                                               : 1;
    if (at + length > text.size()) length = 1;
    if (length == 1) return {lead, 1};
    char32_t code_point = lead & (0x7F >> length);
    for (std::size_t k = 1; k < length; ++k) {
        code_point = (code_point << 6) | (static_cast<unsigned char>(text[at + k]) & 0x3F);
    }
    return {code_point, length};
}

//! Appends the UTF-8 form of a code point.
inline void AppendUtf8(std::string& text, char32_t c) {
    if (c < 0x80) {
        text.push_back(static_cast<char>(c));
    } else if (c < 0x800) {
        text.push_back(static_cast<char>(0xC0 | (c >> 6)));
        text.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    } else if (c < 0x10000) {
        text.push_back(static_cast<char>(0xE0 | (c >> 12)));
        text.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
        text.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    } else {
        text.push_back(static_cast<char>(0xF0 | (c >> 18)));
        text.push_back(static_cast<char>(0x80 | ((c >> 12) & 0x3F)));
        text.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
        text.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    }
}

}  // namespace tallyvane::common
