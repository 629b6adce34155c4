#pragma once

#include <string>

namespace tallyvane::repositories {

//! An account posted in the period that has no name in the chart of accounts.
struct UndescribedAccount {
    std::string account_code;  //!< trimmed, never empty

    bool operator==(const UndescribedAccount&) const = default;
};

}  // namespace tallyvane::repositories
