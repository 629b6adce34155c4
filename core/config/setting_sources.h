#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "core/config/app_configuration.h"

namespace tallyvane::config {

//! Which layer of the program's settings gives a key its value, and where a user mends a key that
//! no window has: the file that sets it (the administrator's one behind appsettings.Local.json
//! named as itself), the TALLYVANE_ variable that sets it, or, for a key that only the shipped file
//! or the default gives, the account's own file or the administrator's.
class SettingSources {
public:
    struct Source {
        enum class Kind { kDefault, kShipped, kFile, kEnvironment };
        Kind kind = Kind::kDefault;
        std::string name;  //!< the file (as itself, not a link to it) or the variable; empty for kDefault
    };

    //! The highest layer that sets `key` (letter case ignored).
    static Source Of(const AppConfigurationPaths& paths, std::string_view key);
    //! Where to mend `keys`, each place led by `preposition` ("în", "din"): one place when they
    //! come from the same one, else each key with its own, in brackets.
    static std::string WhereToMend(const AppConfigurationPaths& paths, const std::vector<std::string>& keys,
                                   std::string_view preposition);
};

}  // namespace tallyvane::config
