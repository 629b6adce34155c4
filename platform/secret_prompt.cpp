#include "platform/secret_prompt.h"

#include <string.h>

namespace tallyvane::platform {

void WipeSecret(std::string& secret) noexcept {
    // explicit_bzero is not optimised away even though the memory is released right after.
    if (!secret.empty()) explicit_bzero(secret.data(), secret.size());
    secret.clear();
}

}  // namespace tallyvane::platform
