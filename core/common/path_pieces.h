#pragma once

#include <string_view>

namespace tallyvane::common {

//! A path cut in the three pieces a table of many paths stores once each:
//! the folder up to and with its last separator ('/' or '\'), the name
//! without its extension, and the extension from the name's last dot (none
//! for a name whose only dot starts it). The pieces side by side are the path.
struct PathPieces {
    std::string_view folder;
    std::string_view stem;
    std::string_view extension;

    static PathPieces Of(std::string_view path);
};

}  // namespace tallyvane::common
