#include "core/connection/read_mode.h"

namespace tallyvane::connection {

std::string ToString(ReadMode mode) {
    switch (mode) {
        case ReadMode::Auto: return "Auto";
        case ReadMode::Safe: return "Safe";
        case ReadMode::Fast: return "Fast";
    }
    // Settings may carry a number that names no mode; it prints as itself.
    return std::to_string(static_cast<int>(mode));
}

}  // namespace tallyvane::connection
