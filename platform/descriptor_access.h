#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/unique_fd.h"

namespace tallyvane::platform {

//! One rule of an object's access list as it takes effect (named entries and
//! the owning group already limited by the list's mask).
struct AccessRule {
    enum class Kind {
        Owner,        //!< the object's owner
        User,         //!< a named account
        OwningGroup,  //!< the object's group
        Group,        //!< a named group
        Everyone,     //!< every other account
    };
    Kind kind = Kind::Everyone;
    unsigned id = 0;           //!< the account or the group; 0 for Everyone
    unsigned permissions = 0;  //!< read 4, write 2, traverse 1

    bool operator==(const AccessRule&) const = default;
};

//! What an open descriptor says about the object behind it.
struct DescriptorFacts {
    std::uint64_t device = 0;  //!< the file system holding it
    std::uint64_t inode = 0;   //!< the object on that file system
    //! What tells this object from a later one the file system gives the same inode number (a
    //! folder deleted and made again): the inode's generation, renewed at each reuse, and the
    //! birth time in nanoseconds since 1970; each none where the file system keeps none.
    std::optional<std::uint32_t> generation;
    std::optional<std::int64_t> birth;
    unsigned owner = 0;
    unsigned group = 0;
    unsigned mode = 0;  //!< type and permission bits, as stat gives them
    bool is_directory = false;
    bool is_regular = false;
};

//! An object opened without going through a symbolic link: either open, or
//! missing, or refused because a link stands at `link`.
struct NoLinkOpen {
    UniqueFd fd{-1};
    bool missing = false;                       //!< nothing at the path (or at a folder on the way)
    std::optional<std::filesystem::path> link;  //!< the first link met on the way, the object itself included

    bool IsOpen() const noexcept { return fd.Get() >= 0; }
};

//! Folders and files examined and written through descriptors rather than
//! names, so that a link swapped in between two steps cannot redirect what is
//! checked or written. Every failure of the system is a
//! std::filesystem::filesystem_error carrying the errno.
class DescriptorAccess {
public:
    //! Opens an absolute folder path component by component from the root,
    //! each one looked at without following a link, so that neither the folder
    //! nor any folder on the way to it may be a link. The path is taken in its
    //! lexically normal form. A component that is not a folder counts as
    //! missing.
    static NoLinkOpen OpenFolder(const std::filesystem::path& folder);

    //! Opens a file of an open folder for reading without following a link
    //! (O_NOFOLLOW), and without waiting on a named pipe.
    static NoLinkOpen OpenFileIn(int folder_fd, std::string_view name, const std::filesystem::path& shown_folder);

    //! The identity, owner, group and mode of the open object.
    static DescriptorFacts Facts(int fd, const std::filesystem::path& shown);

    //! The POSIX access list of the open object (the mode bits when the list
    //! holds only them). A file system that keeps no access lists fails with
    //! std::errc::operation_not_supported: its rights cannot be told.
    static std::vector<AccessRule> Rules(int fd, const DescriptorFacts& facts, const std::filesystem::path& shown);

    //! Everything the open file holds from its current position on.
    static std::string ReadAll(int fd, const std::filesystem::path& shown);

    //! Creates folder `name` in an open folder with exactly `mode`, whatever
    //! the umask, and with an access list of those bits alone: no entry, and no
    //! default entry, is taken over from the parent. The set-group-id bit of a
    //! set-group-id parent is kept, so that the parent's group goes on to what
    //! is made inside. Returns false when something is already there (the
    //! folder is left as it is).
    static bool MakeFolderIn(int parent_fd, std::string_view name, unsigned mode, const std::filesystem::path& shown);

    //! Replaces file `name` of an open folder by `content` in one step: a
    //! temporary file made beside it (never through a link), given the
    //! folder's group (where its maker belongs to that group), written,
    //! flushed, given exactly `mode`, and renamed over it. A failed replacement
    //! leaves the old file and removes the temporary one.
    static void ReplaceIn(int folder_fd, std::string_view name, std::string_view content, unsigned mode,
                          const std::filesystem::path& shown);

    //! Gives file `name` of an open folder the folder's group when it has
    //! another (written where the folder handed on no group), as ReplaceIn
    //! gives a file it writes. Nothing for a name that is missing, a link or
    //! no regular file, or when the caller may not.
    static void GiveFolderGroupTo(int folder_fd, std::string_view name, const std::filesystem::path& shown_folder);

    //! Writes file `name` of an open folder only when nothing is there yet (a
    //! link included); it appears whole or not at all, with the folder's group
    //! as ReplaceIn gives it. False when something is already there.
    static bool CreateNewIn(int folder_fd, std::string_view name, std::string_view content, unsigned mode,
                            const std::filesystem::path& shown);
};

}  // namespace tallyvane::platform
