#pragma once

#include <string>

namespace tallyvane::output {

//! A client firm whose reports go to a folder of their own instead of the run's output root.
struct FirmOutputFolder {
    std::string firm_key;   //!< the firm's FirmInfo::IdentityKey
    std::string firm_name;  //!< as shown in the settings list; informative only
    std::string folder;

    bool operator==(const FirmOutputFolder&) const = default;
};

}  // namespace tallyvane::output
