/*
 * Puts the program's settings together from four JSON files and the environment. Layers lists the
 * sources in order and Build adds them one by one to a ConfigurationBuilder, where a later source
 * replaces the keys of an earlier one, so the order of the list is the order of precedence.
 */
#include "core/config/app_configuration.h"

#include "core/config/configuration_builder.h"
#include "core/config/machine_settings_file.h"
#include "platform/known_folders.h"

namespace tallyvane::config {

AppConfigurationPaths AppConfiguration::DefaultPaths() {
    return AppConfigurationPaths{
        platform::KnownFolders::ProgramFolder(),
        platform::KnownFolders::MachineDataFolder(),
        platform::KnownFolders::UserDataFolder() / "appsettings.json",
    };
}

std::vector<AppConfigurationLayer> AppConfiguration::Layers(const AppConfigurationPaths& paths,
                                                            MachineSettingsFile* machine) {
    // The path is captured by value because the layer outlives this call; the file itself is read
    // when add runs, not here.
    const auto json_file = [](std::filesystem::path path) {
        return AppConfigurationLayer{path.string(),
                                     [path](ConfigurationBuilder& builder) { builder.AddJsonFile(path); }};
    };
    const std::filesystem::path machine_path = paths.machine_folder / "appsettings.json";
    // Both the layer and the caller's report come from this single read, so they cannot disagree.
    // The shared pointer keeps the data alive for as long as a copy of the layer exists.
    auto machine_file = std::make_shared<const MachineSettingsFile>(MachineSettingsFile::Read(machine_path));
    if (machine != nullptr) *machine = *machine_file;
    return {
        json_file(paths.install_folder / "appsettings.json"),
        json_file(paths.install_folder / "appsettings.Local.json"),
        AppConfigurationLayer{machine_path.string(),
                              [machine_file](ConfigurationBuilder& builder) { builder.AddData(machine_file->data); }},
        json_file(paths.user_settings_file),
        AppConfigurationLayer{
            std::string("environment (") + kEnvironmentPrefix + ")",
            [](ConfigurationBuilder& builder) { builder.AddEnvironmentVariables(kEnvironmentPrefix); }},
    };
}

ConfigurationSection AppConfiguration::Build(const AppConfigurationPaths& paths, MachineSettingsFile* machine) {
    ConfigurationBuilder builder;
    // Layers returns before the first add runs, so `machine` is already filled in if a later file
    // throws.
    for (const auto& layer : Layers(paths, machine)) layer.add(builder);
    return builder.Build();
}

}  // namespace tallyvane::config
