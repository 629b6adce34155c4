// The desktop program ends in order on SIGINT and SIGTERM once it has connected to Firebird (whose
// client installs its own handlers for both at its first attach): its windows close, its log says
// why, and its exit code is 128 plus the signal's number.

#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "app/program/test_server_settings.h"
#include "platform/known_folders.h"
#include "testing/files/temp_folder_test.h"
#include "testing/saga/saga_fixture.h"

extern char** environ;

namespace tallyvane::app {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

//! The text of every log file in `folder`, oldest name first.
std::string Logs(const fs::path& folder) {
    std::string text;
    std::error_code error;
    for (const auto& entry : fs::directory_iterator(folder, error)) {
        if (entry.path().filename().string().starts_with("Tallyvane-")) text += testing::ReadAll(entry.path());
    }
    return text;
}

class ProgramSignalTest : public testing::TempFolderTest {
protected:
    void SetUp() override {
        TempFolderTest::SetUp();
        if (!HasTestServer()) GTEST_SKIP() << "no Firebird server in the environment";
    }

    //! Starts the program on the offscreen display over `saga`, its settings from the environment
    //! alone, its machine-wide and per-user folders in the test's own, its log in `logs`.
    pid_t Start(const fs::path& saga, const fs::path& logs) {
        std::vector<std::string> variables;
        for (char** entry = environ; *entry != nullptr; ++entry) {
            const std::string variable = *entry;
            if (!variable.starts_with("TALLYVANE_") && !variable.starts_with("DISPLAY=") &&
                !variable.starts_with("WAYLAND_DISPLAY=") && !variable.starts_with("HOME=") &&
                !variable.starts_with("XDG_") && !variable.starts_with("QT_")) {
                variables.push_back(variable);
            }
        }
        fs::create_directories(dir_ / "machine");
        for (const std::string& variable : std::vector<std::string>{
                 "QT_QPA_PLATFORM=offscreen", "HOME=" + (dir_ / "home").string(),
                 std::string(platform::KnownFolders::kMachineDataFolderVariable) + "=" +
                     (dir_ / "machine" / "tallyvane").string(),
                 "XDG_DATA_HOME=" + (dir_ / "home" / "data").string(), "TALLYVANE_LogFolder=" + logs.string(),
                 "TALLYVANE_Saga__SagaFolder=" + saga.string()}) {
            variables.push_back(variable);
        }
        for (const auto& [name, value] : TestServerSagaSettings()) variables.push_back(name + "=" + value);
        std::vector<char*> environment;
        for (auto& variable : variables) environment.push_back(variable.data());
        environment.push_back(nullptr);
        std::string program = TALLYVANE_PROGRAM;
        char* argv[] = {program.data(), nullptr};
        pid_t child = -1;
        if (::posix_spawn(&child, program.c_str(), nullptr, nullptr, argv, environment.data()) != 0) return -1;
        return child;
    }

    //! The child's exit status within `limit`; -1 when it is still running then (it is killed).
    static int WaitExit(pid_t child, std::chrono::seconds limit) {
        const auto deadline = std::chrono::steady_clock::now() + limit;
        int status = 0;
        while (std::chrono::steady_clock::now() < deadline) {
            if (::waitpid(child, &status, WNOHANG) == child) return status;
            std::this_thread::sleep_for(50ms);
        }
        ::kill(child, SIGKILL);
        ::waitpid(child, &status, 0);
        return -1;
    }
};

TEST_F(ProgramSignalTest, BothSignalsEndTheProgramInOrderAfterItHasConnectedToFirebird) {
    const testing::SagaFixture saga({.seed = 41, .firms = 2, .months = 1, .blocat_column = false});
    for (const int signal : {SIGTERM, SIGINT}) {
        SCOPED_TRACE(signal);
        const fs::path logs = dir_ / ("logs-" + std::to_string(signal));
        const pid_t child = Start(saga.Installation().root, logs);
        ASSERT_GT(child, 0);
        // The firms listed: the program has attached the master database.
        const auto deadline = std::chrono::steady_clock::now() + 60s;
        while (Logs(logs).find("Firm load completed") == std::string::npos &&
               std::chrono::steady_clock::now() < deadline) {
            std::this_thread::sleep_for(100ms);
        }
        ASSERT_NE(Logs(logs).find("Firm load completed"), std::string::npos) << Logs(logs);
        ASSERT_EQ(::kill(child, signal), 0);
        const int status = WaitExit(child, 30s);
        ASSERT_NE(status, -1) << "the program did not end";
        ASSERT_TRUE(WIFEXITED(status)) << "ended by signal " << (WIFSIGNALED(status) ? WTERMSIG(status) : 0);
        EXPECT_EQ(WEXITSTATUS(status), 128 + signal);
        const std::string log = Logs(logs);
        const std::string name = signal == SIGTERM ? "SIGTERM" : "SIGINT";
        const auto received = log.find(name + " received: the run is cancelled");
        EXPECT_NE(received, std::string::npos) << log;
        // Written once the windows had closed, before the log was closed.
        const auto ended = log.find("The program ended after " + name + ".\r\n");
        EXPECT_NE(ended, std::string::npos) << log;
        EXPECT_GT(ended, received);
    }
}

}  // namespace
}  // namespace tallyvane::app
