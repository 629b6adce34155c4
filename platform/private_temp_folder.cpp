/*
 * Provides a temporary folder that belongs to the current account alone, in the system's temporary
 * folder or in a memory-backed runtime folder, and creates files and subfolders. Both ways to the
 * folder end in PrivateFolderIn, which makes it and checks it on every call. Failures are thrown
 * as filesystem_error with the errno value and the path.
 */
#include "platform/private_temp_folder.h"

#include <fcntl.h>
#include <linux/magic.h>
#include <sys/stat.h>
#include <sys/vfs.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <string>
#include <system_error>

#include "platform/unique_fd.h"

namespace tallyvane::platform {

namespace fs = std::filesystem;

namespace {

[[noreturn]] void Fail(const std::string& what, const fs::path& path, int error) {
    throw fs::filesystem_error(what, path, std::error_code(error, std::generic_category()));
}

//! "tallyvane-<uid>" in `parent`, made when missing; refused when it is a link, another
//! account's or open to others.
fs::path PrivateFolderIn(const fs::path& parent) {
    const fs::path folder = parent / ("tallyvane-" + std::to_string(::geteuid()));
    // An existing entry is no error here, because the checks below apply equally to a folder just
    // made and to one found.
    if (::mkdir(folder.c_str(), 0700) != 0 && errno != EEXIST)
        Fail("cannot make the private temporary folder", folder, errno);
    // lstat does not follow links, so a link, even one to a proper folder, fails the S_ISDIR
    // check.
    struct stat facts {};
    if (::lstat(folder.c_str(), &facts) != 0) Fail("cannot look at the private temporary folder", folder, errno);
    if (!S_ISDIR(facts.st_mode)) Fail("the private temporary folder is not a folder", folder, ENOTDIR);
    if (facts.st_uid != ::geteuid()) Fail("the private temporary folder belongs to another account", folder, EPERM);
    // Loose permissions are refused, not repaired: 0750 & 0077 is 050, so the call throws.
    if ((facts.st_mode & 0077) != 0) Fail("the private temporary folder is open to other accounts", folder, EPERM);
    return folder;
}

bool HeldInMemory(const fs::path& folder) {
    struct statfs facts {};
    // If the file system cannot be determined, the answer is no and GetInMemory falls back to Get.
    if (::statfs(folder.c_str(), &facts) != 0) return false;
    return facts.f_type == TMPFS_MAGIC || facts.f_type == RAMFS_MAGIC;
}

}  // namespace

fs::path PrivateTempFolder::Get() { return PrivateFolderIn(fs::temp_directory_path()); }

fs::path PrivateTempFolder::GetInMemory() {
    // A relative value names no runtime folder and is passed over, as other programs of the session do.
    const char* runtime = std::getenv("XDG_RUNTIME_DIR");
    // Once the runtime folder qualifies, a failed check inside it throws; there is no fallback to
    // Get then.
    if (runtime != nullptr && fs::path(runtime).is_absolute() && HeldInMemory(runtime)) return PrivateFolderIn(runtime);
    return Get();
}

void PrivateTempFolder::CreateFile(const fs::path& path, std::string_view content) {
    UniqueFd file(::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600));
    if (file.Get() < 0) Fail("cannot create the file", path, errno);
    std::size_t written = 0;
    int error = 0;
    // write may take only part of the data: with 10 bytes and a count of 4, the next round offers
    // the remaining 6.
    while (written < content.size()) {
        const ssize_t count = ::write(file.Get(), content.data() + written, content.size() - written);
        if (count < 0 && errno == EINTR) continue;
        // A count of zero is treated as an I/O error, otherwise the loop could spin forever.
        if (count <= 0) {
            error = count < 0 ? errno : EIO;
            break;
        }
        written += static_cast<std::size_t>(count);
    }
    // Some file systems report a failed write only on close, so its result counts as well.
    if (error == 0 && file.Close() != 0) error = errno;
    // O_EXCL guarantees that the file was made by this call, so the removal cannot hit somebody
    // else's.
    if (error != 0) {
        ::unlink(path.c_str());
        Fail("cannot write the file", path, error);
    }
}

fs::path PrivateTempFolder::MakeUniqueFolder(const fs::path& parent, std::string_view prefix) {
    // mkdtemp replaces the six X characters in place, so it needs a writable string, which then
    // holds the final path.
    std::string name = (parent / prefix).string() + "XXXXXX";
    if (::mkdtemp(name.data()) == nullptr) Fail("cannot make a folder", parent / prefix, errno);
    return name;
}

}  // namespace tallyvane::platform
