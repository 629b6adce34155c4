#pragma once

#include <string>

namespace tallyvane::platform {

//! A last-resort error message that needs no UI toolkit, shown even while the program's own windows
//! cannot be trusted (a crash). Blocks until the user closes it.
class NativeAlert {
public:
    //! Shows `text` under `title` with an OK button, as an error. On Linux the first of zenity,
    //! kdialog and xmessage found in /usr/bin shows it when a display is set; without either, the
    //! text goes to standard error. True when a window was shown and closed. Never throws.
    static bool ShowError(const std::string& title, const std::string& text) noexcept;
};

}  // namespace tallyvane::platform
