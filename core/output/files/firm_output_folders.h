#pragma once

#include <string>
#include <unordered_map>
#include <vector>

#include "core/common/text_case.h"
#include "core/output/files/firm_output_folder.h"

namespace tallyvane::config {
class ConfigurationSection;
}

namespace tallyvane::output {

//! Firm key -> output folder, the firm keys compared ignoring letter case.
using FirmOutputFolderMap =
    std::unordered_map<std::string, std::string, common::OrdinalIgnoreCaseHash, common::OrdinalIgnoreCaseEqual>;

//! Reading the per-firm output folders and turning them into a run's look-up.
class FirmOutputFolders {
public:
    //! The FirmFolders items of an Output section, in order. Items without a
    //! firm or a folder are dropped; a later item for the same firm (letter
    //! case ignored, the keys normalised as identity keys) replaces the
    //! earlier one and takes the later position.
    static std::vector<FirmOutputFolder> ReadFrom(const config::ConfigurationSection& output_section);
    //! The entries with a firm key and a folder, both trimmed, each key
    //! normalised as the identity key it names (FirmInfo::NormalizeIdentityKey);
    //! a later entry wins.
    static FirmOutputFolderMap ToMap(const std::vector<FirmOutputFolder>& list);
};

}  // namespace tallyvane::output
