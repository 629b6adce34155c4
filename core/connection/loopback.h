#pragma once

#include <string_view>

namespace tallyvane::connection {

//! Whether a host names this computer: empty or blank, exactly "localhost" in
//! any letter case (no trimming), or an IP literal in 127.0.0.0/8 or ::1.
//! Host names are never resolved.
bool IsLoopback(std::string_view host) noexcept;

}  // namespace tallyvane::connection
