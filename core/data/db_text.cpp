#include "core/data/db_text.h"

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

}  // namespace

std::string DecodeText(const char* bytes, std::size_t length) {
    const auto* data = reinterpret_cast<const unsigned char*>(bytes);
    std::size_t i = 0;
    // Most text is plain ASCII or valid UTF-8: find the first fault, if any.
    while (i < length) {
        const std::size_t size = ValidSequenceLength(data, i, length);
        if (size == 0) break;
        i += size;
    }
    if (i == length) return std::string(bytes, length);
    std::string text(bytes, i);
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

std::string DecodeFixedText(const char* bytes, std::size_t length, std::size_t declared_chars) {
    std::string text = DecodeText(bytes, length);
    std::size_t chars = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if ((static_cast<unsigned char>(text[i]) & 0xC0) == 0x80) continue;
        if (chars == declared_chars) {
            text.resize(i);
            break;
        }
        ++chars;
    }
    return text;
}

}  // namespace tallyvane::data
