#include "core/data/db_text.h"

#include <cstdint>
#include <cstring>

namespace tallyvane::data {

namespace {

constexpr char kReplacement[] = "\xEF\xBF\xBD";

//! The length of the valid UTF-8 sequence at bytes[i], or 0 when it is invalid.
std::size_t ValidSequenceLength(const unsigned char* bytes, std::size_t i, std::size_t length) {
    const unsigned char lead = bytes[i];
    std::size_t size;
    unsigned char low = 0x80;
    unsigned char high = 0xBF;
    if (lead < 0x80) return 1;
    if (lead >= 0xC2 && lead <= 0xDF) {
        size = 2;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        size = 3;
        if (lead == 0xE0) low = 0xA0;   // no overlong forms
        if (lead == 0xED) high = 0x9F;  // no surrogates
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        size = 4;
        if (lead == 0xF0) low = 0x90;
        if (lead == 0xF4) high = 0x8F;  // nothing above U+10FFFF
    } else {
        return 0;
    }
    if (i + size > length) return 0;
    if (bytes[i + 1] < low || bytes[i + 1] > high) return 0;
    for (std::size_t k = 2; k < size; ++k) {
        if ((bytes[i + k] & 0xC0) != 0x80) return 0;
    }
    return size;
}

//! The length of the leading run of valid UTF-8 in bytes[0, length), stopping
//! early once `max_chars` characters have been seen.
std::size_t ValidPrefix(const unsigned char* data, std::size_t length, std::size_t max_chars, std::size_t* chars) {
    std::size_t i = 0;
    std::size_t counted = 0;
    while (i < length && counted < max_chars) {
        // Plain ASCII eight bytes at a time: the common case of Saga's texts.
        if (max_chars - counted >= 8 && i + 8 <= length) {
            std::uint64_t word;
            std::memcpy(&word, data + i, sizeof word);
            if ((word & 0x8080808080808080ull) == 0) {
                i += 8;
                counted += 8;
                continue;
            }
        }
        const std::size_t size = ValidSequenceLength(data, i, length);
        if (size == 0) break;
        i += size;
        ++counted;
    }
    if (chars != nullptr) *chars = counted;
    return i;
}

//! The bytes as UTF-8 with each invalid sequence replaced, the valid prefix already known.
std::string Repair(const char* bytes, std::size_t length, std::size_t valid) {
    const auto* data = reinterpret_cast<const unsigned char*>(bytes);
    std::string text(bytes, valid);
    std::size_t i = valid;
    while (i < length) {
        const std::size_t size = ValidSequenceLength(data, i, length);
        if (size == 0) {
            text += kReplacement;
            ++i;
        } else {
            text.append(bytes + i, size);
            i += size;
        }
    }
    return text;
}

}  // namespace

std::string DecodeText(const char* bytes, std::size_t length) {
    const std::size_t valid = ValidPrefix(reinterpret_cast<const unsigned char*>(bytes), length, length, nullptr);
    if (valid == length) return std::string(bytes, length);
    return Repair(bytes, length, valid);
}

std::string DecodeFixedText(const char* bytes, std::size_t length, std::size_t declared_chars) {
    std::size_t chars = 0;
    const std::size_t valid =
        ValidPrefix(reinterpret_cast<const unsigned char*>(bytes), length, declared_chars, &chars);
    // The usual case: valid text, cut at the declared width without touching the padding.
    if (chars == declared_chars || valid == length) return std::string(bytes, valid);
    std::string text = Repair(bytes, length, valid);
    CutToChars(text, declared_chars);
    return text;
}

void CutToChars(std::string& text, std::size_t max_chars) {
    std::size_t counted = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if ((static_cast<unsigned char>(text[i]) & 0xC0) == 0x80) continue;  // inside a character
        if (counted == max_chars) {
            text.resize(i);
            return;
        }
        ++counted;
    }
}

}  // namespace tallyvane::data
