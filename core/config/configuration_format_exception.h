#pragma once

#include <stdexcept>
#include <string>

namespace tallyvane::config {

//! A settings file that cannot be used: not JSON, a top level that is not an
//! object, or a key written twice. The message names the file.
class ConfigurationFormatException : public std::runtime_error {
public:
    explicit ConfigurationFormatException(const std::string& message) : std::runtime_error(message) {}
};

}  // namespace tallyvane::config
