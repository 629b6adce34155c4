#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace tallyvane::reports {

//! The user's setting of the number of the first D112 payment order of a
//! run, as the settings window shows and takes it: a text, empty meaning 1.
class OpFirstNumberSetting {
public:
    static constexpr std::int32_t kMax = 999'999'999;

    //! Blank gives 1; otherwise decimal digits only (no sign, separators or
    //! inner blanks) worth 1 to 999,999,999. None for anything else.
    static std::optional<std::int32_t> TryParse(std::string_view text);
    //! Empty for none or 1, else the number's digits.
    static std::string ToText(std::optional<std::int32_t> number);
};

}  // namespace tallyvane::reports
