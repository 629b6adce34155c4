/*
 * Builds file-name texts: fills templates, replaces forbidden characters and shortens names
 * between code points, using ICU's UTF-8 macros. In Fill, FindTokens locates the tokens, an empty
 * value leaves a marker, CollapseMarkers merges that marker with its neighbouring separators, and
 * the ends are trimmed last. Elide uses Truncate both to learn whether a text fits and as its
 * fallback when room is too short. No state is kept between calls.
 */
#include "core/output/files/file_name_text.h"

#include <unicode/utf8.h>

#include "core/common/text.h"

namespace tallyvane::output {

namespace {

//! Stands for a token that gave nothing until the runs around it are collapsed.
constexpr char32_t kMarker = U'\x01';

bool IsTokenStart(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_'; }
bool IsTokenChar(char c) { return IsTokenStart(c) || (c >= '0' && c <= '9'); }

// Control characters include kMarker, so a value that went through Slug cannot be mistaken by Fill
// for an empty token.
bool IsForbiddenInFileName(char32_t c) {
    return c < 0x20 || c == '"' || c == '<' || c == '>' || c == '|' || c == ':' || c == '*' || c == '?' || c == '\\' ||
           c == '/';
}

std::u32string Decode(std::string_view text) {
    std::u32string out;
    const auto* s = reinterpret_cast<const std::uint8_t*>(text.data());
    const auto length = static_cast<std::int32_t>(text.size());
    for (std::int32_t i = 0; i < length;) {
        UChar32 c = 0;
        U8_NEXT(s, i, length, c);
        // U8_NEXT gives a negative value for malformed bytes but still advances, so the loop ends
        // and the replacement character counts as one character.
        out += c < 0 ? U'\uFFFD' : static_cast<char32_t>(c);
    }
    return out;
}

std::string Encode(std::u32string_view text) {
    std::string out;
    for (const char32_t c : text) {
        std::uint8_t buffer[4];
        std::int32_t n = 0;
        // This macro checks neither the buffer nor the code point: four bytes hold the longest
        // UTF-8 form, and Decode yields only valid code points.
        U8_APPEND_UNSAFE(buffer, n, static_cast<UChar32>(c));
        out.append(reinterpret_cast<const char*>(buffer), static_cast<std::size_t>(n));
    }
    return out;
}

bool IsCollapsible(char32_t c) { return c == U'_' || c == U'-' || common::IsWhiteSpace(c); }

//! Every marker with the runs of "_", "-" and white space around it becomes
//! one "_", matched left to right as a regular expression replace would.
std::u32string CollapseMarkers(std::u32string_view text) {
    std::u32string out;
    std::size_t i = 0;
    while (i < text.size()) {
        // Looks ahead over separators for a marker. In "A - ", marker, "_A" the run leads to the
        // marker and everything between the letters becomes one "_", giving "A_A"; a run that
        // meets no marker is copied unchanged, one character at a time.
        std::size_t j = i;
        while (j < text.size() && IsCollapsible(text[j])) ++j;
        if (j < text.size() && text[j] == kMarker) {
            std::size_t k = j + 1;
            while (k < text.size() && IsCollapsible(text[k])) ++k;
            out += U'_';
            i = k;
        } else {
            out += text[i];
            ++i;
        }
    }
    return out;
}

}  // namespace

std::vector<FileNameText::TokenMatch> FileNameText::FindTokens(std::string_view text) {
    std::vector<TokenMatch> found;
    for (std::size_t i = 0; i < text.size(); ++i) {
        // The shortest token, such as "{a}", takes three bytes.
        if (text[i] != '{' || i + 2 >= text.size() || !IsTokenStart(text[i + 1])) continue;
        std::size_t j = i + 2;
        while (j < text.size() && IsTokenChar(text[j])) ++j;
        if (j < text.size() && text[j] == '}') {
            // The name is a view into the text, valid only as long as the caller's text is.
            found.push_back({i, j + 1, text.substr(i + 1, j - i - 1)});
            // Resumes after the closing brace. An unclosed token skips only its own "{", so
            // "{a{b}" still yields b.
            i = j;
        }
    }
    return found;
}

std::string FileNameText::Fill(std::string_view text, const std::function<std::string(std::string_view)>& value_of) {
    std::string resolved;
    std::size_t at = 0;
    for (const TokenMatch& token : FindTokens(text)) {
        resolved.append(text, at, token.begin - at);
        const std::string value = value_of(token.name);
        // Tokens were located before any value went in, so braces inside a value are not expanded.
        resolved += value.empty() ? std::string(1, static_cast<char>(kMarker)) : value;
        at = token.end;
    }
    resolved.append(text, at);
    // Trimming must follow collapsing: "{b}_{a}." with b empty and a giving A becomes "_A.", and
    // only then "A".
    return TrimChars(Encode(CollapseMarkers(Decode(resolved))), kEdgeChars);
}

std::string FileNameText::Slug(std::string_view text) {
    if (text.empty()) return {};
    std::u32string characters = Decode(text);
    for (char32_t& c : characters) {
        // Replaced one for one, so "a//b" gives "a__b"; only white space is trimmed afterwards,
        // and a "_" at an end stays.
        if (IsForbiddenInFileName(c)) c = U'_';
    }
    return common::Trim(Encode(characters));
}

std::string FileNameText::TrimChars(std::string_view text, std::string_view chars) {
    const auto first = text.find_first_not_of(chars);
    // A text made up only of these characters has nothing to keep, and substr would throw on npos.
    if (first == std::string_view::npos) return {};
    return std::string(text.substr(first, text.find_last_not_of(chars) - first + 1));
}

std::string FileNameText::Truncate(std::string_view text, std::size_t max_characters, std::size_t max_bytes) {
    std::size_t characters = 0;
    std::size_t end = 0;
    const auto* s = reinterpret_cast<const std::uint8_t*>(text.data());
    const auto length = static_cast<std::int32_t>(text.size());
    for (std::int32_t i = 0; i < length && characters < max_characters;) {
        UChar32 c = 0;
        U8_NEXT(s, i, length, c);
        // The index is already past the character here, while `end` still marks the last one that
        // fitted. With two-byte characters and five bytes allowed, `end` goes 2, 4, and the third
        // character, ending at 6, is dropped.
        if (static_cast<std::size_t>(i) > max_bytes) break;
        end = static_cast<std::size_t>(i);
        ++characters;
    }
    return std::string(text.substr(0, end));
}

std::size_t FileNameText::Length(std::string_view text) { return Decode(text).size(); }

std::string FileNameText::Elide(std::string_view text, std::size_t max_characters, std::size_t max_bytes) {
    static constexpr std::string_view kEllipsis = "…";
    if (Truncate(text, max_characters, max_bytes).size() == text.size()) return std::string(text);
    // Room is needed for the ellipsis and at least one character on each side; with less, the text
    // is simply cut at its end.
    if (max_characters < 3 || max_bytes < kEllipsis.size() + 2) return Truncate(text, max_characters, max_bytes);
    const std::u32string characters = Decode(text);
    std::size_t head = 0, tail = 0;
    // The ellipsis is counted from the start: one character, three bytes.
    std::size_t used_characters = 1, used_bytes = kEllipsis.size();
    // One character from the end, then one from the start, until the room is used.
    for (bool from_end = true; head + tail < characters.size(); from_end = !from_end) {
        const char32_t c = from_end ? characters[characters.size() - 1 - tail] : characters[head];
        const std::size_t width = static_cast<std::size_t>(U8_LENGTH(static_cast<UChar32>(c)));
        // Stops at the first character that does not fit, even if one from the other side would.
        // With 12 characters allowed, 11 remain beside the ellipsis: six from the end and five
        // from the start.
        if (used_characters + 1 > max_characters || used_bytes + width > max_bytes) break;
        ++(from_end ? tail : head);
        ++used_characters;
        used_bytes += width;
    }
    const std::u32string_view all(characters);
    // Blanks beside the ellipsis are dropped without refilling the room, so the result may be
    // shorter than the limit.
    return common::TrimEnd(Encode(all.substr(0, head))) + std::string(kEllipsis) +
           common::TrimStart(Encode(all.substr(characters.size() - tail)));
}

}  // namespace tallyvane::output
