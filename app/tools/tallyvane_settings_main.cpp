// tallyvane-settings: prints the settings the program would run with, each key with the source it
// comes from (the install folder's files, the machine-wide and the per-user appsettings.json, the
// TALLYVANE_ environment variables). Passwords and other secrets are masked.

#include <iostream>
#include <string>
#include <vector>

#include "app/host/effective_settings.h"
#include "core/common/log.h"
#include "core/config/settings_file_unreadable_exception.h"

namespace {

constexpr const char* kUsage =
    "usage: tallyvane-settings [--install DIR] [--machine DIR] [--user-file FILE]\n"
    "  Prints the effective settings with the source of each key.\n"
    "  --install DIR     the install folder (default: the folder of the program)\n"
    "  --machine DIR     the machine-wide data folder (default: /var/lib/tallyvane)\n"
    "  --user-file FILE  the per-user settings file (default: ~/.local/share/Tallyvane/appsettings.json)\n";

}  // namespace

int main(int argc, char** argv) {
    auto paths = tallyvane::config::AppConfiguration::DefaultPaths();
    const std::vector<std::string> arguments(argv + 1, argv + argc);
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        const std::string& name = arguments[i];
        if (name == "--help" || name == "-h") {
            std::cout << kUsage;
            return 0;
        }
        if (i + 1 >= arguments.size() || (name != "--install" && name != "--machine" && name != "--user-file")) {
            std::cerr << "tallyvane-settings: unknown or incomplete argument '" << name << "'\n" << kUsage;
            return 2;
        }
        const std::string& value = arguments[++i];
        if (name == "--install") paths.install_folder = value;
        if (name == "--machine") paths.machine_folder = value;
        if (name == "--user-file") paths.user_settings_file = value;
    }
    try {
        std::cout << tallyvane::app::EffectiveSettings::Describe(paths);
        return 0;
    } catch (const tallyvane::config::SettingsFileUnreadableException& error) {
        // What the program says when it cannot start for the same file.
        std::cerr << "tallyvane-settings: " << error.what() << '\n';
        return 1;
    } catch (const std::exception& error) {
        std::cerr << "tallyvane-settings: the settings cannot be read: " << tallyvane::common::DescribeException(error)
                  << '\n';
        return 1;
    }
}
