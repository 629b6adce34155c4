/*
 * Splits UTF-8 into characters once, in the constructor, by recording byte offsets that Slice and
 * At then look up. Only a view is kept, so the caller's bytes must outlive the object.
 */
#include "core/output/pdf/pdf_characters.h"

#include <algorithm>

namespace tallyvane::output {

namespace {

//! Length of the sequence a lead byte starts, 1 for a stray byte.
std::size_t SequenceLength(unsigned char lead) {
    if (lead >= 0xF0 && lead <= 0xF4) return 4;
    if (lead >= 0xE0) return lead <= 0xEF ? 3 : 1;
    // 0xC0 and 0xC1 could only start overlong forms, so they count as stray bytes.
    if (lead >= 0xC2) return 2;
    return 1;
}

bool IsContinuation(unsigned char byte) { return (byte & 0xC0) == 0x80; }

}  // namespace

PdfCharacters::PdfCharacters(std::string_view text) : text_(text) {
    std::size_t at = 0;
    while (at < text.size()) {
        offsets_.push_back(at);
        std::size_t length = std::min(SequenceLength(static_cast<unsigned char>(text[at])), text.size() - at);
        std::size_t valid = 1;
        while (valid < length && IsContinuation(static_cast<unsigned char>(text[at + valid]))) ++valid;
        // An incomplete sequence advances one byte: in "\xC3-" the hyphen is no continuation, so
        // both bytes become characters of their own.
        at += valid == length ? length : 1;
    }
    // The closing offset makes Count() 0 for an empty text.
    offsets_.push_back(text.size());
}

std::string_view PdfCharacters::Slice(int first, int end) const {
    first = std::clamp(first, 0, Count());
    // `first` is the lower bound, so a reversed range gives an empty slice.
    end = std::clamp(end, first, Count());
    std::size_t from = offsets_[static_cast<std::size_t>(first)];
    return text_.substr(from, offsets_[static_cast<std::size_t>(end)] - from);
}

char32_t PdfCharacters::At(int index) const {
    std::string_view bytes = Slice(index, index + 1);
    auto lead = static_cast<unsigned char>(bytes.empty() ? 0 : bytes[0]);
    if (bytes.size() == 1) return lead < 0x80 ? lead : U'\uFFFD';
    // "Ș" is C8 98: 8 << 6 | 0x18 gives U+0218.
    char32_t value = bytes.size() == 2 ? (lead & 0x1F) : bytes.size() == 3 ? (lead & 0x0F) : (lead & 0x07);
    for (std::size_t i = 1; i < bytes.size(); ++i) value = (value << 6) | (static_cast<unsigned char>(bytes[i]) & 0x3F);
    return value;
}

}  // namespace tallyvane::output
