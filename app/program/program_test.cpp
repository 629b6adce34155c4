/*
 * Checks the command line of the built program from the outside, by running it as a child process,
 * and the argument helpers of Program from the inside, by calling them directly. RunProgram
 * carries the outside checks: it builds one shell command, reads its output to the end and turns
 * its wait status into an exit code. The expected texts come mostly from Program itself, so the
 * process and the in-process calls have to agree. The cases also pin the order in which Main looks
 * at its arguments.
 */
#include "app/program/program.h"

#include <gtest/gtest.h>
#include <sys/wait.h>

#include <array>
#include <cstdio>
#include <string>

#include "core/common/build_version.h"
#include "testing/files/temp_folder_test.h"

namespace tallyvane::app {
namespace {

// An exit code still at -1 means that no pipe could be opened or that the shell did not exit
// normally, so it matches no expected code.
struct ProgramRun {
    std::string output;
    int exit_code = -1;
};

//! Runs the built program with `arguments`, without a display unless `environment` ("NAME=value …")
//! gives one, and collects its standard output.
ProgramRun RunProgram(const std::string& arguments, const std::string& environment = "") {
    // A program that opened its windows instead would wait for a user: it is ended after 20 s.
    const std::string command =
        "timeout 20 env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM -u "
        "TALLYVANE_SagaWebRoot " +
        environment + " '" + std::string(TALLYVANE_PROGRAM) + "' " + arguments;
    ProgramRun run;
    FILE* pipe = ::popen(command.c_str(), "r");
    if (pipe == nullptr) return run;
    // A line longer than 255 characters arrives in several pieces, which the appending joins
    // again.
    std::array<char, 256> buffer{};
    while (std::fgets(buffer.data(), buffer.size(), pipe) != nullptr) run.output += buffer.data();
    // Waits for the command to end, so it comes after the reading has reached the end of the
    // output. A run cut off by the time limit shows here as the 124 of timeout.
    const int status = ::pclose(pipe);
    run.exit_code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return run;
}

TEST(ProgramTest, VersionPrintsTheBuiltVersionWithoutADisplay) {
    const std::string expected = common::BuildVersion::Informational().value_or(common::BuildVersion::AssemblyText());
    ASSERT_FALSE(expected.empty());
    EXPECT_EQ(Program::VersionLine(), expected);
    // Main looks for --version before anything else, so neither the import switch nor a stray word
    // beside it changes the result.
    for (const char* arguments : {"--version", "--import-sagaweb backup.zip --version", "x --version y"}) {
        const ProgramRun run = RunProgram(arguments);
        EXPECT_EQ(run.output, expected + "\n") << arguments;
        EXPECT_EQ(run.exit_code, 0) << arguments;
    }
}

TEST(ProgramTest, TheImportSwitchRunsWithoutTheWindows) {
    // Without a scratch store the import is refused at once (the import itself: SagaWebImportCommandTest).
    const ProgramRun run = RunProgram("--import-sagaweb backup.zip 2>/dev/null");
    EXPECT_EQ(run.exit_code, 1);
    EXPECT_EQ(run.output,
              "--import-sagaweb: refused — set TALLYVANE_SagaWebRoot to a scratch store folder; this switch never "
              "writes the user's real Saga Web store.\n");
}

TEST(ProgramTest, WithoutADisplayTheUsageIsPrintedInsteadOfTheToolkitsAbort) {
    const std::string usage = Program::Usage();
    EXPECT_NE(usage.find("--import-sagaweb BACKUP"), std::string::npos);
    // "--version --help" prints the version alone because that switch is tested first.
    // "report.pdf" has no leading dash, so it passes the option check and ends at the missing
    // display with 1, not 2.
    const struct {
        const char* arguments;
        int exit_code;
        std::string output;  //!< standard output and error together
    } cases[] = {
        {"--help", 0, usage},
        {"--import-sagaweb backup.zip --help", 0, usage},
        {"--version --help", 0, Program::VersionLine() + "\n"},
        {"--bogus", 2, "tallyvane: unknown option '--bogus'\n" + usage},
        {"--Version", 2, "tallyvane: unknown option '--Version'\n" + usage},
        {"", 1, "tallyvane: no display to open the windows on (neither WAYLAND_DISPLAY nor DISPLAY is set)\n" + usage},
        {"report.pdf", 1,
         "tallyvane: no display to open the windows on (neither WAYLAND_DISPLAY nor DISPLAY is set)\n" + usage},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.arguments);
        // Usage errors go to standard error, which the pipe carries only after this redirection.
        const ProgramRun run = RunProgram(std::string(c.arguments) + " 2>&1");
        EXPECT_EQ(run.exit_code, c.exit_code);
        EXPECT_EQ(run.output, c.output);
    }
}

class ProgramDisplayTest : public testing::TempFolderTest {};

TEST_F(ProgramDisplayTest, TheCommandLineIsReadTheSameWithAnyDisplayOrNone) {
    const std::string usage = Program::Usage();
    const struct {
        const char* arguments;
        int exit_code;
        std::string output;  //!< standard output and error together
    } cases[] = {
        {"--bogus", 2, "tallyvane: unknown option '--bogus'\n" + usage},
        {"report.pdf -x", 2, "tallyvane: unknown option '-x'\n" + usage},
        {"--help", 0, usage},
        {"--version", 0, Program::VersionLine() + "\n"},
    };
    // What a program that went on to the windows would write stays in the scratch folder.
    const std::string scratch = "HOME='" + dir_.string() + "' XDG_DATA_HOME='" + dir_.string() +
                                "' TALLYVANE_LogFolder='" + dir_.string() + "' TALLYVANE_MachineDataFolder='" +
                                (dir_ / "machine").string() + "' ";
    // None; one named that is not there, where the toolkit would abort; one the toolkit is given.
    for (const char* display : {"", "DISPLAY=:97", "QT_QPA_PLATFORM=offscreen"}) {
        for (const auto& c : cases) {
            SCOPED_TRACE(std::string(display) + " " + c.arguments);
            // The assignments follow the -u options of env, so a display named here is set again
            // after the inherited one was removed.
            const ProgramRun run = RunProgram(std::string(c.arguments) + " 2>&1", scratch + display);
            EXPECT_EQ(run.exit_code, c.exit_code);
            EXPECT_EQ(run.output, c.output);
        }
    }
}

TEST(ProgramTest, TheToolkitsOwnDisplayArgumentsAreNotUnknownOptions) {
    // The argument alone decides, before the environment is read, so this holds on a desktop and
    // without one.
    EXPECT_TRUE(Program::HasDisplay({"-platform", "offscreen"}));
    EXPECT_TRUE(Program::HasDisplay({"-display", ":1"}));
    // A lone "-" is shorter than two characters and counts as a plain argument, as "file" does.
    EXPECT_EQ(Program::UnknownOption({"-platform", "offscreen", "-display", ":1", "--version", "file", "-"}), "");
    // The match at index 0 skips "offscreen" at index 1, and the scan resumes at "-x".
    EXPECT_EQ(Program::UnknownOption({"-platform", "offscreen", "-x"}), "-x");
}

TEST(ProgramTest, SwitchesAreMatchedExactly) {
    EXPECT_TRUE(Program::HasArgument({"a", "--version"}, "--version"));
    EXPECT_FALSE(Program::HasArgument({"--Version", "-version", "--version=1"}, "--version"));
}

}  // namespace
}  // namespace tallyvane::app
