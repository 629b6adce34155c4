/*
 * Feeds a made-up mount table to the root filter, then asks for the real roots, of which only the
 * leading "/" is known.
 */
#include "platform/local_drives.h"

#include <gtest/gtest.h>

namespace tallyvane::platform {
namespace {

using Paths = std::vector<std::filesystem::path>;

TEST(LocalDrivesTest, FixedDrivesAreTheMountsOfLocalDisks) {
    // "/home" is listed twice and counts once. The text \040 is octal for 32, a blank, which gives
    // "/srv/date contabile". The last line has two fields where three are needed.
    const char* table =
        "proc /proc proc rw,relatime 0 0\n"
        "/dev/sda2 / ext4 rw,relatime 0 0\n"
        "tmpfs /run tmpfs rw 0 0\n"
        "/dev/sda3 /home ext4 rw 0 0\n"
        "/dev/nvme0n1p1 /srv/date\\040contabile xfs rw 0 0\n"
        "/dev/loop3 /snap/core/123 squashfs ro 0 0\n"
        "/dev/sr0 /media/cd iso9660 ro 0 0\n"
        "server:/export /mnt/nfs nfs4 rw 0 0\n"
        "//nas/saga /mnt/saga cifs rw 0 0\n"
        "/dev/sda3 /home ext4 rw 0 0\n"
        "incomplete line\n";
    // Devices are still looked up on the computer running the test; one that is not there counts
    // as fixed.
    EXPECT_EQ(LocalDrives::FixedDriveRoots(table), (Paths{"/", "/home", "/srv/date contabile"}));
    EXPECT_EQ(LocalDrives::FixedDriveRoots(""), Paths{"/"});
}

TEST(LocalDrivesTest, ThisComputerHasARootAndProgramFolders) {
    const Paths roots = LocalDrives::FixedDriveRoots();
    ASSERT_FALSE(roots.empty());
    EXPECT_EQ(roots.front(), "/");
    EXPECT_EQ(LocalDrives::ProgramFolders(), (Paths{"/opt", "/usr/local"}));
}

}  // namespace
}  // namespace tallyvane::platform
