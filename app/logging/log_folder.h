#pragma once

#include <filesystem>

namespace tallyvane::config {
class ConfigurationSection;
}

namespace tallyvane::app {

//! Where the daily log and the crash reports go.
class LogFolder {
public:
    static constexpr const char* kEnvironmentVariable = "TALLYVANE_LogFolder";

    //! The first that gives a value: Logging:FileFolder of the settings (when given), the
    //! environment variable TALLYVANE_LogFolder, the per-user data folder's "logs". A value that is
    //! present but empty is used as it is.
    static std::filesystem::path Resolve(const config::ConfigurationSection* configuration);
};

}  // namespace tallyvane::app
