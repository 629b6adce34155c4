#pragma once

#include <filesystem>
#include <string>
#include <system_error>

namespace tallyvane::config {

//! A settings file that exists but cannot be read, with the system's reason. The message, in the
//! user's words, names the file itself (the one a link such as appsettings.Local.json leads to) and,
//! when the account may not read it, the group that may and the command that adds the account to it.
class SettingsFileUnreadableException : public std::filesystem::filesystem_error {
public:
    SettingsFileUnreadableException(const std::filesystem::path& path, std::error_code reason);

    const char* what() const noexcept override { return message_.c_str(); }
    //! Whether the system refused the account the file (rather than failing to read it).
    bool IsRefused() const noexcept;

private:
    std::string message_;
};

}  // namespace tallyvane::config
