#pragma once

#include <string>
#include <string_view>

namespace tallyvane::diagnostics {

//! Masks Romanian personal numeric codes (CNP: 13 digits) in text that leaves the computer in a
//! diagnostic bundle, while Romanian bank account numbers (IBAN), whose digits could look alike,
//! stay as they are.
class CnpScrubber {
public:
    //! The text with every run of exactly 13 digits (no digit right before or after; letters may
    //! touch it) replaced by "[13 cifre]". A Romanian IBAN ("RO", 2 digits, 4 letters, 16 letters
    //! or digits, no letter or digit around it, any letter case) is found first and kept whole.
    static std::string Scrub(std::string_view text);

    static constexpr std::string_view kReplacement = "[13 cifre]";
};

}  // namespace tallyvane::diagnostics
