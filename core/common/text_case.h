#pragma once

#include <cstddef>
#include <string>
#include <string_view>

//! Culture-independent letter case for UTF-8 text, the rules keys and paths
//! are compared with (the same text gives the same key on every computer).
namespace tallyvane::common {

//! Upper and lower case by the invariant culture: each character mapped on
//! its own (simple case mapping), so the text keeps its number of characters.
//! The dotless ı keeps its form in upper case and the dotted İ in lower case,
//! as Windows' invariant culture does.
std::string ToUpperInvariant(std::string_view text);
std::string ToLowerInvariant(std::string_view text);

//! Ordinal comparison ignoring case: both texts upper-cased character by
//! character, then compared by UTF-16 code unit, as Windows' ordinal
//! ignore-case rule does. Returns a negative number, 0 or a positive number.
int CompareOrdinalIgnoreCase(std::string_view a, std::string_view b);
bool EqualsOrdinalIgnoreCase(std::string_view a, std::string_view b);

//! Function objects for sets and maps keyed by text with case ignored.
struct OrdinalIgnoreCaseLess {
    using is_transparent = void;
    bool operator()(std::string_view a, std::string_view b) const { return CompareOrdinalIgnoreCase(a, b) < 0; }
};
struct OrdinalIgnoreCaseEqual {
    using is_transparent = void;
    bool operator()(std::string_view a, std::string_view b) const { return EqualsOrdinalIgnoreCase(a, b); }
};
struct OrdinalIgnoreCaseHash {
    using is_transparent = void;
    std::size_t operator()(std::string_view text) const;
};

}  // namespace tallyvane::common
