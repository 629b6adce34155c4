#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace tallyvane::diagnostics {

//! The facts environment.txt reports besides the operating system and the runtime.
struct DiagnosticEnvironment {
    std::string app_version;
    //! The user-interface front end that made the bundle.
    std::string host_name;
    std::optional<std::string> saga_folder;
    std::optional<std::int32_t> saga_port;
    std::optional<std::string> read_mode;
    //! Ready-made "name: value" lines of the settings in force when the bundle was made.
    std::vector<std::string> current_settings;
};

}  // namespace tallyvane::diagnostics
