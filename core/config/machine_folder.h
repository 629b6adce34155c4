#pragma once

#include <filesystem>

#include "core/common/log.h"

namespace tallyvane::config {

//! The program's machine-wide data folder, shared by every account of the computer that belongs to
//! its group: each of them may create and change files in it, none but its owner may change the
//! folder itself. Whatever needs the folder and finds it missing makes it here, so that it always
//! gets that group and mode.
class MachineFolder {
public:
    //! /var/lib/tallyvane unless the environment names another (KnownFolders). Creates nothing.
    static std::filesystem::path Path();

    //! Makes sure the folder exists: creates it (not its parents) when it is missing, gives it to the
    //! group "users" and makes it group-writable and set-group-id (2775), as an administrator would;
    //! repairs the access of one that is writable by every account or not by its group. A group or
    //! access that cannot be set is logged as a warning (may be null) and the folder used as it is.
    //! True when this call made it. Throws std::filesystem::filesystem_error when it can be neither
    //! made nor found: no right to, no parent, or a link or a file planted at its path.
    static bool Ensure(const std::filesystem::path& folder, const common::Logger& logger);
};

}  // namespace tallyvane::config
