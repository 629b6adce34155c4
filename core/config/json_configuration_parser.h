#pragma once

#include <filesystem>
#include <string_view>

#include "core/config/configuration_data.h"

namespace tallyvane::config {

//! Turns a JSON settings file into flat key paths: nested objects become
//! sections, array items become children keyed 0, 1, 2 ... Comments and
//! trailing commas are accepted, as hand-edited settings files have them.
//! Strings keep their text, numbers their written form, true and false read
//! "True" and "False", null reads as an empty value.
class JsonConfigurationParser {
public:
    //! A UTF-8 byte-order mark at the start is skipped. Throws ConfigurationFormatException (naming
    //! `source`, and the line and column of the fault where they can be told) for text that is not
    //! JSON, a top level that is not an object, or a key given twice in one object (letter case
    //! ignored).
    static ConfigurationData Parse(std::string_view json, std::string_view source);
    //! Reads and parses a file; SettingsFileUnreadableException (a std::filesystem::filesystem_error)
    //! with the system's reason when it cannot be read.
    static ConfigurationData ParseFile(const std::filesystem::path& path);
};

}  // namespace tallyvane::config
