#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace tallyvane::common {

//! A payment amount in Romanian words as the payment-order form's "suma în
//! litere" field wants it: no diacritics, no spaces ("douazecisiunulei").
class RomanianAmountInWords {
public:
    //! The amount in whole lei with its currency: "unleu" for 1, otherwise
    //! Words(amount) + "lei". Throws std::out_of_range for 0 or less.
    static std::string Lei(std::int64_t amount);

    //! 1 to 999 999 999 999 in words; std::out_of_range outside that range.
    static std::string Words(std::int64_t n);

    //! A count of thousands, millions or billions with its scale word: the
    //! singular for exactly one, otherwise the count (feminine) with "de" when
    //! Romanian needs it, then the plural.
    static std::string Scaled(std::int64_t count, std::string_view singular, std::string_view plural);

    //! 0 to 999 in words; feminine forms for "una", "doua", "douasprezece".
    static std::string Group(int k, bool feminine);

    //! 0 to 9 in words; 0 is empty.
    static std::string Unit(int u, bool feminine);
};

}  // namespace tallyvane::common
