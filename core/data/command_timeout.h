#pragma once

#include <optional>
#include <string>

namespace tallyvane::data {

//! The longest a statement may run before it is cancelled, process-wide.
class CommandTimeout {
public:
    static constexpr int kDefaultSeconds = 300;
    static constexpr const char* kVariable = "TALLYVANE_CommandTimeoutSeconds";

    //! Read from TALLYVANE_CommandTimeoutSeconds on first use and never again.
    static int Seconds();
    //! The variable's rule: a whole number of 1 or more (white space around
    //! and a leading sign allowed); anything else, or no value, gives 300.
    static int Parse(const std::optional<std::string>& value);
};

}  // namespace tallyvane::data
