#pragma once

#include <filesystem>
#include <vector>

namespace tallyvane::platform {

//! Where this system keeps the browser that prints HTML pages to PDF without
//! a window, and what starting it here needs.
class HeadlessBrowser {
public:
    //! The places looked at, in order, under `root` (the file system's root; a
    //! scratch folder in a test): Chromium's headless shell as Debian's
    //! chromium-headless-shell package installs it, then Chromium as the chromium
    //! package does (the programs themselves in /usr/lib/chromium, not the
    //! /usr/bin wrapper scripts, which add flags of their own), then Google Chrome
    //! (/opt/google/chrome/chrome) and Microsoft Edge (/opt/microsoft/msedge/msedge)
    //! where their own Linux packages put them. The headless shell comes first:
    //! it is the same engine without the browser's windows, profile services and
    //! built-in pages, so it prints the same pages in about half the time and
    //! processor a print of the whole browser costs.
    static std::vector<std::filesystem::path> KnownLocations(const std::filesystem::path& root = "/");
    //! An absolute path to a regular file (through links) this account may run.
    static bool IsExecutableFile(const std::filesystem::path& path);
    //! Chromium will not start its sandbox for root: true when this program runs as root.
    static bool RunsAsRoot();
};

}  // namespace tallyvane::platform
