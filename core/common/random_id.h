#pragma once

#include <string>

namespace tallyvane::common {

//! Eight lower-case hexadecimal digits from a fresh random 128-bit value:
//! the short identifiers of runs and the suffixes of temporary files.
std::string NewShortId();

}  // namespace tallyvane::common
