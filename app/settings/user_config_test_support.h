#pragma once

// Test support for the settings store's tests: a machine-wide folder and a per-user file in a
// scratch folder, and the store over them.

#include <filesystem>
#include <fstream>
#include <string_view>

#include "app/settings/user_config.h"
#include "testing/connection/captured_log.h"
#include "testing/files/temp_folder_test.h"

namespace tallyvane::app {

class UserConfigTest : public testing::TempFolderTest {
protected:
    std::filesystem::path MachineFolder() const { return dir_ / "machine"; }
    std::filesystem::path MachineFile() const { return MachineFolder() / "appsettings.json"; }
    std::filesystem::path UserFile() const { return dir_ / "user" / "Tallyvane" / "appsettings.json"; }

    //! A fresh store, as a new process would make it.
    UserConfig Config() const { return UserConfig({MachineFile(), UserFile()}, log_.Logger()); }

    static void Write(const std::filesystem::path& file, std::string_view text) {
        std::filesystem::create_directories(file.parent_path());
        std::ofstream(file, std::ios::binary | std::ios::trunc) << text;
    }
    static std::string Read(const std::filesystem::path& file) { return testing::ReadAll(file); }

    connection::CapturedLog log_;
};

}  // namespace tallyvane::app
