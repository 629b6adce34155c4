/*
 * Joins a formatted count to its noun, leaving only an exact 1 to the singular form.
 */
#include "core/common/romanian_numerals.h"

#include <fmt/format.h>

#include "core/common/number_format.h"

namespace tallyvane::common {

// The first test also keeps out 0 and negatives, though 0 % 100 is 0.
bool RomanianNumerals::NeedsDe(std::int64_t n) { return n >= 20 && (n % 100 == 0 || n % 100 >= 20); }

std::string RomanianNumerals::WithNoun(std::int64_t n, std::string_view noun) {
    return fmt::format("{}{}{}", FormatNumber(n, 0), NeedsDe(n) ? " de " : " ", noun);
}

std::string RomanianNumerals::WithNoun(std::int64_t n, std::string_view one, std::string_view many) {
    return n == 1 ? fmt::format("1 {}", one) : WithNoun(n, many);
}

}  // namespace tallyvane::common
