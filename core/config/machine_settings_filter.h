#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "core/config/configuration_data.h"

namespace tallyvane::config {

//! The machine-wide settings file lives in a folder every local account may write, so from it only
//! the keys a user may set for everyone are taken: the Saga folder, installations and FreeTab
//! folder, the Output section, the two signature flags, the accounting office, and the Reports,
//! Firms and Run sections. Connection, credential, logging, analytics and every other key there
//! would let one account change what another account's program connects to, sends or logs.
class MachineSettingsFilter {
public:
    //! True for a key path (letter case ignored) a user may set for everyone.
    static bool IsUserSettable(std::string_view key);

    //! The settings without the keys a user may not set for everyone; the left-out keys that carry
    //! a value are added to `ignored`, in key order (names only: a value may be a secret).
    static ConfigurationData KeepUserSettable(const ConfigurationData& data, std::vector<std::string>& ignored);
};

}  // namespace tallyvane::config
