#pragma once

#include <filesystem>
#include <vector>

namespace tallyvane::platform {

//! Where this system keeps the browser that prints HTML pages to PDF without
//! a window, and what starting it here needs.
class HeadlessBrowser {
public:
    //! The places looked at, in order: Debian's chromium package.
    static std::vector<std::filesystem::path> KnownLocations();
    //! An absolute path to a regular file (through links) this account may run.
    static bool IsExecutableFile(const std::filesystem::path& path);
    //! Chromium will not start its sandbox for root: true when this program runs as root.
    static bool RunsAsRoot();
};

}  // namespace tallyvane::platform
