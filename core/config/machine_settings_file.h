#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "core/config/configuration_data.h"
#include "core/config/configuration_format_exception.h"

namespace tallyvane::config {

//! The machine-wide settings file as one layer of the settings: read without following a link
//! planted in its place, and kept to the keys a user may set for everyone.
struct MachineSettingsFile {
    ConfigurationData data;              //!< the user-settable keys; empty when the file is missing or refused
    std::vector<std::string> ignored;    //!< keys left out, names only
    std::optional<std::string> refused;  //!< why the file was not read at all (a link stands at its path)
    //! Why the file is not usable JSON: the layer is then left out (it holds nothing), so that one
    //! damaged file shared by every account stops none of their starts.
    std::optional<ConfigurationFormatException> unparsable;

    //! What the program tells every account of a file left out because it does not parse: which
    //! file, what is wrong in it and where, and what follows; none when it was not left out so.
    std::optional<std::string> LeftOutNotice() const;

    //! Reads the file. Throws std::filesystem::filesystem_error for one that cannot be read; a link
    //! is refused and a file that is not usable JSON left out, neither thrown.
    static MachineSettingsFile Read(const std::filesystem::path& path);
};

}  // namespace tallyvane::config
