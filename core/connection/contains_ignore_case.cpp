#include "core/connection/contains_ignore_case.h"

#include <algorithm>

namespace tallyvane::connection {

namespace {

char FoldAscii(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

}  // namespace

bool ContainsIgnoreCase(std::string_view text, std::string_view needle) noexcept {
    return std::search(text.begin(), text.end(), needle.begin(), needle.end(),
                       [](char a, char b) { return FoldAscii(a) == FoldAscii(b); }) != text.end() ||
           needle.empty();
}

}  // namespace tallyvane::connection
