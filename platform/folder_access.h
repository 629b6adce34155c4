#pragma once

#include <filesystem>
#include <optional>
#include <vector>

#include "platform/descriptor_access.h"

namespace tallyvane::platform {

//! One rule of a folder's access list, as it takes effect.
using FolderAccessEntry = AccessRule;

//! Who may use a folder: its owner and the rules of its access list.
struct FolderAccessList {
    unsigned owner = 0;
    std::vector<FolderAccessEntry> entries;  //!< in the list's order; the mode bits when there is no list
    bool is_link = false;                    //!< a symbolic link stands at the path (its own owner and mode)
};

//! Folder ownership and POSIX access lists (libacl). Every failure of the
//! system is a std::filesystem::filesystem_error carrying the errno.
class FolderAccess {
public:
    //! The folder's owner and rules, the link itself when a link stands at the
    //! path; none when nothing is there.
    static std::optional<FolderAccessList> Read(const std::filesystem::path& folder);

    //! Creates a folder (not its parents) that only its owner may use (mode
    //! 0700), then grants `accounts` read, write and traverse on it and on
    //! everything later made in it: an access entry and a default entry each,
    //! and a default entry for the owner, who so keeps the use of what those
    //! accounts make there. On a file system without access lists the new
    //! folder is removed again and the error carries
    //! std::errc::operation_not_supported. Fails when something is at the path.
    //! A set-group-id parent's bit is kept, as by CreateShared.
    static void CreatePrivate(const std::filesystem::path& folder, const std::vector<unsigned>& accounts);

    //! Creates a folder (not its parents) where every account of its group may
    //! make a folder of its own and no account may remove or rename another's,
    //! and which every account may pass through: mode 1771, and the
    //! set-group-id bit of a set-group-id parent kept, so that the parent's
    //! group goes on to what is made inside.
    static void CreateShared(const std::filesystem::path& folder);
};

}  // namespace tallyvane::platform
