#pragma once

#include <chrono>
#include <string>
#include <string_view>

namespace tallyvane::output {

//! A PDF text string token for the signature dictionary: a literal string "(...)" when the text is
//! printable ASCII, else UTF-16BE with its byte-order mark as a hexadecimal string "<FEFF...>", so
//! that Romanian letters in a reason or location read correctly in every viewer.
std::string PdfTextString(std::string_view utf8);

//! The bytes that show `utf8` in the stamp's fonts: Windows ANSI encoding with the Romanian letters
//! (ă, Ă, ș, Ș, ț, Ț and their cedilla forms) placed on codes that `StampFontEncoding` names; any
//! other character shows as "?". The result is a PDF literal string token "(...)".
std::string StampTextString(std::string_view utf8);

//! A number as PDF writes it: at most three decimals, no trailing zeros ("760", "0.6").
std::string PdfNumber(double value);

//! How `LocalTimeText` ends: without the offset from UTC, with "+hh:mm", or with the PDF date
//! form "+hh'mm'".
enum class UtcOffsetStyle { None, Colon, PdfDate };

//! `when` in local time through the strftime `pattern`, followed by its offset from UTC.
std::string LocalTimeText(std::chrono::system_clock::time_point when, const char* pattern, UtcOffsetStyle offset);

//! The /Encoding dictionary of the stamp's fonts that goes with `StampTextString`.
std::string StampFontEncoding();

}  // namespace tallyvane::output
