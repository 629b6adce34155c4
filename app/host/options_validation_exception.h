#pragma once

#include <stdexcept>
#include <string>
#include <vector>

namespace tallyvane::app {

//! Settings that fail their validation at start-up: the start-up sequence sends the user to the
//! first-run setup with these texts, one a line.
class OptionsValidationException : public std::runtime_error {
public:
    explicit OptionsValidationException(std::vector<std::string> failures);

    const std::vector<std::string>& Failures() const noexcept { return failures_; }

private:
    std::vector<std::string> failures_;
};

}  // namespace tallyvane::app
