#include "platform/local_drives.h"

#include <algorithm>
#include <array>
#include <fstream>
#include <sstream>
#include <string>
#include <system_error>

namespace tallyvane::platform {
namespace {

// File systems of discs and packed images: mounted from a block device, yet
// never where a program was installed by hand.
constexpr std::array<std::string_view, 4> kImageFileSystems = {"iso9660", "udf", "squashfs", "erofs"};

// The kernel writes blanks, tabs, new lines and backslashes of mount points
// as three-digit octal escapes ("\040").
std::string Unescape(std::string_view field) {
    std::string text;
    for (size_t i = 0; i < field.size(); ++i) {
        const auto is_octal = [&](size_t at) { return at < field.size() && field[at] >= '0' && field[at] <= '7'; };
        if (field[i] == '\\' && is_octal(i + 1) && is_octal(i + 2) && is_octal(i + 3)) {
            text += static_cast<char>((field[i + 1] - '0') * 64 + (field[i + 2] - '0') * 8 + (field[i + 3] - '0'));
            i += 3;
        } else {
            text += field[i];
        }
    }
    return text;
}

// Whether sysfs marks the disk of a device (a partition's parent disk) as
// removable: USB sticks and card readers. Unknown counts as fixed.
bool IsRemovable(const std::string& device) {
    std::error_code error;
    const auto real_device = std::filesystem::canonical(device, error);
    if (error) return false;
    auto block = std::filesystem::canonical(std::filesystem::path("/sys/class/block") / real_device.filename(), error);
    if (error) return false;
    if (std::filesystem::exists(block / "partition", error)) block = block.parent_path();
    std::ifstream flag(block / "removable");
    char value = '0';
    return flag >> value && value == '1';
}

}  // namespace

std::vector<std::filesystem::path> LocalDrives::FixedDriveRoots() {
    std::ifstream file("/proc/self/mounts");
    std::stringstream table;
    table << file.rdbuf();
    return FixedDriveRoots(table.str());
}

std::vector<std::filesystem::path> LocalDrives::FixedDriveRoots(std::string_view mount_table) {
    std::vector<std::filesystem::path> roots{"/"};
    std::istringstream lines{std::string(mount_table)};
    std::string line;
    while (std::getline(lines, line)) {
        std::istringstream fields(line);
        std::string device;
        std::string mount_point;
        std::string type;
        if (!(fields >> device >> mount_point >> type)) continue;
        if (!device.starts_with("/dev/") || device.starts_with("/dev/loop")) continue;
        if (std::find(kImageFileSystems.begin(), kImageFileSystems.end(), type) != kImageFileSystems.end()) continue;
        std::filesystem::path root = Unescape(mount_point);
        if (!root.is_absolute() || std::find(roots.begin(), roots.end(), root) != roots.end()) continue;
        if (IsRemovable(Unescape(device))) continue;
        roots.push_back(std::move(root));
    }
    return roots;
}

std::vector<std::filesystem::path> LocalDrives::ProgramFolders() { return {"/opt", "/usr/local"}; }

}  // namespace tallyvane::platform
