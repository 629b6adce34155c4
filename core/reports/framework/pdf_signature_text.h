#pragma once

#include <string>
#include <string_view>

namespace tallyvane::reports {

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

//! The offset from UTC of a local time (`tm_gmtoff` seconds) as "+hh:mm", or in the PDF date form
//! "+hh'mm'" when `pdf_date` is set.
std::string UtcOffsetText(long offset_seconds, bool pdf_date);

//! The /Encoding dictionary of the stamp's fonts that goes with `StampTextString`.
std::string StampFontEncoding();

}  // namespace tallyvane::reports
