/*
 * Hands the folder work to config::MachineFolder and turns its exceptions into a logged false, so
 * that callers can choose per-user storage with a plain test.
 */
#include "app/settings/machine_store.h"

#include <spdlog/spdlog.h>

#include "core/config/machine_folder.h"

namespace tallyvane::app {

namespace fs = std::filesystem;

fs::path MachineStore::Folder() { return config::MachineFolder::Path(); }

bool MachineStore::TryEnsureFolder(const common::Logger& logger) { return TryEnsureFolder(Folder(), logger); }

bool MachineStore::TryEnsureFolder(const fs::path& folder, const common::Logger& logger) {
    // Replaced before the try block, because the catch block logs through it as well.
    const common::Logger log = logger ? logger : common::NullLogger();
    try {
        config::MachineFolder::Ensure(folder, log);
        return true;
    } catch (const std::exception& error) {
        log->warn("MachineStore: cannot create {Folder}; falling back to per-user storage.\n{Error}",
                  fmt::arg("Folder", folder.string()), fmt::arg("Error", common::DescribeException(error)));
        return false;
    }
}

}  // namespace tallyvane::app
