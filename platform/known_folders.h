#pragma once

#include <filesystem>
#include <optional>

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
    //! The current user's own folder (Windows' user profile; $HOME, else the account's home on Linux).
    static std::filesystem::path UserProfile();

    //! The current user's downloads folder, when it exists: the XDG user
    //! folder XDG_DOWNLOAD_DIR (user-dirs.dirs in $XDG_CONFIG_HOME, else in
    //! ~/.config), else "Downloads" in the user's own folder; none otherwise.
    static std::optional<std::filesystem::path> Downloads();

    //! The environment variable that puts the machine-wide data folder elsewhere (an absolute path;
    //! any other value is ignored), so that a test never touches the real one.
    static constexpr const char* kMachineDataFolderVariable = "TALLYVANE_MachineDataFolder";
    //! The program's machine-wide data folder: /var/lib/tallyvane on Linux (group-writable and
    //! set-group-id, so every account of its group shares the files in it), unless
    //! kMachineDataFolderVariable names another.
    static std::filesystem::path MachineDataFolder();
    //! The program's per-user data folder: "Tallyvane" in the local application data.
    static std::filesystem::path UserDataFolder();
};

}  // namespace tallyvane::platform
