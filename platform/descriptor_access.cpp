#include "platform/descriptor_access.h"

#include "platform/acl_entries.h"

#include <acl/libacl.h>
#include <fcntl.h>
#include <linux/fs.h>
#include <sys/acl.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <random>
#include <system_error>
#include <utility>

namespace tallyvane::platform {

namespace fs = std::filesystem;

namespace {

[[noreturn]] void ThrowError(const char* what, const fs::path& path, int error) {
    if (error == EOPNOTSUPP) error = ENOTSUP;
    throw fs::filesystem_error(what, path, std::error_code(error, std::generic_category()));
}

std::string TemporaryName(std::string_view name) {
    static constexpr char kHex[] = "0123456789abcdef";
    std::random_device random;
    std::string text(name);
    text += ".tmp-";
    for (int i = 0; i < 8; ++i) text += kHex[random() % 16];
    return text;
}

void WriteWhole(int fd, std::string_view content, const fs::path& shown) {
    while (!content.empty()) {
        const ssize_t written = ::write(fd, content.data(), content.size());
        if (written < 0) {
            if (errno == EINTR) continue;
            ThrowError("cannot write the file", shown, errno);
        }
        content.remove_prefix(static_cast<std::size_t>(written));
    }
}

//! Gives a new file its folder's group, as a set-group-id folder does, so that a folder that lost
//! the bit still shares what is written in it with its group. A maker outside that group may not:
//! the file then keeps the maker's group.
void GiveFolderGroup(int folder_fd, int file_fd, const fs::path& shown) {
    struct stat folder {};
    struct stat file {};
    if (::fstat(folder_fd, &folder) != 0 || ::fstat(file_fd, &file) != 0) {
        ThrowError("cannot look at the new file", shown, errno);
    }
    if (file.st_gid == folder.st_gid) return;
    if (::fchown(file_fd, static_cast<uid_t>(-1), folder.st_gid) != 0 && errno != EPERM) {
        ThrowError("cannot give the file its folder's group", shown, errno);
    }
}

//! Writes a new file under a name nothing holds yet and flushes it; removes it again on failure.
void WriteNewFile(int folder_fd, const std::string& name, std::string_view content, unsigned mode,
                  const fs::path& shown) {
    UniqueFd file(::openat(folder_fd, name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600));
    if (file.Get() < 0) ThrowError("cannot create the file", shown / name, errno);
    try {
        GiveFolderGroup(folder_fd, file.Get(), shown / name);
        if (::fchmod(file.Get(), mode) != 0) ThrowError("cannot set the file's mode", shown / name, errno);
        WriteWhole(file.Get(), content, shown / name);
        if (::fsync(file.Get()) != 0) ThrowError("cannot flush the file", shown / name, errno);
        if (file.Close() != 0) ThrowError("cannot close the file", shown / name, errno);
    } catch (...) {
        ::unlinkat(folder_fd, name.c_str(), 0);
        throw;
    }
}

}  // namespace

NoLinkOpen DescriptorAccess::OpenFolder(const fs::path& folder) {
    const fs::path full = fs::absolute(folder).lexically_normal();
    NoLinkOpen result;
    UniqueFd current(::open("/", O_PATH | O_DIRECTORY | O_CLOEXEC));
    if (current.Get() < 0) ThrowError("cannot open the root folder", "/", errno);
    std::vector<fs::path> parts;
    for (const auto& part : full.relative_path()) {
        if (!part.empty()) parts.push_back(part);
    }
    fs::path walked = full.root_path();
    for (std::size_t i = 0; i < parts.size(); ++i) {
        walked /= parts[i];
        const bool last = i + 1 == parts.size();
        struct stat status {};
        if (::fstatat(current.Get(), parts[i].c_str(), &status, AT_SYMLINK_NOFOLLOW) != 0) {
            if (errno == ENOENT || errno == ENOTDIR) {
                result.missing = true;
                return result;
            }
            ThrowError("cannot look at the folder", walked, errno);
        }
        if (S_ISLNK(status.st_mode)) {
            result.link = walked;
            return result;
        }
        if (!S_ISDIR(status.st_mode)) {
            result.missing = true;
            return result;
        }
        const int flags = (last ? O_RDONLY : O_PATH) | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC;
        UniqueFd next(::openat(current.Get(), parts[i].c_str(), flags));
        if (next.Get() < 0) {
            // A link put in place since the look above is refused all the same.
            if (errno == ELOOP || errno == ENOTDIR) {
                result.link = walked;
                return result;
            }
            if (errno == ENOENT) {
                result.missing = true;
                return result;
            }
            ThrowError("cannot open the folder", walked, errno);
        }
        std::swap(current, next);
    }
    if (parts.empty()) {
        UniqueFd root(::open("/", O_RDONLY | O_DIRECTORY | O_CLOEXEC));
        if (root.Get() < 0) ThrowError("cannot open the folder", "/", errno);
        std::swap(current, root);
    }
    std::swap(result.fd, current);
    return result;
}

NoLinkOpen DescriptorAccess::OpenFileIn(int folder_fd, std::string_view name, const fs::path& shown_folder) {
    const std::string file_name(name);
    NoLinkOpen result;
    UniqueFd file(::openat(folder_fd, file_name.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC));
    if (file.Get() < 0) {
        if (errno == ENOENT) {
            result.missing = true;
            return result;
        }
        if (errno == ELOOP) {
            result.link = shown_folder / file_name;
            return result;
        }
        ThrowError("cannot open the file", shown_folder / file_name, errno);
    }
    // Reads from here on wait as usual.
    const int flags = ::fcntl(file.Get(), F_GETFL);
    if (flags >= 0) ::fcntl(file.Get(), F_SETFL, flags & ~O_NONBLOCK);
    std::swap(result.fd, file);
    return result;
}

namespace {

std::optional<std::uint32_t> GenerationOf(int fd) {
    // The kernel's ioctl is declared with a long but writes an int.
    long generation = 0;
    if (::ioctl(fd, FS_IOC_GETVERSION, &generation) != 0) return std::nullopt;
    return static_cast<std::uint32_t>(generation);
}

std::optional<std::int64_t> BirthOf(int fd) {
    struct statx status {};
    if (::statx(fd, "", AT_EMPTY_PATH, STATX_BTIME, &status) != 0 || (status.stx_mask & STATX_BTIME) == 0) {
        return std::nullopt;
    }
    return static_cast<std::int64_t>(status.stx_btime.tv_sec) * 1'000'000'000 + status.stx_btime.tv_nsec;
}

}  // namespace

DescriptorFacts DescriptorAccess::Facts(int fd, const fs::path& shown) {
    struct stat status {};
    if (::fstat(fd, &status) != 0) ThrowError("cannot look at the object", shown, errno);
    return {.device = static_cast<std::uint64_t>(status.st_dev),
            .inode = static_cast<std::uint64_t>(status.st_ino),
            .generation = GenerationOf(fd),
            .birth = BirthOf(fd),
            .owner = status.st_uid,
            .group = status.st_gid,
            .mode = status.st_mode,
            .is_directory = S_ISDIR(status.st_mode),
            .is_regular = S_ISREG(status.st_mode)};
}

std::vector<AccessRule> DescriptorAccess::Rules(int fd, const DescriptorFacts& facts, const fs::path& shown) {
    AclHandle acl(acl_get_fd(fd));
    if (acl.Get() == nullptr) ThrowError("cannot read the access list", shown, errno);
    std::vector<AccessRule> rules;
    std::optional<unsigned> mask;
    acl_entry_t entry = nullptr;
    for (int which = ACL_FIRST_ENTRY; acl_get_entry(acl.Get(), which, &entry) == 1; which = ACL_NEXT_ENTRY) {
        acl_tag_t tag = ACL_UNDEFINED_TAG;
        if (acl_get_tag_type(entry, &tag) != 0) ThrowError("cannot read the access list", shown, errno);
        AccessRule rule{.permissions = PermissionsOf(entry)};
        switch (tag) {
            case ACL_USER_OBJ:
                rule.kind = AccessRule::Kind::Owner;
                rule.id = facts.owner;
                break;
            case ACL_GROUP_OBJ:
                rule.kind = AccessRule::Kind::OwningGroup;
                rule.id = facts.group;
                break;
            case ACL_OTHER: rule.kind = AccessRule::Kind::Everyone; break;
            case ACL_USER:
            case ACL_GROUP: {
                void* qualifier = acl_get_qualifier(entry);
                if (qualifier == nullptr) ThrowError("cannot read the access list", shown, errno);
                rule.id = tag == ACL_USER ? *static_cast<uid_t*>(qualifier) : *static_cast<gid_t*>(qualifier);
                acl_free(qualifier);
                rule.kind = tag == ACL_USER ? AccessRule::Kind::User : AccessRule::Kind::Group;
                break;
            }
            case ACL_MASK: mask = rule.permissions; continue;
            default: ThrowError("the access list holds an entry of an unknown kind", shown, EINVAL);
        }
        rules.push_back(rule);
    }
    if (mask) {
        for (auto& rule : rules) {
            if (rule.kind == AccessRule::Kind::User || rule.kind == AccessRule::Kind::Group ||
                rule.kind == AccessRule::Kind::OwningGroup) {
                rule.permissions &= *mask;
            }
        }
    }
    return rules;
}

std::string DescriptorAccess::ReadAll(int fd, const fs::path& shown) {
    std::string content;
    char buffer[4096];
    for (;;) {
        const ssize_t got = ::read(fd, buffer, sizeof buffer);
        if (got < 0) {
            if (errno == EINTR) continue;
            ThrowError("cannot read the file", shown, errno);
        }
        if (got == 0) return content;
        content.append(buffer, static_cast<std::size_t>(got));
    }
}

bool DescriptorAccess::MakeFolderIn(int parent_fd, std::string_view name, unsigned mode, const fs::path& shown) {
    const std::string folder_name(name);
    if (::mkdirat(parent_fd, folder_name.c_str(), 0700) != 0) {
        if (errno == EEXIST) return false;
        ThrowError("cannot create the folder", shown, errno);
    }
    UniqueFd folder(::openat(parent_fd, folder_name.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
    if (folder.Get() < 0) ThrowError("cannot open the new folder", shown, errno);
    struct stat made {};
    if (::fstat(folder.Get(), &made) != 0) ThrowError("cannot look at the new folder", shown, errno);
    // The set-group-id bit taken over from the parent stays: without it, what is made in the folder
    // would get its maker's group rather than the one the parent shares.
    mode |= made.st_mode & S_ISGID;
    if (::fchmod(folder.Get(), mode) != 0) ThrowError("cannot set the folder's mode", shown, errno);
    // The parent's default entries were copied into the new folder: replace
    // them by the mode alone, and keep the folder from handing any on.
    const AclHandle plain(acl_from_mode(mode));
    if (plain.Get() == nullptr) ThrowError("cannot build the folder's access list", shown, errno);
    if (acl_set_fd(folder.Get(), plain.Get()) != 0 && errno != ENOTSUP && errno != EOPNOTSUPP) {
        ThrowError("cannot set the folder's access list", shown, errno);
    }
    const std::string by_descriptor = "/proc/self/fd/" + std::to_string(folder.Get());
    if (acl_delete_def_file(by_descriptor.c_str()) != 0 && errno != ENOTSUP && errno != EOPNOTSUPP &&
        errno != ENODATA) {
        ThrowError("cannot clear the folder's default access list", shown, errno);
    }
    return true;
}

void DescriptorAccess::ReplaceIn(int folder_fd, std::string_view name, std::string_view content, unsigned mode,
                                 const fs::path& shown) {
    const std::string target(name);
    const std::string temporary = TemporaryName(name);
    WriteNewFile(folder_fd, temporary, content, mode, shown);
    if (::renameat(folder_fd, temporary.c_str(), folder_fd, target.c_str()) != 0) {
        const int error = errno;
        ::unlinkat(folder_fd, temporary.c_str(), 0);
        ThrowError("cannot replace the file", shown / target, error);
    }
    ::fsync(folder_fd);
}

void DescriptorAccess::GiveFolderGroupTo(int folder_fd, std::string_view name, const fs::path& shown_folder) {
    const std::string file_name(name);
    UniqueFd file(::openat(folder_fd, file_name.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC));
    if (file.Get() < 0) {
        if (errno == ENOENT || errno == ELOOP) return;
        ThrowError("cannot open the file", shown_folder / file_name, errno);
    }
    struct stat status {};
    if (::fstat(file.Get(), &status) != 0) ThrowError("cannot look at the file", shown_folder / file_name, errno);
    if (S_ISREG(status.st_mode)) GiveFolderGroup(folder_fd, file.Get(), shown_folder / file_name);
}

bool DescriptorAccess::CreateNewIn(int folder_fd, std::string_view name, std::string_view content, unsigned mode,
                                   const fs::path& shown) {
    const std::string target(name);
    const std::string temporary = TemporaryName(name);
    WriteNewFile(folder_fd, temporary, content, mode, shown);
    // A hard link appears only when nothing is at the name, and appears whole.
    const int linked = ::linkat(folder_fd, temporary.c_str(), folder_fd, target.c_str(), 0);
    const int error = errno;
    ::unlinkat(folder_fd, temporary.c_str(), 0);
    if (linked != 0) {
        if (error == EEXIST) return false;
        ThrowError("cannot create the file", shown / target, error);
    }
    ::fsync(folder_fd);
    return true;
}

}  // namespace tallyvane::platform
