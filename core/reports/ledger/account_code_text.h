#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace tallyvane::reports {

//! Character tests on account codes that the ledger registers share. Saga
//! lets users type codes freely, so a "digit" is any Unicode decimal digit,
//! as the registers Saga prints treat it, not only 0-9.
class AccountCodeText {
public:
    //! The first character of the trimmed code when it is a decimal digit;
    //! none for a blank code or one starting with anything else.
    static std::optional<char32_t> LeadingDigit(std::string_view code);
    //! The number of characters of `text` when every one is a decimal digit
    //! (0 for the empty text); none as soon as one is not.
    static std::optional<int> DigitCount(std::string_view text);
    //! The value 0-9 of a decimal digit.
    static int DigitValue(char32_t digit);
    //! The character as UTF-8.
    static std::string Utf8(char32_t character);
};

}  // namespace tallyvane::reports
