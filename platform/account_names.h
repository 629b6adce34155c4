#pragma once

#include <filesystem>
#include <optional>
#include <string>

namespace tallyvane::platform {

//! The names of this computer's accounts and groups, by their numbers
//! (getpwuid_r, getgrgid_r): the local files or whatever directory the system
//! is set up to ask.
class AccountNames {
public:
    //! The account's name; none when the number has no account or the look-up fails.
    static std::optional<std::string> User(unsigned user) noexcept;
    //! The group's name; none when the number has no group or the look-up fails.
    static std::optional<std::string> Group(unsigned group) noexcept;
    //! The name of the group a file belongs to (through links); none when it cannot be told.
    static std::optional<std::string> GroupOfFile(const std::filesystem::path& file) noexcept;
};

}  // namespace tallyvane::platform
