#pragma once

namespace tallyvane::reports {

//! Why firms sharing a folder overwrite one another's report files.
enum class OutputFolderCollisionCause {
    None,             //!< they do not
    SameName,         //!< the firms have the same name
    NoIdentityField,  //!< the file-name template names no firm field
    StemsCollide,     //!< different names that still give the same file names
};

}  // namespace tallyvane::reports
