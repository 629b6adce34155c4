#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tallyvane::data {

//! How the Saga folder holding the FreeTab tables was found.
enum class FreeTabRootKind : std::uint8_t {
    Local = 0,              //!< the install root is a folder of this computer
    ClientFolder = 1,       //!< a local Saga client folder whose configcs.txt names the server
    ThisServer = 2,         //!< this computer is the server: its own folder
    Override = 3,           //!< the folder of the setting Saga:FreeTabFolder
    NotOnThisComputer = 4,  //!< nothing here serves that server
};

//! "Local", "ClientFolder", ... as logs and diagnostics name the kind.
std::string_view ToString(FreeTabRootKind kind);

//! Where the FreeTab tables of an install root are read from, and every place
//! that was looked at on the way, so that a failure can be explained.
struct FreeTabLocation {
    std::string install_root;  //!< the install root asked about, unchanged
    FreeTabRootKind kind = FreeTabRootKind::Local;
    //! The Saga folder to read from; absent when nothing was found.
    std::optional<std::string> folder;
    //! The server host of a client-server root; absent for a local root.
    std::optional<std::string> host;
    //! One line per place looked at, in order; empty for a local root.
    std::vector<std::string> considered;

    bool IsClientServer() const { return host.has_value(); }

    //! A table's file in a Saga folder: the folder joined with the table's
    //! path relative to it ("FreeTab/bic.dbf"; '\' taken as '/').
    static std::filesystem::path TablePath(std::string_view folder, std::string_view table);

    bool operator==(const FreeTabLocation&) const = default;
};

}  // namespace tallyvane::data
