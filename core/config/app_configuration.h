#pragma once

#include <filesystem>

#include "core/config/configuration_section.h"

namespace tallyvane::config {

//! Where the program's settings files live.
struct AppConfigurationPaths {
    std::filesystem::path install_folder;      //!< holds appsettings.json and appsettings.Local.json
    std::filesystem::path machine_folder;      //!< machine-wide data folder, holds appsettings.json
    std::filesystem::path user_settings_file;  //!< the user's own appsettings.json
};

//! The program's layered settings, lowest first: the install folder's
//! appsettings.json and appsettings.Local.json, the machine-wide
//! appsettings.json, the user's appsettings.json, then the environment
//! variables starting with TALLYVANE_ ("TALLYVANE_Saga__Port" sets Saga:Port).
class AppConfiguration {
public:
    static constexpr const char* kEnvironmentPrefix = "TALLYVANE_";

    //! The install folder of the running program, "<machine data>/Tallyvane"
    //! and "<user data>/Tallyvane/appsettings.json".
    static AppConfigurationPaths DefaultPaths();
    //! Reads every source afresh. Missing files are skipped; an unusable file
    //! throws ConfigurationFormatException.
    static ConfigurationSection Build(const AppConfigurationPaths& paths);
    static ConfigurationSection Build() { return Build(DefaultPaths()); }
};

}  // namespace tallyvane::config
