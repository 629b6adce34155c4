#pragma once

#include <filesystem>

namespace tallyvane::platform {

//! Folders whose place depends on the operating system.
class KnownFolders {
public:
    //! The folder of the running program file (the install folder).
    static std::filesystem::path ProgramFolder();
    //! Machine-wide application data shared by every user (Windows'
    //! ProgramData; /var/lib on Linux).
    static std::filesystem::path CommonApplicationData();
    //! The current user's local application data (Windows' LocalAppData;
    //! $XDG_DATA_HOME, else ~/.local/share on Linux).
    static std::filesystem::path LocalApplicationData();
};

}  // namespace tallyvane::platform
