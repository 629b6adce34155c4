#pragma once

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "core/config/configuration_section.h"

namespace tallyvane::config {

class ConfigurationBuilder;
struct MachineSettingsFile;

//! Where the program's settings files live.
struct AppConfigurationPaths {
    std::filesystem::path install_folder;      //!< holds appsettings.json and appsettings.Local.json
    std::filesystem::path machine_folder;      //!< machine-wide data folder, holds appsettings.json
    std::filesystem::path user_settings_file;  //!< the user's own appsettings.json
};

//! One source of the layered settings.
struct AppConfigurationLayer {
    std::string name;                                //!< where it comes from: a file's path, or the environment
    std::function<void(ConfigurationBuilder&)> add;  //!< adds the source's settings to a builder
};

//! The program's layered settings, lowest first: the install folder's
//! appsettings.json and appsettings.Local.json, the machine-wide
//! appsettings.json (only the keys a user may set for everyone; see
//! MachineSettingsFilter), the user's appsettings.json, then the environment
//! variables starting with TALLYVANE_ ("TALLYVANE_Saga__Port" sets Saga:Port).
class AppConfiguration {
public:
    static constexpr const char* kEnvironmentPrefix = "TALLYVANE_";

    //! The install folder of the running program, the machine-wide data folder
    //! and "<user data>/appsettings.json".
    static AppConfigurationPaths DefaultPaths();
    //! The sources in layering order. The machine-wide file is read now; what
    //! it left out, or why it was refused or left out whole, goes to `machine`
    //! when given.
    static std::vector<AppConfigurationLayer> Layers(const AppConfigurationPaths& paths,
                                                     MachineSettingsFile* machine = nullptr);
    //! Reads every source afresh. Missing files are skipped; a machine-wide file
    //! that is not usable JSON is left out (MachineSettingsFile::unparsable);
    //! any other unusable file throws ConfigurationFormatException.
    static ConfigurationSection Build(const AppConfigurationPaths& paths, MachineSettingsFile* machine = nullptr);
    static ConfigurationSection Build() { return Build(DefaultPaths()); }
};

}  // namespace tallyvane::config
