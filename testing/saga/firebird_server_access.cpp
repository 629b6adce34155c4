#include "testing/saga/firebird_server_access.h"

#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <stdexcept>
#include <string>
#include <system_error>

namespace tallyvane::testing {
namespace {

void Share(const std::filesystem::path& path, const passwd* firebird) {
    const bool folder = std::filesystem::is_directory(path);
    if (firebird) {
        if (::chown(path.c_str(), firebird->pw_uid, firebird->pw_gid) != 0) {
            throw std::system_error(errno, std::generic_category(), "chown " + path.string());
        }
    } else {
        std::filesystem::permissions(
            path, folder ? std::filesystem::perms::all
                         : std::filesystem::perms::owner_read | std::filesystem::perms::owner_write |
                               std::filesystem::perms::group_read | std::filesystem::perms::group_write |
                               std::filesystem::perms::others_read | std::filesystem::perms::others_write);
    }
}

}  // namespace

void ShareWithFirebirdServer(const std::filesystem::path& path) {
    const passwd* firebird = ::geteuid() == 0 ? ::getpwnam("firebird") : nullptr;
    Share(path, firebird);
    if (!std::filesystem::is_directory(path)) return;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(path)) Share(entry.path(), firebird);
}

std::optional<std::filesystem::path> FolderClosedToFirebirdServer(const std::filesystem::path& path) {
    const passwd* firebird = ::getpwnam("firebird");
    for (std::filesystem::path folder = std::filesystem::absolute(path);; folder = folder.parent_path()) {
        struct stat info {};
        if (::stat(folder.c_str(), &info) == 0 && S_ISDIR(info.st_mode)) {
            const bool owned = firebird && info.st_uid == firebird->pw_uid;
            const bool group = firebird && info.st_gid == firebird->pw_gid;
            const bool passable =
                (info.st_mode & S_IXOTH) || (owned && (info.st_mode & S_IXUSR)) || (group && (info.st_mode & S_IXGRP));
            if (!passable) return folder;
        }
        if (folder == folder.root_path()) return std::nullopt;
    }
}

}  // namespace tallyvane::testing
