/*
 * Keeps bulky data in a file that has no name on disk, reached through one descriptor held from
 * construction to destruction. Reads and writes pass explicit offsets to pread and pwrite, so no
 * shared file position is involved. size_ marks the furthest byte written, and appending is simply
 * writing there.
 */
#include "platform/scratch_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <random>
#include <string>
#include <system_error>

namespace tallyvane::platform {

namespace fs = std::filesystem;

namespace {

[[noreturn]] void Fail(const char* what, const fs::path& path, int error) {
    throw fs::filesystem_error(what, path, std::error_code(error, std::generic_category()));
}

//! A new file nobody else can open: a nameless one where the file system
//! offers it, else a randomly named one removed at once.
int OpenNameless(const fs::path& folder) {
    // With O_TMPFILE, O_EXCL means that the file can never be given a name later.
    const int fd = ::open(folder.c_str(), O_TMPFILE | O_RDWR | O_EXCL | O_CLOEXEC, 0600);
    if (fd >= 0) return fd;
    // These three errors can mean that O_TMPFILE is not supported here, so the named way is tried.
    // Others, such as a missing folder, would fail there too and are thrown at once.
    if (errno != EOPNOTSUPP && errno != EISDIR && errno != EINVAL)
        Fail("Cannot create a scratch file in", folder, errno);
    thread_local std::mt19937_64 random{std::random_device{}()};
    static constexpr char kHex[] = "0123456789abcdef";
    for (int attempt = 0; attempt < 16; ++attempt) {
        std::string name = ".tallyvane-scratch-";
        auto value = random();
        // Sixteen digits of four bits use up the 64-bit value, lowest digit first: a value ending
        // in 0x2F starts the name with "f2".
        for (int i = 0; i < 16; ++i, value >>= 4) name += kHex[value & 0xF];
        const fs::path path = folder / name;
        // O_EXCL makes a taken name fail with EEXIST, a link included, and the loop then draws
        // another.
        const int named = ::open(path.c_str(), O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
        if (named < 0) {
            if (errno == EEXIST) continue;
            Fail("Cannot create a scratch file", path, errno);
        }
        ::unlink(path.c_str());
        // With the name removed the descriptor is the only way to the data, and the kernel frees
        // the space once it is closed.
        return named;
    }
    Fail("Cannot create a scratch file in", folder, EEXIST);
}

}  // namespace

ScratchFile::ScratchFile(const fs::path& folder)
    : fd_(OpenNameless(folder.empty() ? fs::temp_directory_path() : folder)) {}

ScratchFile::~ScratchFile() {
    if (fd_ >= 0) ::close(fd_);
}

void ScratchFile::Append(std::string_view bytes) { WriteAt(size_, bytes); }

// pwrite may take only part of the bytes, so the loop moves on by what was written. size_ grows
// after each part and therefore stays right if a later part throws. It never shrinks: with 6 bytes
// present, writing 2 at offset 2 ends at 4 and leaves it at 6.
void ScratchFile::WriteAt(std::uint64_t offset, std::string_view bytes) {
    while (!bytes.empty()) {
        const ssize_t written = ::pwrite(fd_, bytes.data(), bytes.size(), static_cast<off_t>(offset));
        if (written < 0) {
            if (errno == EINTR) continue;
            Fail("Cannot write the scratch file", {}, errno);
        }
        offset += static_cast<std::uint64_t>(written);
        size_ = std::max(size_, offset);
        bytes.remove_prefix(static_cast<std::size_t>(written));
    }
}

std::size_t ScratchFile::ReadAt(std::uint64_t offset, char* buffer, std::size_t size) const {
    std::size_t done = 0;
    while (done < size) {
        const ssize_t got = ::pread(fd_, buffer + done, size - done, static_cast<off_t>(offset + done));
        if (got < 0) {
            if (errno == EINTR) continue;
            Fail("Cannot read the scratch file", {}, errno);
        }
        // Zero bytes means the end of the file, the one case where the result is less than size.
        if (got == 0) break;
        done += static_cast<std::size_t>(got);
    }
    return done;
}

}  // namespace tallyvane::platform
