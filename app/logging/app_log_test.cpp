/*
 * Builds real logs over a scratch folder, sends events through named loggers and reads the
 * resulting file back as text. The registered secrets, the default logger and the folder's
 * environment variable belong to the whole process, so each test has to leave them as it found
 * them. The expected lines end in a carriage return and a line feed.
 */
#include "app/logging/app_log.h"

#include <gtest/gtest.h>
#include <spdlog/spdlog.h>
#include <unistd.h>

#include "app/logging/log_folder.h"
#include "app/logging/secret_redactor.h"
#include "core/common/log.h"
#include "core/config/configuration_builder.h"
#include "testing/files/temp_folder_test.h"

namespace tallyvane::app {
namespace {

namespace fs = std::filesystem;

class AppLogTest : public testing::TempFolderTest {
protected:
    config::ConfigurationSection Settings(const fs::path& folder) const {
        config::ConfigurationBuilder builder;
        builder.AddData({{"Logging:FileFolder", folder.string()}});
        return builder.Build();
    }
    void TearDown() override {
        // Registered secrets outlive the log, so without this a later test's text could be masked
        // by a value registered here.
        SecretRedactor::Clear();
        TempFolderTest::TearDown();
    }
};

TEST_F(AppLogTest, EverySourceWritesToTheDailyFileUnderTheLevelRules) {
    // Neither level exists yet, so the build has to create both.
    const fs::path folder = dir_ / "new" / "logs";
    std::optional<fs::path> file;
    {
        const auto log = AppLog::Build(Settings(folder));
        EXPECT_TRUE(fs::is_directory(folder));
        common::GetLogger("Tallyvane.Data.FreeTabLocator")->info("located {Folder}", fmt::arg("Folder", "/ft"));
        common::GetLogger("Tallyvane.Data.FreeTabLocator")->trace("too fine");
        common::GetLogger("Microsoft.Hosting")->info("framework chatter");
        common::GetLogger("Microsoft.Hosting")->warn("framework warning");
        common::GetLogger("System")->debug("framework debug");
        // Shares the prefix but has no dot after it, so the framework threshold must not apply.
        common::GetLogger("Microsoftish")->info("not the framework");
        common::GetLogger("Tallyvane.Run")->error("failed:\n{Error}", fmt::arg("Error", "inner"));
        spdlog::info("no source");
        // Taken while the log still exists; the file is read after the block, once it has been
        // closed.
        file = log->CurrentFile();
    }
    ASSERT_TRUE(file.has_value());
    EXPECT_EQ(file->parent_path(), folder);
    const std::string text = testing::ReadAll(*file);
    EXPECT_NE(text.find("[INF] Tallyvane.Data.FreeTabLocator located /ft\r\n"), std::string::npos) << text;
    EXPECT_NE(text.find("[WRN] Microsoft.Hosting framework warning\r\n"), std::string::npos);
    EXPECT_NE(text.find("[INF] Microsoftish not the framework\r\n"), std::string::npos);
    // The line feed inside the message also reaches the file as a carriage return and line feed.
    EXPECT_NE(text.find("[ERR] Tallyvane.Run failed:\r\ninner\r\n"), std::string::npos);
    // The two spaces surround the empty name of the default logger.
    EXPECT_NE(text.find("[INF]  no source\r\n"), std::string::npos);
    // The first is below debug; the other two are below warning and come from framework sources.
    for (const char* absent : {"too fine", "framework chatter", "framework debug"}) {
        EXPECT_EQ(text.find(absent), std::string::npos) << absent;
    }
}

TEST_F(AppLogTest, SecretsNeverReachTheFile) {
    SecretRedactor::Register("brindlevox");
    const auto log = AppLog::Build(Settings(dir_));
    // Covers both ways of masking: the first word is registered above, while the second is caught
    // only by the "Password=" before it.
    common::GetLogger("Tallyvane.Connection")->warn("attach refused for brindlevox; Password=hunter22");
    // Read while the log is still open, so an event must be in the file without waiting for the
    // close.
    const std::string text = testing::ReadAll(*log->CurrentFile());
    EXPECT_EQ(text.find("brindlevox"), std::string::npos);
    EXPECT_EQ(text.find("hunter22"), std::string::npos);
    EXPECT_NE(text.find("attach refused for ***; Password=***"), std::string::npos);
}

TEST_F(AppLogTest, DestroyingTheLogClosesItsFileForGood) {
    auto log = AppLog::Build(Settings(dir_));
    // Holding this pointer keeps the logger and its sink alive after the log is gone.
    const auto kept = common::GetLogger("Tallyvane.KeptElsewhere");
    kept->info("while open");
    const fs::path file = *log->CurrentFile();
    EXPECT_TRUE(testing::IsOpenInThisProcess(file));
    log.reset();
    EXPECT_FALSE(testing::IsOpenInThisProcess(file));
    kept->info("after close");
    // A new look-up follows the restored default log, so it must not lead back to the closed file.
    common::GetLogger("Tallyvane.KeptElsewhere")->info("looked up again");
    const std::string text = testing::ReadAll(file);
    EXPECT_NE(text.find("while open"), std::string::npos);
    EXPECT_EQ(text.find("after close"), std::string::npos);
    EXPECT_EQ(text.find("looked up again"), std::string::npos);
}

TEST_F(AppLogTest, AnUnusableFolderStopsTheBuild) {
    EXPECT_THROW(AppLog::Build(Settings("")), fs::filesystem_error);
    // A regular file in the middle of the path makes creating the directories fail.
    std::ofstream(dir_ / "file") << "x";
    EXPECT_THROW(AppLog::Build(Settings(dir_ / "file" / "logs")), fs::filesystem_error);
}

TEST_F(AppLogTest, TheLogFolderComesFromTheSettingsThenTheEnvironmentThenTheUserFolder) {
    const char* previous = std::getenv(LogFolder::kEnvironmentVariable);
    // Copied into a string because the setenv calls below may invalidate the pointer from getenv.
    const std::optional<std::string> saved = previous ? std::optional<std::string>(previous) : std::nullopt;
    ::setenv(LogFolder::kEnvironmentVariable, "/from/environment", 1);
    const auto settings = Settings("/from/settings");
    EXPECT_EQ(LogFolder::Resolve(&settings), "/from/settings");
    EXPECT_EQ(LogFolder::Resolve(nullptr), "/from/environment");
    // A section without the key falls through to the environment just as a null pointer does.
    const config::ConfigurationSection none;
    EXPECT_EQ(LogFolder::Resolve(&none), "/from/environment");
    ::setenv(LogFolder::kEnvironmentVariable, "", 1);
    // A variable that is set but empty still counts as an answer: the result is the empty path,
    // which Build refuses, not the user folder.
    EXPECT_EQ(LogFolder::Resolve(nullptr), "");
    ::unsetenv(LogFolder::kEnvironmentVariable);
    EXPECT_EQ(LogFolder::Resolve(&none).filename(), "logs");
    EXPECT_EQ(LogFolder::Resolve(&none).parent_path().filename(), "Tallyvane");
    // Nothing to do when it was not set before, since it has just been unset.
    if (saved) ::setenv(LogFolder::kEnvironmentVariable, saved->c_str(), 1);
}

}  // namespace
}  // namespace tallyvane::app
