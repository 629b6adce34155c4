/*
 * Compares two folder paths first as text, with trailing slashes cut, and then by what is on disk,
 * so that links and different spellings of one directory match.
 */
#include "platform/folder_names.h"

#include <sys/stat.h>

#include <string>

namespace tallyvane::platform {

namespace {

// Stops at one character, so "/" stays the root while "/srv//" becomes "/srv".
std::string_view WithoutTrailingSeparators(std::string_view path) {
    while (path.size() > 1 && path.back() == '/') path.remove_suffix(1);
    return path;
}

}  // namespace

bool FolderNames::IgnoreLetterCase() noexcept { return false; }

bool FolderNames::SameFolder(std::string_view a, std::string_view b) {
    a = WithoutTrailingSeparators(a);
    b = WithoutTrailingSeparators(b);
    if (a == b) return true;
    if (a.empty() || b.empty()) return false;
    struct stat first {};
    struct stat second {};
    if (::stat(std::string(a).c_str(), &first) != 0 || ::stat(std::string(b).c_str(), &second) != 0) return false;
    // Inode numbers are unique only within one device, so both numbers have to match.
    return S_ISDIR(first.st_mode) && first.st_dev == second.st_dev && first.st_ino == second.st_ino;
}

}  // namespace tallyvane::platform
