/*
 * Names the root kinds and builds the path of a table inside a Saga folder.
 */
#include "core/data/free_tab_location.h"

#include <algorithm>

namespace tallyvane::data {

std::string_view ToString(FreeTabRootKind kind) {
    switch (kind) {
        case FreeTabRootKind::Local: return "Local";
        case FreeTabRootKind::ClientFolder: return "ClientFolder";
        case FreeTabRootKind::ThisServer: return "ThisServer";
        case FreeTabRootKind::Override: return "Override";
        case FreeTabRootKind::NotOnThisComputer: return "NotOnThisComputer";
    }
    // Reached only by a value that is none of the enumerators.
    return "Unknown";
}

std::filesystem::path FreeTabLocation::TablePath(std::string_view folder, std::string_view table) {
    std::string relative(table);
    // Outside Windows a backslash is an ordinary character, and "FreeTab\bic.dbf" would be one
    // file name.
    std::replace(relative.begin(), relative.end(), '\\', '/');
    return std::filesystem::path(folder) / relative;
}

}  // namespace tallyvane::data
