/*
 * Walks a fixed order of sources and returns at the first one present, testing presence rather
 * than content, so an empty setting still keeps the environment from being asked.
 */
#include "app/logging/log_folder.h"

#include <cstdlib>

#include "core/config/configuration_section.h"
#include "platform/known_folders.h"

namespace tallyvane::app {

std::filesystem::path LogFolder::Resolve(const config::ConfigurationSection* configuration) {
    if (configuration != nullptr) {
        if (auto folder = configuration->operator[]("Logging:FileFolder")) return *folder;
    }
    if (const char* folder = std::getenv(kEnvironmentVariable); folder != nullptr) return folder;
    return platform::KnownFolders::UserDataFolder() / "logs";
}

}  // namespace tallyvane::app
