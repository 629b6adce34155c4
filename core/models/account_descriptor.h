#pragma once

#include <optional>
#include <string>

namespace tallyvane::models {

//! The account a per-account payload is about, as the chart of accounts gives it.
struct AccountDescriptor {
    std::optional<std::string> account_code;
    std::optional<std::string> account_name;
    std::optional<std::string> account_type;

    bool operator==(const AccountDescriptor&) const = default;
};

}  // namespace tallyvane::models
