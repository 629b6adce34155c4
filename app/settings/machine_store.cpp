#include "app/settings/machine_store.h"

#include <spdlog/spdlog.h>

#include "platform/known_folders.h"
#include "platform/shared_folder.h"

namespace tallyvane::app {

namespace fs = std::filesystem;

namespace {

const common::Logger& OrNull(const common::Logger& logger) {
    static const common::Logger null = common::NullLogger();
    return logger ? logger : null;
}

}  // namespace

fs::path MachineStore::Folder() { return platform::KnownFolders::MachineDataFolder(); }

bool MachineStore::TryEnsureFolder(const common::Logger& logger) { return TryEnsureFolder(Folder(), logger); }

bool MachineStore::TryEnsureFolder(const fs::path& folder, const common::Logger& logger) {
    const auto& log = OrNull(logger);
    bool created = false;
    try {
        created = platform::SharedFolder::Create(folder);
    } catch (const std::exception& error) {
        log->warn("MachineStore: cannot create {Folder}; falling back to per-user storage.\n{Error}",
                  fmt::arg("Folder", folder.string()), fmt::arg("Error", common::DescribeException(error)));
        return false;
    }
    if (created) {
        TryApplyGroupAccess(folder, log, true);
    } else if (platform::SharedFolder::NeedsRepair(folder)) {
        TryApplyGroupAccess(folder, log, false);
    }
    return true;
}

void MachineStore::TryApplyGroupAccess(const fs::path& folder, const common::Logger& logger, bool created) {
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

}  // namespace tallyvane::app
