/*
 * Finds the user's, the program's and the machine-wide folders from environment variables and
 * system sources, with fallbacks where a source gives nothing usable. The home folder is the base
 * of the profile and the default for the downloads and local data folders. The variables are read
 * anew at each call, so a change shows in the next answer. Only the downloads lookup checks that
 * its folder exists; callers of the others must allow for a missing one.
 */
#include "platform/known_folders.h"

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <string>

namespace tallyvane::platform {

namespace {

std::filesystem::path HomeFolder() {
    // An empty HOME counts as unset; the account database is asked next, and "/" is the last
    // resort.
    if (const char* home = std::getenv("HOME"); home != nullptr && *home != '\0') return home;
    if (const passwd* entry = ::getpwuid(::getuid()); entry != nullptr && entry->pw_dir != nullptr) {
        return entry->pw_dir;
    }
    return "/";
}

//! XDG_DOWNLOAD_DIR of user-dirs.dirs: a shell assignment of a quoted path
//! that is absolute or starts with "$HOME/"; none when the file or the line is
//! missing or the value has another form.
std::optional<std::filesystem::path> XdgDownloadFolder() {
    std::filesystem::path config;
    if (const char* config_home = std::getenv("XDG_CONFIG_HOME"); config_home != nullptr && config_home[0] == '/') {
        config = config_home;
    } else {
        config = HomeFolder() / ".config";
    }
    std::ifstream file(config / "user-dirs.dirs");
    std::string line;
    constexpr std::string_view kKey = "XDG_DOWNLOAD_DIR=\"";
    while (std::getline(file, line)) {
        // Looking at position 0 only tests the start of the line, so a commented-out assignment is
        // passed over. The first line that matches decides, even when its value is unusable.
        if (line.rfind(kKey, 0) != 0) continue;
        const std::size_t end = line.find('"', kKey.size());
        if (end == std::string::npos) return std::nullopt;
        const std::string value = line.substr(kKey.size(), end - kKey.size());
        constexpr std::string_view kHome = "$HOME/";
        // The slash is cut along with "$HOME": "$HOME/Descărcări" leaves "Descărcări". With the
        // slash kept, the right side would be absolute and operator/ would drop the home folder.
        if (value.rfind(kHome, 0) == 0) return HomeFolder() / value.substr(kHome.size());
        if (!value.empty() && value[0] == '/') return std::filesystem::path(value);
        return std::nullopt;
    }
    return std::nullopt;
}

bool IsFolder(const std::filesystem::path& path) {
    std::error_code error;
    // The error_code overload returns false for a path that cannot be examined, where the other
    // one would throw.
    return std::filesystem::is_directory(path, error);
}

}  // namespace

std::optional<std::filesystem::path> KnownFolders::Downloads() {
    if (const auto chosen = XdgDownloadFolder(); chosen && IsFolder(*chosen)) return chosen;
    if (const auto conventional = HomeFolder() / "Downloads"; IsFolder(conventional)) return conventional;
    return std::nullopt;
}

std::filesystem::path KnownFolders::ProgramFolder() {
    std::error_code error;
    // The kernel keeps this link to the running program, so the way it was started does not
    // matter. If the link cannot be read, the current folder stands in.
    const auto program = std::filesystem::read_symlink("/proc/self/exe", error);
    if (error) return std::filesystem::current_path();
    return program.parent_path();
}

std::filesystem::path KnownFolders::CommonApplicationData() { return "/var/lib"; }

std::filesystem::path KnownFolders::LocalApplicationData() {
    // The XDG rule: a relative XDG_DATA_HOME is invalid and ignored.
    if (const char* data_home = std::getenv("XDG_DATA_HOME"); data_home != nullptr && data_home[0] == '/') {
        return data_home;
    }
    return HomeFolder() / ".local" / "share";
}

std::filesystem::path KnownFolders::UserProfile() { return HomeFolder(); }

std::filesystem::path KnownFolders::MachineDataFolder() {
    // As with XDG_DATA_HOME, only an absolute path counts.
    if (const char* folder = std::getenv(kMachineDataFolderVariable); folder != nullptr && folder[0] == '/') {
        return folder;
    }
    return CommonApplicationData() / "tallyvane";
}

std::filesystem::path KnownFolders::UserDataFolder() { return LocalApplicationData() / "Tallyvane"; }

}  // namespace tallyvane::platform
