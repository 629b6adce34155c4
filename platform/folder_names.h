#pragma once

#include <string_view>

namespace tallyvane::platform {

//! How the file system of this computer tells two folders apart. Windows
//! takes names that differ only in letter case for one; Linux keeps them two,
//! and reaches one folder under many names through links.
class FolderNames {
public:
    //! Whether names that differ only in letter case name one file here.
    static bool IgnoreLetterCase() noexcept;
    //! Whether two paths of this computer name one folder: the same folder on
    //! disk, whichever way each reaches it (a link to it included); when
    //! either is not there, the same text once trailing separators are
    //! dropped, letter case told apart as the file system tells it.
    static bool SameFolder(std::string_view a, std::string_view b);
};

}  // namespace tallyvane::platform
