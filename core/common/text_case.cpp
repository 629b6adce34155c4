#include "core/common/text_case.h"

#include <cstdint>

#include <unicode/uchar.h>
#include <unicode/utf8.h>

namespace tallyvane::common {
namespace {

constexpr UChar32 kDotlessI = 0x0131;
constexpr UChar32 kDottedCapitalI = 0x0130;

UChar32 UpperInvariant(UChar32 c) {
    if (c < 0x80) return (c >= 'a' && c <= 'z') ? c - 0x20 : c;
    return c == kDotlessI ? c : u_toupper(c);
}

UChar32 LowerInvariant(UChar32 c) {
    if (c < 0x80) return (c >= 'A' && c <= 'Z') ? c + 0x20 : c;
    return c == kDottedCapitalI ? c : u_tolower(c);
}

// Walks UTF-8 text one code point at a time; a byte that is not part of a
// well-formed sequence comes out as itself with `valid` false.
class CodePoints {
public:
    explicit CodePoints(std::string_view text)
        : s_(reinterpret_cast<const uint8_t*>(text.data())), length_(static_cast<int32_t>(text.size())) {}

    //! The next code point, or false at the end; `bytes` is its UTF-8 form.
    bool Next(UChar32& c, std::string_view& bytes) {
        if (i_ >= length_) return false;
        const int32_t start = i_;
        U8_NEXT(s_, i_, length_, c);
        bytes = std::string_view(reinterpret_cast<const char*>(s_) + start, static_cast<size_t>(i_ - start));
        return true;
    }

private:
    const uint8_t* s_;
    int32_t length_;
    int32_t i_ = 0;
};

template <class Map>
std::string MapCase(std::string_view text, Map map) {
    std::string result;
    result.reserve(text.size());
    CodePoints points(text);
    UChar32 c;
    std::string_view bytes;
    while (points.Next(c, bytes)) {
        if (c < 0) {
            // Keep ill-formed bytes untouched rather than inventing characters.
            result.append(bytes);
            continue;
        }
        uint8_t buffer[U8_MAX_LENGTH];
        int32_t written = 0;
        U8_APPEND_UNSAFE(buffer, written, map(c));
        result.append(reinterpret_cast<const char*>(buffer), static_cast<size_t>(written));
    }
    return result;
}

// Upper-cased code point turned into a number that sorts as its UTF-16 form
// would: supplementary characters (surrogate pairs) come before U+E000..U+FFFF.
uint32_t OrdinalKey(UChar32 c) {
    const auto u = static_cast<uint32_t>(c < 0 ? 0xFFFD : UpperInvariant(c));
    if (u < 0xD800) return u;
    if (u >= 0x10000) return 0xD800 + (u - 0x10000);
    return u + 0x100000;
}

}  // namespace

std::string ToUpperInvariant(std::string_view text) { return MapCase(text, UpperInvariant); }

std::string ToLowerInvariant(std::string_view text) { return MapCase(text, LowerInvariant); }

int CompareOrdinalIgnoreCase(std::string_view a, std::string_view b) {
    CodePoints left(a);
    CodePoints right(b);
    UChar32 l;
    UChar32 r;
    std::string_view bytes;
    while (true) {
        const bool has_left = left.Next(l, bytes);
        const bool has_right = right.Next(r, bytes);
        if (!has_left || !has_right) return has_left ? 1 : (has_right ? -1 : 0);
        const uint32_t lk = OrdinalKey(l);
        const uint32_t rk = OrdinalKey(r);
        if (lk != rk) return lk < rk ? -1 : 1;
    }
}

bool EqualsOrdinalIgnoreCase(std::string_view a, std::string_view b) { return CompareOrdinalIgnoreCase(a, b) == 0; }

std::size_t OrdinalIgnoreCaseHash::operator()(std::string_view text) const {
    // FNV-1a over the case-folded code points, so equal keys hash alike.
    uint64_t hash = 14695981039346656037ULL;
    CodePoints points(text);
    UChar32 c;
    std::string_view bytes;
    while (points.Next(c, bytes)) {
        hash ^= OrdinalKey(c);
        hash *= 1099511628211ULL;
    }
    return static_cast<std::size_t>(hash);
}

}  // namespace tallyvane::common
