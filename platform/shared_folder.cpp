/*
 * Creates a folder shared by a group, checks its permission bits and sets them. Create leaves the
 * mode to the umask, so ApplyGroupAccess has to follow it before the group can count on writing.
 * The checks use lstat, so a link at the path is seen as a link and not as the folder it points
 * to.
 */
#include "platform/shared_folder.h"

#include <grp.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <system_error>
#include <vector>

namespace tallyvane::platform {

namespace fs = std::filesystem;

namespace {

constexpr mode_t kGroupAccess = S_ISGID | S_IWGRP;

[[noreturn]] void Fail(const char* what, const fs::path& path, int error) {
    throw fs::filesystem_error(what, path, std::error_code(error, std::generic_category()));
}

}  // namespace

// Tries mkdir first and looks only after it fails, so of several callers racing for the folder
// just one gets true.
bool SharedFolder::Create(const fs::path& folder) {
    if (::mkdir(folder.c_str(), 0775) == 0) return true;
    // Saved at once, because lstat may overwrite errno before the final Fail reports it.
    const int error = errno;
    struct stat status {};
    if (error == EEXIST && ::lstat(folder.c_str(), &status) == 0) {
        if (S_ISDIR(status.st_mode)) return false;
        Fail(S_ISLNK(status.st_mode) ? "A symbolic link stands in place of the folder"
                                     : "A file stands in place of the folder",
             folder, EEXIST);
    }
    Fail("Cannot create the folder", folder, error);
}

bool SharedFolder::NeedsRepair(const fs::path& folder) noexcept {
    struct stat status {};
    if (::lstat(folder.c_str(), &status) != 0 || !S_ISDIR(status.st_mode)) return false;
    return (status.st_mode & kGroupAccess) != kGroupAccess || (status.st_mode & S_IWOTH) != 0;
}

void SharedFolder::ApplyGroupAccess(const fs::path& folder) {
    struct stat status {};
    if (::lstat(folder.c_str(), &status) != 0) Fail("Cannot read the access of", folder, errno);
    if (!S_ISDIR(status.st_mode)) Fail("Not a folder", folder, ENOTDIR);
    // 07777 drops the file type bits and keeps the permissions. Owner and group also get full
    // access, so 0755 and 0777 both become 02775, while 02770 stays as it is because nothing is
    // added for other accounts.
    const mode_t mode = ((status.st_mode & 07777) | kGroupAccess | S_IRWXU | S_IRGRP | S_IXGRP) & ~S_IWOTH;
    if (::chmod(folder.c_str(), mode) != 0) Fail("Cannot set the access of", folder, errno);
}

void SharedFolder::GiveToGroup(const fs::path& folder, const char* group) {
    std::vector<char> buffer(16384);
    struct group entry {};
    struct group* found = nullptr;
    // The error is the return value, not errno. A group that does not exist is no error: the call
    // returns 0 and leaves found null.
    const int error = ::getgrnam_r(group, &entry, buffer.data(), buffer.size(), &found);
    if (error != 0) Fail("Cannot look up the group of", folder, error);
    if (found == nullptr) return;
    // Not through a link planted at the path.
    if (::lchown(folder.c_str(), static_cast<uid_t>(-1), found->gr_gid) != 0) {
        Fail("Cannot give the folder to its group", folder, errno);
    }
}

}  // namespace tallyvane::platform
