/*
 * Builds whole hosts from settings files and environment variables in a scratch folder and checks
 * what comes out: option values, services, log files and failure texts. A test writes its files,
 * calls AppHost::Build(options_) and then looks at the container, the configuration or the log on
 * disk. Environment variables and registered passwords belong to the process, not to the test, so
 * SetUp and SetVariable save a variable before changing it, and TearDown restores the saved values
 * and empties the redactor. The last test needs a running Firebird server and skips itself without
 * one.
 */
#include "app/host/app_host.h"

#include <fmt/format.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>

#include "app/host/options_validation_exception.h"
#include "app/logging/app_log.h"
#include "app/logging/crash_handler.h"
#include "app/logging/secret_redactor.h"
#include "app/settings/user_config.h"
#include "app/telemetry/analytics_consent_store.h"
#include "app/telemetry/i_analytics_service.h"
#include "core/connection/saga_options.h"
#include "core/data/free_tab_locator.h"
#include "core/discovery/saga_install_scanner.h"
#include "core/output/files/output_options.h"
#include "core/output/signing/pdf_signer.h"
#include "core/output/signing/signature_options.h"
#include "core/reports/framework/report_registry.h"
#include "core/repositories/firms/firm_repository.h"
#include "core/run/saga_reporting_services.h"
#include "testing/connection/saga_test_server.h"
#include "testing/files/temp_folder_test.h"

namespace tallyvane::app {
namespace {

namespace fs = std::filesystem;

//! The program's folders in a scratch folder: the install folder, the machine-wide folder and the
//! per-user data (XDG_DATA_HOME), with no TALLYVANE_ variable but those a test sets.
class AppHostTest : public testing::TempFolderTest {
protected:
    // The base class goes first because `dir_` is used right after it. Each variable is saved
    // before it is touched; the other way round, TearDown would restore the test's value.
    void SetUp() override {
        TempFolderTest::SetUp();
        Preserve("XDG_DATA_HOME");
        Preserve("TALLYVANE_LogFolder");
        ::setenv("XDG_DATA_HOME", (dir_ / "data").c_str(), 1);
        ::unsetenv("TALLYVANE_LogFolder");
        // In this order: the install folder, the machine-wide folder and the user's settings file.
        // The last lies under the XDG_DATA_HOME set above, so settings, logs and telemetry files
        // of the user share one scratch folder.
        options_.paths = {dir_ / "install", dir_ / "machine", dir_ / "data" / "Tallyvane" / "appsettings.json"};
        // With its own locator a test can look at what Build applied without changing the
        // process-wide one.
        options_.free_tab_locator = &locator_;
        fs::create_directories(dir_ / "saga");
    }
    void TearDown() override {
        // A variable that was not set before is removed again, not set to an empty text, which a
        // program can tell apart.
        for (const auto& [name, value] : preserved_) {
            if (value) {
                ::setenv(name.c_str(), value->c_str(), 1);
            } else {
                ::unsetenv(name.c_str());
            }
        }
        // Build registers its passwords for the whole process; left in place, they would still be
        // masked in the tests that follow.
        SecretRedactor::Clear();
        TempFolderTest::TearDown();
    }

    // The value is copied into a string at once, since the pointer from getenv may no longer hold
    // after a later setenv.
    void Preserve(const std::string& name) {
        const char* value = std::getenv(name.c_str());
        preserved_.emplace_back(name, value ? std::optional<std::string>(value) : std::nullopt);
    }
    void SetVariable(const std::string& name, const std::string& value) {
        Preserve(name);
        ::setenv(name.c_str(), value.c_str(), 1);
    }
    // Replaces the whole file, so a loop can write a new case over the last one. The stream is a
    // temporary that closes at the end of the statement, so the text is on disk before the next
    // Build reads it.
    static void Write(const fs::path& file, std::string_view text) {
        fs::create_directories(file.parent_path());
        std::ofstream(file, std::ios::binary | std::ios::trunc) << text;
    }
    // Where the log goes when no setting names a folder, given the XDG_DATA_HOME of SetUp.
    fs::path LogFolder() const { return dir_ / "data" / "Tallyvane" / "logs"; }
    //! A Saga folder and a password, which the validation needs.
    void WriteValidSettings() const {
        Write(options_.paths.install_folder / "appsettings.json",
              R"({"Saga": {"SagaFolder": ")" + (dir_ / "saga").string() + R"(", "Password": "shipped-pw"}})");
    }
    // A folder that does not exist counts as no files; the directory iterator would throw on it.
    // The order of the entries is not fixed, which does not matter to a caller that expects a
    // single file.
    std::vector<fs::path> LogFiles() const {
        std::vector<fs::path> files;
        if (!fs::exists(LogFolder())) return files;
        for (const auto& entry : fs::directory_iterator(LogFolder())) files.push_back(entry.path());
        return files;
    }

    AppHostOptions options_;
    // The callbacks are stubs, an empty list and a constant false, so a folder it resolves comes
    // from the settings Build applied and not from the computer the test runs on.
    data::FreeTabLocator locator_{[] { return std::vector<std::string>{}; },
                                  [](std::string_view) { return false; },
                                  [] { return std::chrono::system_clock::now(); },
                                  std::nullopt,
                                  {},
                                  nullptr};
    // Name and former value, with nullopt for a variable that was not set.
    std::vector<std::pair<std::string, std::optional<std::string>>> preserved_;
};

TEST_F(AppHostTest, WithoutSettingsTheSagaFolderIsRequiredAndTheLogFolderExists) {
    try {
        AppHost::Build(options_);
        // Reached only if Build returns; without it a build that wrongly succeeds would pass the
        // test.
        FAIL() << "the build did not fail";
    } catch (const OptionsValidationException& error) {
        ASSERT_FALSE(error.Failures().empty());
        EXPECT_EQ(error.Failures().front(), "Saga:SagaFolder is required.");
        // Position 0 means that the message opens with the failure, on a line of its own.
        EXPECT_EQ(std::string(error.what()).find("Saga:SagaFolder is required.\n"), 0u);
    }
    // Holds because Build opens the log before it throws the validation failures.
    EXPECT_TRUE(fs::is_directory(LogFolder()));
}

TEST_F(AppHostTest, TheSagaFolderMayComeFromTheEnvironment) {
    // A double underscore in the name stands for the colon between section and key:
    // TALLYVANE_Saga__Password is read back below as "Saga:Password". No settings file is written
    // here, so the variables alone must satisfy the validation.
    SetVariable("TALLYVANE_Saga__SagaFolder", (dir_ / "saga").string());
    SetVariable("TALLYVANE_Saga__Password", "from-env");
    const AppHostBuild build = AppHost::Build(options_);
    EXPECT_EQ(build.services->Get<connection::SagaOptions>()->saga_folder, (dir_ / "saga").string());
    EXPECT_EQ(build.configuration["Saga:Password"], "from-env");
    // Every registered service can be made.
    EXPECT_NE(build.services->Get<output::IPdfSigner>(), nullptr);
    EXPECT_EQ(build.services->Get<AppLog>()->Folder(), LogFolder());
    EXPECT_FALSE(build.services->Get<run::SagaReportingServices>()->Registry().Keys().empty());
    EXPECT_EQ(build.services->Get<UserConfig>()->UserPath(), options_.paths.user_settings_file);
    EXPECT_NE(build.services->Get<discovery::ISagaInstallScanner>(), nullptr);
}

TEST_F(AppHostTest, TelemetryStaysOffWithoutAKeyAndAnHttpsHost) {
    WriteValidSettings();
    struct Case {
        const char* analytics;
    };
    // Four ways to be off: no section at all, a host without a key, a key with an http host, and a
    // key without a host. The first two stop at the key check of MakeAnalytics, the other two at
    // the host check.
    for (const auto& c : {Case{""}, Case{R"(, "Analytics": {"PostHogHost": "https://eu.i.example.test"})"},
                          Case{R"(, "Analytics": {"PostHogKey": "phc_x", "PostHogHost": "http://eu.i.example.test"})"},
                          Case{R"(, "Analytics": {"PostHogKey": "phc_x"})"}}) {
        // The empty "Run" section is there so that a case can start with a comma and still give
        // valid JSON, as the first case does with nothing added.
        Write(options_.paths.user_settings_file, std::string("{\"Run\": {}") + c.analytics + "}");
        const AppHostBuild build = AppHost::Build(options_);
        const auto analytics = build.services->Get<IAnalyticsService>();
        EXPECT_NE(dynamic_cast<NullAnalyticsService*>(analytics.get()), nullptr) << c.analytics;
        EXPECT_FALSE(analytics->SendsEvents());
        EXPECT_NE(build.services->Get<AnalyticsConsentStore>(), nullptr);
    }
    // Checked after the four builds: the null service must not leave a queue file either.
    EXPECT_FALSE(fs::exists(dir_ / "data" / "Tallyvane" / "analytics-queue.ndjson"));
}

//! The options a build read, as one line to compare.
std::string Summary(const AppHostBuild& build) {
    const auto saga = build.services->Get<connection::SagaOptions>();
    const auto output = build.services->Get<output::OutputOptions>();
    const auto signature = build.services->Get<output::SignatureOptions>();
    std::string formats;
    for (const auto& format : output->file_formats) formats += (formats.empty() ? "" : ",") + format;
    return fmt::format("port={} mode={} charset='{}' formats={} reason='{}' sign={}", saga->port,
                       static_cast<int>(saga->read_mode), saga->charset, formats, signature->reason,
                       signature->sign_pdfs);
}

TEST_F(AppHostTest, OptionsAreReadByTheirRules) {
    // An unreadable port falls back to 3060, while blanks around a good one are dropped. A read
    // mode may be a name or a number, and an unknown one gives 0. A charset set to an empty text
    // stays empty, unlike a missing one, which gives UTF8. Blank file formats are left out, and a
    // list with none left gives Pdf. "yes" does not switch signing on; " TRUE " does.
    const struct {
        const char* saga;   // more keys of the Saga section
        const char* other;  // more sections
        const char* expected;
    } cases[] = {
        {"", "", "port=3060 mode=0 charset='UTF8' formats=Pdf reason='Semnat digital' sign=false"},
        {R"(, "Port": "abc")", "", "port=3060 "},
        {R"(, "Port": " 3051 ")", "", "port=3051 "},
        {R"(, "ReadMode": "fast")", "", "mode=2 "},
        {R"(, "ReadMode": "2")", "", "mode=2 "},
        {R"(, "ReadMode": "9")", "", "mode=0 "},
        {R"(, "ReadMode": "Turbo")", "", "mode=0 "},
        {R"(, "Charset": "")", "", "charset='' "},
        {"", R"(, "Output": {"FileFormats": ["", "Xlsx"]})", "formats=Xlsx "},
        {"", R"(, "Output": {"FileFormats": []})", "formats=Pdf "},
        {"", R"(, "Signature": {"Reason": "   ", "SignPdfs": "yes"})", "reason='Semnat digital' sign=false"},
        {"", R"(, "Signature": {"SignPdfs": " TRUE "})", "sign=true"},
    };
    for (const auto& c : cases) {
        Write(options_.paths.install_folder / "appsettings.json",
              R"({"Saga": {"SagaFolder": ")" + (dir_ / "saga").string() + R"(", "Password": "p")" + c.saga + "}" +
                  c.other + "}");
        // The expected text is looked for anywhere in the summary, so a case names just the fields
        // it is about.
        EXPECT_NE(Summary(AppHost::Build(options_)).find(c.expected), std::string::npos) << c.saga << c.other;
    }
}

TEST_F(AppHostTest, APortOfZeroFailsTheValidation) {
    // Zero is a readable number, so it is not replaced by the default as "abc" is; it arrives as 0
    // and fails the range check.
    Write(options_.paths.install_folder / "appsettings.json",
          R"({"Saga": {"SagaFolder": ")" + (dir_ / "saga").string() + R"(", "Password": "p", "Port": "0"}})");
    try {
        AppHost::Build(options_);
        FAIL();
    } catch (const OptionsValidationException& error) {
        // Comparing the whole list also shows that nothing else in these settings is rejected.
        EXPECT_EQ(error.Failures(), std::vector<std::string>{"Saga:Port 0 is outside the valid range 1-65535."});
    }
}

TEST_F(AppHostTest, LaterFilesOverrideEarlierOnes) {
    // The files are merged key by key, from the install folder's two through the machine-wide one
    // to the user's. Dialect goes from 1 to 2 and the output folder from "/machine" to "/user",
    // while the charset, set in one file only, survives from appsettings.Local.json.
    WriteValidSettings();
    Write(options_.paths.install_folder / "appsettings.Local.json", R"({"Saga": {"Charset": "local", "Dialect": 1}})");
    Write(options_.paths.machine_folder / "appsettings.json", R"({"Output": {"DefaultFolder": "/machine"}})");
    Write(options_.paths.user_settings_file, R"({"Saga": {"Dialect": 2}, "Output": {"DefaultFolder": "/user"}})");
    const AppHostBuild build = AppHost::Build(options_);
    const auto saga = build.services->Get<connection::SagaOptions>();
    EXPECT_EQ(saga->charset, "local");
    EXPECT_EQ(saga->dialect, 2);
    EXPECT_EQ(build.services->Get<output::OutputOptions>()->default_folder, "/user");
}

TEST_F(AppHostTest, AFailedAttemptClosesItsLogBeforeTheNext) {
    // The machine-wide file sets a key it may not: a warning in the log makes the log file appear.
    Write(options_.paths.machine_folder / "appsettings.json", R"({"Saga": {"Port": 1}})");
    // The port is ignored in that file and no Saga folder is set anywhere, so the validation fails
    // after the warning has been logged.
    EXPECT_THROW(AppHost::Build(options_), OptionsValidationException);
    auto files = LogFiles();
    ASSERT_EQ(files.size(), 1u);
    EXPECT_FALSE(testing::IsOpenInThisProcess(files.front()));

    WriteValidSettings();
    {
        // The inner scope ends the life of the build, and the checks after it see the log as it is
        // once the container is gone.
        const AppHostBuild build = AppHost::Build(options_);
        EXPECT_TRUE(testing::IsOpenInThisProcess(files.front()));
    }
    EXPECT_FALSE(testing::IsOpenInThisProcess(files.front()));
    // The second build went on in the same file instead of starting another.
    EXPECT_EQ(LogFiles(), files);
    const std::string log = testing::ReadAll(files.front());
    std::size_t warnings = 0;
    for (auto at = log.find("ignored there: Saga:Port."); at != std::string::npos;
         at = log.find("ignored there: Saga:Port.", at + 1)) {
        ++warnings;
    }
    // One warning for each of the two builds. Fewer would mean that the first text was
    // overwritten, more that a warning was written twice.
    EXPECT_EQ(warnings, 2u);
}

TEST_F(AppHostTest, KeysTheMachineWideFileMayNotSetAreLoggedByNameOnly) {
    WriteValidSettings();
    Write(options_.paths.machine_folder / "appsettings.json",
          R"({"Saga": {"Password": "planted-secret", "Server": "evil.example"},
              "Logging": {"FileFolder": "/tmp/elsewhere"}, "Reports": {"Selected": ["rj"]}})");
    const AppHostBuild build = AppHost::Build(options_);
    EXPECT_EQ(build.services->Get<connection::SagaOptions>()->password, "shipped-pw");
    EXPECT_EQ(build.services->Get<connection::SagaOptions>()->server, "127.0.0.1");
    const std::string log = testing::ReadAll(*build.services->Get<AppLog>()->CurrentFile());
    // Three of the four keys are refused, listed by name and not in the order of the file.
    // Reports:Selected is missing from the list because the machine-wide file may set it.
    EXPECT_NE(log.find("ignored there: Logging:FileFolder, Saga:Password, Saga:Server."), std::string::npos) << log;
    // The password in force is the one from the install folder, and Build registers only that one.
    // The refused value is therefore absent because it was not logged, not because it was masked.
    EXPECT_EQ(log.find("planted-secret"), std::string::npos);
    EXPECT_EQ(log.find("evil.example"), std::string::npos);
}

TEST_F(AppHostTest, TheFreeTabLocatorFollowsTheSettings) {
    Write(options_.paths.install_folder / "appsettings.json",
          R"({"Saga": {"SagaFolder": ")" + (dir_ / "saga").string() + R"(", "Password": "p",
                       "FreeTabFolder": " /srv/freetab/ "}})");
    const AppHostBuild build = AppHost::Build(options_);
    // The host and folder asked for are not among the configured installations, and the configured
    // folder still wins. Its blanks and its closing slash are gone in the result.
    const auto location = locator_.Resolve("otherhost:/srv/saga", "FreeTab/bic.dbf");
    EXPECT_EQ(location.kind, data::FreeTabRootKind::Override);
    EXPECT_EQ(location.folder, "/srv/freetab");
}

TEST_F(AppHostTest, AWrongPasswordReachesNeitherTheLogNorACrashReport) {
    const auto server = connection::TestServerOptions("");
    if (!server) GTEST_SKIP() << "no test Firebird server (scripts/firebird-server start)";
    // Two different texts, so that a failed check tells which of the passwords got through.
    const std::string wrong = "Wr0ngPassw0rd-7311";
    const std::string fallback = "F4llbackSecret-1192";
    Write(options_.paths.user_settings_file,
          R"({"Saga": {"SagaFolder": ")" + connection::SharedSagaInstallation().root.string() + R"(", "Server": ")" +
              server->server + R"(", "Port": )" + std::to_string(server->port) + R"(, "FallbackPort": )" +
              std::to_string(server->port) + R"(, "User": ")" + server->user + R"(", "Password": ")" + wrong +
              R"(", "FallbackPassword": ")" + fallback + R"(", "ReadMode": "Safe"}})");
    const AppHostBuild build = AppHost::Build(options_);
    // The failed login does not come out as an exception here; the listing carries it in
    // `install_failure`, which is then given to the crash handler as if nobody had caught it.
    const auto listing = build.services->Get<run::SagaReportingServices>()->Firms().ListFirmsWithInstallStatus({});
    ASSERT_TRUE(listing.install_failure != nullptr);
    const auto report = CrashHandler::TryWriteCrashReport(CrashHandler::kUncaught, listing.install_failure, dir_);
    ASSERT_TRUE(report.has_value());
    for (const auto& file : {*build.services->Get<AppLog>()->CurrentFile(), *report}) {
        const std::string text = testing::ReadAll(file);
        // An empty file would pass the searches below without proving anything.
        EXPECT_FALSE(text.empty()) << file;
        EXPECT_EQ(text.find(wrong), std::string::npos) << file << "\n" << text;
        EXPECT_EQ(text.find(fallback), std::string::npos) << file << "\n" << text;
        // The server's real password is not part of the settings written above and must not turn
        // up either.
        EXPECT_EQ(text.find(server->password), std::string::npos) << file;
    }
}

}  // namespace
}  // namespace tallyvane::app
