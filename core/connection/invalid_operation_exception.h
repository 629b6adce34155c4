#pragma once

#include <stdexcept>
#include <string>

namespace tallyvane::connection {

//! An operation that failed as a whole, carrying the user's message; the
//! failure that caused it is nested in it (std::throw_with_nested), where
//! the failure classifier finds it.
class InvalidOperationException : public std::runtime_error {
public:
    explicit InvalidOperationException(const std::string& message) : std::runtime_error(message) {}
};

}  // namespace tallyvane::connection
