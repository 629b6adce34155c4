#include "platform/known_folders.h"

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>

namespace tallyvane::platform {

namespace {

std::filesystem::path HomeFolder() {
    if (const char* home = std::getenv("HOME"); home != nullptr && *home != '\0') return home;
    if (const passwd* entry = ::getpwuid(::getuid()); entry != nullptr && entry->pw_dir != nullptr) {
        return entry->pw_dir;
    }
    return "/";
}

}  // namespace

std::filesystem::path KnownFolders::ProgramFolder() {
    std::error_code error;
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

std::filesystem::path KnownFolders::MachineDataFolder() { return CommonApplicationData() / "tallyvane"; }

std::filesystem::path KnownFolders::UserDataFolder() { return LocalApplicationData() / "Tallyvane"; }

}  // namespace tallyvane::platform
