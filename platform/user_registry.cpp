#include "platform/user_registry.h"

namespace tallyvane::platform {

std::optional<std::vector<std::pair<std::string, std::string>>> UserRegistry::StringValues(std::string_view) {
    // Linux keeps no registry: a Saga installation leaves no key here.
    return std::nullopt;
}

}  // namespace tallyvane::platform
