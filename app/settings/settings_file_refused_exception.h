#pragma once

#include <filesystem>
#include <stdexcept>
#include <string>

namespace tallyvane::app {

//! A settings update refused because a file it would replace cannot be read strictly (a comment, a
//! trailing comma, damaged content): rewriting it from what could be read would lose the user's
//! values. The message is the Romanian text the window shows.
class SettingsFileRefusedException : public std::runtime_error {
public:
    explicit SettingsFileRefusedException(const std::filesystem::path& path);

    const std::filesystem::path& Path() const noexcept { return path_; }

private:
    std::filesystem::path path_;
};

}  // namespace tallyvane::app
