#pragma once

// Test support: a folder on a file system of a few hundred kilobytes, to see
// what a program leaves behind when the disk fills up. Header-only.

#include <sys/mount.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <system_error>

namespace tallyvane::testing {

//! A tmpfs of `bytes` mounted on a new folder, unmounted and removed when the
//! object goes away. Mounting needs the rights of root; Mounted() says
//! whether it worked, so a test without them can take another way or skip.
class SmallFileSystem {
public:
    SmallFileSystem(std::filesystem::path folder, std::uintmax_t bytes) : folder_(std::move(folder)) {
        std::filesystem::create_directories(folder_);
        const std::string options = "size=" + std::to_string(bytes) + ",mode=0777";
        mounted_ = ::mount("tmpfs", folder_.c_str(), "tmpfs", MS_NOSUID | MS_NODEV, options.c_str()) == 0;
    }
    ~SmallFileSystem() {
        if (mounted_) ::umount2(folder_.c_str(), MNT_DETACH);
        std::error_code ignored;
        std::filesystem::remove_all(folder_, ignored);
    }
    SmallFileSystem(const SmallFileSystem&) = delete;
    SmallFileSystem& operator=(const SmallFileSystem&) = delete;

    bool Mounted() const { return mounted_; }
    const std::filesystem::path& Path() const { return folder_; }

    //! Fills the file system with `name` until fewer than `leave` bytes are free.
    void FillLeaving(const std::string& name, std::uintmax_t leave) const {
        std::ofstream filler(folder_ / name, std::ios::binary);
        const std::string block(4096, 'x');
        while (std::filesystem::space(folder_).available >= leave + block.size() && filler.write(block.data(), 4096)) {
            filler.flush();
        }
    }

private:
    std::filesystem::path folder_;
    bool mounted_ = false;
};

}  // namespace tallyvane::testing
