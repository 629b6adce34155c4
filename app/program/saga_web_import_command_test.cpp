/*
 * Most cases start the built program through a shell and compare the lines it prints and its exit
 * code; the others call the command or the host in this process, to inject a failure or look at
 * objects. The fixture fills a map of variables that becomes the program's environment, so a test
 * edits the map before it starts a run. In-process cases copy those variables into their own
 * environment instead. The Saga installation is built once and shared, while store, logs and
 * settings lie under a folder of the single test.
 */
#include "app/program/saga_web_import_command.h"

#include <gtest/gtest.h>
#include <sys/wait.h>

#include <array>
#include <cstdio>
#include <map>
#include <sstream>

#include "app/host/options_validation_exception.h"
#include "app/logging/secret_redactor.h"
#include "core/config/app_configuration.h"
#include "core/models/firm_info.h"
#include "core/reports/framework/report_result.h"
#include "core/repositories/firms/firm_repository.h"
#include "core/run/bulk_runner.h"
#include "core/run/saga_reporting_services.h"
#include "core/sagaweb/i_snapshot_firm_source.h"
#include "core/sagaweb/import/saga_web_importer.h"
#include "testing/files/as_other_account.h"
#include "testing/files/temp_folder_test.h"
#include "testing/saga/saga_fixture.h"
#include "testing/sagaweb/saga_web_backup.h"

namespace tallyvane::app {
namespace {

using namespace std::chrono;
namespace fs = std::filesystem;

// The exit code stays -1 when the pipe could not be opened or the started command did not exit
// normally, so it never equals a code the tests expect.
struct ProgramRun {
    std::vector<std::string> lines;
    int exit_code = -1;
};

// The static fixture is built at the first call and lives until the process ends, so tests must
// only read from it. It holds two firms, so Zip takes index 0 or 1.
const testing::SagaInstallation& Installation() {
    static const testing::SagaFixture fixture({.seed = 122, .firms = 2, .months = 1});
    return fixture.Installation();
}

class SagaWebImportCommandTest : public testing::TempFolderTest {
protected:
    void SetUp() override {
        TempFolderTest::SetUp();
        // GTEST_SKIP returns from SetUp and the test body is not run, so the getenv calls below,
        // whose null result could not become a std::string, come after the server check.
        if (!testing::SagaWebBackup::ServerAvailable()) GTEST_SKIP() << "no Firebird server in the environment";
        // Other accounts may enter and read the folder but not write to it; the test that runs
        // under another account has to pass through it.
        fs::permissions(dir_, fs::perms(0755));
        // A double underscore separates section and key, so TALLYVANE_Saga__Port is reported as
        // Saga:Port. XDG_DATA_HOME moves the account's own settings file to
        // data/Tallyvane/appsettings.json below the test folder.
        environment_ = {{"TALLYVANE_Saga__Server", std::getenv("TALLYVANE_TEST_FB_HOST")},
                        {"TALLYVANE_Saga__Port", std::getenv("TALLYVANE_TEST_FB_PORT")},
                        {"TALLYVANE_Saga__User", std::getenv("TALLYVANE_TEST_FB_USER")},
                        {"TALLYVANE_Saga__Password", std::getenv("TALLYVANE_TEST_FB_PASSWORD")},
                        {"TALLYVANE_Saga__SagaFolder", Installation().root.string()},
                        {"TALLYVANE_LogFolder", (dir_ / "logs").string()},
                        {"XDG_DATA_HOME", (dir_ / "data").string()},
                        {"TALLYVANE_SagaWebRoot", Store().string()}};
    }

    // Only names the path and creates nothing, so a test can tell from its existence whether the
    // program wrote there.
    fs::path Store() const { return dir_ / "scratch" / "store"; }

    fs::path Zip(std::size_t firm, testing::SagaWebBackupOptions options = {}) {
        // Overwrites any time the caller gave: SummaryHead expects exactly 2025-03-05 10:00:00.
        options.taken_at = local_days{2025y / 3 / 5} + 10h;
        return testing::SagaWebBackup::MakeZip(Installation(), Installation().data.firms.at(firm),
                                               dir_ / ("firm" + std::to_string(firm) + ".zip"), options);
    }

    //! Runs the built program with the environment of the test, without a display.
    ProgramRun Run(const std::string& arguments) const {
        // The inherited store variable is dropped first, so a test that erases it from the map
        // really runs without it. The assignments that follow put it back whenever the map has it.
        std::string command = "env -u DISPLAY -u WAYLAND_DISPLAY -u TALLYVANE_SagaWebRoot";
        // Single quotes carry blanks and backslashes through the shell unchanged, so a value must
        // not contain a single quote. `arguments` is appended as it is, and callers quote their
        // own paths.
        for (const auto& [name, value] : environment_) command += " '" + name + "=" + value + "'";
        command += " '" + std::string(TALLYVANE_PROGRAM) + "' " + arguments;
        ProgramRun run;
        // Only standard output is captured, so each line a test expects has to be written there
        // and not to standard error.
        FILE* pipe = ::popen(command.c_str(), "r");
        if (pipe == nullptr) return run;
        std::array<char, 4096> buffer{};
        // One call delivers at most 4095 characters, so a longer line would arrive as several
        // entries. Reading goes on to the end of the output before the pipe is closed.
        while (std::fgets(buffer.data(), buffer.size(), pipe) != nullptr) {
            std::string line = buffer.data();
            if (!line.empty() && line.back() == '\n') line.pop_back();
            run.lines.push_back(line);
        }
        const int status = ::pclose(pipe);
        // pclose returns a wait status, not the exit code; WEXITSTATUS takes the code out, and is
        // only meaningful when WIFEXITED holds.
        run.exit_code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        return run;
    }

    std::map<std::string, std::string> environment_;
};

//! "Added: C\0001, backup 2025-03-05 10:00:00, 12 REGISTRU rows, listed=True, " and the rest.
std::string SummaryHead(const std::string& outcome, std::size_t rows) {
    // Ends before the elapsed seconds, which differ from run to run, so callers look for it with
    // rfind at position 0, a plain prefix test. The code is fixed, so it fits backups made with
    // Zip(0) only.
    return outcome + ": C\\0001, backup 2025-03-05 10:00:00, " + std::to_string(rows) + " REGISTRU rows, listed=True, ";
}

TEST_F(SagaWebImportCommandTest, ImportsIntoTheScratchStoreAndSaysSoTwice) {
    const auto zip = Zip(0);
    const std::size_t rows = Installation().data.firms.at(0).ledger.size();
    const ProgramRun first = Run("--import-sagaweb '" + zip.string() + "'");
    EXPECT_EQ(first.exit_code, 0);
    // Seven is the sum of what is checked below: the store line, three progress texts at the
    // start, two at the end and the summary. More progress may come between them, so the last ones
    // are counted from the end. ASSERT stops the test before an index could run past the lines.
    ASSERT_GE(first.lines.size(), 7u);
    EXPECT_EQ(first.lines.front(), "store    " + Store().string());
    EXPECT_EQ(first.lines[1], "  Se verifică serverul Firebird de pe acest calculator (127.0.0.1 și ::1, portul " +
                                  std::string(std::getenv("TALLYVANE_TEST_FB_PORT")) + ")…");
    EXPECT_EQ(first.lines[2], "  Se pregătește copia…");
    EXPECT_EQ(first.lines[3], "  Se restaurează baza de date…");
    EXPECT_EQ(first.lines[first.lines.size() - 3], "  Se verifică baza restaurată…");
    EXPECT_EQ(first.lines[first.lines.size() - 2], "  Se adaugă copia firmei…");  // the store had no copy
    const std::string& summary = first.lines.back();
    EXPECT_EQ(summary.rfind(SummaryHead("Added", rows), 0), 0u) << summary;
    EXPECT_EQ(summary.substr(summary.size() - 2), " s");
    EXPECT_TRUE(fs::exists(Store() / "C" / "0001" / "cont_baza.fdb"));

    // The same backup again: the store already has it, so only the store line and the summary
    // appear, with no progress text. The extra argument after the path changes nothing.
    const ProgramRun second = Run("--import-sagaweb '" + zip.string() + "' --ignored");
    EXPECT_EQ(second.exit_code, 0);
    ASSERT_EQ(second.lines.size(), 2u);
    EXPECT_EQ(second.lines.back().rfind(SummaryHead("AlreadyImported", rows), 0), 0u) << second.lines.back();
}

TEST_F(SagaWebImportCommandTest, AnEmptyCopyIsImportedWithItsWarning) {
    const ProgramRun run = Run("--import-sagaweb '" + Zip(1, {.empty_registru = true}).string() + "'");
    EXPECT_EQ(run.exit_code, 0);
    ASSERT_GE(run.lines.size(), 2u);
    // The warning follows the summary, so the summary is the last line but one. Zero rows still
    // count as success: the firm is listed and the exit code is 0.
    EXPECT_EQ(run.lines.back().rfind("warning  Atenție: copia firmei „", 0), 0u) << run.lines.back();
    EXPECT_NE(run.lines[run.lines.size() - 2].find(", 0 REGISTRU rows, listed=True, "), std::string::npos);
}

TEST_F(SagaWebImportCommandTest, RefusalsAndTheirExitCodes) {
    // The temporary stream is destroyed at the end of the statement, which flushes and closes the
    // file before the program opens it.
    std::ofstream(dir_ / "notes.fbk") << "no backup";
    const ProgramRun refused = Run("--import-sagaweb '" + (dir_ / "notes.fbk").string() + "'");
    EXPECT_EQ(refused.exit_code, 2);
    // The file is turned down before any progress text, which leaves the store line and the
    // refusal.
    ASSERT_EQ(refused.lines.size(), 2u);
    EXPECT_EQ(refused.lines[1].rfind("refused  snapshot_restore_failed: Fișierul nu este o copie de siguranță Firebird "
                                     "(.FBK) validă. (",
                                     0),
              0u)
        << refused.lines[1];

    const std::string usage = "--import-sagaweb: usage: tallyvane --import-sagaweb <backup.zip|backup.fbk>";
    EXPECT_EQ(Run("--import-sagaweb").lines, std::vector<std::string>{usage});
    EXPECT_EQ(Run("--import-sagaweb").exit_code, 1);
    // A path of blanks is treated like a missing one.
    EXPECT_EQ(Run("--import-sagaweb '  '").lines, std::vector<std::string>{usage});

    const std::string no_store =
        "--import-sagaweb: refused — set TALLYVANE_SagaWebRoot to a scratch store folder; this switch never writes "
        "the user's real Saga Web store.";
    // A blank root counts as no store, just like the variable being absent, which is tried after
    // the loop.
    for (const char* root : {"", "   "}) {
        environment_["TALLYVANE_SagaWebRoot"] = root;
        const ProgramRun run = Run("--import-sagaweb '" + (dir_ / "notes.fbk").string() + "'");
        EXPECT_EQ(run.exit_code, 1);
        EXPECT_EQ(run.lines, std::vector<std::string>{no_store});
    }
    environment_.erase("TALLYVANE_SagaWebRoot");
    // No x.zip exists, yet the answer is about the store, so that is asked for before the file is
    // looked at.
    EXPECT_EQ(Run("--import-sagaweb x.zip").lines, std::vector<std::string>{no_store});
    // Covers the first run too: it had a valid root, and its refused import left no store folder
    // behind.
    EXPECT_FALSE(fs::exists(Store()));
}

TEST_F(SagaWebImportCommandTest, WithoutASagaFolderItSaysSoAndImportsNothing) {
    environment_.erase("TALLYVANE_Saga__SagaFolder");
    std::ofstream(dir_ / "copie.zip") << "PK";
    const ProgramRun run = Run("--import-sagaweb '" + (dir_ / "copie.zip").string() + "'");
    EXPECT_EQ(run.exit_code, 1);
    EXPECT_EQ(run.lines,
              std::vector<std::string>{
                  "--import-sagaweb: folderul Saga nu este configurat, așa că nu se importă nimic. Alegeți-l "
                  "la prima pornire a programului sau în Setări › General (ori dați-l în variabila "
                  "TALLYVANE_Saga__SagaFolder) și încercați din nou."});
    // An import puts the firm under C, as the first test sees, so its absence shows that none took
    // place.
    EXPECT_FALSE(fs::exists(Store() / "C"));

    // Other settings that do not validate are named as the validation gives them, each with where it
    // is set: here nowhere, so the account's own file or the administrator's for every account.
    const auto paths = config::AppConfiguration::DefaultPaths();
    // These paths come from this process, not from environment_, because the run they are compared
    // with takes place here as well.
    const std::string unset = "în fișierul de setări al contului (" + paths.user_settings_file.string() +
                              ") sau, pentru toate conturile, în " +
                              (paths.install_folder / "appsettings.Local.json").string();
    std::ostringstream output;
    ::setenv("TALLYVANE_SagaWebRoot", Store().c_str(), 1);
    // Two failures at once give the general text with one line a key, whereas the missing folder
    // alone got its own sentence above. The store variable has to be set in this process, since
    // the command asks for a scratch store here too.
    const int code = SagaWebImportCommand::Run({"--import-sagaweb", "x.zip"}, output, []() -> AppHostBuild {
        throw OptionsValidationException({"Saga:SagaFolder is required.", "Saga:User is required."});
    });
    ::unsetenv("TALLYVANE_SagaWebRoot");
    EXPECT_EQ(code, 1);
    EXPECT_EQ(
        output.str(),
        "--import-sagaweb: setările Saga nu sunt complete, așa că nu se importă nimic. Corectați cheile de mai jos "
        "acolo unde sunt date și încercați din nou:\nSaga:SagaFolder is required. (" +
            unset + ")\nSaga:User is required. (" + unset + ")\n");
}

TEST_F(SagaWebImportCommandTest, SettingsThatDoNotValidateAreNamedOneALine) {
    // 70000 lies above 65535, the highest port, and a password of one blank counts as missing.
    // Both are set by variables, so the messages name the variable instead of a file.
    environment_["TALLYVANE_Saga__Port"] = "70000";
    environment_["TALLYVANE_Saga__Password"] = " ";
    std::ofstream(dir_ / "copie.zip") << "PK";
    const ProgramRun run = Run("--import-sagaweb '" + (dir_ / "copie.zip").string() + "'");
    EXPECT_EQ(run.exit_code, 1);
    // The extra parentheses keep the macro from splitting the list at its commas.
    EXPECT_EQ(run.lines, (std::vector<std::string>{
                             "--import-sagaweb: setările Saga nu sunt complete, așa că nu se importă nimic. Corectați "
                             "cheile de mai jos acolo unde sunt date și încercați din nou:",
                             "Saga:Port 70000 is outside the valid range 1-65535. (în variabila de mediu "
                             "TALLYVANE_Saga__Port)",
                             "Saga:Password is required. (în variabila de mediu TALLYVANE_Saga__Password)"}));
    EXPECT_FALSE(fs::exists(Store() / "C"));
}

//! A settings file the import cannot use is refused as the import's own refusals are, with a token
//! and the Romanian text that says what to do, no type name: the file of an office's group that this
//! account is not in, and the account's own file when it does not parse.
TEST_F(SagaWebImportCommandTest, ASettingsFileItCannotUseIsARefusal) {
    std::ofstream(dir_ / "copie.zip") << "PK";
    const fs::path own = dir_ / "data" / "Tallyvane" / "appsettings.json";
    fs::create_directories(own.parent_path());
    // The outer brace is left open. The text is 40 characters long, so the parser fails at its
    // end, column 41, the position expected below.
    std::ofstream(own) << R"({"Output": {"FileNameTemplate": "{cod}"})";
    const ProgramRun invalid = Run("--import-sagaweb '" + (dir_ / "copie.zip").string() + "'");
    EXPECT_EQ(invalid.exit_code, 2);
    // The settings fail before the store line is written, so the refusal stands alone.
    ASSERT_EQ(invalid.lines.size(), 1u);
    EXPECT_TRUE(invalid.lines[0].starts_with("refused  settings_invalid: Fișierul de setări " + own.string() +
                                             " nu este JSON valid la linia 1, coloana 41; corectați-l "))
        << invalid.lines[0];
    // The second half uses the same data folder and would otherwise meet the broken file again.
    fs::remove(own);

    const fs::path machine = dir_ / "machine";
    fs::create_directories(machine);
    std::ofstream(machine / "appsettings.json") << R"({"Output": {"FileNameTemplate": "{cod}"}})";
    // Owner and group have full access and others none, so an account outside the group cannot
    // even enter the folder, whatever the mode of the file inside. The JSON is valid this time,
    // which leaves access as the only obstacle.
    fs::permissions(machine, fs::perms(02770));
    // The callback hands back a single string, so the exit code is put in front of the output: "2
    // refused …".
    const auto said = testing::AsOtherAccount([&] {
        for (const auto& [name, value] : environment_) ::setenv(name.c_str(), value.c_str(), 1);
        ::setenv("TALLYVANE_MachineDataFolder", machine.c_str(), 1);
        std::ostringstream output;
        const int code = SagaWebImportCommand::Run({"--import-sagaweb", (dir_ / "copie.zip").string()}, output);
        return std::to_string(code) + " " + output.str();
    });
    if (!said) GTEST_SKIP() << "running under another account needs root";
    const std::string account = std::to_string(testing::kOtherAccount);
    EXPECT_TRUE(said->starts_with(
        "2 refused  settings_unreadable: Contul " + account + " nu are voie să citească fișierul de setări " +
        (machine / "appsettings.json").string() + ": îl pot citi doar conturile grupului root."))
        << *said;
    EXPECT_EQ(said->find("Exception"), std::string::npos) << *said;
}

TEST_F(SagaWebImportCommandTest, AFailureOutsideTheImportIsACrash) {
    std::ostringstream output;
    ::setenv("TALLYVANE_SagaWebRoot", Store().c_str(), 1);
    const int code = SagaWebImportCommand::Run({"--import-sagaweb", "x.zip"}, output,
                                               []() -> AppHostBuild { throw std::runtime_error("no settings"); });
    ::unsetenv("TALLYVANE_SagaWebRoot");
    EXPECT_EQ(code, 3);
    // The type is printed without its namespace, and the comparison stops at the bracket because
    // the seconds vary.
    EXPECT_EQ(output.str().rfind("crashed  runtime_error: no settings (", 0), 0u) << output.str();
    EXPECT_TRUE(SagaWebImportCommand::IsRequested({"x", "--import-sagaweb"}));
    // The switch must match in full and in case, at whatever position it stands; a value joined
    // with "=" does not count.
    EXPECT_FALSE(SagaWebImportCommand::IsRequested({"--Import-Sagaweb", "--import-sagaweb=x"}));
}

TEST_F(SagaWebImportCommandTest, AnImportedFirmIsListedAndItsReportsRun) {
    // AppHost::Build runs in this process, so the variables must be in place before it is called.
    for (const auto& [name, value] : environment_) ::setenv(name.c_str(), value.c_str(), 1);
    AppHostOptions options;
    options.paths = {dir_ / "install", dir_ / "machine", dir_ / "data" / "Tallyvane" / "appsettings.json"};
    {
        // The enclosing block destroys the host before the variables are removed below.
        AppHostBuild build = AppHost::Build(options);
        const auto imported = build.services->Get<sagaweb::SagaWebImporter>()->Import(Zip(0), {}, {});
        const auto firms = build.services->Get<run::SagaReportingServices>()->Firms().ListFirms({});
        // Of the listed firms, the imported copy is the one with a snapshot time.
        const auto found = std::find_if(firms.begin(), firms.end(), [](const models::FirmInfoPtr& firm) {
            return firm->snapshot_taken_at.has_value();
        });
        ASSERT_NE(found, firms.end());
        EXPECT_EQ((*found)->code, imported.record.code);
        // The copy is listed beside the two installed firms, not in place of the one it was made
        // from: 2 + 1 = 3.
        EXPECT_EQ(firms.size(), Installation().data.firms.size() + 1);

        run::RunOptions run_options;
        run_options.from = 2024y / 1 / 1;
        run_options.to = 2024y / 1 / 31;
        run_options.report_keys = {"balVerS", "rj"};
        run_options.output_root = (dir_ / "out").string();
        // Filters by identity key and not by code, since the list also holds the installed firm
        // the copy was made from.
        run_options.firm_filter = std::vector<std::string>{(*found)->IdentityKey()};
        std::vector<reports::ReportResult> results;
        build.services->Get<run::SagaReportingServices>()->Runner().Run(
            run_options, {}, [&results](const reports::ReportResult& result) {
                results.push_back(result);
                return true;
            });
        // Two report keys for one firm make two results; a filter that let other firms through
        // would give more.
        ASSERT_EQ(results.size(), 2u);
        for (const auto& result : results) {
            EXPECT_EQ(result.status, reports::ReportStatus::Succeeded) << result.error.value_or("");
            EXPECT_FALSE(result.files.empty());
        }
    }
    // The tests may share one process, so variables left behind would reach later ones.
    for (const auto& [name, value] : environment_) ::unsetenv(name.c_str());
    SecretRedactor::Clear();
}

}  // namespace
}  // namespace tallyvane::app
