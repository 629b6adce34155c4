#pragma once

#include <string>
#include <string_view>

namespace tallyvane::reports {

//! IBAN check digits (ISO 13616, MOD 97-10 of ISO 7064) and the composition
//! of Romanian treasury IBANs.
class Iban {
public:
    //! The MOD 97-10 remainder of the text read left to right: a digit d
    //! gives r = (10 r + d) mod 97, a letter (either case) counts 10 for A to
    //! 35 for Z and gives r = (100 r + value) mod 97. Other characters are an
    //! invalid_argument error.
    static int Mod97(std::string_view text);
    //! 15 to 34 ASCII letters and digits, two letters first, exactly 24 for a
    //! Romanian one, and the check digits right.
    static bool IsValid(std::string_view text);
    //! "RO", the check digits and "TREZ" + branch code + account part.
    static std::string ComposeTreasury(std::string_view branch_code, std::string_view account_part);
};

}  // namespace tallyvane::reports
