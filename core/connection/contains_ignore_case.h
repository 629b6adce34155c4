#pragma once

#include <cstddef>
#include <string_view>

namespace tallyvane::connection {

//! Where `needle` first stands in `text`, ASCII letters compared without case
//! (the texts looked for in the Firebird client's messages are all ASCII);
//! npos when it does not, 0 for an empty needle.
std::size_t FindIgnoreCase(std::string_view text, std::string_view needle) noexcept;

//! Whether `text` contains `needle`, compared as FindIgnoreCase compares.
bool ContainsIgnoreCase(std::string_view text, std::string_view needle) noexcept;

}  // namespace tallyvane::connection
