#pragma once

#include <filesystem>

#include "core/common/log.h"

namespace tallyvane::app {

//! The machine-wide data folder, shared by every account of the computer that belongs to its group:
//! each of them may create and change files in it, none but its owner may change the folder itself.
class MachineStore {
public:
    //! The machine-wide data folder (/var/lib/tallyvane on Linux). Reading it creates nothing.
    static std::filesystem::path Folder();

    //! Makes sure `Folder()` exists; see the overload.
    static bool TryEnsureFolder(const common::Logger& logger);
    //! Makes sure the folder exists, through config::MachineFolder::Ensure: creates it for the group
    //! "users", group-writable and set-group-id, when it is missing, and repairs the access of one that
    //! is writable by every account or not by its group. True
    //! when the folder exists afterwards, whether or not its access could be set; false when it could
    //! not be created (no right to, or a link or file planted at its path). Warnings go to `logger`
    //! (may be null). Never throws.
    static bool TryEnsureFolder(const std::filesystem::path& folder, const common::Logger& logger);
};

}  // namespace tallyvane::app
