#pragma once

#include <string>

namespace tallyvane::data {

//! Appends one Unicode code point to UTF-8 text.
void AppendUtf8(std::string& text, char32_t c);

}  // namespace tallyvane::data
