#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "core/config/app_configuration.h"

namespace tallyvane::app {

//! One key of the layered settings as the program sees it, with the source it comes from.
struct EffectiveSetting {
    std::string key;     //!< the full path, spelled as its source spells it
    std::string value;   //!< "***" for a secret
    std::string source;  //!< the layer's name
};

//! What the program's settings are and where each comes from, for the settings command.
class EffectiveSettings {
public:
    //! Every key with a value, in key order, taken from the last layer that has it; secrets masked.
    static std::vector<EffectiveSetting> Collect(const std::vector<config::AppConfigurationLayer>& layers);
    //! The command's whole report: the layers with whether each file is there, the effective keys
    //! with their sources, and what the machine-wide file was refused or kept from setting.
    static std::string Describe(const config::AppConfigurationPaths& paths);
};

}  // namespace tallyvane::app
