/*
 * Builds diagnostic zips from made-up manifests, logs and live results, then reads the entries
 * back and compares them with the expected text. The fixture holds the path that data takes: its
 * writers fill an output root and a log folder, Options() points a bundle at both, and Read()
 * opens the zip written there, so Create has to run between writing and reading. Fixed timestamps
 * and file times decide which run is the last and which log is the newest. The plain tests at the
 * end call the static rules and the redactor directly, without a folder or a zip.
 */
#include "core/diagnostics/diagnostic_bundle.h"

#include <gtest/gtest.h>
#include <zip.h>

#include <fstream>

#include "core/common/regex.h"
#include "core/diagnostics/diagnostic_sources.h"
#include "core/models/firm_info.h"
#include "core/run/run_manifest.h"
#include "testing/files/temp_folder_test.h"
#include "testing/files/xlsx_test_reader.h"

namespace tallyvane::diagnostics {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono;
using reports::ReportResult;
using run::RunManifestEntry;

// Gives the names in archive order, so callers can check the order of the entries as well as their
// presence. Each name is copied into a std::string before zip_close, because the pointer from
// zip_get_name belongs to the open archive.
std::vector<std::string> EntryNames(const fs::path& zip_path) {
    int error = 0;
    zip_t* archive = zip_open(zip_path.c_str(), ZIP_RDONLY, &error);
    if (archive == nullptr) throw std::runtime_error("not a zip");
    std::vector<std::string> names;
    for (zip_int64_t i = 0; i < zip_get_num_entries(archive, 0); ++i)
        names.emplace_back(zip_get_name(archive, static_cast<zip_uint64_t>(i), 0));
    zip_close(archive);
    return names;
}

// True only for a run of exactly 13 digits: the lookarounds refuse a digit on either side, so a
// 14-digit number does not count.
bool HasThirteenDigitRun(const std::string& text) {
    static const common::Regex run("(?<![0-9])[0-9]{13}(?![0-9])");
    return run.IsMatch(text);
}

// Every entry shares the period 2024-03, the install root and one file path, so tests differ only
// in firm, report, status, run id and time. A null run id makes a line that can be assigned to a
// run by its time alone.
RunManifestEntry Entry(std::string firm, std::string report, std::string status, std::optional<std::string> run_id,
                       sys_seconds at) {
    RunManifestEntry entry;
    entry.firm_code = std::move(firm);
    entry.period = "2024-03";
    entry.report_key = std::move(report);
    entry.status = std::move(status);
    // Both paths begin with /srv, which lets a test search the packed manifest for that one prefix
    // to prove that no path came through. The single file is also what makes FileCount 1.
    entry.install_root = "/srv/saga/SAGA C.3.0";
    entry.files = std::vector<std::optional<std::string>>{"/srv/rapoarte/Firma/2024/03/balanta.pdf"};
    entry.timestamp = time_point_cast<RunManifestEntry::Ticks>(at);
    entry.run_id = std::move(run_id);
    return entry;
}

// The paths are computed from dir_, and the fixture creates a folder only when a writer is called.
// A test that skips WriteManifest or WriteLog therefore also covers the missing input.
class DiagnosticBundleTest : public testing::TempFolderTest {
protected:
    // Opening the stream truncates the file, so a second call in the same test replaces the
    // manifest rather than adding to it. The order of the vector is the order of the lines.
    void WriteManifest(const std::vector<RunManifestEntry>& entries) {
        fs::create_directories(output_root());
        std::ofstream out(output_root() / "_manifest.jsonl", std::ios::binary);
        for (const auto& entry : entries) out << run::RunManifest::Serialize(entry) << "\n";
    }
    void WriteLog(const std::string& name, const std::string& text, fs::file_time_type written) {
        fs::create_directories(logs());
        {
            // The inner block closes the stream before the file time is set; a flush on a later
            // close would stamp the file with the current time and spoil the newest-first order.
            std::ofstream out(logs() / name, std::ios::binary);
            out << text;
        }
        fs::last_write_time(logs() / name, written);
    }
    fs::path output_root() const { return dir_ / "rapoarte"; }
    fs::path logs() const { return dir_ / "logs"; }
    // The desktop folder is not made by the fixture, so each Create call has to make the parent
    // folder itself.
    fs::path zip() const { return dir_ / "desktop" / "Tallyvane-diagnostic-20240401-101500.zip"; }
    std::string Read(const std::string& name) const { return tallyvane::testing::ReadZipEntry(zip(), name); }

    // Results stay unset, so the manifest is the source unless a test supplies live results. The
    // log limits keep their defaults of 7 files and 26214400 bytes, which is 25 × 1024 × 1024 and
    // appears in the README as 25 MB.
    DiagnosticBundleOptions Options() const {
        DiagnosticBundleOptions options;
        options.destination_zip_path = zip();
        options.log_folder = logs();
        options.output_root = output_root();
        options.environment = {.app_version = "0.1.0",
                               .host_name = "Qt Widgets",
                               .saga_folder = "/srv/saga/SAGA C.3.0",
                               .saga_port = 3050,
                               .read_mode = "Auto",
                               .current_settings = {"Granularity                 : Month"}};
        return options;
    }
};

TEST_F(DiagnosticBundleTest, AManifestsLastRunBecomesFailuresWithoutPathsCodesOrSecrets) {
    // Run bbbb spans t0 to t0 + 3 min and owns the last line. The cccc line at t0 + 1 min falls
    // inside that span, so the report is marked PARTIAL, while aaaa, an hour earlier, is just left
    // out: 3 of 5 lines.
    const sys_seconds t0 = sys_days(2024y / April / 1) + 8h;
    auto failed = Entry("105", "jc", "fail", "bbbb", t0 + 2min);
    // CR and LF each become one space in the report, hence the two spaces after the colon in the
    // expected cell. The semicolon ends the masked password, so the port after it stays readable.
    failed.error = "Eroare la firma cu CNP 1850101123456:\r\nlogin refuzat (password=ParolaMea1; port 3050)";
    auto skipped = Entry("106", "micro", "skip", "bbbb", t0 + 3min);
    skipped.skip_reason = "profit_tax_regime";
    skipped.note = "Firma plătește impozit pe profit.";
    WriteManifest({
        Entry("105", "balVerS", "ok", "aaaa", t0 - 1h),
        Entry("105", "balVerS", "ok", "bbbb", t0),
        Entry("107", "balVerS", "ok", "cccc", t0 + 1min),  // another run's line written meanwhile
        failed,
        skipped,
    });
    const auto now = fs::file_time_type::clock::now();
    WriteLog("Tallyvane-20240401.log", "2024-04-01 10:00:00.000 [INF] Firma CNP 2850101123456 token=abc123\n", now);
    WriteLog("Tallyvane-20240331.log", "2024-03-31 09:00:00.000 [INF] older\n", now - 24h);
    // These three share the newest file time, so they would be near the top of the list if the
    // name rule did not drop them. Their mixed letter case shows that the rule ignores case.
    WriteLog("_Trimitere-email.log", "smtp secrets\n", now);
    WriteLog("SMTP-send.log", "smtp secrets\n", now);
    WriteLog("mail-Email.log", "smtp secrets\n", now);

    const fs::path written = DiagnosticBundle::Create(Options());
    ASSERT_EQ(written, zip());

    // The logs come newest first by file time, which here is the reverse of their order by name.
    EXPECT_EQ(EntryNames(zip()),
              (std::vector<std::string>{"README.txt", "environment.txt", "failures.txt", "_manifest.jsonl",
                                        "logs/Tallyvane-20240401.log", "logs/Tallyvane-20240331.log"}));
    EXPECT_EQ(Read("failures.txt"),
              "# Tallyvane — failure report\r\n"
              "# Source: _manifest.jsonl — last run only (RunId bbbb), 3 of 5 line(s); PARTIAL: written at the same "
              "time as RunId cccc into this output root\r\n"
              "# 1 ok, 1 failed, 1 skipped of 3 cell(s).\r\n"
              "\r\n"
              "## Failed cells (1)\r\n"
              "105 | 2024-03 | jc | Eroare la firma cu CNP [13 cifre]:  login refuzat (password=***; port 3050)\r\n"
              "\r\n"
              "## Skipped cells (1)\r\n"
              "106 | 2024-03 | micro | profit_tax_regime — Firma plătește impozit pe profit.\r\n"
              "\r\n"
              "## Warnings — non-fatal (0)\r\n"
              "(none)\r\n");
    const std::string manifest = Read("_manifest.jsonl");
    EXPECT_EQ(manifest.find("/srv"), std::string::npos) << manifest;
    EXPECT_NE(
        manifest.find("\"Install\":\"" +
                      DiagnosticBundle::ShortHash(models::FirmInfo::NormalizeRoot("/srv/saga/SAGA C.3.0")) + "\""),
        std::string::npos);
    EXPECT_NE(manifest.find("\"FileCount\":1"), std::string::npos);
    EXPECT_NE(manifest.find("plătește"), std::string::npos) << "diacritics stay as they are";
    EXPECT_NE(manifest.find("\"ReportKey\":\"jc\""), std::string::npos);
    // One line for each selected entry of run bbbb; the aaaa and cccc lines do not enter the
    // package.
    EXPECT_EQ(std::count(manifest.begin(), manifest.end(), '\n'), 3);

    const std::string log = Read("logs/Tallyvane-20240401.log");
    EXPECT_NE(log.find("[13 cifre] token=***"), std::string::npos) << log;
    // Goes through every entry, not just the log and the failure list, since a secret could also
    // reach the zip through the manifest or the environment text.
    for (const auto& name : EntryNames(zip())) {
        const std::string text = Read(name);
        EXPECT_FALSE(HasThirteenDigitRun(text)) << name;
        EXPECT_EQ(text.find("ParolaMea1"), std::string::npos) << name;
        EXPECT_EQ(text.find("abc123"), std::string::npos) << name;
        EXPECT_EQ(text.find("smtp secrets"), std::string::npos) << name;
    }

    const std::string environment = Read("environment.txt");
    // The counts come from the selected run only: firms 105 and 106, one period, and the reports
    // balVerS, jc and micro. Firm 107 belongs to run cccc and is not counted.
    EXPECT_NE(environment.find("App version : 0.1.0\r\nHost        : Qt Widgets\r\nOS          : "), std::string::npos);
    EXPECT_NE(environment.find("Saga port   : 3050\r\nRead mode   : Auto\r\nPassword    : (never collected)\r\n"
                               "Cells       : 2 firm(s) × 1 period(s) × 3 report(s)\r\n"
                               "Result      : 1 ok, 1 failed, 1 skipped of 3\r\n"),
              std::string::npos)
        << environment;
    EXPECT_TRUE(
        environment.ends_with("# The run's own options are on its \"Run options (RunId …)\" log line.\r\nGranularity   "
                              "              : Month\r\n"));
    const std::string readme = Read("README.txt");
    EXPECT_TRUE(readme.starts_with("Tallyvane — pachet de diagnostic / diagnostic bundle\r\n" + std::string(37, '=')));
    EXPECT_NE(readme.find("(at most 7, 25 MB)"), std::string::npos);
    EXPECT_EQ(readme.find("saga-install.txt"), std::string::npos);
}

// Neither folder exists here, so the zip has no manifest or log entries, yet the failure report
// still prints its three headings with "(none)". The three optional texts each add an entry, in a
// fixed order after failures.txt.
TEST_F(DiagnosticBundleTest, NoResultsAndNoManifestGiveThreeEmptySections) {
    auto options = Options();
    options.saga_install = "Saga install probe (saga-install.txt)\r\n";
    options.connection_metrics = connection::ConnectionMetricsSnapshot{};
    options.saga_web_snapshots = "2 snapshots";
    DiagnosticBundle::Create(options);
    EXPECT_EQ(
        Read("failures.txt"),
        "# Tallyvane — failure report\r\n# Source: _manifest.jsonl\r\n# 0 ok, 0 failed, 0 skipped of 0 cell(s).\r\n"
        "\r\n## Failed cells (0)\r\n(none)\r\n\r\n## Skipped cells (0)\r\n(none)\r\n\r\n"
        "## Warnings — non-fatal (0)\r\n(none)\r\n");
    EXPECT_EQ(EntryNames(zip()),
              (std::vector<std::string>{"README.txt", "environment.txt", "failures.txt", "saga-install.txt",
                                        "connection-metrics.txt", "sagaweb-snapshots.txt"}));
    const std::string readme = Read("README.txt");
    EXPECT_NE(readme.find("  saga-install.txt — local Saga/Firebird"), std::string::npos);
    EXPECT_NE(readme.find("  connection-metrics.txt — "), std::string::npos);
    EXPECT_EQ(readme.find("sagaweb"), std::string::npos);
}

TEST_F(DiagnosticBundleTest, LinesWithoutRunIdsAreClusteredByTenMinuteGaps) {
    const sys_seconds t0 = sys_days(2024y / April / 1) + 8h;
    struct Case {
        seconds gap;
        int selected;
    };
    // A gap must be over 10 minutes to split: at exactly 600 s all three lines form one cluster,
    // at 601 s the first line is cut off and 2 of 3 remain. The third line follows the second by 5
    // minutes, so those two stay together in both cases.
    for (const auto& c : {Case{600s, 3}, Case{601s, 2}}) {
        WriteManifest({Entry("105", "a", "ok", std::nullopt, t0), Entry("105", "b", "ok", std::nullopt, t0 + c.gap),
                       Entry("105", "c", "fail", std::nullopt, t0 + c.gap + 5min)});
        DiagnosticBundle::Create(Options());
        EXPECT_NE(Read("failures.txt")
                      .find("APPROXIMATE: the last cluster of lines with no gap over 10 min, " +
                            std::to_string(c.selected) + " of 3 line(s)"),
                  std::string::npos)
            << c.gap.count();
    }
}

TEST_F(DiagnosticBundleTest, ANewestLogOverTheBudgetIsCutAtALineStartAndEndsTheList) {
    const auto now = fs::file_time_type::clock::now();
    std::string newest;
    for (int i = 0; i < 100; ++i) newest += "2024-04-01 10:00:00.000 [INF] line " + std::to_string(i) + "\n";
    WriteLog("Tallyvane-20240401.log", newest, now);
    WriteLog("Tallyvane-20240331.log", "small\n", now - 24h);
    auto options = Options();
    options.log_byte_budget = 200;
    DiagnosticBundle::Create(options);
    const std::string log = Read("logs/Tallyvane-20240401.log");
    // The note is added on top of the budget, so it is stripped before the tail is measured
    // against 200 bytes.
    const std::string header = "(only the last 200 of " + std::to_string(newest.size()) +
                               " bytes, from the first whole line — the package caps logs at 200 bytes)\n";
    ASSERT_TRUE(log.starts_with(header)) << log;
    const std::string tail = log.substr(header.size());
    EXPECT_TRUE(tail.starts_with("2024-04-01 10:00:00.000 [INF] line ")) << tail;
    EXPECT_TRUE(newest.ends_with(tail));
    EXPECT_LE(tail.size(), 200u);
    // README, environment, failures and one log. The older log has only 6 bytes and would fit
    // beside the 190-byte tail, but a log that had to be cut ends the list.
    EXPECT_EQ(EntryNames(zip()).size(), 4u) << "the older log is not added";
}

TEST_F(DiagnosticBundleTest, LiveResultsAreRedactedToOneLabelPerFirm) {
    auto firm = std::make_shared<models::FirmInfo>();
    firm->code = "105";
    firm->name = "Alfa Comerț SRL";
    firm->cif = "RO12345678";
    firm->install_root = "/srv/saga/";
    // Code and name are one character long, below the redactor's minimum of 2, so this firm stays
    // readable in the redacted report.
    auto tiny = std::make_shared<models::FirmInfo>();
    tiny->code = "7";
    tiny->name = "X";
    const auto request = [](models::FirmInfoPtr f, std::string key) {
        reports::ReportRequest r;
        r.firm = std::move(f);
        r.from = 2024y / March / 1;
        r.report_key = std::move(key);
        return r;
    };
    std::vector<ReportResult> results;
    // Name, code and tax id of the same firm all appear, two of them in another letter case than
    // in FirmInfo; each must turn into the same label.
    results.push_back(ReportResult::Fail(request(firm, "jc"), 0ns,
                                         std::runtime_error("ALFA COMERȚ SRL (105, ro12345678)\nnu răspunde")));
    // No error and no skip reason are set, so the cell counts as ok and is also listed under the
    // warnings.
    results.push_back(ReportResult{.request = request(tiny, "balVerS"), .warning = "Firma X: avertisment"});
    auto options = Options();
    options.results = results;
    options.redact = true;
    DiagnosticBundle::Create(options);
    // The hash covers the normalized install root as well as the code, so firm 105 of another
    // install would get another hash input. The test builds the label by the same formula instead
    // of fixing its digits.
    const std::string label =
        "FIRM_" + DiagnosticBundle::ShortHash(models::FirmInfo::NormalizeRoot("/srv/saga/") + "|105");
    EXPECT_EQ(Read("failures.txt"),
              "# Tallyvane — failure report\r\n# Source: live run results\r\n"
              "# 1 ok, 1 failed, 0 skipped of 2 cell(s).\r\n\r\n"
              "## Failed cells (1)\r\n" +
                  label + " | 2024-03 | jc | " + label + " (" + label + ", " + label + ") nu răspunde\r\n\r\n" +
                  "## Skipped cells (0)\r\n(none)\r\n\r\n"
                  "## Warnings — non-fatal (1)\r\nX | 2024-03 | balVerS | Firma X: avertisment\r\n");
    EXPECT_TRUE(common::Regex("^FIRM_[0-9A-F]{8}$").IsMatch(label));
    EXPECT_NE(Read("environment.txt").find("Redacted    : yes — firm names/codes hashed"), std::string::npos);
}

TEST(DiagnosticBundleRulesTest, ExcludedLogsAndOutputRoots) {
    for (const char* name : {"_trimitere-email.log", "_TRIMITERE.log", "Smtp.log", "x-EMAIL-y.log"})
        EXPECT_TRUE(DiagnosticBundle::IsExcludedFromPackage(name)) << name;
    EXPECT_FALSE(DiagnosticBundle::IsExcludedFromPackage("Tallyvane-20240401.log"));
    // A given run root wins over the template. Without one, the template is cut before its first
    // placeholder folder, so /out/{firma}/x gives /out; blank texts count as not given and leave
    // no root.
    EXPECT_EQ(DiagnosticSources::OutputRootFor("/runs/a", "/out/{firma}"), fs::path("/runs/a"));
    EXPECT_EQ(DiagnosticSources::OutputRootFor(std::nullopt, "/out/{firma}/x"), fs::path("/out"));
    EXPECT_EQ(DiagnosticSources::OutputRootFor(" ", "  "), std::nullopt);
}

TEST(DiagnosticBundleRulesTest, ARedactorReplacesLongestFirstAndInsideLabels) {
    DiagnosticBundle::Redactor redactor;
    redactor.Add("AB", "FIRM_1");
    // Added second but applied first, because its trimmed 8 characters outrank the 2 of "AB". In
    // the other order "firma ab" would become "firma FIRM_1" and the longer text would no longer
    // be found.
    redactor.Add(" Firma AB ", "FIRM_2");
    redactor.Add("M", "FIRM_3");  // one character: never replaced
    EXPECT_EQ(redactor.Pairs().front().first, "Firma AB");
    EXPECT_EQ(redactor.Apply("firma ab și ab, M"), "FIRM_2 și FIRM_1, M");
    // A shorter text is replaced also inside a label that a longer pair put in.
    DiagnosticBundle::Redactor inside;
    // Traced: "beta" becomes "FIRM_1", then the shorter "RM" is replaced within that label, which
    // gives "FIX_1".
    inside.Add("Beta", "FIRM_1");
    inside.Add("RM", "X");
    EXPECT_EQ(inside.Apply("beta"), "FIX_1");
}

}  // namespace
}  // namespace tallyvane::diagnostics
