#include "platform/file_lock_probe.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <system_error>

namespace tallyvane::platform {

namespace {

bool IsContention(int error) { return error == EAGAIN || error == EACCES || error == EWOULDBLOCK; }

struct flock WholeFileWriteLock() {
    struct flock lock {};
    lock.l_type = F_WRLCK;
    lock.l_whence = SEEK_SET;
    lock.l_start = 0;
    lock.l_len = 0;  // to the end of the file, however long it grows
    lock.l_pid = 0;
    return lock;
}

[[noreturn]] void ThrowSystemError(const char* what, const std::filesystem::path& path, int error) {
    throw std::filesystem::filesystem_error(what, path, std::error_code(error, std::generic_category()));
}

//! Takes the POSIX record lock (per open file description, so it conflicts
//! with other descriptors of this process as well as with other programs)
//! and the BSD lock. Returns 0 or the errno of the first that failed.
int LockBoth(int fd) {
    struct flock lock = WholeFileWriteLock();
    if (::fcntl(fd, F_OFD_SETLK, &lock) != 0) return errno;
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        const int error = errno;
        lock.l_type = F_UNLCK;
        ::fcntl(fd, F_OFD_SETLK, &lock);
        return error;
    }
    return 0;
}

}  // namespace

FileLockProbe::Hold::Hold(Hold&& other) noexcept : fd_(other.fd_) { other.fd_ = -1; }

FileLockProbe::Hold& FileLockProbe::Hold::operator=(Hold&& other) noexcept {
    if (this != &other) {
        if (fd_ >= 0) ::close(fd_);
        fd_ = other.fd_;
        other.fd_ = -1;
    }
    return *this;
}

FileLockProbe::Hold::~Hold() {
    // Closing the descriptor releases both locks.
    if (fd_ >= 0) ::close(fd_);
}

bool FileLockProbe::IsHeld(const std::filesystem::path& path) {
    const int fd = ::open(path.c_str(), O_WRONLY | O_CLOEXEC | O_NOCTTY);
    if (fd < 0) return false;
    // Only asked, never taken exclusively: two programs that look at the same
    // file at once (two runs into one folder) must not see each other as its holder.
    struct flock lock = WholeFileWriteLock();
    bool held = ::fcntl(fd, F_OFD_GETLK, &lock) == 0 && lock.l_type != F_UNLCK;
    if (!held && ::flock(fd, LOCK_SH | LOCK_NB) != 0) {
        held = IsContention(errno);
    }
    ::close(fd);
    return held;
}

std::optional<FileLockProbe::Hold> FileLockProbe::TryHold(const std::filesystem::path& path) {
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_CLOEXEC | O_NOCTTY, 0666);
    if (fd < 0) ThrowSystemError("cannot open the file for writing", path, errno);
    Hold hold(fd);
    const int error = LockBoth(fd);
    if (error == 0) return hold;
    if (IsContention(error)) return std::nullopt;
    ThrowSystemError("cannot lock the file", path, error);
}

}  // namespace tallyvane::platform
