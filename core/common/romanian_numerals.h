#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace tallyvane::common {

//! Counts with their noun by the Romanian "de" rule: "5 rânduri",
//! "25 de rânduri", "101 rânduri", "1.234 de rânduri".
class RomanianNumerals {
public:
    //! Whether "de" goes between the number and its noun: never below 20,
    //! otherwise when the last two digits are 00 or 20 and more.
    static bool NeedsDe(std::int64_t n);

    //! The number with "." between groups of three digits, then " de " or " ",
    //! then the noun.
    static std::string WithNoun(std::int64_t n, std::string_view noun);
    //! The same with the singular for one: "1 firmă", "2 firme", "29 de firme".
    static std::string WithNoun(std::int64_t n, std::string_view one, std::string_view many);
};

}  // namespace tallyvane::common
