#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "core/config/configuration_data.h"
#include "core/config/configuration_section.h"

namespace tallyvane::config {

//! Layers settings sources: a key found in a later source replaces the same
//! key (letter case ignored) from an earlier one. Every source is read once,
//! when it is added; nothing is reloaded.
class ConfigurationBuilder {
public:
    //! A JSON settings file; a missing file adds nothing. A file that exists
    //! but is not usable throws ConfigurationFormatException.
    ConfigurationBuilder& AddJsonFile(const std::filesystem::path& path);
    //! The environment variables whose name begins with `prefix` (letter case
    //! ignored): the prefix is removed and "__" in the rest stands for ":".
    ConfigurationBuilder& AddEnvironmentVariables(std::string_view prefix);
    //! As above over "NAME=value" entries instead of this process's environment.
    ConfigurationBuilder& AddEnvironmentVariables(std::string_view prefix, const std::vector<std::string>& entries);
    //! Ready-made key paths and values.
    ConfigurationBuilder& AddData(const ConfigurationData& data);

    //! The root section of the layered settings.
    ConfigurationSection Build() const;

private:
    ConfigurationData data_;
};

}  // namespace tallyvane::config
