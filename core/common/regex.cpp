/*
 * Compiles a pattern once with PCRE2 and only reads it afterwards. IsMatch, Match and ReplaceAll
 * all go through RunMatch, which makes a new match block for each call, so const calls share
 * nothing they write to. Groups turns the offsets in that block into strings of their own, so
 * results outlive both the block and the text. A pattern that does not compile throws
 * std::invalid_argument, a match that PCRE2 breaks off throws std::runtime_error, and a plain miss
 * is no error.
 */
#include "core/common/regex.h"

#include <new>
#include <stdexcept>

// Must come before pcre2.h: it makes the unsuffixed names such as pcre2_match stand for the 8-bit
// functions, which take UTF-8 bytes.
#define PCRE2_CODE_UNIT_WIDTH 8
#include <pcre2.h>

namespace tallyvane::common {

struct Regex::Code {
    std::unique_ptr<pcre2_code, decltype(&pcre2_code_free)> code{nullptr, &pcre2_code_free};
};

namespace {

using MatchData = std::unique_ptr<pcre2_match_data, decltype(&pcre2_match_data_free)>;

//! Runs the pattern once from `start`; the match data when it matched, none when it did not.
std::optional<MatchData> RunMatch(const pcre2_code* code, std::string_view text, PCRE2_SIZE start = 0) {
    // Sized from the pattern, the block has room for the whole match and each group, so
    // pcre2_match never returns 0 for too few offset pairs.
    MatchData match(pcre2_match_data_create_from_pattern(code, nullptr), &pcre2_match_data_free);
    if (!match) throw std::bad_alloc();
    const int result =
        pcre2_match(code, reinterpret_cast<PCRE2_SPTR>(text.data()), text.size(), start, 0, match.get(), nullptr);
    if (result == PCRE2_ERROR_NOMATCH) return std::nullopt;
    if (result < 0) throw std::runtime_error("regular expression match failed (" + std::to_string(result) + ")");
    return match;
}

}  // namespace

Regex::Regex(std::string_view pattern, unsigned options) : code_(std::make_unique<Code>()) {
    // Text that is not valid UTF-8 cannot match where it is invalid, instead of failing the match.
    std::uint32_t flags = PCRE2_UTF | PCRE2_MATCH_INVALID_UTF;
    if ((options & kCaseless) != 0) flags |= PCRE2_CASELESS;
    if ((options & kDollarEndOnly) != 0) flags |= PCRE2_DOLLAR_ENDONLY;
    int error = 0;
    PCRE2_SIZE offset = 0;
    code_->code.reset(
        pcre2_compile(reinterpret_cast<PCRE2_SPTR>(pattern.data()), pattern.size(), flags, &error, &offset, nullptr));
    if (!code_->code) {
        PCRE2_UCHAR message[256];
        pcre2_get_error_message(error, message, sizeof message);
        throw std::invalid_argument("the pattern '" + std::string(pattern) + "' does not compile at " +
                                    std::to_string(offset) + ": " + reinterpret_cast<const char*>(message));
    }
}

// Defaulted here, where Code is complete, because unique_ptr cannot destroy the incomplete type
// the header declares. A moved-from Regex holds no Code and may only be assigned to or destroyed.
Regex::~Regex() = default;
Regex::Regex(Regex&&) noexcept = default;
Regex& Regex::operator=(Regex&&) noexcept = default;

bool Regex::IsMatch(std::string_view text) const { return RunMatch(code_->code.get(), text).has_value(); }

static std::vector<std::string> Groups(const MatchData& match, std::string_view text) {
    const std::uint32_t pairs = pcre2_get_ovector_count(match.get());
    const PCRE2_SIZE* offsets = pcre2_get_ovector_pointer(match.get());
    std::vector<std::string> groups;
    groups.reserve(pairs);
    for (std::uint32_t i = 0; i < pairs; ++i) {
        const PCRE2_SIZE start = offsets[2 * i];
        const PCRE2_SIZE end = offsets[2 * i + 1];
        // A group that took no part has unset offsets, and substr from such a start would throw
        // std::out_of_range.
        groups.emplace_back(start == PCRE2_UNSET ? std::string() : std::string(text.substr(start, end - start)));
    }
    return groups;
}

std::optional<std::vector<std::string>> Regex::Match(std::string_view text) const {
    const auto match = RunMatch(code_->code.get(), text);
    if (!match) return std::nullopt;
    return Groups(*match, text);
}

std::string Regex::ReplaceAll(
    std::string_view text,
    const std::function<std::string(const std::vector<std::string>& groups)>& replacement) const {
    std::string result;
    PCRE2_SIZE at = 0;  // the first character not yet copied
    PCRE2_SIZE from = 0;
    // `from` may equal the length, so an empty match at the very end still counts: "x*" over "ăb"
    // matches at bytes 0, 2 and 3 and gives "-ă-b-" with "-" as the replacement.
    while (from <= text.size()) {
        // Searching the whole text from an offset, not a substring, lets "^" and lookbehinds see
        // what comes before `from`.
        const auto match = RunMatch(code_->code.get(), text, from);
        if (!match) break;
        const PCRE2_SIZE* offsets = pcre2_get_ovector_pointer(match->get());
        const PCRE2_SIZE start = offsets[0];
        const PCRE2_SIZE end = offsets[1];
        result.append(text.substr(at, start - at));
        result += replacement(Groups(*match, text));
        at = end;
        if (end > start) {
            from = end;
            continue;
        }
        // An empty match: copy one whole character and look again after it.
        if (end >= text.size()) break;
        // Skips UTF-8 continuation bytes (10xxxxxx): after an empty match before the two-byte "ă"
        // at 0, `next` goes from 1 to 2.
        PCRE2_SIZE next = end + 1;
        while (next < text.size() && (static_cast<unsigned char>(text[next]) & 0xC0) == 0x80) ++next;
        result.append(text.substr(end, next - end));
        at = from = next;
    }
    if (at < text.size()) result.append(text.substr(at));
    return result;
}

}  // namespace tallyvane::common
