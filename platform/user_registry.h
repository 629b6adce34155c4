#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace tallyvane::platform {

//! The current user's registry, where Windows programs keep their settings (Saga writes its
//! folders under SOFTWARE\Saga).
class UserRegistry {
public:
    //! The string values directly under `key` (environment variables of expandable strings
    //! expanded), each with its name, in the registry's order; values of other types are left out.
    //! None when the key does not exist. Linux has no registry, so there it is always none.
    static std::optional<std::vector<std::pair<std::string, std::string>>> StringValues(std::string_view key);
};

}  // namespace tallyvane::platform
