#pragma once

#include <string_view>

namespace tallyvane::connection {

//! Whether `text` contains `needle`, ASCII letters compared without case: the
//! texts looked for in the Firebird client's messages are all ASCII.
bool ContainsIgnoreCase(std::string_view text, std::string_view needle) noexcept;

}  // namespace tallyvane::connection
