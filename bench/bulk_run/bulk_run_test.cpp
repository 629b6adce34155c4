// The bulk-run harness as a user meets it: the program run as a separate
// process over a small Saga installation on the test server, its exit codes,
// its messages and the files it leaves.

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <sys/wait.h>

#include "testing/saga/saga_fixture.h"
#include "testing/saga/temp_folder.h"

#ifndef TALLYVANE_BULK_RUN
#error "TALLYVANE_BULK_RUN names the harness program"
#endif

namespace tallyvane::bench {
namespace {

namespace fs = std::filesystem;

struct Outcome {
    int exit_code = -1;
    std::string out;
    std::string err;
};

std::string Quoted(const std::string& text) {
    std::string quoted = "'";
    for (const char c : text) quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return quoted + "'";
}

std::string ReadFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

class BulkRunHarnessTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        const char* host = std::getenv("TALLYVANE_TEST_FB_HOST");
        const char* password = std::getenv("TALLYVANE_TEST_FB_PASSWORD");
        if (host == nullptr || password == nullptr) return;
        // The harness reads the program's settings; the test server comes from the environment.
        setenv("TALLYVANE_Saga__Server", host, 1);
        setenv("TALLYVANE_Saga__Port", std::getenv("TALLYVANE_TEST_FB_PORT"), 1);
        setenv("TALLYVANE_Saga__User", std::getenv("TALLYVANE_TEST_FB_USER"), 1);
        setenv("TALLYVANE_Saga__Password", password, 1);
        saga_ = new testing::SagaFixture({.seed = 5, .firms = 3, .months = 2, .year = 2024});
    }
    static void TearDownTestSuite() {
        delete saga_;
        saga_ = nullptr;
    }
    void SetUp() override {
        if (saga_ == nullptr) GTEST_SKIP() << "no Firebird server in the environment";
    }

    //! Runs the harness with the arguments; its outputs are kept apart in the scratch folder.
    //! `environment` ("NAME=value") is set for the harness alone.
    Outcome Run(const std::vector<std::string>& arguments, const std::vector<std::string>& environment = {}) {
        const fs::path out = scratch_.Path() / "stdout";
        const fs::path err = scratch_.Path() / "stderr";
        std::string command = environment.empty() ? std::string() : std::string("env ");
        for (const std::string& variable : environment) command += Quoted(variable) + " ";
        command += Quoted(TALLYVANE_BULK_RUN);
        for (const std::string& argument : arguments) command += " " + Quoted(argument);
        command += " >" + Quoted(out.string()) + " 2>" + Quoted(err.string());
        const int status = std::system(command.c_str());
        return Outcome{WIFEXITED(status) ? WEXITSTATUS(status) : -1, ReadFile(out), ReadFile(err)};
    }

    //! A run over the installation with the options given after the usual ones.
    std::vector<std::string> Arguments(std::vector<std::string> more) const {
        std::vector<std::string> arguments{
            "--saga", saga_->Installation().root.string(),    "--from", "2024-01", "--to", "2024-02",
            "--out",  (scratch_.Path() / "rapoarte").string()};
        arguments.insert(arguments.end(), more.begin(), more.end());
        return arguments;
    }

    static testing::SagaFixture* saga_;
    testing::TempFolder scratch_{"tallyvane-bulk-run"};
};

testing::SagaFixture* BulkRunHarnessTest::saga_ = nullptr;

TEST_F(BulkRunHarnessTest, UsageErrorsExitTwoWithOneLine) {
    const std::string saga = saga_->Installation().root.string();
    const fs::path file = scratch_.Path() / "a-file";
    std::ofstream(file) << "not a folder";
    struct Case {
        std::vector<std::string> arguments;
        std::string message;
    };
    const Case cases[] = {
        {{"--bogus"}, "bulk_run: unknown option '--bogus' (bulk_run --help shows the usage)"},
        {{"--saga", saga, "--from", "2024-13", "--to", "2024-02", "--reports", "plancont", "--out", "/tmp/x"},
         "bulk_run: --from takes a month as YYYY-MM, not '2024-13' (bulk_run --help shows the usage)"},
        {{"--saga", saga, "--from", "2024-03", "--to", "2024-02", "--reports", "plancont", "--out", "/tmp/x"},
         "bulk_run: --from is after --to (bulk_run --help shows the usage)"},
        {Arguments({"--reports", "plancont", "--formats", "pdf,docx"}),
         "bulk_run: --formats takes pdf, xlsx, csv or json, not 'docx' (bulk_run --help shows the usage)"},
        {Arguments({"--reports", "plancont,nosuch"}), "bulk_run: Unknown report keys: nosuch. Known: "},
        {{"--saga", saga, "--from", "2024-01", "--to", "2024-01", "--reports", "plancont", "--out", file.string()},
         "bulk_run: --out " + file.string() + " is a file, not a folder"},
        {{"--saga", saga, "--from", "2024-01", "--to", "2024-01", "--reports", "plancont", "--out",
          (file / "under").string()},
         "bulk_run: --out " + (file / "under").string() + " cannot be created: "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message);
        const Outcome outcome = Run(c.arguments);
        EXPECT_EQ(outcome.exit_code, 2);
        const auto lines = Lines(outcome.err);
        ASSERT_EQ(lines.size(), 1u) << outcome.err;
        EXPECT_EQ(lines[0].rfind(c.message, 0), 0u) << lines[0];
        EXPECT_EQ(outcome.out, "");
    }
    EXPECT_FALSE(fs::exists(scratch_.Path() / "rapoarte"));
}

TEST_F(BulkRunHarnessTest, ARunThatCannotStartOrFindsNoFirmSaysSo) {
    const Outcome no_firm = Run(Arguments({"--reports", "plancont", "--firm", "9999,RO000"}));
    EXPECT_EQ(no_firm.exit_code, 1);
    // The program's log shares standard error; the harness's own message comes last.
    ASSERT_FALSE(Lines(no_firm.err).empty());
    EXPECT_EQ(Lines(no_firm.err).back(),
              "bulk_run: no firm matches --firm 9999,RO000 (firm codes, tax ids or identity keys)");
    EXPECT_FALSE(fs::exists(scratch_.Path() / "rapoarte" / "_manifest.jsonl"));

    const Outcome no_saga = Run({"--saga", (scratch_.Path() / "nowhere").string(), "--from", "2024-01", "--to",
                                 "2024-01", "--reports", "plancont", "--out", (scratch_.Path() / "r").string()});
    EXPECT_EQ(no_saga.exit_code, 1);
    const auto lines = Lines(no_saga.err);
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(lines.back().rfind("bulk_run: the run could not start: ", 0), 0u) << no_saga.err;
}

TEST_F(BulkRunHarnessTest, EveryFormatOfEveryJobAndOneStartCountForTheResults) {
    const Outcome outcome =
        Run(Arguments({"--reports", "balVerS,balVerAnalit,plancont", "--formats", "pdf,xlsx,csv,json", "--granularity",
                       "quarter", "--split-monthly", "--from", "2024-02", "--to", "2024-03"}));
    ASSERT_EQ(outcome.exit_code, 0) << outcome.err;
    // The start line's count of cells equals the results that come: a quarter
    // split into months from February still runs January.
    const auto cells = outcome.err.find(" cells");
    const auto equals = outcome.err.rfind("= ", cells);
    ASSERT_NE(equals, std::string::npos) << outcome.err;
    const std::string count = outcome.err.substr(equals + 2, cells - equals - 2);
    std::vector<std::string> results;
    for (const std::string& line : Lines(outcome.out)) {
        if (line.rfind("results: ", 0) != 0) results.push_back(line);
    }
    EXPECT_EQ(std::to_string(results.size()), count);

    // Every job that succeeded wrote four files, and its JSON file reads back.
    int succeeded = 0;
    for (const std::string& line : results) {
        if (line.find(" ok ") == std::string::npos) continue;
        ++succeeded;
        EXPECT_NE(line.find("   4 files"), std::string::npos) << line;
    }
    EXPECT_GT(succeeded, 0);
    int json_files = 0;
    for (const auto& entry : fs::recursive_directory_iterator(scratch_.Path() / "rapoarte")) {
        if (entry.path().extension() != ".json") continue;
        ++json_files;
        const auto json = nlohmann::ordered_json::parse(ReadFile(entry.path()));
        EXPECT_EQ(json.begin().key(), "firm");
    }
    EXPECT_EQ(json_files, succeeded);
}

//! --saga names the installation the run reads: one the settings list as well
//! (here through the environment) is left alone.
TEST_F(BulkRunHarnessTest, TheRunReadsTheInstallationGivenAndNoOther) {
    const testing::SagaFixture other({.seed = 9, .firms = 2, .months = 1, .year = 2024});
    const std::string listed = "TALLYVANE_Saga__Installs__0__Path=" + other.Installation().root.string();
    const Outcome outcome = Run(Arguments({"--reports", "plancont", "--to", "2024-01"}), {listed});
    ASSERT_EQ(outcome.exit_code, 0) << outcome.err;
    const auto lines = Lines(outcome.out);
    ASSERT_FALSE(lines.empty());
    EXPECT_NE(lines.back().find("; firms: 3;"), std::string::npos) << lines.back();
    EXPECT_EQ(outcome.err.find(other.Installation().root.string()), std::string::npos) << outcome.err;
}

}  // namespace
}  // namespace tallyvane::bench
