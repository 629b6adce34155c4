/*
 * Puts a small script in place of the desktop's handler and reads from a file which arguments it
 * received. The launcher returns before the handler has run, so the tests wait for that file to
 * appear. Refused targets are checked by the returned false alone.
 */
#include "platform/shell_launcher.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <chrono>
#include <fstream>
#include <sstream>
#include <thread>

#include "testing/files/temp_folder_test.h"

namespace tallyvane::platform {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

//! A handler that writes each argument it got on a line of its own into `record`.
fs::path WriteRecordingOpener(const fs::path& folder, const fs::path& record) {
    // The script writes to a ".tmp" name and moves it into place when done, so a waiting test
    // never reads half a record.
    const fs::path opener = folder / "opener";
    std::ofstream(opener) << "#!/bin/sh\nfor a in \"$@\"; do printf '%s\\n' \"$a\"; done > " << record.string()
                          << ".tmp\nmv " << record.string() << ".tmp " << record.string() << "\n";
    fs::permissions(opener, fs::perms::owner_all);
    return opener;
}

std::string WaitForText(const fs::path& path) {
    // Waits up to 5 seconds, 500 rounds of 10 ms. If the file never comes, the text is empty and
    // the caller's comparison fails.
    for (int i = 0; i < 500 && !fs::exists(path); ++i) std::this_thread::sleep_for(10ms);
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

class ShellLauncherTest : public testing::TempFolderTest {};

TEST_F(ShellLauncherTest, TheTargetReachesTheHandlerAsOneArgumentWithoutAShell) {
    const fs::path record = dir_ / "args";
    ShellLauncher launcher(WriteRecordingOpener(dir_, record).string());
    const std::string planted = (dir_ / "planted").string();
    // A shell would split this at the space and the semicolon and run touch. The single recorded
    // line and the absent "planted" file show that neither happened.
    const std::string url = "https://tallyvane.ro/a b?x=$(touch " + planted + ");touch " + planted + "&y='`q`'";
    ASSERT_TRUE(launcher.OpenUrl(url));
    EXPECT_EQ(WaitForText(record), url + "\n");
    EXPECT_FALSE(fs::exists(planted));

    // Otherwise the next wait would end at once with the record of the first launch.
    fs::remove(record);
    // The folder is never created: OpenPath asks only for an absolute path and leaves the rest to
    // the handler.
    const fs::path folder = dir_ / "Raport; rm -rf ~ $HOME";
    ASSERT_TRUE(launcher.OpenPath(folder));
    EXPECT_EQ(WaitForText(record), folder.string() + "\n");
}

TEST_F(ShellLauncherTest, RefusesWhatIsNotAWebAddressOrAnAbsolutePath) {
    ShellLauncher launcher(WriteRecordingOpener(dir_, dir_ / "args").string());
    // Covers other schemes, text that looks like an option, a line break inside a valid address,
    // and empty text.
    for (const char* url : {"file:///etc/passwd", "--help", "javascript:alert(1)", "ftp://x", "https://a\nb", ""}) {
        EXPECT_FALSE(launcher.OpenUrl(url)) << url;
    }
    EXPECT_FALSE(launcher.OpenPath("relative/folder"));
    EXPECT_FALSE(launcher.OpenPath("-x"));
    // The scheme matches in any case, yet the address is handed on exactly as typed.
    EXPECT_TRUE(launcher.OpenUrl("HTTPS://tallyvane.ro"));
    EXPECT_EQ(WaitForText(dir_ / "args"), "HTTPS://tallyvane.ro\n");
}

TEST_F(ShellLauncherTest, AMissingHandlerIsReportedNotThrown) {
    // The path contains a slash, so PATH is not searched and the start is sure to fail.
    ShellLauncher launcher((dir_ / "no-such-opener").string());
    EXPECT_FALSE(launcher.OpenUrl("https://tallyvane.ro"));
}

}  // namespace
}  // namespace tallyvane::platform
