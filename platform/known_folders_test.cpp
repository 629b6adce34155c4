/*
 * Lays out a home folder, a user-dirs.dirs file and downloads folders for each row of a table,
 * points the environment at them, and compares the folder that is chosen. The rows reuse one
 * scratch folder and the same two variables, so each row sets up its whole state again.
 */
#include "platform/known_folders.h"

#include <gtest/gtest.h>

#include <fstream>
#include <optional>
#include <string>

#include "testing/files/saved_environment.h"
#include "testing/files/temp_folder_test.h"

namespace tallyvane::platform {
namespace {

namespace fs = std::filesystem;

class KnownFoldersTest : public testing::TempFolderTest {
protected:
    testing::SavedEnvironment environment_{"HOME", "XDG_CONFIG_HOME"};
};

//! The downloads folder as the account's desktop names it (user-dirs.dirs, in $XDG_CONFIG_HOME or
//! ~/.config), else ~/Downloads; none when neither is a folder.
TEST_F(KnownFoldersTest, TheDownloadsFolderIsTheOneTheDesktopNames) {
    const fs::path home = dir_ / "home";
    const fs::path elsewhere = dir_ / "descarcari";
    // "Lipsă" is never created, so its row shows that a named folder that is gone gives way to
    // ~/Downloads.
    const struct {
        const char* name;
        bool config_home;   // user-dirs.dirs in $XDG_CONFIG_HOME, else in ~/.config
        std::string value;  // what XDG_DOWNLOAD_DIR is set to; empty: no user-dirs.dirs
        bool downloads;     // whether ~/Downloads is there
        std::optional<fs::path> expected;
    } cases[] = {
        {"the desktop's, under the home", false, "$HOME/Descărcări", true, home / "Descărcări"},
        {"the desktop's, elsewhere", false, elsewhere.string(), true, elsewhere},
        {"in XDG_CONFIG_HOME", true, "$HOME/Descărcări", true, home / "Descărcări"},
        {"the desktop's is gone", false, "$HOME/Lipsă", true, home / "Downloads"},
        {"no user-dirs.dirs", false, "", true, home / "Downloads"},
        {"neither", false, "", false, std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Takes away dir_ itself, which create_directories then makes again. Without this,
        // ~/Downloads from an earlier row would still be there for "neither".
        fs::remove_all(dir_);
        fs::create_directories(home / "Descărcări");
        fs::create_directories(elsewhere);
        if (c.downloads) fs::create_directories(home / "Downloads");
        ::setenv("HOME", home.c_str(), 1);
        // The file is written in one place only. In the XDG_CONFIG_HOME row ~/.config holds
        // nothing, so a lookup that ignored the variable would end at ~/Downloads and fail.
        const fs::path config = c.config_home ? dir_ / "config" : home / ".config";
        if (c.config_home) {
            ::setenv("XDG_CONFIG_HOME", config.c_str(), 1);
        } else {
            ::unsetenv("XDG_CONFIG_HOME");
        }
        if (!c.value.empty()) {
            fs::create_directories(config);
            // Two other lines come first, so the lookup has to skip what does not match. The
            // temporary stream closes at the end of the statement, which puts the text on disk
            // before Downloads reads it.
            std::ofstream(config / "user-dirs.dirs") << "# written by xdg-user-dirs-update\n"
                                                     << "XDG_DESKTOP_DIR=\"$HOME/Birou\"\n"
                                                     << "XDG_DOWNLOAD_DIR=\"" << c.value << "\"\n";
        }
        EXPECT_EQ(KnownFolders::Downloads(), c.expected);
    }
}

}  // namespace
}  // namespace tallyvane::platform
