#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace tallyvane::repositories {

//! Wording the closing checks share with the other registers.
struct ClosingCheck {
    //! A count with its noun by the Romanian rule: "1 document", "21 de
    //! documente", "105 documente", "100 de documente"; the count is written
    //! as a plain integer, without group separators.
    static std::string Items(std::int32_t count, std::string_view singular, std::string_view plural) {
        if (count == 1) return "1 " + std::string(singular);
        const auto last_two = count % 100;
        return std::to_string(count) + (last_two == 0 || last_two > 19 ? " de " : " ") + std::string(plural);
    }
};

}  // namespace tallyvane::repositories
