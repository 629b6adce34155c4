#include "app/logging/crash_handler.h"

#include <gtest/gtest.h>

#include <regex>
#include <stdexcept>
#include <thread>

#include "app/logging/secret_redactor.h"
#include "testing/files/temp_folder_test.h"

namespace tallyvane::app {
namespace {

namespace fs = std::filesystem;

class CrashHandlerTest : public testing::TempFolderTest {
protected:
    void SetUp() override {
        TempFolderTest::SetUp();
        CrashHandler::ResetAlertCountForTesting();
        // The recorder captures this fixture, so TearDown must remove it before the fixture is
        // destroyed.
        CrashHandler::SetAlertForTesting([this](const std::string& title, const std::string& text) {
            alerts_.emplace_back(title, text);
            return true;
        });
    }
    void TearDown() override {
        CrashHandler::SetAlertForTesting(nullptr);
        CrashHandler::ResetAlertCountForTesting();
        // Registered secrets outlive a test; without this, a later report could have the same word
        // masked.
        SecretRedactor::Clear();
        TempFolderTest::TearDown();
    }

    std::vector<fs::path> Reports() const {
        std::vector<fs::path> reports;
        for (const auto& entry : fs::directory_iterator(dir_)) reports.push_back(entry.path());
        return reports;
    }
    static std::vector<std::string> LinesOf(const std::string& text) {
        std::vector<std::string> lines;
        std::size_t start = 0;
        // Splits at CR LF only, so a bare line feed would stay inside a line and fail the
        // comparisons. What follows the last CR LF, possibly nothing, becomes the final element.
        for (std::size_t end; (end = text.find("\r\n", start)) != std::string::npos; start = end + 2) {
            lines.push_back(text.substr(start, end - start));
        }
        lines.push_back(text.substr(start));
        return lines;
    }

    std::vector<std::pair<std::string, std::string>> alerts_;
};

// Builds a chain whose outermost exception carries the highest number: Nested(2) is a logic_error
// "level 2" holding a runtime_error "level 1". Each call rethrows the shorter chain so that
// throw_with_nested can capture it as the exception being handled.
std::exception_ptr Nested(int levels) {
    try {
        try {
            if (levels <= 1) throw std::runtime_error("level 1");
            std::rethrow_exception(Nested(levels - 1));
        } catch (...) {
            // The innermost exception goes on unwrapped; otherwise level 1 would get a second
            // layer.
            if (levels <= 1) throw;
            std::throw_with_nested(std::logic_error("level " + std::to_string(levels)));
        }
    } catch (...) {
        return std::current_exception();
    }
}

TEST_F(CrashHandlerTest, AReportNamesWhereWhatAndOnWhat) {
    const auto path = CrashHandler::TryWriteCrashReport(CrashHandler::kDispatcher, Nested(2), dir_);
    ASSERT_TRUE(path.has_value());
    EXPECT_TRUE(std::regex_match(path->filename().string(), std::regex(R"(crash-\d{8}-\d{6}-[0-9a-f]{8}\.log)")));
    const std::string text = testing::ReadAll(*path);
    // The file must start with its text, not with a UTF-8 byte order mark.
    EXPECT_FALSE(text.starts_with("\xEF\xBB\xBF"));
    const auto lines = LinesOf(text);
    ASSERT_GE(lines.size(), 12u);
    EXPECT_EQ(lines[0], "Tallyvane crash report");
    EXPECT_TRUE(std::regex_match(lines[1], std::regex(R"(When \(local\): \d{4}-\d\d-\d\d \d\d:\d\d:\d\d)")));
    EXPECT_EQ(lines[2], "Where:        Dispatcher.UnhandledException");
    EXPECT_TRUE(std::regex_match(lines[3], std::regex(R"(Version:      \d+\.\d+\.\d+\.\d+)"))) << lines[3];
    EXPECT_TRUE(lines[4].starts_with("OS:           Linux ")) << lines[4];
    EXPECT_TRUE(lines[5].starts_with("Runtime:      GCC ")) << lines[5];
    EXPECT_EQ(lines[6], std::string(72, '-'));
    EXPECT_EQ(lines[7], "std::logic_error: level 2");
    // The trace line of the outer failure: there is no trace and depth 0 has no indent. The inner
    // failure's counterpart below holds the two blanks of depth 1.
    EXPECT_EQ(lines[8], "");
    EXPECT_EQ(lines[9], "--- inner ---");
    EXPECT_EQ(lines[10], "  std::runtime_error: level 1");
    EXPECT_EQ(lines[11], "  ");
    // The first line feed in the file must be the one that belongs to the first CR LF.
    EXPECT_EQ(text.find('\n', 0), text.find("\r\n") + 1);
}

TEST_F(CrashHandlerTest, ElevenLevelsAtMost) {
    const auto path = CrashHandler::TryWriteCrashReport(CrashHandler::kUnobservedTask, Nested(13), dir_);
    ASSERT_TRUE(path.has_value());
    const std::string text = testing::ReadAll(*path);
    // Level 13 is at depth 0, so level 3 is at depth 10 with 10 * 2 = 20 blanks, and level 2 would
    // be at depth 11, past the limit.
    EXPECT_NE(text.find("\r\n" + std::string(20, ' ') + "std::logic_error: level 3\r\n"), std::string::npos);
    EXPECT_EQ(text.find(": level 2"), std::string::npos);
    std::size_t inner = 0;
    for (std::size_t at = text.find("--- inner ---"); at != std::string::npos;
         at = text.find("--- inner ---", at + 1)) {
        ++inner;
    }
    // The eleventh level's inner failure is announced but not written.
    EXPECT_EQ(inner, 11u);
}

TEST_F(CrashHandlerTest, NoPasswordReachesAReport) {
    // Only the first word is registered; the password in the connection string has to be masked by
    // its form alone.
    SecretRedactor::Register("brindlevox");
    const auto failure = std::make_exception_ptr(
        std::runtime_error("attach with brindlevox failed; connection string User=SYSDBA;Password=hunter22"));
    const auto path = CrashHandler::TryWriteCrashReport(CrashHandler::kDispatcher, failure, dir_);
    const std::string text = testing::ReadAll(*path);
    EXPECT_EQ(text.find("brindlevox"), std::string::npos);
    EXPECT_EQ(text.find("hunter22"), std::string::npos);
    EXPECT_NE(text.find("attach with *** failed"), std::string::npos);
}

TEST_F(CrashHandlerTest, AtMostThreeAlertsInTheLifeOfAProcess) {
    ::setenv("TALLYVANE_LogFolder", dir_.c_str(), 1);
    for (int i = 0; i < 4; ++i) {
        CrashHandler::HandleDispatcherFailure(std::make_exception_ptr(std::runtime_error("UI " + std::to_string(i))));
    }
    CrashHandler::HandleUnobservedTaskFailure(std::make_exception_ptr(std::runtime_error("background")));
    ::unsetenv("TALLYVANE_LogFolder");
    // Four dispatcher failures and one background failure each leave a file, although the alerts
    // stop at three and the background one raises none. The files can fall in the same second, so
    // the random part of the name has to keep them apart.
    EXPECT_EQ(Reports().size(), 5u);
    ASSERT_EQ(alerts_.size(), 3u);
    EXPECT_EQ(alerts_[0].first, "Tallyvane — eroare");
    EXPECT_TRUE(alerts_[0].second.starts_with("A apărut o eroare neașteptată.\n\nDetaliile au fost salvate în:\n" +
                                              dir_.string() + "/crash-"));
    EXPECT_TRUE(
        alerts_[0].second.ends_with(".log\n\nTrimiteți acest fișier (sau pachetul „Diagnostic”) către furnizor."));
}

TEST_F(CrashHandlerTest, AReportThatCannotBeWrittenIsSaidSo) {
    // A regular file stands where a parent folder is needed, so creating the folder fails whatever
    // the user's rights are.
    std::ofstream(dir_ / "file") << "x";
    EXPECT_EQ(CrashHandler::TryWriteCrashReport(CrashHandler::kDispatcher, std::make_exception_ptr(std::bad_alloc()),
                                                dir_ / "file" / "logs"),
              std::nullopt);
    EXPECT_EQ(CrashHandler::CrashDialogText(std::nullopt),
              "A apărut o eroare neașteptată.\n\nDetaliile nu au putut fi salvate pe disc.\n\n"
              "Trimiteți acest fișier (sau pachetul „Diagnostic”) către furnizor.");
}

TEST_F(CrashHandlerTest, AnExceptionNothingCaughtLeavesAReportAsTheProcessEnds) {
    ::setenv("TALLYVANE_LogFolder", dir_.c_str(), 1);
    // The statement runs in a child process, so the handler and alert set there do not reach the
    // parent. The child inherits the environment variable, which is why it is set beforehand. The
    // empty pattern accepts whatever the child prints.
    EXPECT_DEATH(
        {
            CrashHandler::SetAlertForTesting([](const std::string&, const std::string&) { return true; });
            CrashHandler::Install();
            std::thread([] { throw std::runtime_error("worker gave up"); }).join();
        },
        "");
    ::unsetenv("TALLYVANE_LogFolder");
    const auto reports = Reports();
    ASSERT_EQ(reports.size(), 1u);
    const std::string text = testing::ReadAll(reports.front());
    EXPECT_NE(text.find("Where:        UnhandledException\r\n"), std::string::npos);
    // The first frame directly follows the message, which shows that the terminate path passes a
    // stack trace on.
    EXPECT_NE(text.find("std::runtime_error: worker gave up\r\n   at "), std::string::npos) << text;
}

TEST_F(CrashHandlerTest, AThrownObjectThatIsNoExceptionIsNamed) {
    ::setenv("TALLYVANE_LogFolder", dir_.c_str(), 1);
    EXPECT_DEATH(
        {
            CrashHandler::SetAlertForTesting([](const std::string&, const std::string&) { return true; });
            CrashHandler::Install();
            std::thread([] { throw 42; }).join();
        },
        "");
    ::unsetenv("TALLYVANE_LogFolder");
    const auto reports = Reports();
    ASSERT_EQ(reports.size(), 1u);
    // The int arrives wrapped in a runtime_error, so the report names that type first and the
    // thrown type in the message.
    EXPECT_NE(testing::ReadAll(reports.front()).find("std::runtime_error: Non-exception crash object: int\r\n"),
              std::string::npos);
}

}  // namespace
}  // namespace tallyvane::app
