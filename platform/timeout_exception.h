#pragma once

#include <stdexcept>
#include <string>

namespace tallyvane::platform {

//! An operation that did not finish within its allotted time (a connect, an
//! attach). Distinct from cancellation: nobody asked it to stop.
class TimeoutException : public std::runtime_error {
public:
    explicit TimeoutException(const std::string& message = "The operation has timed out.")
        : std::runtime_error(message) {}
};

}  // namespace tallyvane::platform
