#pragma once

// Text as the database delivers it, made into valid UTF-8 for the program.

#include <cstddef>
#include <string>

namespace tallyvane::data {

//! The bytes as UTF-8, each invalid sequence replaced by U+FFFD, as a
//! decoder of the connection's UTF8 character set reads them.
std::string DecodeText(const char* bytes, std::size_t length);

//! A CHAR column's buffer: decoded, then cut to the column's declared number
//! of characters (the buffer is padded with blanks to four bytes a character).
std::string DecodeFixedText(const char* bytes, std::size_t length, std::size_t declared_chars);

//! Cuts UTF-8 text after its first `max_chars` characters (code points).
void CutToChars(std::string& text, std::size_t max_chars);

}  // namespace tallyvane::data
