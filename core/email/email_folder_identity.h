#pragma once

#include <cstdint>
#include <string>

namespace tallyvane::email {

//! One instance of a folder: the file system holding it and its inode there.
//! A folder deleted and made again under the same name is another instance,
//! which is how a trusted configuration notices that it was re-created.
struct EmailFolderIdentity {
    std::uint64_t device = 0;
    std::uint64_t inode = 0;

    //! The device and the inode as 16 upper-case hexadecimal digits each,
    //! joined by ":" (33 characters, leading zeros kept).
    std::string ToString() const;

    bool operator==(const EmailFolderIdentity&) const = default;
};

}  // namespace tallyvane::email
