#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

//! Culture-independent helpers for UTF-8 text: white space and accent folding.
//! Letter case lives in text_case.h; "ro-RO" rules live in ro_culture.h.
namespace tallyvane::common {

//! White space as Windows programs (and Saga's data) understand it: the
//! Unicode separators (Zs, Zl, Zp) plus U+0009 to U+000D and U+0085.
bool IsWhiteSpace(char32_t c);

//! The text without leading and trailing white space.
std::string Trim(std::string_view text);
std::string TrimStart(std::string_view text);
std::string TrimEnd(std::string_view text);

//! True for an empty text or one made only of white space.
bool IsBlank(std::string_view text);

//! The text on one line (a library's message over several): each run of line
//! breaks becomes one space, none doubled, and the end's white space goes.
std::string OneLine(std::string_view text);

//! The text with the diacritical marks taken off the letters (ă, â -> a,
//! î -> i, ș and ş -> s, ț and ţ -> t, é -> e ...): every character is
//! decomposed and its combining marks dropped. Letters that carry no
//! separable mark (ł, ø, ß) stay as they are.
std::string RemoveDiacritics(std::string_view text);

//! The number written by the `count` characters from `at` (as in a fixed-width date field);
//! none when they run past the end or are not all the digits 0-9.
std::optional<int> DigitsAt(std::string_view text, std::size_t at, std::size_t count);

}  // namespace tallyvane::common
