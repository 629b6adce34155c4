#pragma once

#include <cstdint>
#include <string_view>

namespace tallyvane::data {

//! How loading a FreeTab catalogue went.
enum class CatalogStatus : std::uint8_t {
    Loaded = 0,             //!< read, and it holds entries
    Missing = 1,            //!< no install root, or no table file in the folder
    Unreadable = 2,         //!< the file could not be read or parsed
    Unrecognised = 3,       //!< read, but no row carries what the catalogue needs
    NotOnThisComputer = 4,  //!< no folder on this computer serves the installation
};

//! "Loaded", "Missing", ... as the diagnostics name the status.
std::string_view ToString(CatalogStatus status);

}  // namespace tallyvane::data
