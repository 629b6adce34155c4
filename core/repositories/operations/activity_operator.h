#pragma once

#include <optional>
#include <string>

namespace tallyvane::repositories {

//! One operator of a Saga installation (the master database's OAMENI), read
//! only through the columns the program names: never a password.
struct ActivityOperator {
    std::string code;                       //!< operator code, trailing blanks removed
    std::optional<std::string> login;       //!< user name (UTILIZATOR)
    std::optional<std::string> last_name;   //!< family name (NUME)
    std::optional<std::string> first_name;  //!< given name (PRENUME)

    bool operator==(const ActivityOperator&) const = default;
};

}  // namespace tallyvane::repositories
