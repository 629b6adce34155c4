#pragma once

// Test support only (no production code includes it): a folder in which
// nothing new can be made, for as long as the object lives.

#include <fcntl.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <filesystem>

namespace tallyvane::testing {

//! Takes the right to add entries away from an existing folder: its write
//! permission, or, for an account that folder permissions do not stop (root),
//! the file system's immutable flag, which refuses even root ("Operation not
//! permitted"). Everything is given back on destruction, so the folder can be
//! removed afterwards.
class UnwritableFolder {
public:
    explicit UnwritableFolder(std::filesystem::path folder) : folder_(std::move(folder)) {
        std::filesystem::permissions(folder_, std::filesystem::perms::owner_read | std::filesystem::perms::owner_exec);
        if (::access(folder_.c_str(), W_OK) != 0) {
            refuses_ = true;
            return;
        }
        std::filesystem::permissions(folder_, std::filesystem::perms::owner_all);
        immutable_ = SetImmutable(true);
        refuses_ = immutable_;
    }
    ~UnwritableFolder() {
        if (immutable_) SetImmutable(false);
        std::error_code ignored;
        std::filesystem::permissions(folder_, std::filesystem::perms::owner_all, ignored);
    }
    UnwritableFolder(const UnwritableFolder&) = delete;
    UnwritableFolder& operator=(const UnwritableFolder&) = delete;

    //! Whether nothing can be made in the folder now (false where neither way is open to this account).
    bool Refuses() const { return refuses_; }

private:
    bool SetImmutable(bool on) const {
        const int fd = ::open(folder_.c_str(), O_RDONLY | O_DIRECTORY);
        if (fd < 0) return false;
        int flags = 0;
        bool done = ::ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0;
        if (done) {
            flags = on ? (flags | FS_IMMUTABLE_FL) : (flags & ~FS_IMMUTABLE_FL);
            done = ::ioctl(fd, FS_IOC_SETFLAGS, &flags) == 0;
        }
        ::close(fd);
        return done;
    }

    std::filesystem::path folder_;
    bool immutable_ = false;
    bool refuses_ = false;
};

}  // namespace tallyvane::testing
