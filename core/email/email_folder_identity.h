#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace tallyvane::email {

//! One instance of a folder: the file system holding it, its inode there, and
//! what a re-creation changes even when the file system hands the deleted
//! folder's inode number to the next one (as ext4 does): the inode's
//! generation and the folder's birth time. A folder deleted and made again
//! under the same name is another instance, which is how a trusted
//! configuration notices that it was re-created.
struct EmailFolderIdentity {
    std::uint64_t device = 0;
    std::uint64_t inode = 0;
    std::optional<std::uint32_t> generation;  //!< none where the file system keeps none
    std::optional<std::int64_t> birth;        //!< nanoseconds since 1970; none where the file system keeps none

    //! The device and the inode as 16 upper-case hexadecimal digits each,
    //! joined by ":" (leading zeros kept), then the generation (8 digits) and
    //! the birth time (decimal) that are known, each after a ":".
    std::string ToString() const;

    //! The same device and inode, and the folder differs in nothing that
    //! `recorded` knew; only fields `recorded` lacks (a pin from a version that
    //! did not note them) stand in the way of a match.
    bool CouldBe(const EmailFolderIdentity& recorded) const;

    bool operator==(const EmailFolderIdentity&) const = default;
};

}  // namespace tallyvane::email
