#include "core/config/machine_folder.h"

#include <spdlog/spdlog.h>

#include "platform/known_folders.h"
#include "platform/shared_folder.h"

namespace tallyvane::config {

namespace fs = std::filesystem;

namespace {

//! Gives a folder made now to the sharing group, then sets the group's access; each failure only logged.
void ApplyGroupAccess(const fs::path& folder, const common::Logger& logger, bool created) {
    if (created) {
        // A folder made by root would otherwise belong to root's group, every other account locked out.
        try {
            platform::SharedFolder::GiveToGroup(folder);
        } catch (const std::exception& error) {
            logger->warn("MachineStore: created {Folder} but could not give it to the group {Group}.\n{Error}",
                         fmt::arg("Folder", folder.string()), fmt::arg("Group", platform::SharedFolder::kSharingGroup),
                         fmt::arg("Error", common::DescribeException(error)));
        }
    }
    try {
        platform::SharedFolder::ApplyGroupAccess(folder);
        if (created) {
            logger->info(
                "MachineStore: created {Folder}; every account of its group may write files in it, none may rename "
                "or delete the folder itself.",
                fmt::arg("Folder", folder.string()));
        } else {
            logger->info(
                "MachineStore: {Folder} is now writable by its group only, with set-group-id; the files in it stay "
                "writable by every account of the group.",
                fmt::arg("Folder", folder.string()));
        }
    } catch (const std::exception& error) {
        if (created) {
            logger->warn("MachineStore: created {Folder} but could not open it to its group.\n{Error}",
                         fmt::arg("Folder", folder.string()), fmt::arg("Error", common::DescribeException(error)));
        } else {
            logger->warn("MachineStore: could not repair the access of {Folder} (not its owner or root).\n{Error}",
                         fmt::arg("Folder", folder.string()), fmt::arg("Error", common::DescribeException(error)));
        }
    }
}

}  // namespace

fs::path MachineFolder::Path() { return platform::KnownFolders::MachineDataFolder(); }

bool MachineFolder::Ensure(const fs::path& folder, const common::Logger& logger) {
    const common::Logger log = logger ? logger : common::NullLogger();
    const bool created = platform::SharedFolder::Create(folder);
    if (created || platform::SharedFolder::NeedsRepair(folder)) ApplyGroupAccess(folder, log, created);
    return created;
}

}  // namespace tallyvane::config
