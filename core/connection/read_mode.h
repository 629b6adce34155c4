#pragma once

#include <string>

namespace tallyvane::connection {

//! How Saga databases are opened: Safe (unpooled, database triggers off) or
//! Fast (pooled); Auto is resolved to one of them before any attach.
enum class ReadMode {
    Auto = 0,
    Safe = 1,
    Fast = 2,
};

//! "Auto", "Safe" or "Fast"; a number outside the enumeration prints as its digits.
std::string ToString(ReadMode mode);

}  // namespace tallyvane::connection
