#pragma once

#include <string>

namespace tallyvane::models {

//! The account a per-account payload is about.
struct AccountDescriptor {
    std::string account_code;
    std::string account_name;
    std::string account_type;
    bool operator==(const AccountDescriptor&) const = default;
};

}  // namespace tallyvane::models
