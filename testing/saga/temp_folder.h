#pragma once

#include <filesystem>
#include <string_view>

namespace tallyvane::testing {

//! A new, empty folder under the system's temporary folder ($TMPDIR or /tmp),
//! removed with everything in it when the object goes. It is made traversable
//! (0755), so that the Firebird server can reach databases created inside it.
class TempFolder {
public:
    explicit TempFolder(std::string_view prefix = "tallyvane");
    ~TempFolder();
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    const std::filesystem::path& Path() const { return path_; }

private:
    std::filesystem::path path_;
};

}  // namespace tallyvane::testing
