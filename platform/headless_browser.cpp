/*
 * Lists candidate browser programs under a root, and asks the system whether a path can be run and
 * whether this process has root's rights.
 */
#include "platform/headless_browser.h"

#include <sys/stat.h>
#include <unistd.h>

namespace tallyvane::platform {

std::vector<std::filesystem::path> HeadlessBrowser::KnownLocations(const std::filesystem::path& root) {
    return {root / "usr/lib/chromium/chromium-headless-shell", root / "usr/lib/chromium/chromium",
            root / "opt/google/chrome/chrome", root / "opt/microsoft/msedge/msedge"};
}

bool HeadlessBrowser::IsExecutableFile(const std::filesystem::path& path) {
    if (!path.is_absolute()) return false;
    struct stat facts {};
    // Execute permission on a directory means leave to search it, so access() alone would accept
    // folders.
    return ::stat(path.c_str(), &facts) == 0 && S_ISREG(facts.st_mode) && ::access(path.c_str(), X_OK) == 0;
}

bool HeadlessBrowser::RunsAsRoot() { return ::geteuid() == 0; }

}  // namespace tallyvane::platform
