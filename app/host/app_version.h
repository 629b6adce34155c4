#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>

namespace tallyvane::app {

//! The running program's version text, for the About window and the main window's title.
class AppVersion {
public:
    //! The version text, or none when the program carries no version.
    static const std::optional<std::string>& Current();
    //! The version as built, whole, that tells two builds apart (what `tallyvane --version` prints):
    //! see ResolveWhole.
    static const std::optional<std::string>& Whole();
    //! "Tallyvane v1.35" and the like; "Tallyvane" without a version.
    static const std::string& WindowTitle();

    //! The informational version cut before its first "+" and trimmed, when that leaves text; else
    //! the assembly version's first three numbers; else none.
    static std::optional<std::string> Resolve(const std::optional<std::string>& informational,
                                              const std::optional<std::array<int, 4>>& assembly);
    //! The informational version as it is, build metadata after "+" included, when it is not blank;
    //! else the assembly version's four numbers; else none.
    static std::optional<std::string> ResolveWhole(const std::optional<std::string>& informational,
                                                   const std::optional<std::array<int, 4>>& assembly);
    //! "Tallyvane v" and the version, a third number of exactly 0 dropped ("2.0.0" gives "v2.0");
    //! "Tallyvane" for none or a blank version.
    static std::string TitleFor(const std::optional<std::string>& version);
};

}  // namespace tallyvane::app
