#pragma once

#include "core/discovery/saga_install_sources.h"

namespace tallyvane::discovery {

//! The file system of this computer: its fixed disks and program folders (platform::LocalDrives);
//! folders whose names start with "." are hidden and never listed.
class RealInstallFilesystem final : public ISagaInstallFilesystem {
public:
    bool HasFile(const std::string& path) override;
    bool HasDirectory(const std::string& path) override;
    std::vector<std::string> GetFixedDriveRoots() override;
    std::vector<std::string> GetProgramFilesRoots() override;
    std::vector<std::string> EnumerateDirectories(const std::string& root, std::string_view pattern) override;
    std::optional<std::string> ReadFirstLine(const std::string& path) override;
    //! By the owner and mode bits; a path that cannot be read counts as foreign.
    PlaceTrust TrustOf(const std::string& path) override;
    //! Whether a name matches a pattern of "*" and "?", ASCII letter case ignored.
    static bool Matches(std::string_view name, std::string_view pattern);
};

}  // namespace tallyvane::discovery
