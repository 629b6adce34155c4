// The bulk-run harness as a user meets it: the program run as a separate
// process over a small Saga installation on the test server, its exit codes,
// its messages and the files it leaves.

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <future>
#include <map>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>
#include <zip.h>

#include <atomic>
#include <chrono>
#include <set>
#include <thread>

#include "testing/files/pdf_test_reader.h"
#include "testing/files/small_file_system.h"
#include "testing/files/unwritable_folder.h"
#include "testing/files/xlsx_test_reader.h"
#include "testing/net/loopback_tcp_listener.h"
#include "testing/run/unnamed_output.h"
#include "testing/saga/saga_fixture.h"
#include "testing/saga/saga_installation_builder.h"
#include "testing/saga/temp_folder.h"
#include "testing/sagaweb/private_firebird_server.h"
#include "testing/sagaweb/saga_web_backup.h"

#ifndef TALLYVANE_BULK_RUN
#error "TALLYVANE_BULK_RUN names the harness program"
#endif
#ifndef TALLYVANE_PROGRAM
#error "TALLYVANE_PROGRAM names the program"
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

//! The process ids whose command line names `text`: the browsers a run started
//! with their profiles under a temporary folder of its own.
std::set<int> ProcessesNaming(const std::string& text) {
    std::set<int> found;
    for (const auto& entry : fs::directory_iterator("/proc")) {
        const std::string name = entry.path().filename().string();
        if (name.empty() || name.find_first_not_of("0123456789") != std::string::npos) continue;
        std::string line = ReadFile(entry.path() / "cmdline");
        for (char& c : line) c = c == '\0' ? ' ' : c;
        if (line.find(text) != std::string::npos) found.insert(std::stoi(name));
    }
    found.erase(::getpid());
    return found;
}

//! How many browser profiles are in use at once: each print has its own.
std::set<std::string> ProfilesInUse(const std::string& staging) {
    std::set<std::string> profiles;
    for (const int pid : ProcessesNaming(staging)) {
        std::string line = ReadFile(fs::path("/proc") / std::to_string(pid) / "cmdline");
        const std::string key = "--user-data-dir=";
        const std::size_t at = line.find(key);
        if (at != std::string::npos)
            profiles.insert(line.substr(at + key.size(), line.find('\0', at) - at - key.size()));
    }
    return profiles;
}

//! Every file under the folder, however deep.
std::vector<fs::path> FilesUnder(const fs::path& folder) {
    std::vector<fs::path> files;
    if (!fs::exists(folder)) return files;
    for (const auto& entry : fs::recursive_directory_iterator(folder))
        if (!entry.is_directory()) files.push_back(entry.path());
    return files;
}

//! The files a run wrote for its reports under the folder, without the run's own ("_..." files).
std::vector<fs::path> ReportFilesUnder(const fs::path& folder) {
    std::vector<fs::path> files = FilesUnder(folder);
    std::erase_if(files, [](const fs::path& file) { return file.filename().string().starts_with("_"); });
    return files;
}

//! Every regular file under the folder, by its path relative to the folder.
std::map<std::string, fs::path> FilesByName(const fs::path& folder) {
    std::map<std::string, fs::path> files;
    for (const auto& entry : fs::recursive_directory_iterator(folder)) {
        if (entry.is_regular_file()) files[fs::relative(entry.path(), folder).string()] = entry.path();
    }
    return files;
}

//! The text with the value of every `key` (up to `end`) left out.
std::string WithoutValues(std::string text, std::string_view key, std::string_view end) {
    for (auto at = text.find(key); at != std::string::npos; at = text.find(key, at + key.size())) {
        const auto stop = text.find(end, at + key.size());
        if (stop == std::string::npos) break;
        text.erase(at + key.size(), stop - at - key.size());
    }
    return text;
}

//! A report file's content, apart from the moment it was made: a PDF's bytes
//! without its dates, a workbook's parts (unzipped, in order) without the
//! dates of its properties. A workbook that cannot be read gives its bytes.
std::string ContentOf(const fs::path& path) {
    const std::string bytes = ReadFile(path);
    if (path.extension() == ".pdf") {
        return WithoutValues(WithoutValues(bytes, "/CreationDate (", ")"), "/ModDate (", ")");
    }
    if (path.extension() != ".xlsx") return bytes;
    int error = 0;
    zip_t* archive = zip_open(path.c_str(), ZIP_RDONLY, &error);
    if (archive == nullptr) return "not a workbook: " + bytes;
    std::map<std::string, std::string> parts;
    for (zip_int64_t i = 0; i < zip_get_num_entries(archive, 0); ++i) {
        const char* name = zip_get_name(archive, i, 0);
        zip_file_t* part = zip_fopen_index(archive, i, 0);
        if (name == nullptr || part == nullptr) {
            zip_close(archive);
            return "not a workbook: " + bytes;
        }
        std::string& text = parts[name];
        char buffer[8192];
        for (zip_int64_t n = 0; (n = zip_fread(part, buffer, sizeof buffer)) > 0;) text.append(buffer, n);
        zip_fclose(part);
    }
    zip_close(archive);
    std::string content;
    for (auto& [name, text] : parts) {
        if (name == "docProps/core.xml") {
            text = WithoutValues(WithoutValues(text, "<dcterms:created", "</"), "<dcterms:modified", "</");
        }
        content += name + "\n" + text + "\n";
    }
    return content;
}

//! The text without the blanks around it, as the harness names a firm.
std::string Trimmed(const std::string& text) {
    const auto first = text.find_first_not_of(" \t");
    if (first == std::string::npos) return {};
    return text.substr(first, text.find_last_not_of(" \t") - first + 1);
}

std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

//! The result lines a run printed, its "results:" line left out: how many of one firm's say "ok",
//! and every line of the other firms.
struct ResultLines {
    int ok = 0;
    std::vector<std::string> others;

    static ResultLines Of(const std::string& out, const std::string& firm_code) {
        ResultLines lines;
        for (std::string& line : Lines(out)) {
            if (line.rfind("results: ", 0) == 0) continue;
            if (line.rfind(firm_code + " ", 0) == 0) {
                lines.ok += line.find(" ok ") != std::string::npos;
            } else {
                lines.others.push_back(std::move(line));
            }
        }
        return lines;
    }
};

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
        // No firm blocked in Saga: the harness would leave it out (TheFirmsAreThoseTheWindowTicks).
        saga_ = new testing::SagaFixture({.seed = 5, .firms = 3, .months = 2, .year = 2024, .blocks_a_firm = false});
    }
    static void TearDownTestSuite() {
        delete saga_;
        saga_ = nullptr;
    }
    void SetUp() override {
        if (saga_ == nullptr) GTEST_SKIP() << "no Firebird server in the environment";
    }

    //! An office's machine-wide settings folder and an account's own settings file's folder, made
    //! in the scratch folder, with the variables that point a run at them.
    struct SettingsPlaces {
        fs::path machine;
        fs::path own;
        std::vector<std::string> environment;
    };
    SettingsPlaces MakeSettingsPlaces() const {
        const fs::path data_home = scratch_.Path() / "date";
        SettingsPlaces places{scratch_.Path() / "birou", data_home / "Tallyvane" / "appsettings.json", {}};
        fs::create_directories(places.machine);
        fs::create_directories(places.own.parent_path());
        places.environment = {"XDG_DATA_HOME=" + data_home.string(),
                              "TALLYVANE_MachineDataFolder=" + places.machine.string()};
        return places;
    }

    //! Runs the harness with the arguments; its outputs are kept apart in the scratch folder.
    //! `environment` ("NAME=value") is set for the harness alone.
    Outcome Run(const std::vector<std::string>& arguments, const std::vector<std::string>& environment = {}) const {
        return RunProgram(TALLYVANE_BULK_RUN, arguments, environment);
    }
    //! `tag` keeps the outputs of runs at the same time apart.
    Outcome RunProgram(const std::string& program, const std::vector<std::string>& arguments,
                       const std::vector<std::string>& environment = {}, const std::string& tag = "") const {
        const fs::path out = scratch_.Path() / ("stdout" + tag);
        const fs::path err = scratch_.Path() / ("stderr" + tag);
        std::string command = environment.empty() ? std::string() : std::string("env ");
        for (const std::string& variable : environment) command += Quoted(variable) + " ";
        command += Quoted(program);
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

    //! A run of the trial balance and the journal of January 2024, as CSV, over `books`.
    std::vector<std::string> BalanceAndJournalOver(const testing::SagaFixture& books) const {
        auto arguments = Arguments({"--reports", "balVerS,rj", "--formats", "csv", "--to", "2024-01"});
        arguments[std::find(arguments.begin(), arguments.end(), "--saga") - arguments.begin() + 1] =
            books.Installation().root.string();
        return arguments;
    }

    //! A short temporary folder for the run's prints (the browser's socket
    //! path in its profile must fit 107 bytes), removed with the test.
    struct Staging {
        Staging() {
            char name[] = "/tmp/tvbr-XXXXXX";
            if (::mkdtemp(name) != nullptr) path = name;
        }
        ~Staging() {
            std::error_code ignored;
            fs::remove_all(path, ignored);
        }
        std::string path;
    };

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
        // The window's limits: 1 to 8 firms at once, 24 months at most.
        {Arguments({"--reports", "plancont", "--concurrency", "0"}),
         "bulk_run: --concurrency takes 1 to 8 firms at once, not 0 (bulk_run --help shows the usage)"},
        {Arguments({"--reports", "plancont", "--concurrency", "-3"}),
         "bulk_run: --concurrency takes 1 to 8 firms at once, not -3 (bulk_run --help shows the usage)"},
        {Arguments({"--reports", "plancont", "--concurrency", "1000"}),
         "bulk_run: --concurrency takes 1 to 8 firms at once, not 1000 (bulk_run --help shows the usage)"},
        {Arguments({"--reports", "plancont", "--from", "2022-01", "--to", "2024-12"}),
         "bulk_run: --from and --to cover 36 months; a run covers at most 24 (bulk_run --help shows the usage)"},
        {Arguments({"--reports", "plancont", "--from", "2022-12", "--to", "2024-12"}),
         "bulk_run: --from and --to cover 25 months; a run covers at most 24 (bulk_run --help shows the usage)"},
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

//! Offices name their folders in Romanian. The harness sets no locale (the window's toolkit does), and
//! reads such a folder all the same: through the server and through the embedded engine, with LANG
//! unset and in the C locale.
TEST_F(BulkRunHarnessTest, AnInstallationUnderAFolderNamedWithRomanianLetters) {
    const fs::path root = scratch_.Path() / "Clienți și firme" / "SAGA C";
    const testing::SagaInstallation books =
        testing::SagaInstallationBuilder({.seed = 11, .firms = 2, .months = 1, .year = 2024}).Build(root);
    struct Case {
        const char* what;
        std::vector<std::string> environment;
    };
    const Case cases[] = {
        {"server, LANG unset", {"-u", "LANG", "-u", "LC_ALL"}},
        {"server, C locale", {"LC_ALL=C"}},
        {"embedded, LANG unset", {"-u", "LANG", "-u", "LC_ALL", "TALLYVANE_Saga__ServerType=Embedded"}},
        {"embedded, C locale", {"LC_ALL=C", "TALLYVANE_Saga__ServerType=Embedded"}},
    };
    int run = 0;
    const auto charts = [&](const std::vector<std::string>& environment) {
        const Outcome outcome =
            Run({"--saga", root.string(), "--from", "2024-01", "--to", "2024-01", "--reports", "plancont,balVerS",
                 "--formats", "csv", "--out", (scratch_.Path() / ("rapoarte-" + std::to_string(++run))).string()},
                environment);
        EXPECT_EQ(outcome.exit_code, 0) << outcome.err;
        int ok = 0;
        for (const std::string& line : Lines(outcome.out)) {
            if (line.rfind("results: ", 0) == 0) continue;
            EXPECT_NE(line.find(" ok "), std::string::npos) << line;
            ok += line.find(" plancont ") != std::string::npos;
        }
        return ok;
    };
    int firms = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        firms = charts(c.environment);
        EXPECT_GT(firms, 0);
    }
    // The program's Saga Web import runs without a locale too, its download in a folder so named; the
    // copy it made is read beside the installation's firms.
    const fs::path zip = testing::SagaWebBackup::MakeZip(books, books.data.firms.at(0),
                                                         scratch_.Path() / "Descărcări" / "copie firmă.zip");
    const std::vector<std::string> office{"-u",
                                          "LANG",
                                          "-u",
                                          "LC_ALL",
                                          "TALLYVANE_SagaWebRoot=" + (scratch_.Path() / "sagaweb").string(),
                                          "TALLYVANE_Saga__SagaFolder=" + root.string()};
    std::vector<std::string> import_environment = office;
    import_environment.push_back("QT_QPA_PLATFORM=offscreen");
    const Outcome imported =
        RunProgram(TALLYVANE_PROGRAM, {"--import-sagaweb", zip.string()}, import_environment, "-import");
    ASSERT_EQ(imported.exit_code, 0) << imported.out << imported.err;
    EXPECT_EQ(charts(office), firms + 1);
}

//! Linux tells /srv/SAGA_C and /srv/saga_c apart: two installations whose folders differ only in letter
//! case both take part in a run, each firm under its own installation.
TEST_F(BulkRunHarnessTest, TwoInstallationsApartOnlyByLetterCaseAreBothRun) {
    const fs::path upper = scratch_.Path() / "SAGA_C";
    const fs::path lower = scratch_.Path() / "saga_c";
    testing::SagaInstallationBuilder({.seed = 21, .firms = 2, .months = 1, .year = 2024}).Build(upper);
    testing::SagaInstallationBuilder({.seed = 22, .firms = 2, .months = 1, .year = 2024}).Build(lower);
    const fs::path out = scratch_.Path() / "rapoarte";
    const Outcome outcome = Run(
        {"--from", "2024-01", "--to", "2024-01", "--reports", "plancont", "--formats", "csv", "--out", out.string()},
        {"TALLYVANE_Saga__SagaFolder=" + upper.string(), "TALLYVANE_Saga__Installs__0__Path=" + upper.string(),
         "TALLYVANE_Saga__Installs__1__Path=" + lower.string()});
    ASSERT_EQ(outcome.exit_code, 0) << outcome.err;
    std::set<std::string> roots;
    for (const std::string& line : Lines(ReadFile(out / "_manifest.jsonl"))) {
        const auto entry = nlohmann::json::parse(line);
        if (entry.contains("InstallRoot") && entry["InstallRoot"].is_string()) roots.insert(entry["InstallRoot"]);
    }
    EXPECT_EQ(roots, (std::set<std::string>{upper.string(), lower.string()})) << outcome.out;
}

//! A Firebird server that is not there is told in Romanian, naming the server and its port, before
//! the client's English.
TEST_F(BulkRunHarnessTest, AServerThatIsNotThereIsNamedInTheRefusal) {
    const std::uint16_t port = testing::LoopbackTcpListener::RefusingPort();
    const Outcome outcome =
        Run(Arguments({"--reports", "plancont", "--to", "2024-01"}), {"TALLYVANE_Saga__Port=" + std::to_string(port)});
    EXPECT_EQ(outcome.exit_code, 1);
    const auto lines = Lines(outcome.err);
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(lines.back().rfind("bulk_run: the run could not start: Serverul Firebird 127.0.0.1 (portul " +
                                     std::to_string(port) + ") nu răspunde. Verificați că serverul Firebird rulează",
                                 0),
              0u)
        << outcome.err;
    EXPECT_NE(lines.back().find("Răspunsul serverului: Unable to complete network request"), std::string::npos)
        << lines.back();
}

//! A server stopped in the middle of a run: every result that failed since says so in Romanian first,
//! naming the server and its port.
TEST_F(BulkRunHarnessTest, AServerStoppedInMidRunIsNamedInEveryFailedResult) {
    // Books of their own: a second server must never open the files the shared server reads.
    const fs::path books = scratch_.Path() / "saga";
    testing::SagaInstallationBuilder({.seed = 31, .firms = 3, .months = 6, .year = 2024}).Build(books);
    std::string why_not;
    std::unique_ptr<testing::PrivateFirebirdServer> server =
        testing::PrivateFirebirdServer::Start(scratch_.Path() / "fb", "127.0.0.1", why_not);
    if (!server) GTEST_SKIP() << why_not;
    const std::string port = std::to_string(server->Port());
    const fs::path out_file = scratch_.Path() / "stdout-stopped";
    std::vector<std::string> arguments = {TALLYVANE_BULK_RUN,
                                          "--saga",
                                          books.string(),
                                          "--from",
                                          "2024-01",
                                          "--to",
                                          "2024-06",
                                          "--reports",
                                          "balVerS,rj,plancont",
                                          "--formats",
                                          "csv,xlsx",
                                          "--concurrency",
                                          "1",
                                          "--out",
                                          (scratch_.Path() / "rapoarte").string()};
    std::vector<char*> argv;
    for (std::string& argument : arguments) argv.push_back(argument.data());
    argv.push_back(nullptr);
    std::vector<std::string> environment;
    for (char** variable = environ; *variable != nullptr; ++variable) {
        const std::string_view text(*variable);
        if (text.rfind("TALLYVANE_Saga__Port=", 0) != 0 && text.rfind("TALLYVANE_Saga__Password=", 0) != 0) {
            environment.emplace_back(text);
        }
    }
    environment.push_back("TALLYVANE_Saga__Port=" + port);
    environment.push_back("TALLYVANE_Saga__Password=" + server->Password());
    std::vector<char*> envp;
    for (std::string& variable : environment) envp.push_back(variable.data());
    envp.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    const fs::path err_file = scratch_.Path() / "stderr-stopped";
    posix_spawn_file_actions_addopen(&actions, 1, out_file.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawn_file_actions_addopen(&actions, 2, err_file.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    pid_t harness = 0;
    ASSERT_EQ(posix_spawn(&harness, TALLYVANE_BULK_RUN, &actions, nullptr, argv.data(), envp.data()), 0);
    posix_spawn_file_actions_destroy(&actions);
    // Once the first result is in, the server goes. The run is held still meanwhile: a server asked
    // to stop may go on answering for seconds (it is then ended outright), and a run left going
    // would finish on it, with nothing left to fail.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(120);
    int status = 0;
    bool ended = false;
    while (ReadFile(out_file).find('\n') == std::string::npos && std::chrono::steady_clock::now() < deadline &&
           !(ended = ::waitpid(harness, &status, WNOHANG) == harness))
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    ASSERT_FALSE(ended) << ReadFile(out_file) << ReadFile(err_file);
    ASSERT_EQ(::kill(harness, SIGSTOP), 0);
    server.reset();
    ASSERT_EQ(::kill(harness, SIGCONT), 0);
    ::waitpid(harness, &status, 0);
    const std::string out = ReadFile(out_file);
    int failed = 0;
    for (const std::string& line : Lines(out)) {
        if (line.rfind("results: ", 0) == 0 || line.find(" fail ") == std::string::npos) continue;
        ++failed;
        const bool lost = line.find("  Legătura cu serverul Firebird 127.0.0.1 (portul " + port + ") s-a întrerupt") !=
                          std::string::npos;
        const bool away =
            line.find("  Serverul Firebird 127.0.0.1 (portul " + port + ") nu răspunde.") != std::string::npos;
        EXPECT_TRUE(lost || away) << line;
    }
    EXPECT_GT(failed, 0) << out << ReadFile(err_file);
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

//! Several firms' syntheses are printed at once, each by its own browser, and
//! the run leaves neither a browser process nor a staged file behind.
TEST_F(BulkRunHarnessTest, SynthesesPrintAtOnceAndLeaveNoBrowserBehind) {
    const Staging staging;
    ASSERT_FALSE(staging.path.empty());
    std::atomic<bool> done = false;
    std::size_t most_at_once = 0;
    std::thread watch([&] {
        while (!done) {
            most_at_once = std::max(most_at_once, ProfilesInUse(staging.path).size());
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
    });
    const Outcome outcome = Run(Arguments({"--reports", "sinteza", "--concurrency", "3"}), {"TMPDIR=" + staging.path});
    done = true;
    watch.join();
    ASSERT_EQ(outcome.exit_code, 0) << outcome.err;

    // Two months of three firms: an HTML page and its PDF of two A4 sheets each.
    int syntheses = 0;
    for (const std::string& line : Lines(outcome.out)) {
        if (line.find(" sinteza ") == std::string::npos) continue;
        ++syntheses;
        EXPECT_NE(line.find(" ok "), std::string::npos) << line;
        EXPECT_NE(line.find("2 files"), std::string::npos) << line;
    }
    EXPECT_EQ(syntheses, 6) << outcome.out;
    int pdfs = 0, pages = 0;
    for (const fs::path& file : FilesUnder(scratch_.Path() / "rapoarte")) {
        if (file.extension() != ".pdf") continue;
        ++pdfs;
        EXPECT_TRUE(fs::exists(fs::path(file).replace_extension(".html"))) << file;
        const std::string info = testing::RunCommand("pdfinfo " + testing::ShellQuoted(file));
        if (info.find("Pages:           2") != std::string::npos && info.find("(A4)") != std::string::npos) ++pages;
    }
    EXPECT_EQ(pdfs, 6);
    EXPECT_EQ(pages, 6);
    EXPECT_GE(most_at_once, 2u);

    EXPECT_TRUE(ProcessesNaming(staging.path).empty());
    EXPECT_TRUE(FilesUnder(staging.path).empty());
    // The syntheses stopped half way left nothing the manifest does not name.
    EXPECT_EQ(run::UnnamedOutput(scratch_.Path() / "rapoarte"), std::vector<std::string>{});
}

//! Stopping a run while its syntheses print ends their browsers and removes
//! what they staged.
TEST_F(BulkRunHarnessTest, AStoppedRunEndsItsBrowsers) {
    const Staging staging;
    ASSERT_FALSE(staging.path.empty());
    std::vector<std::string> arguments = {TALLYVANE_BULK_RUN};
    for (const std::string& argument : Arguments({"--reports", "sinteza", "--concurrency", "3"}))
        arguments.push_back(argument);
    std::vector<char*> argv;
    for (std::string& argument : arguments) argv.push_back(argument.data());
    argv.push_back(nullptr);
    std::vector<std::string> environment;
    for (char** variable = environ; *variable != nullptr; ++variable) {
        if (std::string_view(*variable).rfind("TMPDIR=", 0) != 0) environment.emplace_back(*variable);
    }
    environment.push_back("TMPDIR=" + staging.path);
    std::vector<char*> envp;
    for (std::string& variable : environment) envp.push_back(variable.data());
    envp.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    pid_t harness = 0;
    ASSERT_EQ(posix_spawn(&harness, TALLYVANE_BULK_RUN, &actions, nullptr, argv.data(), envp.data()), 0);
    posix_spawn_file_actions_destroy(&actions);

    // Once browsers print, the run is stopped as Ctrl+C stops it.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(120);
    while (ProfilesInUse(staging.path).empty() && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    EXPECT_FALSE(ProfilesInUse(staging.path).empty());
    ::kill(harness, SIGINT);
    int status = 0;
    ASSERT_EQ(::waitpid(harness, &status, 0), harness);
    EXPECT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 130);

    EXPECT_TRUE(ProcessesNaming(staging.path).empty());
    EXPECT_TRUE(FilesUnder(staging.path).empty());
}

//! The extended synthesis of every double-entry firm of a year of demo books,
//! for a quarter and for the year: its HTML and the PDF the browser printed
//! of it, one A4 sheet for each page of the HTML, the cover first with the
//! office's logo from the settings.
TEST_F(BulkRunHarnessTest, TheExtendedSynthesisOfAQuarterAndOfAYear) {
    const testing::SagaFixture books({.seed = 1001, .firms = 3, .months = 12, .year = 2025, .blocks_a_firm = false});
    const Staging staging;
    ASSERT_FALSE(staging.path.empty());
    // A navy square and a gold bar, 120 by 40 pixels.
    const std::string logo =
        "data:image/png;base64,iVBORw0KGgoAAAANSUhEUgAAAHgAAAAoCAIAAAC6iKlyAAAAbElEQVR42u3YQRUAEBREUUXkceQRRiO1CGD7"
        "WXDfmQR3OWnqSgkBaNACDRr0Vi4tfKBBgwYNGjRo0KBBg46DHr0+OdCgQYMGDRo0aNCgQYMGDRr0n9BOJdCgQYMGDRo0aNCvQAs0aIEGDVoHW"
        "uf+8FWsP12UAAAAAElFTkSuQmCC";
    struct Period {
        const char* granularity;
        const char* from;
        const char* period_folder;
    };
    for (const Period& period : {Period{"quarter", "2025-10", "T4"}, Period{"year", "2025-01", "AN"}}) {
        SCOPED_TRACE(period.granularity);
        const fs::path out = scratch_.Path() / ("ext-" + std::string(period.granularity));
        const Outcome outcome =
            Run({"--saga", books.Installation().root.string(), "--from", period.from, "--to", "2025-12",
                 "--granularity", period.granularity, "--reports", "sinteza-ext", "--out", out.string()},
                {"TMPDIR=" + staging.path, "TALLYVANE_AccountingCompany__Name=Expert Conta SRL",
                 "TALLYVANE_AccountingCompany__LogoDataUri=" + logo});
        ASSERT_EQ(outcome.exit_code, 0) << outcome.err;
        int jobs = 0;
        for (const std::string& line : Lines(outcome.out)) {
            if (line.find(" sinteza-ext ") == std::string::npos) continue;
            ++jobs;
            EXPECT_NE(line.find(" ok "), std::string::npos) << line;
            EXPECT_NE(line.find("2 files"), std::string::npos) << line;
        }
        EXPECT_EQ(jobs, 3) << outcome.out;
        int pdfs = 0;
        for (const fs::path& file : FilesUnder(out)) {
            if (file.extension() != ".pdf") continue;
            ++pdfs;
            SCOPED_TRACE(file.string());
            EXPECT_EQ(file.parent_path().filename(), period.period_folder);
            const std::string html = ReadFile(fs::path(file).replace_extension(".html"));
            const int pages = testing::CountOf(html, "<div class=\"page");
            EXPECT_GE(pages, 4);
            EXPECT_EQ(testing::PdfInfo(file, "Pages"), std::to_string(pages));
            EXPECT_NE(testing::PdfInfo(file, "Page size").find("(A4)"), std::string::npos);
            const std::string cover = testing::PdfPageText(file, 1);
            EXPECT_NE(cover.find("Sinteza Financiară Extinsă"), std::string::npos) << cover;
            EXPECT_NE(cover.find("Expert Conta SRL"), std::string::npos) << cover;
            // pdfimages lists page, number, type, width and height first.
            const std::string images = testing::RunCommand("pdfimages -list " + testing::ShellQuoted(file));
            bool logo_on_cover = false;
            for (const std::string& row : Lines(images)) {
                std::istringstream fields(row);
                std::string page, number, type, width, height;
                fields >> page >> number >> type >> width >> height;
                logo_on_cover |= page == "1" && type == "image" && width == "120" && height == "40";
            }
            EXPECT_TRUE(logo_on_cover) << images;
        }
        EXPECT_EQ(pdfs, 3);
    }
    EXPECT_TRUE(ProcessesNaming(staging.path).empty());
    EXPECT_TRUE(FilesUnder(staging.path).empty());
}

//! A single-entry firm gets no synthesis: the job is skipped and no folder is made for it.
TEST_F(BulkRunHarnessTest, ASingleEntryFirmGetsNoSynthesis) {
    const testing::SagaFixture books(
        {.seed = 11, .firms = 1, .months = 1, .year = 2024, .product = testing::FixtureProduct::PartidaSimpla});
    const fs::path out = scratch_.Path() / "ps";
    const Outcome outcome = Run({"--saga", books.Installation().root.string(), "--from", "2024-01", "--to", "2024-01",
                                 "--reports", "sinteza", "--out", out.string()});
    ASSERT_EQ(outcome.exit_code, 0) << outcome.err;
    EXPECT_NE(outcome.out.find("results: 0 succeeded, 0 failed, 1 skipped; files: 0"), std::string::npos)
        << outcome.out;
    for (const auto& entry : fs::directory_iterator(out))
        EXPECT_EQ(entry.path().filename().string().front(), '_') << entry.path();  // the run's own files only
    EXPECT_NE(outcome.out.find(" sinteza        skip       0 rows   0 files        0 ms  Firmă în partidă simplă — "
                               "sinteza se sprijină"),
              std::string::npos)
        << outcome.out;
    EXPECT_NE(ReadFile(out / "_manifest.jsonl").find("\"SkipReason\":\"partida_simpla\""), std::string::npos);
}

//! The output folder on a disk that fills up part way through the run: the
//! run says so, and every report file it leaves equals the same file of an
//! undisturbed run; nothing half written stays, and the manifest names only
//! files that are there whole. Without the rights to mount a small disk, a
//! limit on the size of one file stands in for it.
TEST_F(BulkRunHarnessTest, AFullDiskLeavesOnlyWholeFiles) {
    const std::vector<std::string> reports = {"--reports",         "balVerS,rj,fisa,jc", "--formats",
                                              "pdf,xlsx,csv,json", "--granularity",      "month"};
    const auto arguments_into = [&](const fs::path& out) {
        auto arguments = Arguments(reports);
        arguments[std::find(arguments.begin(), arguments.end(), "--out") - arguments.begin() + 1] = out.string();
        return arguments;
    };
    const fs::path whole = scratch_.Path() / "intreg";
    const Outcome undisturbed = Run(arguments_into(whole));
    ASSERT_EQ(undisturbed.exit_code, 0) << undisturbed.err;
    const auto whole_files = FilesByName(whole);
    std::uintmax_t report_bytes = 0;
    for (const auto& [name, path] : whole_files) {
        if (path.parent_path() != whole) report_bytes += fs::file_size(path);
    }
    ASSERT_GT(report_bytes, 64u * 1024);

    const testing::SmallFileSystem small(scratch_.Path() / "mic", report_bytes / 2);
    Outcome outcome;
    if (small.Mounted()) {
        outcome = Run(arguments_into(small.Path()));
        EXPECT_EQ(outcome.exit_code, 1) << outcome.out << outcome.err;
        // A report the full disk stopped says so in the user's words.
        for (const std::string& line : Lines(outcome.out)) {
            if (line.find(" fail ") != std::string::npos) {
                EXPECT_NE(line.find("Discul este plin: fișierul „"), std::string::npos) << line;
            }
        }
        EXPECT_NE((outcome.out + outcome.err).find("No space left on device"), std::string::npos) << outcome.err;
    } else {
        // A file larger than the limit fails with "File too large" (the
        // signal that would end the program is ignored, as a shell may have it).
        std::uintmax_t largest = 0;
        for (const auto& [name, path] : whole_files) largest = std::max(largest, fs::file_size(path));
        auto arguments = arguments_into(small.Path());
        arguments.insert(arguments.begin(),
                         {"-c", "trap '' XFSZ; exec prlimit --fsize=" + std::to_string(largest / 2) + " \"$@\"", "sh",
                          TALLYVANE_BULK_RUN});
        outcome = RunProgram("/bin/sh", arguments);
    }
    const auto left = FilesByName(small.Path());
    ASSERT_FALSE(left.empty()) << outcome.err;
    int report_files = 0;
    for (const auto& [name, path] : left) {
        SCOPED_TRACE(name);
        EXPECT_EQ(name.find(".tmp-"), std::string::npos) << "a temporary file was left";
        if (path.parent_path() == small.Path()) continue;  // the run's own files
        ++report_files;
        ASSERT_TRUE(whole_files.contains(name));
        EXPECT_TRUE(ContentOf(path) == ContentOf(whole_files.at(name))) << "differs from the undisturbed run";
    }
    EXPECT_GT(report_files, 0);
    EXPECT_LT(report_files, static_cast<int>(whole_files.size()) - 2) << "the disk never filled up";
    // The manifest holds whole lines naming files that are there.
    if (fs::exists(small.Path() / "_manifest.jsonl")) {
        for (const std::string& line : Lines(ReadFile(small.Path() / "_manifest.jsonl"))) {
            const auto entry = nlohmann::json::parse(line, nullptr, false);
            ASSERT_FALSE(entry.is_discarded()) << line;
            for (const auto& file : entry.value("Files", nlohmann::json::array())) {
                EXPECT_TRUE(fs::exists(file.get<std::string>())) << line;
            }
        }
    }
}

//! Three runs at once over one installation and one server, into one folder
//! (a harness run beside the window's and an e-mail run's): none waits on
//! another for good or fails because of it, nothing goes to a " (2)" name,
//! and every report file equals the same file of a run alone.
TEST_F(BulkRunHarnessTest, ThreeRunsAtOnceWriteWhatOneRunWrites) {
    const auto arguments_into = [&](const fs::path& out) {
        auto arguments =
            Arguments({"--reports", "balVerS,rj,fisa,jc", "--formats", "pdf,xlsx,csv,json", "--granularity", "month"});
        arguments[std::find(arguments.begin(), arguments.end(), "--out") - arguments.begin() + 1] = out.string();
        return arguments;
    };
    // The results without their timings: firm, period, report, status, rows, files.
    const auto results_of = [](const Outcome& outcome) {
        std::multiset<std::string> results;
        for (const std::string& line : Lines(outcome.out)) {
            if (line.rfind("results: ", 0) == 0) continue;
            results.insert(line.substr(0, line.find(" files") + 6));
        }
        return results;
    };
    const fs::path alone_folder = scratch_.Path() / "singur";
    const Outcome alone = Run(arguments_into(alone_folder));
    ASSERT_EQ(alone.exit_code, 0) << alone.err;

    const fs::path together = scratch_.Path() / "impreuna";
    std::vector<std::future<Outcome>> runs;
    for (int i = 0; i < 3; ++i) {
        runs.push_back(std::async(std::launch::async, [&, i] {
            return RunProgram(TALLYVANE_BULK_RUN, arguments_into(together), {}, std::to_string(i));
        }));
    }
    for (auto& run : runs) {
        ASSERT_EQ(run.wait_for(std::chrono::minutes(5)), std::future_status::ready) << "a run never ended";
        const Outcome outcome = run.get();
        EXPECT_EQ(outcome.exit_code, 0) << outcome.err;
        EXPECT_EQ(results_of(outcome), results_of(alone));
    }
    const auto alone_files = FilesByName(alone_folder);
    const auto together_files = FilesByName(together);
    for (const auto& [name, path] : alone_files) {
        SCOPED_TRACE(name);
        if (path.parent_path() == alone_folder) continue;  // the run's own files
        ASSERT_TRUE(together_files.contains(name));
        EXPECT_TRUE(ContentOf(path) == ContentOf(together_files.at(name))) << "differs from the run alone";
    }
    for (const auto& [name, path] : together_files) {
        EXPECT_TRUE(alone_files.contains(name)) << name << " was not written by the run alone";
    }
    // The three runs' lines are all in the one manifest.
    EXPECT_EQ(Lines(ReadFile(together / "_manifest.jsonl")).size(),
              3 * Lines(ReadFile(alone_folder / "_manifest.jsonl")).size());
}

//! A firm whose database was cut short and one whose pages are garbled: their
//! reports fail with one sentence that names the firm and says its database
//! is damaged or incomplete, the engine's words after it on the same line; the
//! other firm's reports go on, and a second run is not slowed by the first.
TEST_F(BulkRunHarnessTest, DamagedFirmDatabasesFailTheirOwnReportsInOneSentence) {
    const testing::SagaFixture books({.seed = 11, .firms = 3, .months = 1, .year = 2024, .blocks_a_firm = false});
    const auto& firms = books.Installation().data.firms;
    ASSERT_EQ(firms.size(), 3u);
    const fs::path truncated = books.Installation().FirmDatabase(firms[1]);
    fs::resize_file(truncated, fs::file_size(truncated) / 2);
    const fs::path garbled = books.Installation().FirmDatabase(firms[2]);
    {
        std::fstream file(garbled, std::ios::binary | std::ios::in | std::ios::out);
        const std::string noise(64 * 1024, '\xA5');
        file.seekp(16 * 1024);  // past the header page: the pages of the tables
        file.write(noise.data(), static_cast<std::streamsize>(noise.size()));
    }
    const auto arguments = BalanceAndJournalOver(books);
    std::chrono::steady_clock::duration took[2];
    for (auto& time : took) {
        const auto started = std::chrono::steady_clock::now();
        const Outcome outcome = Run(arguments);
        time = std::chrono::steady_clock::now() - started;
        EXPECT_EQ(outcome.exit_code, 0) << outcome.err;
        const ResultLines lines = ResultLines::Of(outcome.out, firms[0].code);
        for (const std::string& line : lines.others) {
            ASSERT_NE(line.find(" fail "), std::string::npos) << line;
            const auto& firm = line.rfind(firms[1].code + " ", 0) == 0 ? firms[1] : firms[2];
            const std::string sentence = "Baza de date a firmei „" + firm.name + "” este deteriorată sau incompletă: ";
            EXPECT_NE(line.find(sentence), std::string::npos) << line;
        }
        EXPECT_EQ(lines.ok, 2) << outcome.out;
        EXPECT_EQ(lines.others.size(), 4u) << outcome.out;
        // The damaged firms' reports wrote nothing, so their folders were never made.
        EXPECT_EQ(run::UnnamedOutput(scratch_.Path() / "rapoarte"), std::vector<std::string>{});
    }
    EXPECT_LT(took[1], took[0] * 2 + std::chrono::seconds(5)) << "the second run was slowed by the first";
}

//! A firm database the Firebird server's account may not read (mode 000)
//! fails that firm's reports with one Romanian sentence naming the firm and
//! the file, saying what to check; the other firms' reports go on.
TEST_F(BulkRunHarnessTest, AFirmDatabaseTheServerMayNotReadFailsItsReportsInRomanian) {
    const testing::SagaFixture books({.seed = 12, .firms = 2, .months = 1, .year = 2024, .blocks_a_firm = false});
    const auto& firms = books.Installation().data.firms;
    ASSERT_EQ(firms.size(), 2u);
    const fs::path denied = books.Installation().FirmDatabase(firms[1]);
    const fs::perms readable = fs::status(denied).permissions();
    fs::permissions(denied, fs::perms::none);
    const auto arguments = BalanceAndJournalOver(books);
    const Outcome outcome = Run(arguments);
    fs::permissions(denied, readable);
    EXPECT_EQ(outcome.exit_code, 0) << outcome.err;
    const ResultLines lines = ResultLines::Of(outcome.out, firms[0].code);
    for (const std::string& line : lines.others) {
        ASSERT_NE(line.find(" fail "), std::string::npos) << line;
        EXPECT_NE(line.find("Serverul Firebird nu poate deschide baza de date a firmei „" + firms[1].name + "” („" +
                            denied.string() +
                            "”): contul sub care rulează serverul nu are voie să citească fișierul. Verificați că "
                            "fișierul și folderele lui pot fi citite de contul serverului Firebird"),
                  std::string::npos)
            << line;
        EXPECT_EQ(line.find("I/O error"), std::string::npos) << line;
    }
    EXPECT_EQ(lines.ok, 2) << outcome.out;
    EXPECT_EQ(lines.others.size(), 2u) << outcome.out;
}

//! An output folder this account may not write in, or may not make, ends the
//! run before any firm is read, as the window ends it: exit 1 and one Romanian
//! sentence naming the folder, the system's own words left to the log; nothing
//! is written there. A folder that cannot be made under a file is told alike.
TEST_F(BulkRunHarnessTest, AnOutputFolderThisAccountMayNotWriteInEndsTheRunNamingIt) {
    const fs::path closed_folder = scratch_.Path() / "inchis";
    const fs::path file = scratch_.Path() / "un-fisier";
    std::ofstream(file) << "not a folder";
    struct Case {
        fs::path out;
        std::string line;  //!< the last line on standard error, from its start
    };
    const std::string refused =
        "bulk_run: the run could not start: Contul cu care rulează Tallyvane nu are voie să "
        "scrie în folderul „";
    const Case cases[] = {
        {closed_folder, refused + closed_folder.string() + "” ("},
        {closed_folder / "nou", refused + (closed_folder / "nou").string() + "” ("},
        {file / "sub",
         "bulk_run: the run could not start: Folderul „" + (file / "sub").string() + "” nu a putut fi creat: "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.out.string());
        fs::create_directories(closed_folder);
        Outcome outcome;
        {
            const testing::UnwritableFolder closed(closed_folder);
            if (!closed.Refuses()) GTEST_SKIP() << "no way to make a folder unwritable for this account";
            outcome = Run({"--saga", saga_->Installation().root.string(), "--from", "2024-01", "--to", "2024-01",
                           "--reports", "plancont", "--out", c.out.string()});
        }
        EXPECT_EQ(outcome.exit_code, 1) << outcome.err;
        const auto lines = Lines(outcome.err);
        ASSERT_FALSE(lines.empty());
        EXPECT_EQ(lines.back().rfind(c.line, 0), 0u) << outcome.err;
        for (const char* system :
             {"filesystem error", "--->", "Permission denied", "Operation not permitted", "Not a directory"}) {
            EXPECT_EQ(lines.back().find(system), std::string::npos) << lines.back();
        }
        EXPECT_TRUE(fs::is_empty(closed_folder));
        EXPECT_EQ(outcome.out, "");
    }
}

//! The operator activity of every firm that keeps Saga's modification log:
//! each firm's workbook of months and days, and the run root's workbook of
//! all firms with its six sheets and its CSV twin.
TEST_F(BulkRunHarnessTest, TheActivityOfEveryFirmAndTheWorkbookOfAllFirms) {
    const Outcome outcome = Run(Arguments({"--reports", "activitate", "--formats", "xlsx,json"}));
    ASSERT_EQ(outcome.exit_code, 0) << outcome.err;
    int firms = 0;
    std::vector<fs::path> dashboards;
    for (const auto& entry : fs::recursive_directory_iterator(scratch_.Path() / "rapoarte")) {
        const std::string name = entry.path().filename().string();
        if (name == "_Activitate-utilizatori.xlsx" || name == "_Activitate-utilizatori.csv") {
            dashboards.push_back(entry.path());
        } else if (name.find("ActivitateUtilizatori") != std::string::npos && name.ends_with(".xlsx")) {
            ++firms;
            const testing::XlsxPackage book(entry.path());
            EXPECT_EQ(book.SheetNames(), (std::vector<std::string>{"Pe luni", "Pe zile"})) << name;
        }
    }
    int with_log = 0;
    for (const auto& firm : saga_->Installation().data.firms) with_log += firm.tables.activity_log ? 1 : 0;
    EXPECT_EQ(firms, 2 * with_log) << "two months of every firm that keeps the log";
    ASSERT_EQ(dashboards.size(), 2u);
    const fs::path workbook = dashboards[0].extension() == ".xlsx" ? dashboards[0] : dashboards[1];
    const testing::XlsxPackage book(workbook);
    EXPECT_EQ(book.SheetNames(),
              (std::vector<std::string>{"Total pe firmă", "Total pe utilizator", "Pe utilizator × lună",
                                        "Pe firmă × lună", "Utilizator × firmă × lună", "Pe zile"}));
    EXPECT_EQ(outcome.err.find("bulk_run: "), std::string::npos) << "no problem announced: " << outcome.err;
}

//! The session gap set in the user's settings file, as the settings window
//! writes it, is the one the activity reports count with; a value the window
//! does not offer leaves them at their default.
TEST_F(BulkRunHarnessTest, TheActivityTakesTheSessionGapOfTheUsersSettings) {
    const testing::SagaFirm* logged = nullptr;
    for (const auto& firm : saga_->Installation().data.firms)
        if (firm.tables.activity_log && logged == nullptr) logged = &firm;
    ASSERT_NE(logged, nullptr) << "no firm of the fixture keeps the log";
    const fs::path data_home = scratch_.Path() / "date";
    for (const auto& [setting, minutes] : {std::pair{"60", 60}, std::pair{"45", 30}}) {
        SCOPED_TRACE(setting);
        fs::create_directories(data_home / "Tallyvane");
        std::ofstream(data_home / "Tallyvane" / "appsettings.json")
            << "{\"Reports\": {\"ActivitySessionGapMinutes\": " << setting << "}}";
        const fs::path out = scratch_.Path() / (std::string("gap-") + setting);
        const Outcome outcome =
            Run({"--saga", saga_->Installation().root.string(), "--from", "2024-01", "--to", "2024-01", "--firm",
                 logged->code, "--reports", "activitate", "--formats", "json", "--out", out.string()},
                {"XDG_DATA_HOME=" + data_home.string()});
        ASSERT_EQ(outcome.exit_code, 0) << outcome.err;
        int payloads = 0;
        for (const fs::path& file : FilesUnder(out)) {
            if (file.extension() != ".json" ||
                file.filename().string().find("ActivitateUtilizatori") == std::string::npos)
                continue;
            ++payloads;
            EXPECT_EQ(nlohmann::json::parse(ReadFile(file))["SesiuneMinute"], minutes) << file;
        }
        EXPECT_EQ(payloads, 1);
    }
}

//! The run settings the window takes from the settings files: the office's
//! machine-wide copy with the account's own over it. The account's template
//! names the files (not the office's), the office's trial-balance layout
//! shapes the columns, and the run leaves both files as they were.
TEST_F(BulkRunHarnessTest, TheTemplateAndTheReportOptionsComeFromTheOfficesAndTheAccountsSettings) {
    const auto [machine, own, environment] = MakeSettingsPlaces();
    const std::string office_settings =
        R"({"Output": {"FileNameTemplate": "BIROU-{cod}-{raport}"}, "Reports": {"BalantaLayout": "SolduriInitiale"}})";
    const std::string own_settings = R"({"Output": {"FileNameTemplate": "CONT-{cod}-{raport}-{perioada}"}})";
    std::ofstream(machine / "appsettings.json") << office_settings;
    std::ofstream(own) << own_settings;
    const fs::path out = scratch_.Path() / "sabloane";
    const Outcome outcome = Run({"--saga", saga_->Installation().root.string(), "--from", "2024-01", "--to", "2024-01",
                                 "--reports", "balVerS", "--formats", "pdf", "--out", out.string()},
                                environment);
    ASSERT_EQ(outcome.exit_code, 0) << outcome.err;
    int reports = 0;
    for (const fs::path& file : ReportFilesUnder(out)) {
        const std::string name = file.filename().string();
        ++reports;
        EXPECT_TRUE(name.starts_with("CONT-") && name.find("-BalantaVerificareSintetica-") != std::string::npos)
            << name;
        const std::string text = testing::PdfText(file);
        EXPECT_NE(text.find("Rulaje precedente"), std::string::npos) << name;
        EXPECT_EQ(text.find("Sume precedente"), std::string::npos) << name;
    }
    EXPECT_EQ(reports, 3) << "one trial balance per firm";
    EXPECT_EQ(ReadFile(machine / "appsettings.json"), office_settings);
    EXPECT_EQ(ReadFile(own), own_settings);
}

//! A settings file that does not parse is told as the window tells it, in one Romanian sentence
//! with the file, the line and the column, the parser's own words left out: the account's own file
//! stops the run; the machine-wide one, shared by every account, is left out and the run goes on.
TEST_F(BulkRunHarnessTest, ASettingsFileThatDoesNotParseIsToldWhereItGoesWrong) {
    const auto [machine, own, environment] = MakeSettingsPlaces();
    const auto lines_naming = [](const std::string& err, const fs::path& file) {
        std::vector<std::string> lines;
        std::istringstream in(err);
        for (std::string line; std::getline(in, line);) {
            if (line.find(file.string()) != std::string::npos) lines.push_back(line);
        }
        return lines;
    };

    std::ofstream(own) << "{\n  \"Output\": {\"FileNameTemplate\": \"{cod}\"\n}\n";
    const Outcome refused = Run(Arguments({"--reports", "plancont", "--formats", "csv"}), environment);
    EXPECT_EQ(refused.exit_code, 1) << refused.err;
    EXPECT_EQ(lines_naming(refused.err, own),
              std::vector<std::string>{"bulk_run: the run could not start: Fișierul de setări " + own.string() +
                                       " nu este JSON valid la linia 4, coloana 1; corectați-l într-un editor de text "
                                       "sau mutați-l în altă parte, apoi porniți din nou programul."})
        << refused.err;
    EXPECT_EQ(refused.err.find("json.exception"), std::string::npos) << refused.err;
    EXPECT_FALSE(fs::exists(scratch_.Path() / "rapoarte"));

    std::ofstream(own, std::ios::trunc) << R"({"Output": {"FileNameTemplate": "CONT-{cod}-{raport}"}})";
    std::ofstream(machine / "appsettings.json") << R"({"Output": {"FileNameTemplate": "BIROU-{cod}-{raport}"},)";
    const Outcome left_out = Run(Arguments({"--reports", "plancont", "--formats", "csv"}), environment);
    ASSERT_EQ(left_out.exit_code, 0) << left_out.err;
    EXPECT_EQ(lines_naming(left_out.err, machine / "appsettings.json"),
              std::vector<std::string>{"bulk_run: Fișierul de setări comun tuturor utilizatorilor (" +
                                       (machine / "appsettings.json").string() +
                                       ") nu este JSON valid la linia 1, coloana 57 și a fost lăsat deoparte: se "
                                       "aplică setările dumneavoastră și cele implicite. Programul nu scrie în el "
                                       "până nu este corectat."})
        << left_out.err;
    EXPECT_EQ(left_out.err.find("json.exception"), std::string::npos) << left_out.err;
    const auto files = ReportFilesUnder(scratch_.Path() / "rapoarte");
    EXPECT_FALSE(files.empty());
    for (const fs::path& file : files) EXPECT_TRUE(file.filename().string().starts_with("CONT-")) << file;
}

//! Two firms given one folder in the user's Output:FirmFolders. With a
//! file-name template that leaves the firms out, the collision is told in
//! Romanian and the run is refused before it starts, naming the firms, the
//! folder and the template: no report is written, no manifest. A template
//! without {raport} for several reports is refused the same way. With the
//! default template the run goes on and every path an "ok" result lists is
//! listed once and is on disk.
TEST_F(BulkRunHarnessTest, FirmsOfOneFolderThatTheTemplateCannotTellApartAreRefusedBeforeTheRun) {
    const auto& firms = saga_->Installation().data.firms;
    const std::string root = saga_->Installation().root.string();
    // A firm's key is its installation and code; the settings compare it ignoring letter case.
    const auto key = [&](const testing::SagaFirm& firm) { return root + "|" + firm.code; };
    const auto label = [](const testing::SagaFirm& firm) { return "„" + firm.name + " (cod " + firm.code + ")”"; };
    // The two firms as the catalogue lists them: by name.
    const bool by_name = firms[0].name < firms[1].name;
    const std::string both = label(firms[by_name ? 0 : 1]) + " și " + label(firms[by_name ? 1 : 0]);
    struct Case {
        std::string name;
        std::string file_template;
        std::vector<std::string> messages;  //!< on standard error; none: the run goes on
    };
    const fs::path data_home = scratch_.Path() / "date";
    const fs::path group = scratch_.Path() / "grup";
    const Case cases[] = {
        {"no firm field",
         "{raport}_{perioada}",
         {"bulk_run: ⚠ Firmele " + both + " scriu în același folder: " + group.string() +
              ". Denumirea fișierelor de raport nu conține niciun câmp",
          "bulk_run: the run could not start: Rularea nu pornește: firmele " + both + " scriu în același folder, " +
              group.string() +
              ", iar șablonul de nume al fișierelor, „{raport}_{perioada}” din Setări › General, nu conține {firma} "
              "sau {cod}, așa că fișierele lor ar ieși cu același nume și s-ar suprascrie unele pe altele."}},
        {"no report field",
         "{firma}_{an}",
         {"bulk_run: the run could not start: Rularea nu pornește: șablonul de nume al fișierelor, din Setări › "
          "General, nu deosebește rapoartele: „{firma}_{an}” nu conține {raport}. Rularea face 2 rapoarte"}},
        {"the default template", "{firma}_{raport}_{perioada}", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fs::remove_all(group);
        fs::create_directories(data_home / "Tallyvane");
        const nlohmann::json settings = {{"Output",
                                          {{"FileNameTemplate", c.file_template},
                                           {"FirmFolders",
                                            {{{"Firm", key(firms[0])}, {"Folder", group.string()}},
                                             {{"Firm", key(firms[1])}, {"Folder", group.string()}}}}}}};
        std::ofstream(data_home / "Tallyvane" / "appsettings.json") << settings.dump();
        const fs::path out = scratch_.Path() / ("rapoarte-" + std::to_string(&c - cases));
        const Outcome outcome = Run({"--saga", root, "--from", "2024-01", "--to", "2024-02", "--reports",
                                     "plancont,balVerS", "--formats", "csv", "--out", out.string()},
                                    {"XDG_DATA_HOME=" + data_home.string()});
        if (!c.messages.empty()) {
            EXPECT_EQ(outcome.exit_code, 1) << outcome.err;
            for (const std::string& message : c.messages) {
                EXPECT_NE(outcome.err.find(message), std::string::npos) << message << "\n" << outcome.err;
            }
            EXPECT_TRUE(FilesUnder(group).empty());
            EXPECT_FALSE(fs::exists(out)) << "nothing of the run is written, not even its folder";
            continue;
        }
        ASSERT_EQ(outcome.exit_code, 0) << outcome.err;
        EXPECT_NE(outcome.err.find("Fișierele au nume diferite, deci nu se pierde nimic"), std::string::npos)
            << outcome.err;
        std::set<std::string> listed;
        int ok = 0;
        std::istringstream manifest(ReadFile(out / "_manifest.jsonl"));
        for (std::string line; std::getline(manifest, line);) {
            const auto entry = nlohmann::json::parse(line);
            if (entry["Status"] != "ok") continue;
            ++ok;
            for (const std::string file : entry["Files"]) {
                EXPECT_TRUE(listed.insert(file).second) << file << " listed twice";
                EXPECT_TRUE(fs::is_regular_file(file)) << file;
            }
        }
        EXPECT_EQ(ok, 12) << "3 firms, 2 months, 2 reports";
        EXPECT_EQ(FilesUnder(group).size(), 8u) << "the two firms' files, each once";
    }
}

//! Two firms whose folder code in Saga is blank are refused by name, and the
//! summary still counts each of them: three firms, not two.
TEST_F(BulkRunHarnessTest, FirmsOfBlankFolderCodeAreCountedApart) {
    testing::SagaInstallationData data;
    data.people = {{1, "", "Supervizor"}};
    const char* codes[] = {"", "  ", "0003"};
    const char* names[] = {"Alfa SRL", "Beta SRL", "Gama SRL"};
    for (int i = 0; i < 3; ++i) {
        testing::SagaFirm firm;
        firm.id = i + 1;
        firm.code = codes[i];
        firm.name = names[i];
        firm.cif = "RO" + std::to_string(3001 + i);
        data.firms.push_back(std::move(firm));
    }
    const testing::SagaFixture saga(std::move(data));
    const Outcome outcome =
        Run({"--saga", saga.Installation().root.string(), "--from", "2024-01", "--to", "2024-01", "--reports",
             "plancont", "--formats", "csv", "--out", (scratch_.Path() / "rapoarte").string()});
    EXPECT_NE(outcome.out.find("results: 1 succeeded, 2 failed, 0 skipped; files: 1; firms: 3;"), std::string::npos)
        << outcome.out << outcome.err;
    EXPECT_NE(outcome.out.find("Firma „Alfa SRL” (CIF RO3001) nu are folder în lista de firme a Saga"),
              std::string::npos)
        << outcome.out;
    // The firms without a folder code wrote nothing and have no folder.
    EXPECT_EQ(run::UnnamedOutput(scratch_.Path() / "rapoarte"), std::vector<std::string>{});
}

//! An office with Saga Web copies only, as the README sets it up: an empty
//! Saga folder and the copies the program imported. The harness lists the
//! firms the window lists, the copies included, whether it is given the
//! folder or takes the settings' own.
TEST_F(BulkRunHarnessTest, TheFirmsAreTheWindowsTheSagaWebCopiesIncluded) {
    const fs::path no_saga = scratch_.Path() / "fara-saga";
    const fs::path store = scratch_.Path() / "sagaweb";
    fs::create_directories(no_saga);
    const testing::SagaFirm& firm = saga_->Installation().data.firms.at(0);
    const fs::path zip = testing::SagaWebBackup::MakeZip(saga_->Installation(), firm, scratch_.Path() / "copie.zip");
    const std::vector<std::string> office{"TALLYVANE_SagaWebRoot=" + store.string(),
                                          "TALLYVANE_Saga__SagaFolder=" + no_saga.string(),
                                          "XDG_DATA_HOME=" + (scratch_.Path() / "date").string(),
                                          "TALLYVANE_MachineDataFolder=" + (scratch_.Path() / "birou").string()};
    std::vector<std::string> import_environment = office;
    import_environment.push_back("QT_QPA_PLATFORM=offscreen");
    const Outcome imported =
        RunProgram(TALLYVANE_PROGRAM, {"--import-sagaweb", zip.string()}, import_environment, "-import");
    ASSERT_EQ(imported.exit_code, 0) << imported.out << imported.err;
    for (const bool given : {true, false}) {
        SCOPED_TRACE(given ? "--saga given" : "the settings' Saga folder");
        std::vector<std::string> arguments{
            "--from",   "2024-01",   "--to", "2024-01", "--reports",
            "plancont", "--formats", "csv",  "--out",   (scratch_.Path() / (given ? "cu" : "fara")).string()};
        if (given) arguments.insert(arguments.begin(), {"--saga", no_saga.string()});
        const Outcome outcome = Run(arguments, office);
        ASSERT_EQ(outcome.exit_code, 0) << outcome.err;
        int copies = 0;
        for (const std::string& line : Lines(outcome.out)) {
            if (line.find("plancont") != std::string::npos && line.find(" ok ") != std::string::npos) ++copies;
        }
        EXPECT_EQ(copies, 1) << outcome.out;
    }
}

//! The firms a run covers without --firm are those the window ticks when it
//! lists them: a firm blocked in Saga is left out, in one line that names
//! it, whether the window hides it or lists it unticked; --firm naming it
//! runs it. A Saga Web copy runs beside the installation's firms, --saga
//! given or not.
TEST_F(BulkRunHarnessTest, TheFirmsAreThoseTheWindowTicks) {
    const testing::SagaFixture saga({.seed = 5, .firms = 3, .months = 1, .year = 2024});
    const auto& firms = saga.Installation().data.firms;
    const auto blocked = std::find_if(firms.begin(), firms.end(), [](const auto& firm) { return firm.blocked; });
    ASSERT_NE(blocked, firms.end());
    ASSERT_FALSE(firms.at(0).blocked);
    const fs::path store = scratch_.Path() / "sagaweb";
    const std::string root = saga.Installation().root.string();
    const std::vector<std::string> office{"TALLYVANE_SagaWebRoot=" + store.string(),
                                          "TALLYVANE_Saga__SagaFolder=" + root,
                                          "XDG_DATA_HOME=" + (scratch_.Path() / "date").string(),
                                          "TALLYVANE_MachineDataFolder=" + (scratch_.Path() / "birou").string()};
    std::vector<std::string> import_environment = office;
    import_environment.push_back("QT_QPA_PLATFORM=offscreen");
    const fs::path zip = testing::SagaWebBackup::MakeZip(saga.Installation(), firms.at(0), scratch_.Path() / "c.zip");
    const Outcome imported =
        RunProgram(TALLYVANE_PROGRAM, {"--import-sagaweb", zip.string()}, import_environment, "-import");
    ASSERT_EQ(imported.exit_code, 0) << imported.out << imported.err;

    // The window's ticked firms: the installation's, the blocked one left out, and the copy ("web").
    std::set<std::string> ticked{"web"};
    for (const auto& firm : firms) {
        if (!firm.blocked) ticked.insert(firm.code);
    }
    const std::set<std::string> named{blocked->code};
    const std::string told = "bulk_run: left out 1 firm blocked in Saga, as the window ";
    struct Case {
        const char* name;
        bool saga_given;
        std::optional<std::string> hide_blocked;  //!< Firms:HideBlocked; none: the default
        std::optional<std::string> firm;          //!< --firm
        std::set<std::string> expected;
        std::optional<std::string> left_out;  //!< the line that names the blocked firm
    };
    const std::string why_hidden = told + "hides it (Firms:HideBlocked on): " + Trimmed(blocked->name);
    const Case cases[] = {
        {"--saga, blocked firms hidden", true, std::nullopt, std::nullopt, ticked, why_hidden},
        {"the settings' Saga folder, blocked firms hidden", false, std::nullopt, std::nullopt, ticked, why_hidden},
        {"--saga, blocked firms listed unticked", true, "false", std::nullopt, ticked,
         told + "lists it unticked (Firms:HideBlocked off): " + Trimmed(blocked->name)},
        {"the settings' Saga folder, blocked firms listed unticked", false, "false", std::nullopt, ticked,
         told + "lists it unticked (Firms:HideBlocked off): " + Trimmed(blocked->name)},
        {"--saga, --firm names the blocked firm", true, std::nullopt, blocked->cif, named, std::nullopt},
        {"the settings' Saga folder, --firm names the blocked firm", false, std::nullopt, blocked->cif, named,
         std::nullopt},
    };
    int run = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const fs::path out = scratch_.Path() / ("bifate-" + std::to_string(run++));
        std::vector<std::string> arguments{"--from",   "2024-01",   "--to", "2024-01", "--reports",
                                           "plancont", "--formats", "csv",  "--out",   out.string()};
        if (c.saga_given) arguments.insert(arguments.begin(), {"--saga", root});
        if (c.firm) arguments.insert(arguments.end(), {"--firm", *c.firm});
        std::vector<std::string> environment = office;
        if (c.hide_blocked) environment.push_back("TALLYVANE_Firms__HideBlocked=" + *c.hide_blocked);
        const Outcome outcome = Run(arguments, environment);
        ASSERT_EQ(outcome.exit_code, 0) << outcome.err;
        std::set<std::string> covered;
        for (const std::string& line : Lines(ReadFile(out / "_manifest.jsonl"))) {
            const auto entry = nlohmann::json::parse(line);
            const std::string install = entry.at("InstallRoot");
            covered.insert(install.find(store.string()) != std::string::npos ? "web"
                                                                             : entry.at("FirmCode").get<std::string>());
        }
        EXPECT_EQ(covered, c.expected);
        std::vector<std::string> told_lines;
        for (const std::string& line : Lines(outcome.err)) {
            if (line.starts_with("bulk_run: left out")) told_lines.push_back(line);
        }
        if (c.left_out) {
            ASSERT_EQ(told_lines.size(), 1u) << outcome.err;
            EXPECT_TRUE(told_lines[0].starts_with(*c.left_out)) << told_lines[0];
            EXPECT_TRUE(told_lines[0].ends_with("; name it with --firm to run it")) << told_lines[0];
        } else {
            EXPECT_TRUE(told_lines.empty()) << outcome.err;
        }
    }
}

//! The administrator's file (/etc/tallyvane, read through the install
//! folder's appsettings.Local.json link) names the files when no higher
//! layer sets a template, as it does for the window.
TEST_F(BulkRunHarnessTest, TheAdministratorsTemplateNamesTheFiles) {
    const fs::path install = scratch_.Path() / "usr-lib-tallyvane";
    const fs::path etc = scratch_.Path() / "etc-tallyvane" / "appsettings.json";
    fs::create_directories(install);
    fs::create_directories(etc.parent_path());
    fs::copy_file(TALLYVANE_BULK_RUN, install / "bulk_run");
    fs::copy_file(fs::path(TALLYVANE_BULK_RUN).parent_path() / "appsettings.json", install / "appsettings.json");
    std::ofstream(etc) << R"({"Output": {"FileNameTemplate": "ETC-{cod}-{raport}"}})";
    fs::create_symlink(etc, install / "appsettings.Local.json");
    const fs::path out = scratch_.Path() / "etc-sablon";
    const Outcome outcome = RunProgram((install / "bulk_run").string(),
                                       {"--saga", saga_->Installation().root.string(), "--from", "2024-01", "--to",
                                        "2024-01", "--reports", "plancont", "--formats", "csv", "--out", out.string()},
                                       {"XDG_DATA_HOME=" + (scratch_.Path() / "date-etc").string(),
                                        "TALLYVANE_MachineDataFolder=" + (scratch_.Path() / "birou-etc").string()});
    ASSERT_EQ(outcome.exit_code, 0) << outcome.err;
    const auto reports = ReportFilesUnder(out);
    for (const fs::path& file : reports) EXPECT_TRUE(file.filename().string().starts_with("ETC-")) << file;
    EXPECT_EQ(reports.size(), 3u) << "one chart of accounts per firm";
}

//! A run-level file that cannot be written (here a folder stands where it
//! goes) is named on standard error and the run ends with 1, though every
//! report succeeded: nothing claims a complete run.
TEST_F(BulkRunHarnessTest, ARunLevelFileThatCannotBeWrittenEndsTheRunWithOne) {
    struct Case {
        const char* file;
        const char* message;
    };
    for (const Case& c : {Case{"_manifest.jsonl", "bulk_run: Fișierul _manifest.jsonl nu a putut fi scris"},
                          Case{"_Stare-generare.xlsx", "bulk_run: Fișierul _Stare-generare.xlsx nu a putut fi"}}) {
        SCOPED_TRACE(c.file);
        const fs::path out = scratch_.Path() / c.file;
        fs::create_directories(out / c.file);
        const Outcome outcome = Run({"--saga", saga_->Installation().root.string(), "--from", "2024-01", "--to",
                                     "2024-01", "--reports", "plancont", "--out", out.string()});
        EXPECT_EQ(outcome.exit_code, 1) << outcome.err;
        EXPECT_NE(outcome.out.find("results: 3 succeeded, 0 failed"), std::string::npos) << outcome.out;
        EXPECT_NE(outcome.err.find(c.message), std::string::npos) << outcome.err;
    }
}

}  // namespace
}  // namespace tallyvane::bench
