/*
 * Reads and writes whole files so that a reader of the path finds complete content. Replace and
 * CreateNew both write a temporary file beside the target, flush it, and only then give it the
 * final name, by rename or by link. The folder is synced last, to make the new name durable. The
 * link policy decides whether a symbolic link at the path is followed or refused.
 */
#include "platform/safe_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <random>
#include <system_error>

#include "platform/unique_fd.h"

namespace tallyvane::platform {

namespace fs = std::filesystem;

namespace {

[[noreturn]] void Fail(const char* what, const fs::path& path, int error) {
    throw fs::filesystem_error(what, path, std::error_code(error, std::generic_category()));
}

void WriteAll(int fd, std::string_view content, const fs::path& path) {
    // write may take less than it was offered; the part taken is cut from the front and the rest
    // goes into the next round.
    while (!content.empty()) {
        const ssize_t written = ::write(fd, content.data(), content.size());
        if (written < 0) {
            if (errno == EINTR) continue;
            Fail("Cannot write the file", path, errno);
        }
        content.remove_prefix(static_cast<std::size_t>(written));
    }
}

// The temporary file must be in the target's own folder, because rename and link do not work
// across file systems.
fs::path TemporaryPathBeside(const fs::path& path) {
    thread_local std::mt19937_64 random{std::random_device{}()};
    static constexpr char kHex[] = "0123456789abcdef";
    std::string suffix;
    auto value = random();
    // Takes the lowest 4 bits first: a value of 0x2F gives "f2" followed by ten zeros, and for
    // "a.txt" the name ".a.txt.f20000000000.tmp".
    for (int i = 0; i < 12; ++i, value >>= 4) suffix += kHex[value & 0xF];
    return path.parent_path() / ("." + path.filename().string() + "." + suffix + ".tmp");
}

//! Writes a new temporary file beside `path` and flushes it to disk; returns its path.
fs::path WriteTemporary(const fs::path& path, std::string_view content, std::optional<unsigned> mode) {
    // A name already in use leads to a new random one, for at most nine tries (attempts 0 to 8).
    // Any other error ends it at once.
    for (int attempt = 0;; ++attempt) {
        const fs::path temporary = TemporaryPathBeside(path);
        // O_EXCL ensures that an existing file is never written into. The 0666 is narrowed by the
        // umask and stands when no mode is given.
        UniqueFd file(::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666));
        if (file.Get() < 0) {
            if (errno == EEXIST && attempt < 8) continue;
            Fail("Cannot create a temporary file", temporary, errno);
        }
        try {
            // fchmod is not subject to the umask, so the mode is met exactly, and it is in place
            // before any content is written.
            if (mode && ::fchmod(file.Get(), *mode) != 0) Fail("Cannot set the permissions of", temporary, errno);
            WriteAll(file.Get(), content, temporary);
            // Must come before the caller's rename or link: otherwise a crash could leave the
            // final name pointing at data that never reached the disk.
            if (::fsync(file.Get()) != 0) Fail("Cannot flush the file", temporary, errno);
            if (file.Close() != 0) Fail("Cannot write the file", temporary, errno);
        } catch (...) {
            ::unlink(temporary.c_str());
            throw;
        }
        return temporary;
    }
}

void SyncFolder(const fs::path& folder) {
    // The rename is durable once the folder's entry is on disk; a failure here loses nothing now.
    UniqueFd dir(::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (dir.Get() >= 0) ::fsync(dir.Get());
}

void EnsureFolder(const fs::path& folder) {
    // A bare file name has an empty parent path, meaning the current folder, which needs no
    // creating.
    if (folder.empty()) return;
    std::error_code error;
    fs::create_directories(folder, error);
    if (error) throw fs::filesystem_error("Cannot create the folder", folder, error);
}

}  // namespace

std::optional<std::string> SafeFile::Read(const fs::path& path, LinkPolicy links) {
    // O_NONBLOCK: a pipe planted at the path must not hang the open; regular files ignore it.
    const int flags = O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK | (links == LinkPolicy::Refuse ? O_NOFOLLOW : 0);
    UniqueFd file(::open(path.c_str(), flags));
    if (file.Get() < 0) {
        // A missing file is an ordinary answer and gives nullopt, while an empty file gives an
        // empty string. A refused link is neither and throws.
        if (errno == ENOENT || errno == ENOTDIR) return std::nullopt;
        Fail("Cannot open the file", path, errno);
    }
    struct stat status {};
    // Asks about the open descriptor and not the path, so the object checked is the very one that
    // is read, even if the path is changed meanwhile.
    if (::fstat(file.Get(), &status) != 0) Fail("Cannot read the file", path, errno);
    if (!S_ISREG(status.st_mode)) Fail("Not a regular file", path, EINVAL);
    std::string content;
    char buffer[16384];
    for (;;) {
        const ssize_t read = ::read(file.Get(), buffer, sizeof buffer);
        if (read < 0) {
            if (errno == EINTR) continue;
            Fail("Cannot read the file", path, errno);
        }
        if (read == 0) break;
        content.append(buffer, static_cast<std::size_t>(read));
    }
    return content;
}

void SafeFile::Replace(const fs::path& path, std::string_view content, LinkPolicy links, std::optional<unsigned> mode) {
    fs::path target = path;
    const PathKind kind = KindOf(path);
    if (kind == PathKind::SymbolicLink) {
        if (links == LinkPolicy::Refuse) Fail("Refusing to write through a symbolic link", path, ELOOP);
        std::error_code error;
        // Writing goes to the resolved path: for a link to an existing file, that file is replaced
        // and the link itself stays.
        target = fs::weakly_canonical(path, error);
        if (error) throw fs::filesystem_error("Cannot resolve the link", path, error);
    } else if (kind == PathKind::Directory || kind == PathKind::Other) {
        Fail("Not a regular file", path, EISDIR);
    }
    EnsureFolder(target.parent_path());
    const fs::path temporary = WriteTemporary(target, content, mode);
    if (::rename(temporary.c_str(), target.c_str()) != 0) {
        // Saved before unlink, which may overwrite errno.
        const int error = errno;
        ::unlink(temporary.c_str());
        Fail("Cannot replace the file", target, error);
    }
    SyncFolder(target.parent_path());
}

// Returns false, leaving the existing entry untouched, when the name is already taken; other
// failures throw.
bool SafeFile::CreateNew(const fs::path& path, std::string_view content, std::optional<unsigned> mode) {
    EnsureFolder(path.parent_path());
    const fs::path temporary = WriteTemporary(path, content, mode);
    // link() never replaces what is there, a dangling link included, so two processes racing to
    // create the file cannot overwrite each other.
    const int result = ::link(temporary.c_str(), path.c_str());
    // The temporary name is removed whether or not link succeeded. After a success the file lives
    // on under its final name, as both names lead to the same inode.
    const int error = errno;
    ::unlink(temporary.c_str());
    if (result != 0) {
        if (error == EEXIST) return false;
        Fail("Cannot create the file", path, error);
    }
    SyncFolder(path.parent_path());
    return true;
}

PathKind SafeFile::KindOf(const fs::path& path) noexcept {
    struct stat status {};
    // lstat describes a link itself, so a dangling one counts as SymbolicLink. Every failure reads
    // as Missing, including a folder that may not be searched.
    if (::lstat(path.c_str(), &status) != 0) return PathKind::Missing;
    if (S_ISLNK(status.st_mode)) return PathKind::SymbolicLink;
    if (S_ISREG(status.st_mode)) return PathKind::Regular;
    if (S_ISDIR(status.st_mode)) return PathKind::Directory;
    return PathKind::Other;
}

}  // namespace tallyvane::platform
