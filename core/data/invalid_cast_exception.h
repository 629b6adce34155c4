#pragma once

#include <stdexcept>
#include <string>

namespace tallyvane::data {

//! A column or value read as a type it does not hold.
class InvalidCastException : public std::runtime_error {
public:
    explicit InvalidCastException(const std::string& message) : std::runtime_error(message) {}
};

}  // namespace tallyvane::data
