/*
 * Builds a range exception and returns it unthrown, leaving the throw to callers.
 */
#include "core/common/argument_error.h"

#include <fmt/format.h>

namespace tallyvane::common {

std::out_of_range ArgumentOutOfRange(std::string_view parameter, std::string_view message) {
    // Message fills the first placeholder, reversing the parameter order.
    return std::out_of_range(fmt::format("{} (Parameter '{}')", message, parameter));
}

}  // namespace tallyvane::common
