#pragma once

#include <algorithm>
#include <string_view>

namespace tallyvane::common {

//! True when every byte of the text is ASCII (an empty text too).
inline bool IsAscii(std::string_view text) {
    return std::all_of(text.begin(), text.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; });
}

}  // namespace tallyvane::common
