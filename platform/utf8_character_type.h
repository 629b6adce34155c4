#pragma once

namespace tallyvane::platform {

//! The character type (LC_CTYPE) of the process, as libraries that convert
//! file names read it. The Firebird client converts a database's file name
//! between the process's character set and UTF-8, and fixes that character set
//! the first time it does; a program that sets no locale (or runs with LANG
//! unset or "C") has ASCII as its character set, and no folder named with
//! Romanian letters could be opened. The program's texts are UTF-8 whatever
//! the user's locale, so its character type is made UTF-8.
class Utf8CharacterType {
public:
    //! Makes the process's character type UTF-8 ("C.UTF-8") when it is not,
    //! leaving the other categories of its locale (number and date formats,
    //! messages) as they are. Call it before a library's first conversion; a
    //! call once it is UTF-8 changes nothing. Returns whether it is UTF-8.
    static bool Ensure() noexcept;
};

}  // namespace tallyvane::platform
