#pragma once

#include <array>
#include <optional>
#include <string>

namespace tallyvane::common {

//! The version this program was built as, from the build's project version.
class BuildVersion {
public:
    //! The informational version: the version text, which may carry build metadata after a "+";
    //! none when the build set none.
    static std::optional<std::string> Informational();
    //! The four-part version number (major, minor, patch, tweak); none when the build set none.
    static std::optional<std::array<int, 4>> Assembly();
    //! The four numbers joined with "."; empty when there are none.
    static std::string AssemblyText();
};

}  // namespace tallyvane::common
