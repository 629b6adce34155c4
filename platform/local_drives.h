#pragma once

#include <filesystem>
#include <string_view>
#include <vector>

namespace tallyvane::platform {

//! Where programs are installed on this computer: the counterpart of Windows'
//! fixed drives and its Program Files folders, which is where Saga installs
//! itself ("C:\SAGA C.3.0", "C:\Program Files (x86)\Saga ...").
class LocalDrives {
public:
    //! The roots of the computer's fixed disks, in the order the system lists
    //! them: "/" first, then the mount points of the local, non-removable
    //! block devices in /proc/self/mounts. Never empty.
    static std::vector<std::filesystem::path> FixedDriveRoots();
    //! The folders programs are installed in: "/opt" and "/usr/local".
    static std::vector<std::filesystem::path> ProgramFolders();

    //! The fixed-disk roots a mount table in the form of /proc/self/mounts
    //! lists: "/" first, then each mount point of a block device that is not a
    //! loop device, an optical or read-only image file system, or removable
    //! (as sysfs says), once, in table order.
    static std::vector<std::filesystem::path> FixedDriveRoots(std::string_view mount_table);
};

}  // namespace tallyvane::platform
