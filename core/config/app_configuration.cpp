#include "core/config/app_configuration.h"

#include "core/config/configuration_builder.h"
#include "platform/known_folders.h"

namespace tallyvane::config {

AppConfigurationPaths AppConfiguration::DefaultPaths() {
    return AppConfigurationPaths{
        platform::KnownFolders::ProgramFolder(),
        platform::KnownFolders::CommonApplicationData() / "Tallyvane",
        platform::KnownFolders::LocalApplicationData() / "Tallyvane" / "appsettings.json",
    };
}

ConfigurationSection AppConfiguration::Build(const AppConfigurationPaths& paths) {
    ConfigurationBuilder builder;
    builder.AddJsonFile(paths.install_folder / "appsettings.json")
        .AddJsonFile(paths.install_folder / "appsettings.Local.json")
        .AddJsonFile(paths.machine_folder / "appsettings.json")
        .AddJsonFile(paths.user_settings_file)
        .AddEnvironmentVariables(kEnvironmentPrefix);
    return builder.Build();
}

}  // namespace tallyvane::config
