#pragma once

#include <string>
#include <vector>

namespace tallyvane::app {

//! The process entry of the desktop program `tallyvane`.
class Program {
public:
    //! "--version" anywhere: prints the version and ends with 0, touching nothing else (no display
    //! needed); then "--help" likewise prints the usage. Then the crash hooks; "--import-sagaweb":
    //! the command-line import (SagaWebImportCommand), its exit code, no window. Then an argument
    //! that is an option the program does not know: a line saying so and the usage on standard
    //! error and 2, whatever the display. Otherwise the windows: without a display to show them on,
    //! a line saying so and the usage on standard error and 1; with one, the Romanian culture, the
    //! theme, the start-up and the event loop; the exit code of the start-up or of the main
    //! window's end.
    static int Main(int argc, char** argv);

    //! The usage: the switches the manual page lists.
    static const char* Usage();
    //! Whether the toolkit has a display to open the windows on: a platform chosen by
    //! QT_QPA_PLATFORM or the toolkit's own "-platform" and "-display" arguments, or a desktop
    //! session's WAYLAND_DISPLAY or DISPLAY.
    static bool HasDisplay(const std::vector<std::string>& arguments);
    //! The first argument that looks like an option ("-…") and is none of the program's own or the
    //! toolkit's; empty when there is none.
    static std::string UnknownOption(const std::vector<std::string>& arguments);

    //! The version as built, with any build suffix after "+"; else the four-part version; else
    //! "unknown".
    static std::string VersionLine();
    //! Whether one of the arguments is exactly `option`.
    static bool HasArgument(const std::vector<std::string>& arguments, const std::string& option);
};

}  // namespace tallyvane::app
