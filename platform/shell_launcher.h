#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace tallyvane::platform {

//! Opens a folder, a file or a web page with the desktop's own handler for it.
class IShellLauncher {
public:
    virtual ~IShellLauncher() = default;
    //! Opens an http or https address; false for any other text, or when the handler did not start.
    virtual bool OpenUrl(std::string_view url) = 0;
    //! Opens a folder or a file given by its absolute path; false for a relative path, or when the
    //! handler did not start.
    virtual bool OpenPath(const std::filesystem::path& path) = 0;
};

//! The Linux desktop's handler, xdg-open. The address or path goes to it as one argument of its
//! own, never through a shell, so no character in it can run a command; it cannot begin with "-"
//! either, so it is never read as an option. Does not wait for the handler; never throws.
class ShellLauncher final : public IShellLauncher {
public:
    //! `opener` is the program that opens things (looked for in PATH when it has no "/").
    explicit ShellLauncher(std::string opener = "xdg-open");

    bool OpenUrl(std::string_view url) override;
    bool OpenPath(const std::filesystem::path& path) override;

private:
    bool Launch(const std::string& target) noexcept;

    std::string opener_;
};

}  // namespace tallyvane::platform
