/*
 * Reads, writes and moves the store's files through direct system calls, so that each failure
 * keeps its errno. Failures leave as filesystem_error, a system error that StoreErrors can
 * classify by code; Exists is the exception and reports no errors.
 */
#include "core/sagaweb/store_files.h"

#include <fcntl.h>
#include <stdio.h>
#include <unistd.h>

#include <array>
#include <cerrno>

#include "platform/unique_fd.h"

namespace tallyvane::sagaweb {

namespace {

// Takes the error number by value, so it is fixed before the exception's strings are built, which
// could change errno.
[[noreturn]] void ThrowError(const char* what, const std::filesystem::path& path, int error,
                             const std::filesystem::path& other = {}) {
    const std::error_code code(error, std::generic_category());
    if (other.empty()) throw std::filesystem::filesystem_error(what, path, code);
    throw std::filesystem::filesystem_error(what, path, other, code);
}

}  // namespace

std::string StoreFiles::ReadText(const std::filesystem::path& path) {
    platform::UniqueFd file(::open(path.c_str(), O_RDONLY | O_CLOEXEC));
    if (file.Get() < 0) ThrowError("cannot open the file", path, errno);
    std::string text;
    std::array<char, 8192> buffer{};
    for (;;) {
        const ssize_t got = ::read(file.Get(), buffer.data(), buffer.size());
        if (got < 0) {
            // A signal interrupted the call before it read anything, so it is simply repeated.
            if (errno == EINTR) continue;
            ThrowError("cannot read the file", path, errno);
        }
        if (got == 0) break;
        text.append(buffer.data(), static_cast<std::size_t>(got));
    }
    // Drops a leading UTF-8 byte order mark, three bytes long, so callers get only the text.
    if (text.rfind("\xEF\xBB\xBF", 0) == 0) text.erase(0, 3);
    return text;
}

void StoreFiles::WriteText(const std::filesystem::path& path, std::string_view text) {
    platform::UniqueFd file(::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666));
    if (file.Get() < 0) ThrowError("cannot create the file", path, errno);
    while (!text.empty()) {
        const ssize_t written = ::write(file.Get(), text.data(), text.size());
        if (written < 0) {
            if (errno == EINTR) continue;
            ThrowError("cannot write the file", path, errno);
        }
        // One write may take only part of the text; the loop goes on with the rest.
        text.remove_prefix(static_cast<std::size_t>(written));
    }
    // Flushing and closing are both checked because an error in storing the data may show up only
    // here, after every write has succeeded.
    if (::fsync(file.Get()) != 0) ThrowError("cannot flush the file", path, errno);
    if (file.Close() != 0) ThrowError("cannot close the file", path, errno);
}

void StoreFiles::MoveWithoutReplacing(const std::filesystem::path& from, const std::filesystem::path& to) {
    if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0) return;
    // Saved at once, since later calls may overwrite errno. Only the two codes for an unsupported
    // call or flag lead to the fallback; an existing target is reported as an error.
    const int error = errno;
    if (error != EINVAL && error != ENOSYS) ThrowError("cannot move the file", from, error, to);
    // A file system without the no-replace rename: the store's lock keeps
    // anyone else from putting a file at `to` between the test and the rename.
    if (Exists(to)) ThrowError("cannot move the file", from, EEXIST, to);
    if (::rename(from.c_str(), to.c_str()) != 0) ThrowError("cannot move the file", from, errno, to);
}

bool StoreFiles::Exists(const std::filesystem::path& path) noexcept {
    std::error_code error;
    // Looks at the link itself, so a symbolic link whose target is gone still counts as existing.
    return std::filesystem::exists(std::filesystem::symlink_status(path, error));
}

}  // namespace tallyvane::sagaweb
