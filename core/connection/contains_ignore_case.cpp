#include "core/connection/contains_ignore_case.h"

#include <algorithm>

namespace tallyvane::connection {

namespace {

char FoldAscii(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

}  // namespace

std::size_t FindIgnoreCase(std::string_view text, std::string_view needle) noexcept {
    if (needle.empty()) return 0;
    const auto found = std::search(text.begin(), text.end(), needle.begin(), needle.end(),
                                   [](char a, char b) { return FoldAscii(a) == FoldAscii(b); });
    return found == text.end() ? std::string_view::npos : static_cast<std::size_t>(found - text.begin());
}

bool ContainsIgnoreCase(std::string_view text, std::string_view needle) noexcept {
    return FindIgnoreCase(text, needle) != std::string_view::npos;
}

}  // namespace tallyvane::connection
