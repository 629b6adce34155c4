#pragma once

#include <stdexcept>
#include <string>

namespace tallyvane::platform {

//! A failure of a key, a token or a cryptographic operation: a token that is not inserted, a wrong
//! or blocked PIN, a key that refuses to sign, a signature that cannot be built or checked. The
//! message is the Romanian sentence the user sees; it never contains a PIN or a password.
class CryptographicError : public std::runtime_error {
public:
    explicit CryptographicError(const std::string& message) : std::runtime_error(message) {}
};

}  // namespace tallyvane::platform
