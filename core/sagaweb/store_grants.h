#pragma once

#include <filesystem>
#include <string_view>
#include <vector>

#include "core/common/log.h"

namespace tallyvane::sagaweb {

//! The accounts the program granted a private store folder when it made it, kept in the folder
//! (granted-accounts.json), so that a grant it made itself never turns into a refusal: the Firebird
//! servers running at an import are not those running at every later start (a server started by
//! hand, in a container or a chroot, for a moment, under another account).
//!
//! The record counts only while it is the owner's own: a regular file, not a link, owned by the
//! folder's owner and writable by nobody else. An account granted the folder may replace it, never
//! with a file of the owner's; and an entry of the folder's access list that someone else added
//! stays untrusted, as it is in no record the program wrote.
class StoreGrants {
public:
    static constexpr std::string_view kFileName = "granted-accounts.json";

    //! Writes the record of a folder just made, before anything else is in it. Throws
    //! std::filesystem::filesystem_error when it cannot, or when a record is already there.
    static void Write(const std::filesystem::path& folder, const std::vector<unsigned>& accounts);

    //! The accounts recorded; none when there is no record, and none (with a warning) for a record
    //! that is not the owner's own or cannot be read.
    static std::vector<unsigned> Read(const std::filesystem::path& folder, unsigned owner,
                                      const common::Logger& logger);
};

}  // namespace tallyvane::sagaweb
