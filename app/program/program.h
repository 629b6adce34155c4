#pragma once

#include <string>
#include <vector>

namespace tallyvane::app {

//! The process entry of the desktop program `tallyvane`.
class Program {
public:
    //! "--version" anywhere: prints the version and ends with 0, touching nothing else (no display
    //! needed). Then the crash hooks; "--import-sagaweb": the command-line import
    //! (SagaWebImportCommand), its exit code, no window. Otherwise: the Romanian culture, the theme,
    //! the start-up and the event loop; the exit code of the start-up or of the main window's end.
    static int Main(int argc, char** argv);

    //! The version as built, with any build suffix after "+"; else the four-part version; else
    //! "unknown".
    static std::string VersionLine();
    //! Whether one of the arguments is exactly `option`.
    static bool HasArgument(const std::vector<std::string>& arguments, const std::string& option);
};

}  // namespace tallyvane::app
