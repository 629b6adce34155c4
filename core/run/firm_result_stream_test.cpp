/*
 * Drives whole report runs over generated Saga installations and checks what leaves the result
 * stream: statuses, warnings, error texts, files on disk, manifest entries and log lines. Each
 * test builds a testbed with stub generators, sets RunOptions, drains the run with RunAll (the
 * cancellation test pulls Next() itself) and compares the results in their order. The TEST_F cases
 * share one installation made once per suite, so they only read it and narrow their runs with firm
 * filters and output folders of their own; the TEST cases build small installations for one
 * special situation. When no testbed can be made, the test skips itself right after asking for
 * one.
 */
#include "core/run/firm_result_stream.h"

#include <fmt/format.h>
#include <fmt/ranges.h>
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <map>
#include <set>

#include "core/common/operation_canceled.h"
#include "core/connection/firm_connection_scope.h"
#include "core/models/failure_reason.h"
#include "core/output/files/output_destination.h"
#include "core/reports/framework/output_folder_collision.h"
#include "core/reports/framework/report_file_name.h"
#include "core/reports/framework/report_file_writer.h"
#include "core/reports/framework/report_job.h"
#include "core/repositories/ledger/balance_aggregate_cache.h"
#include "core/run/run_artifact_notice.h"
#include "core/run/run_status_matrix.h"
#include "core/sagaweb/i_snapshot_firm_source.h"
#include "core/sagaweb/snapshot_freshness.h"
#include "testing/files/unwritable_folder.h"
#include "testing/files/xlsx_test_reader.h"
#include "testing/run/run_testbed.h"
#include "testing/run/unnamed_output.h"

namespace tallyvane::run {
namespace {

using namespace std::chrono;
using reports::ReportRequest;
using reports::ReportResult;
using Job = TestReportGenerator::Job;

// The run must produce this text byte for byte, diacritics and dash included, so a change of
// wording there has to be made here too.
constexpr const char* kLocalCopy = "Raport generat dintr-o copie locală — serverul Saga configurat era inaccesibil.";

//! A job that succeeds with a warning of its own.
Job Warns(std::string warning) {
    // The warning is captured by value because the generator keeps the job and calls it long after
    // Warns has returned.
    return [warning](const reports::ReportRequest& request, const std::string& folder, std::stop_token stop) {
        // Starting from the default result keeps the status and files of an ordinary success, so a
        // test that uses this job sees the effect of the warning alone.
        auto result = TestReportGenerator::DefaultJob(request, folder, stop);
        result.warning = warning;
        return result;
    };
}

//! A job that reports having taken `seconds`.
Job Takes(int seconds) {
    return [seconds](const reports::ReportRequest& request, const std::string& folder, std::stop_token stop) {
        auto result = TestReportGenerator::DefaultJob(request, folder, stop);
        // The duration is written into the result instead of being waited for, so a report of 20
        // or 60 seconds costs the test no time.
        result.elapsed = std::chrono::seconds(seconds);
        return result;
    };
}

//! A report that reads the ledger register of every firm, as the journal register does.
std::shared_ptr<TestReportGenerator> RegisterReader(std::string key, Job job = nullptr) {
    // Reading the register for both kinds of firm makes the report subject to the freshness check
    // and to the slow-report census, whichever books the firm keeps.
    return std::make_shared<TestReportGenerator>(
        reports::ReportDescriptor{
            .key = key, .label = "Raport " + key, .reads_ledger_register = models::FirmKinds::Both},
        std::move(job));
}

//! The real checker, counting its checks; or failing them all.
class CountingChecker : public repositories::RegistruFreshnessChecker {
public:
    // Whether the checks fail is fixed for the life of the checker; each test chooses it in the
    // factory lambda it gives to the testbed.
    CountingChecker(connection::IConnectionProvider& provider, bool fail)
        : repositories::RegistruFreshnessChecker(provider), fail_(fail) {}
    repositories::RegistruFreshness Check(const models::FirmInfo& firm, year_month_day from, year_month_day to,
                                          std::stop_token stop, connection::FirmConnectionScope* scope,
                                          repositories::RegistruFirmFacts* facts) override {
        // Counted before the throw below, so a check that fails is counted as well.
        ++checks;
        // A failing checker throws an ordinary exception before it touches the database, which
        // stands for a register that cannot be read.
        if (fail_) throw std::runtime_error("registru is gone");
        return repositories::RegistruFreshnessChecker::Check(firm, from, to, stop, scope, facts);
    }
    // Static because the run owns the checker made by the factory and the test keeps no pointer to
    // it. One counter therefore serves all instances and tests, and a test must set it to zero
    // before the run it measures. Atomic, so that checks made on several threads would still add
    // up.
    static inline std::atomic<int> checks{0};

private:
    bool fail_;
};

// Holds the installation shared by the suite and the helpers built on it. The tests pick firms by
// index, up to firms[2], and ask for months of 2024 from January on, so shrinking the fixture
// below three firms or three months would break them.
class FirmResultStreamTest : public ::testing::Test {
protected:
    // Built once because generating an installation for each test would be repeated work; the
    // fixed seed keeps the firms and documents the same from one run of the tests to the next. The
    // four months must cover the range that LaggingMonth searches.
    static void SetUpTestSuite() { saga_ = new testing::SagaFixture({.seed = 71, .firms = 6, .months = 4}); }
    static void TearDownTestSuite() { delete saga_; }
    static const testing::SagaInstallation& Installation() { return saga_->Installation(); }

    // Fills in the two options common to these tests and leaves the rest to the caller. Whatever a
    // caller puts in installs or generators is overwritten here; the freshness factory and the
    // snapshot firms pass through. The result may be null, so each caller follows it with
    // TESTBED_OR_SKIP.
    std::unique_ptr<RunTestbed> Testbed(std::vector<std::shared_ptr<reports::IReportGenerator>> generators,
                                        RunTestbedOptions options = {}) {
        options.installs = {RunTestbed::InstallOf(Installation())};
        options.generators = std::move(generators);
        return RunTestbed::Make(std::move(options));
    }

    //! The first firm and month of the installation whose register lags behind validated documents.
    static std::pair<const testing::SagaFirm*, unsigned> LaggingMonth() {
        for (const auto& firm : Installation().data.firms) {
            for (unsigned m = 1; m <= 4; ++m) {
                // The chrono literal last resolves to the real end of the month, so for m = 2 the
                // span is 2024-02-01 to 2024-02-29.
                const year_month_day from = year{2024} / month{m} / 1, to = year{2024} / month{m} / last;
                // Applies the checker's own rule to figures taken from the fixture's data, without
                // a database. The search and the run thus agree on what counts as stale, even if
                // the rule changes.
                const auto freshness = repositories::RegistruFreshnessChecker::Evaluate(
                    firm.LedgerLinesIn(from, to), firm.DocumentsIn(from, to, true), firm.DocumentsIn(from, to, false),
                    firm.LastPostedDate(), from);
                // The pointer leads into the suite's installation and stays valid until
                // TearDownTestSuite.
                if (freshness.is_stale) return {&firm, m};
            }
        }
        // A null firm means that no month lags; callers assert on it before they use the pair,
        // since the month 0 is not a month.
        return {nullptr, 0};
    }

    static inline testing::SagaFixture* saga_ = nullptr;
};

// A macro and not a function, because GTEST_SKIP returns from the function it stands in: inside a
// helper it would leave only the helper, and the test would go on with a null testbed.
#define TESTBED_OR_SKIP(testbed) \
    if (!(testbed)) GTEST_SKIP() << "no Firebird server in the environment"

// Runs three reports for one lagging firm and month. Two read the register and must both end with
// the staleness warning, one of them losing its own; the payroll report does not read it and keeps
// what it said. A second run with the payroll report alone shows that the check itself is left
// out, not just its warning.
TEST_F(FirmResultStreamTest, TheStalenessWarningGoesToRegisterReportsOnlyAndReplacesTheirOwn) {
    const auto [lagging, lagging_month] = LaggingMonth();
    ASSERT_NE(lagging, nullptr) << "the fixture has no firm behind its documents";
    auto rj = RegisterReader("rj", Warns("avertisment propriu"));
    auto bcl = RegisterReader("bcl");
    auto statsal = std::make_shared<TestReportGenerator>("statsal", false, Warns("avertisment propriu"));
    auto testbed = Testbed({rj, bcl, statsal}, {.freshness = [](connection::IConnectionProvider& provider) {
                               return std::make_unique<CountingChecker>(provider, false);
                           }});
    TESTBED_OR_SKIP(testbed);
    // The same month is both ends of the run, so there is one period and one result for each of
    // the three keys.
    RunOptions options = testbed->Options({"rj", "bcl", "statsal"}, lagging_month, lagging_month);
    options.firm_filter = std::vector<std::string>{lagging->code};
    // Other tests use the same static counter, so it starts from zero here.
    CountingChecker::checks = 0;
    const auto results = testbed->RunAll(options);

    ASSERT_EQ(results.size(), 3u);
    EXPECT_EQ(CountingChecker::checks, 1);  // once per span, however many keys
    const year_month_day from = year{2024} / month{lagging_month} / 1;
    // The expected warning is worked out with 0 ledger lines in the month, where LaggingMonth used
    // the firm's real figure, so the texts compared are those of a month with nothing posted in
    // it.
    const auto expected = repositories::RegistruFreshnessChecker::Evaluate(
        0, lagging->DocumentsIn(from, year{2024} / month{lagging_month} / last, true),
        lagging->DocumentsIn(from, year{2024} / month{lagging_month} / last, false), lagging->LastPostedDate(), from);
    // Results follow the order of the report keys: index 0 is rj, which had a warning of its own,
    // index 1 is bcl, which had none, and index 2 is statsal. The first two must end up alike.
    for (const auto& result : {results[0], results[1]}) {
        EXPECT_EQ(result.request.staleness_warning, expected.Warning());
        EXPECT_EQ(result.request.staleness_kind, expected.Kind());
        EXPECT_EQ(result.warning, expected.Warning());
    }
    EXPECT_EQ(results[2].request.staleness_warning, std::nullopt);
    EXPECT_EQ(results[2].request.staleness_kind, std::nullopt);
    EXPECT_EQ(results[2].warning, "avertisment propriu");
    // Two results carry the warning but the log tells it once, since it belongs to the span and
    // not to a report. For month 2 the expected line has the form "name 2024-02: warning".
    EXPECT_EQ(testbed->Log().Count(spdlog::level::warn,
                                   fmt::format("{} 2024-{:02}: {}", lagging->name, lagging_month, *expected.Warning())),
              1)
        << testbed->Log().All();

    // A span of payroll reports only is never checked.
    options.report_keys = {"statsal"};
    // Without this reset the single check of the first run would still be in the counter.
    CountingChecker::checks = 0;
    EXPECT_EQ(testbed->RunAll(options).size(), 1u);
    EXPECT_EQ(CountingChecker::checks, 0);
}

//! A notice the run gives on one result only (the operators' names of an
//! installation could not be read) outlives the staleness warning that
//! replaces the report's own: it follows it.
TEST_F(FirmResultStreamTest, ANoticeGivenOnceStaysAfterTheStalenessWarning) {
    const auto [lagging, lagging_month] = LaggingMonth();
    ASSERT_NE(lagging, nullptr) << "the fixture has no firm behind its documents";
    const std::string notice = "Numele utilizatorilor nu au putut fi citite.";
    auto activitate = RegisterReader(
        "activitate", [notice](const reports::ReportRequest& request, const std::string& folder, std::stop_token stop) {
            auto result = TestReportGenerator::DefaultJob(request, folder, stop);
            // The report puts the notice in its warning and also hands it over separately. The
            // separate field is what lets the run drop the report's own words and still keep the
            // notice.
            result.warning = "avertisment propriu " + notice;
            result.run_notice = notice;
            return result;
        });
    // No freshness factory is given, so the check is the one the testbed sets up by default; the
    // lagging month is what makes it warn.
    auto testbed = Testbed({activitate});
    TESTBED_OR_SKIP(testbed);
    RunOptions options = testbed->Options({"activitate"}, lagging_month, lagging_month);
    options.firm_filter = std::vector<std::string>{lagging->code};
    const auto results = testbed->RunAll(options);

    ASSERT_EQ(results.size(), 1u);
    // Asserted and not merely expected, because the next line dereferences the optional.
    ASSERT_TRUE(results[0].request.staleness_warning);
    // The text "avertisment propriu" is gone, and the notice follows the staleness warning after
    // one space and appears once, although the report gave it in two places.
    EXPECT_EQ(results[0].warning, *results[0].request.staleness_warning + " " + notice);
}

//! A report for single-entry firms over double-entry books: skipped with its own note, before the
//! generator, the register check or a folder; the reports that apply run as ever.
TEST_F(FirmResultStreamTest, AReportTheFirmsBookkeepingExcludesIsSkippedBeforeAnyRead) {
    // The descriptor says that the report applies to single-entry firms only and also that it
    // reads the register for both kinds. The second part matters: a check count of zero below is
    // then due to the exclusion and not to a report that never needed the check.
    auto rip = std::make_shared<TestReportGenerator>(
        reports::ReportDescriptor{.key = "rip",
                                  .label = "Registru încasări și plăți",
                                  .applies_to = models::FirmKinds::PartidaSimpla,
                                  .not_applicable_note = "Firmă în contabilitate financiară — alt formular.",
                                  .reads_ledger_register = models::FirmKinds::Both});
    auto jc = std::make_shared<TestReportGenerator>("jc");
    auto testbed = Testbed({rip, jc}, {.freshness = [](connection::IConnectionProvider& provider) {
                               return std::make_unique<CountingChecker>(provider, false);
                           }});
    TESTBED_OR_SKIP(testbed);
    // The test relies on this firm keeping double-entry books; for a single-entry firm rip would
    // simply run.
    const auto& firm = Installation().data.firms[0];
    // Only rip is asked for at first, over January and February, so both results are skipped and
    // nothing else could create the firm's folder.
    RunOptions options = testbed->Options({"rip"}, 1, 2);
    options.firm_filter = std::vector<std::string>{firm.code};
    CountingChecker::checks = 0;
    const auto skipped = testbed->RunAll(options);

    ASSERT_EQ(skipped.size(), 2u);
    for (const auto& result : skipped) {
        EXPECT_EQ(result.status, reports::ReportStatus::Skipped);
        EXPECT_EQ(result.skip, reports::SkipReason::NotApplicable);
        EXPECT_EQ(result.skip_note, "Firmă în contabilitate financiară — alt formular.");
        EXPECT_TRUE(result.files.empty());
        EXPECT_EQ(result.request.staleness_warning, std::nullopt);
    }
    // The generator records each request that reaches it, so an empty list shows that the skip was
    // decided earlier.
    EXPECT_TRUE(rip->Requests().empty());
    EXPECT_EQ(CountingChecker::checks, 0);
    // The request of a skipped result still carries its firm, which is what lets the folder be
    // worked out here.
    EXPECT_FALSE(std::filesystem::exists(BulkRunner::FirmFolder(options, *skipped[0].request.firm)));
    // Skipped results are recorded too: one manifest entry for each of the two months.
    EXPECT_EQ(testbed->ManifestOf(options).size(), 2u);
    // The text names January, so the count of one concerns that period's line alone.
    EXPECT_EQ(testbed->Log().Count(spdlog::level::info,
                                   fmt::format("rip for {} 2024-01: skipped, the firm keeps double-entry books "
                                               "(contabilitate financiară)",
                                               firm.name)),
              1)
        << testbed->Log().All();

    options.report_keys = {"rip", "jc"};
    const auto mixed = testbed->RunAll(options);
    // Two months times two keys make four results, ordered by month and then by key: index 0 is
    // rip for January and index 1 is jc for January.
    ASSERT_EQ(mixed.size(), 4u);
    EXPECT_EQ(mixed[0].status, reports::ReportStatus::Skipped);
    EXPECT_TRUE(mixed[1].Succeeded());
    // The first run did not ask for jc, so both recorded requests come from this run, one for each
    // month.
    EXPECT_EQ(jc->Requests().size(), 2u);
}

// The checker throws for each span, yet the reports are made as if there were no guard: no result
// carries a warning and the failure shows only in the log at debug level. This keeps a broken
// freshness check from costing the user any report.
TEST_F(FirmResultStreamTest, AFailedFreshnessCheckOnlyCostsTheGuard) {
    auto testbed = Testbed({RegisterReader("rj")}, {.freshness = [](connection::IConnectionProvider& provider) {
                               return std::make_unique<CountingChecker>(provider, true);
                           }});
    TESTBED_OR_SKIP(testbed);
    RunOptions options = testbed->Options({"rj"}, 2, 3);
    options.firm_filter = std::vector<std::string>{Installation().data.firms[0].code};
    const auto results = testbed->RunAll(options);
    ASSERT_EQ(results.size(), 2u);
    for (const auto& result : results) EXPECT_EQ(result.warning, std::nullopt);
    // The run covers February and March; the expected text names 2024-02, so it is found once even
    // though both checks fail.
    EXPECT_EQ(testbed->Log().Count(spdlog::level::debug, "Registru-freshness check failed for " +
                                                             Installation().data.firms[0].name +
                                                             " 2024-02; skipping the staleness guard"),
              1)
        << testbed->Log().All();
}

// One report has a warning of its own and the other has none, which covers both ways of putting
// the local-copy text in: in front of another warning, and alone.
TEST_F(FirmResultStreamTest, AFirmReadFromALocalCopySaysSoBeforeAnyOtherWarning) {
    auto testbed = Testbed({std::make_shared<TestReportGenerator>("jc", true, Warns("W")),
                            std::make_shared<TestReportGenerator>("statsal", false)});
    TESTBED_OR_SKIP(testbed);
    const auto& firm = Installation().data.firms[1];
    // Marked before the run starts, so that the firm already counts as read from a local copy when
    // its first result is made.
    testbed->Provider().MarkRescued(firm.code);
    RunOptions options = testbed->Options({"jc", "statsal"}, 1, 1);
    options.firm_filter = std::vector<std::string>{firm.code};
    const auto results = testbed->RunAll(options);
    ASSERT_EQ(results.size(), 2u);
    // The local-copy text comes first and a single space joins the two, so the own warning "W"
    // ends the string.
    EXPECT_EQ(results[0].warning, std::string(kLocalCopy) + " W");
    EXPECT_EQ(results[1].warning, kLocalCopy);
}

//! One imported Saga Web copy of a firm of the installation, backed up on 15 March 2024.
class OneSnapshot : public sagaweb::ISnapshotFirmSource {
public:
    // The firm is held through a shared pointer to const, so the copy listed to the run is the
    // same object at each call and cannot be altered by it.
    explicit OneSnapshot(models::FirmInfo firm) : firm_(std::make_shared<const models::FirmInfo>(std::move(firm))) {}
    std::vector<models::FirmInfoPtr> ListFirms() override { return {firm_}; }
    // Finds nothing by tax id, so a run can meet the copy only through ListFirms.
    models::FirmInfoPtr FindByCui(std::string_view) override { return nullptr; }

private:
    models::FirmInfoPtr firm_;
};

// The backup of 15 March falls between the ends of the two months asked for. February ended on the
// 29th, before it, so its report runs with a caution; March ends on the 31st, after it, so its
// report is refused without being tried.
TEST_F(FirmResultStreamTest, ASagaWebCopyRefusesPeriodsAfterItsBackupAndCautionsBeforeTheDeadline) {
    // The database path leads nowhere on purpose: the stub generator does not need the books,
    // while the letterhead does, which brings about the warning counted at the end.
    models::FirmInfo copy{.code = "WEB1",
                          .install_root = "127.0.0.1:/tallyvane-nowhere/web1.fdb",
                          .name = "Copie Web SRL",
                          .cif = "RO777",
                          .firebird_flag = "1",
                          .snapshot_taken_at = local_days(year{2024} / 3 / 15) + 10h};
    auto jc = std::make_shared<TestReportGenerator>("jc");
    auto testbed = Testbed({jc}, {.snapshot_firms = std::make_shared<OneSnapshot>(copy)});
    TESTBED_OR_SKIP(testbed);
    RunOptions options = testbed->Options({"jc"}, 2, 3);
    // The filter gives the firm's tax id and not its code WEB1, so this also shows that a run
    // accepts either.
    options.firm_filter = std::vector<std::string>{"RO777"};
    const auto results = testbed->RunAll(options);

    ASSERT_EQ(results.size(), 2u);
    // The expected caution is asked for the last day of February, the end of the period, because
    // that is the day the run has to measure against the backup.
    const auto caution = sagaweb::SnapshotFreshness::Caution(copy, year{2024} / 2 / 29);
    ASSERT_TRUE(caution.has_value());
    EXPECT_TRUE(results[0].Succeeded());
    // The stub gives no warning of its own, so the caution stands alone.
    EXPECT_EQ(results[0].warning, caution);
    EXPECT_EQ(results[1].status, reports::ReportStatus::Failed);
    EXPECT_EQ(results[1].reason, models::FailureReason::SnapshotTooOld);
    // The refusal holds an exception object, whose text must reach the user unchanged as the error
    // of the result.
    EXPECT_EQ(results[1].error, sagaweb::SnapshotFreshness::Refusal(copy, year{2024} / 3 / 31)->what());
    EXPECT_EQ(jc->Requests().size(), 1u);  // March never reached the generator
    // The refused month has its manifest entry like the one that ran.
    EXPECT_EQ(testbed->ManifestOf(options).size(), 2u);

    // Its books cannot be opened here: one letterhead warning, and the reports still ran.
    EXPECT_EQ(testbed->Log().Count(spdlog::level::warn,
                                   "Could not load letterhead (SOCIET) for Copie Web SRL; reports will use the basic "
                                   "header"),
              1)
        << testbed->Log().All();
    // The testbed also has a readable installation, even though the filter leaves its firms out,
    // so the run must not claim that it covers imported firms only.
    EXPECT_EQ(testbed->Log().Count(spdlog::level::warn,
                                   "No Saga install could be read; this run covers only the 1 imported Saga Web firms "
                                   "listed"),
              0);
}

// The three reports take 60, 20 and 30 seconds by their own account, and statsal is asked for
// first. It is the slowest but does not read the register, so it logs nothing; rj in January is
// the first slow register report and logs the census; rjs and the whole of February stay silent.
TEST_F(FirmResultStreamTest, OnlyTheFirstSlowRegisterReportOfAFirmLogsTheCensus) {
    auto testbed = Testbed({RegisterReader("rj", Takes(20)), RegisterReader("rjs", Takes(30)),
                            std::make_shared<TestReportGenerator>("statsal", false, Takes(60))});
    TESTBED_OR_SKIP(testbed);
    const auto& firm = Installation().data.firms[2];
    RunOptions options = testbed->Options({"statsal", "rj", "rjs"}, 1, 2);
    options.firm_filter = std::vector<std::string>{firm.code};
    // Three reports over two months.
    EXPECT_EQ(testbed->RunAll(options).size(), 6u);

    // The expected census is counted from the fixture's data and covers the firm's entire ledger,
    // not the reported month. The first date is looked for with min_element, so the ledger need
    // not be sorted; an empty ledger takes the other branch, since the end iterator must not be
    // dereferenced.
    const auto census = repositories::RegistruCensus{
        .rows = static_cast<std::int64_t>(firm.ledger.size()),
        .first = firm.ledger.empty() ? std::nullopt
                                     : std::optional(std::min_element(firm.ledger.begin(), firm.ledger.end(),
                                                                      [](auto& a, auto& b) { return a.date < b.date; })
                                                         ->date),
        .last = firm.LastPostedDate()};
    auto& log = testbed->Log();
    // Counting the bare prefix shows that there is no second slow-report line of any content; the
    // check after it then fixes the text of the one that exists.
    EXPECT_EQ(log.Count(spdlog::level::warn, "Slow report: "), 1) << log.All();
    EXPECT_EQ(log.Count(spdlog::level::warn, fmt::format("Slow report: {} ({}) rj took 20.0s. Registru census: {}. "
                                                         "Balance-family cost scales with the whole journal, not with "
                                                         "the reported month.",
                                                         firm.name, firm.code, census.Describe())),
              1);
}

//! A run cancelled while a slow report's census is read: that report is made
//! and its file written, so its result is recorded and handed on before the
//! run ends; nothing lies in the output that the manifest does not name.
TEST_F(FirmResultStreamTest, ACancellationDuringTheCensusKeepsTheFinishedReport) {
    // Static because the local class below has to reach it, and a member function of a local class
    // cannot use the automatic variables of the function around it.
    static std::stop_source stop;
    // A stop source that has been asked to stop stays so. Replacing it gives the run a fresh one
    // if the test is repeated in the same process.
    stop = std::stop_source();
    class CancellingCensus : public repositories::RegistruFreshnessChecker {
    public:
        using RegistruFreshnessChecker::RegistruFreshnessChecker;
        // Cancels the run from inside the census, the moment when the report is already made but
        // its result has not yet been handed on.
        repositories::RegistruCensus Census(const models::FirmInfo&, std::stop_token token,
                                            connection::FirmConnectionScope*) override {
            stop.request_stop();
            // The token belongs to the run started with the source above, so this throws
            // OperationCanceled at once, as a real query interrupted halfway would.
            common::ThrowIfStopRequested(token);
            return {};
        }
    };
    // The 20 seconds claimed by the report are what makes the run ask for the census at all.
    auto testbed = Testbed({RegisterReader("rj", Takes(20))}, {.freshness = [](connection::IConnectionProvider& p) {
                               return std::make_unique<CancellingCensus>(p);
                           }});
    TESTBED_OR_SKIP(testbed);
    // Two months are asked for, so the single result expected below also shows that the run ended
    // and did not go on to February.
    RunOptions options = testbed->Options({"rj"}, 1, 2);
    options.firm_filter = std::vector<std::string>{Installation().data.firms[0].code};
    std::vector<ReportResult> results;
    // The stream is drained by hand because the results received before the exception must be
    // kept; from a call that throws, nothing would be returned.
    auto stream = testbed->Runner().Run(options, stop.get_token());
    // The first Next() must hand January's result over and a later one must throw; if the
    // cancellation came out at once, the vector would stay empty.
    EXPECT_THROW(
        {
            while (auto result = stream.Next()) results.push_back(std::move(*result));
        },
        common::OperationCanceled);
    ASSERT_EQ(results.size(), 1u);
    EXPECT_EQ(results[0].files.size(), 1u);
    EXPECT_EQ(testbed->ManifestOf(options).size(), 1u);
    // Compares the files under the run's folder with those the manifest names; the empty list
    // means that the finished file was recorded and nothing half made was left behind.
    EXPECT_EQ(UnnamedOutput(options.RunRoot()), std::vector<std::string>{});
}

//! An error a report lets out instead of turning it into a result (a bug, an
//! error of no known type) fails that report alone: one firm at a time or
//! several at once, every firm of the run ends with all its results, run or
//! failed, each in the manifest, and the run ends as it would without it.
TEST_F(FirmResultStreamTest, AnErrorAReportLetsOutFailsThatReportAndEveryFirmStillHasItsResults) {
    // A reference into the suite's installation, which outlives the testbed whose job captures it.
    const std::string& odd_firm = Installation().data.firms[1].code;
    auto testbed = Testbed(
        {std::make_shared<TestReportGenerator>(
             "rj", true,
             [&](const reports::ReportRequest& request, const std::string& folder, std::stop_token stop) {
                 // An int is not a std::exception, so only a catch of everything can stop it. It
                 // has no text to pass on, which is why the expected error is a general sentence.
                 if (request.firm->code == odd_firm && request.from.month() == month{3}) throw 42;
                 return TestReportGenerator::DefaultJob(request, folder, stop);
             }),
         std::make_shared<TestReportGenerator>("jc", true,
                                               [](const reports::ReportRequest& request, const std::string& folder,
                                                  std::stop_token stop) -> reports::ReportResult {
                                                   // A standard exception has a text, which becomes the
                                                   // error of the result. This one strikes each firm in
                                                   // February, while the int strikes one firm in March.
                                                   if (request.from.month() == month{2})
                                                       throw std::logic_error("bug in jc");
                                                   return TestReportGenerator::DefaultJob(request, folder, stop);
                                               })});
    TESTBED_OR_SKIP(testbed);
    const std::size_t firms = Installation().data.firms.size();
    // The same run is made with one firm at a time and then with three at once, and must give the
    // same results.
    for (const int concurrency : {1, 3}) {
        SCOPED_TRACE(concurrency);
        RunOptions options = testbed->Options({"rj", "jc"}, 1, 3);
        // Each pass gets a folder of its own, ending in " 1" or " 3", so the manifest read at the
        // end counts the results of that pass alone.
        options.output_root += " " + std::to_string(concurrency);
        options.firm_concurrency = concurrency;
        std::vector<RunArtifactNotice> notices;
        options.on_artifact = [&](const RunArtifactNotice& notice) { notices.push_back(notice); };
        const auto results = testbed->RunAll(options);

        // With the six firms of the fixture this is 6 x 3 months x 2 reports = 36: six failures of
        // jc, one of rj and 29 successes.
        ASSERT_EQ(results.size(), firms * 3 * 2);
        std::map<std::string, int> per_firm;
        for (const ReportResult& result : results) {
            const ReportRequest& request = result.request;
            SCOPED_TRACE(request.firm->code + " " + request.report_key + " " +
                         std::to_string(static_cast<unsigned>(request.from.month())));
            ++per_firm[request.firm->code];
            if (request.report_key == "jc" && request.from.month() == month{2}) {
                EXPECT_EQ(result.status, reports::ReportStatus::Failed);
                EXPECT_EQ(result.error, "bug in jc");
            } else if (request.firm->code == odd_firm && request.report_key == "rj" &&
                       request.from.month() == month{3}) {
                EXPECT_EQ(result.status, reports::ReportStatus::Failed);
                EXPECT_EQ(result.error, "Raportul s-a oprit la o eroare necunoscută.");
            } else {
                EXPECT_TRUE(result.Succeeded()) << result.error.value_or("");
            }
        }
        EXPECT_EQ(per_firm.size(), firms);
        // Three months times two reports; a firm abandoned after its failure would show a smaller
        // count here.
        for (const auto& [firm, count] : per_firm) EXPECT_EQ(count, 6) << firm;
        EXPECT_EQ(testbed->ManifestOf(options).size(), results.size());
        // The run still ends by telling of one artifact, and without a problem: failed reports do
        // not spoil what the run writes about itself.
        ASSERT_EQ(notices.size(), 1u);
        EXPECT_FALSE(notices[0].IsProblem()) << notices[0].Describe();
    }
    // Both passes write to the log of the same testbed, so each firm's February failure is there
    // twice: 2 x 6 = 12 lines.
    EXPECT_EQ(testbed->Log().Count(spdlog::level::err, "jc for "), static_cast<int>(2 * firms)) << testbed->Log().All();
}

//! Every report of a firm shares one aggregate cache for the whole run,
//! across periods; another firm has its own. The cache knows the run's days
//! and whether the run asks for more than one period of the firm.
TEST_F(FirmResultStreamTest, AFirmsReportsShareOneAggregateCacheThatKnowsTheRun) {
    auto testbed = Testbed(
        {std::make_shared<TestReportGenerator>("whole"), std::make_shared<TestReportGenerator>("monthly", false)});
    TESTBED_OR_SKIP(testbed);
    // The last field says whether the run makes more than one request per report or period span
    // for a firm, which is what the cache must have been told.
    struct Case {
        std::vector<std::string> keys;
        common::PeriodGranularity granularity;
        unsigned last_month;
        bool several_periods;
    };
    // January to March by month gives three periods, so true; January alone gives one. The same
    // three months as a quarter are one period for the report that covers it, but the report made
    // month by month splits them into three, so adding it turns the answer to true. That report
    // alone over January has one period again.
    for (const Case& c : {Case{{"whole"}, common::PeriodGranularity::Month, 3, true},
                          Case{{"whole"}, common::PeriodGranularity::Month, 1, false},
                          Case{{"whole"}, common::PeriodGranularity::Quarter, 3, false},
                          Case{{"whole", "monthly"}, common::PeriodGranularity::Quarter, 3, true},
                          Case{{"monthly"}, common::PeriodGranularity::Quarter, 1, false}}) {
        SCOPED_TRACE(
            fmt::format("{} keys, {} months of {}", c.keys.size(), c.last_month, static_cast<int>(c.granularity)));
        RunOptions options = testbed->Options(c.keys, 1, c.last_month);
        options.granularity = c.granularity;
        // Two firms run side by side, so caches of different firms exist at the same time and a
        // mix-up between them could show.
        options.firm_concurrency = 2;
        const auto results = testbed->RunAll(options);
        ASSERT_FALSE(results.empty());
        std::map<std::string, const repositories::BalanceAggregateCache*> per_firm;
        std::set<const repositories::BalanceAggregateCache*> caches;
        for (const auto& result : results) {
            // Comparing raw addresses is sound because the results keep their requests alive
            // through the loop: no cache is freed, so no address can be used again for another
            // firm.
            const auto* cache = result.request.balance_cache.get();
            ASSERT_NE(cache, nullptr);
            // emplace leaves an existing entry alone, so for a firm's later results kept still
            // holds the cache of its first one, and added tells whether this is that first one.
            const auto [kept, added] = per_firm.emplace(result.request.firm->code, cache);
            EXPECT_EQ(kept->second, cache) << "one cache per firm";
            if (added) EXPECT_TRUE(caches.insert(cache).second) << "another firm's cache";
            ASSERT_TRUE(cache->Span().has_value());
            EXPECT_EQ(cache->Span()->from, options.from);
            EXPECT_EQ(cache->Span()->to, options.to);
            // The flag must follow the periods really asked for and not the number of months:
            // three months in one quarter expect false for the report that covers the quarter.
            EXPECT_EQ(cache->SlicesAccountSheets(), c.several_periods);
        }
        // With a single firm the comparison between firms would have nothing to compare.
        EXPECT_GT(per_firm.size(), 1u);
    }
}

//! A report that writes its CSV through the report frame and the file writer
//! under the stem given, one column named after its key.
std::shared_ptr<TestReportGenerator> CsvReport(const std::string& key, std::string stem, bool covers_period = true) {
    // Shared between this function and the job, so the descriptor that the report frame refers to
    // lives as long as the job or any copy of it.
    auto descriptor = std::make_shared<reports::ReportDescriptor>(
        reports::ReportDescriptor{.key = key, .label = "Raport " + key, .covers_period = covers_period});
    return std::make_shared<TestReportGenerator>(
        *descriptor, [descriptor, stem, column = "Coloana_" + key](const ReportRequest& request,
                                                                   const std::string& folder, std::stop_token stop) {
            // One format means one file per report, which the tests count on when they compare
            // files with results.
            const reports::ReportFileWriter writer(std::vector<std::string>{"Csv"});
            // The view points at the string captured by the job, which outlasts the call to the
            // writer.
            const std::string_view columns[] = {column};
            // There are no rows: the file holds just the heading with the report's column name,
            // which is enough to tell which report wrote it.
            const reports::ReportFileWriter::RowsView rows{columns, 0, nullptr};
            return reports::ReportJob::Run(
                request, folder, common::NullLogger(), {.descriptor = *descriptor, .rows_noun = "rows"},
                [&](const std::filesystem::path& created) {
                    // The name has no extension yet; the writer adds one for each format, so a
                    // stem of PlanConturi ends in a .csv file.
                    const auto base = created / reports::ReportFileName::Compose(request, stem);
                    return reports::ReportJobOutput{
                        .files = writer.WriteAllRows(base.string(), rows, nullptr, nullptr, nullptr, stop)};
                });
        });
}

//! Two reports of one firm and period that would write the same file (one
//! stem): the first writes it, the second fails saying so and leaves it as it
//! was. A file-name template that leaves the report out would do it to every
//! report: the run is refused before it starts. Each period and each
//! report's own files are still its own.
TEST_F(FirmResultStreamTest, NoReportOverwritesAFileAnotherReportWroteForTheSamePeriod) {
    // regfisc and regfiscps are given the same stem, so the default file name is the same for
    // both; plancont has one of its own and acts as the control.
    auto testbed = Testbed({CsvReport("regfisc", "RegistruEvidentaFiscala"),
                            CsvReport("regfiscps", "RegistruEvidentaFiscala"), CsvReport("plancont", "PlanConturi")});
    TESTBED_OR_SKIP(testbed);
    struct Case {
        std::string name;
        std::vector<std::string> keys;
        std::optional<std::string> file_name_template;
        std::vector<bool> succeeded;  //!< per key, in each of the two months; none: the run is refused
    };
    // In the first case the names collide only between two particular reports, which comes out as
    // the files are written. In the second the template itself gives all reports one name, which
    // can be known in advance, so the run is refused. The third puts {raport} back and all goes
    // well.
    const std::vector<Case> cases = {
        {"one stem", {"regfisc", "regfiscps", "plancont"}, std::nullopt, {true, false, true}},
        {"template without the report", {"plancont", "regfisc"}, "{cod}_{perioada}", {}},
        {"template with the report", {"plancont", "regfisc"}, "{raport}_{perioada}", {true, true}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RunOptions options = testbed->Options(c.keys, 1, 2);
        // A folder for each case, so that files left by one cannot be taken for a collision in the
        // next.
        options.output_root += " " + c.name;
        options.firm_filter = std::vector<std::string>{Installation().data.firms[0].code};
        options.file_name_template = c.file_name_template;
        if (c.succeeded.empty()) {
            // Caught by hand because the text of the exception is checked as well as its type;
            // reaching the line after RunAll means that the run was let through.
            try {
                testbed->RunAll(options);
                ADD_FAILURE() << "the run must not start";
            } catch (const std::invalid_argument& error) {
                EXPECT_NE(std::string(error.what())
                              .find("nu deosebește rapoartele: „{cod}_{perioada}” nu conține "
                                    "{raport}. Rularea face 2 rapoarte pentru fiecare firmă"),
                          std::string::npos)
                    << error.what();
            }
            // The refusal must come before the output folder itself is created.
            EXPECT_FALSE(std::filesystem::exists(options.output_root));
            continue;
        }
        const auto results = testbed->RunAll(options);
        ASSERT_EQ(results.size(), 2 * c.keys.size());
        for (std::size_t i = 0; i < results.size(); ++i) {
            const ReportResult& result = results[i];
            SCOPED_TRACE(result.request.report_key);
            // The index of the first result of the same month: with three keys, i = 4 is regfiscps
            // in February, and 4 - 4 % 3 = 3 is regfisc in February, the report that got the name
            // first.
            const std::size_t first = i - i % c.keys.size();
            if (c.succeeded[i % c.keys.size()]) {
                ASSERT_TRUE(result.Succeeded()) << result.error.value_or("");
                ASSERT_EQ(result.files.size(), 1u);
                continue;
            }
            EXPECT_EQ(result.status, reports::ReportStatus::Failed);
            EXPECT_TRUE(result.files.empty());
            // Taken from the file the first report listed, so the expected message does not depend
            // on how the default template builds a name.
            const std::string name = std::filesystem::path(results[first].files.at(0)).filename().string();
            EXPECT_EQ(result.error, "Fișierul „" + name + "” a fost scris deja în această rulare de raportul „Raport " +
                                        results[first].request.report_key + "”; raportul „Raport " +
                                        result.request.report_key + "” nu îl suprascrie.");
            // The file holds what the first report wrote.
            std::ifstream in(results[first].files.at(0), std::ios::binary);
            const std::string text((std::istreambuf_iterator<char>(in)), {});
            EXPECT_NE(text.find("Coloana_" + results[first].request.report_key), std::string::npos) << text;
            // Manifest entries stand in the order of the results, so the same index finds the
            // entry of the failed report.
            EXPECT_EQ(testbed->ManifestOf(options).at(i).status, "fail");
        }
    }
}

//! A report key given twice in one run, in any letter case, makes its report
//! once: one result and one manifest line per firm and period, each file
//! listed once, and a template without {raport} is not refused for what is
//! one report.
TEST_F(FirmResultStreamTest, AReportKeyGivenTwiceInAnyLetterCaseRunsOnce) {
    // One key has capitals in the middle, so a comparison of keys that is sensitive to case would
    // treat balvers as another report.
    auto testbed = Testbed({CsvReport("balVerS", "BalantaSintetica"), CsvReport("plancont", "PlanConturi")});
    TESTBED_OR_SKIP(testbed);
    struct Case {
        std::string name;
        std::vector<std::string> keys;
        std::optional<std::string> file_name_template;
        std::vector<std::string> ran;  //!< the keys of each firm's results, in order
    };
    // In the second case four keys name two reports, which run in the order of their first
    // mention. The third has two spellings of one report and a template without {raport}; counted
    // as two reports, they would be refused.
    const std::vector<Case> cases = {
        {"the same spelling", {"plancont", "plancont"}, std::nullopt, {"plancont"}},
        {"another letter case", {"balVerS", "plancont", "balvers", "PLANCONT"}, std::nullopt, {"balVerS", "plancont"}},
        {"one report, no {raport}", {"balVerS", "BALVERS"}, "{firma}_{perioada}", {"balVerS"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RunOptions options = testbed->Options(c.keys, 1, 2);
        options.output_root += " " + c.name;
        options.file_name_template = c.file_name_template;
        const auto results = testbed->RunAll(options);
        const std::size_t firms = Installation().data.firms.size();
        // For the second case this is 6 x 2 x 2 = 24 results.
        ASSERT_EQ(results.size(), firms * 2 * c.ran.size()) << "firms × 2 months × distinct reports";
        std::set<std::string> paths;
        for (std::size_t i = 0; i < results.size(); ++i) {
            const ReportResult& result = results[i];
            ASSERT_TRUE(result.Succeeded()) << result.error.value_or("");
            // The results of one firm and month stand together in key order, so the remainder
            // gives the expected key: with two reports, index 3 is the second one, plancont.
            EXPECT_EQ(result.request.report_key, c.ran[i % c.ran.size()]);
            for (const std::string& file : result.files) {
                // insert returns false for a path already seen, so a file claimed by two results
                // is reported at once.
                EXPECT_TRUE(paths.insert(file).second) << file << " listed twice";
                EXPECT_TRUE(std::filesystem::is_regular_file(file)) << file;
            }
        }
        EXPECT_EQ(testbed->ManifestOf(options).size(), results.size());
    }
}

//! The reports made month by month put the months of a quarter into the
//! quarter's folder. A stored template that names no month would give those
//! months one file: such a run does not start and says why, before anything
//! is written. Where the months get names of their own (the template names
//! the month or the span, a monthly run, a quarter cut to one month), every
//! month's file is on disk with its own month in it.
TEST_F(FirmResultStreamTest, MonthsOfAPeriodFolderNeverShareAFileName) {
    // plancont covers a whole period, while statsal is made month by month. Only the second kind
    // can put several files into the folder of a quarter.
    auto testbed = Testbed({CsvReport("plancont", "PlanConturi"), CsvReport("statsal", "StatSalarii", false)});
    TESTBED_OR_SKIP(testbed);
    // The complete message, expected in the first case. The other refused cases look for the part
    // that differs: which reports are named, or which period the months belong to.
    const std::string refusal =
        "Rularea nu pornește: șablonul de nume al fișierelor, din Setări › General, nu deosebește lunile: "
        "„{firma}_{raport}” nu conține {luna} sau {perioada}. Raportul „Raport statsal” se face lună de lună, iar "
        "lunile unui trimestru stau în același folder, așa că fișierele lor ar ieși cu același nume și s-ar "
        "suprascrie unele pe altele. Adăugați {luna} sau {perioada} în șablon, sau alegeți perioada „Lunar”.";
    struct Case {
        std::string name;
        std::optional<std::string> file_name_template;
        common::PeriodGranularity granularity;
        unsigned last_month;
        bool split = false;
        std::optional<std::string> refused = std::nullopt;
    };
    // Splitting into monthly files makes plancont monthly too, so that refusal names both reports.
    // {an} does not help in a year, as its months share the year. The last case keeps the template
    // that is refused for a quarter, but January alone has nothing to collide with.
    const std::vector<Case> cases = {
        {"no month in a quarter", "{firma}_{raport}", common::PeriodGranularity::Quarter, 3, false, refusal},
        {"no month in a quarter of monthly files", "{firma}_{raport}", common::PeriodGranularity::Quarter, 3, true,
         "Rapoartele „Raport plancont” și „Raport statsal” se fac lună de lună"},
        {"no month in a year", "{cod}_{raport}_{an}", common::PeriodGranularity::Year, 2, false, "lunile unui an"},
        {"the month", "{firma}_{raport}_{luna}", common::PeriodGranularity::Quarter, 3},
        {"the span", "{perioada} {RAPORT}", common::PeriodGranularity::Quarter, 3},
        {"a monthly run", "{firma}_{raport}", common::PeriodGranularity::Month, 3},
        {"a quarter cut to one month", "{firma}_{raport}", common::PeriodGranularity::Quarter, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RunOptions options = testbed->Options({"plancont", "statsal"}, 1, c.last_month);
        options.output_root += " " + c.name;
        options.firm_filter = std::vector<std::string>{Installation().data.firms[0].code};
        options.file_name_template = c.file_name_template;
        options.granularity = c.granularity;
        // With this option a report that would cover the whole period is also made once for each
        // month.
        options.split_into_monthly_files = c.split;
        if (c.refused) {
            try {
                testbed->RunAll(options);
                ADD_FAILURE() << "the run must not start";
            } catch (const std::invalid_argument& error) {
                EXPECT_NE(std::string(error.what()).find(*c.refused), std::string::npos) << error.what();
            }
            EXPECT_FALSE(std::filesystem::exists(options.output_root));
            continue;
        }
        const auto results = testbed->RunAll(options);
        // A set of paths, so months that shared a file would count once and the size below would
        // fall short of the number of months.
        std::set<std::string> statsal_files;
        for (const ReportResult& result : results) {
            ASSERT_TRUE(result.Succeeded()) << result.error.value_or("");
            ASSERT_EQ(result.files.size(), 1u);
            // Only statsal is collected: in a quarter plancont makes a single file, so its count
            // would not follow the months.
            if (result.request.report_key == "statsal") statsal_files.insert(result.files[0]);
        }
        EXPECT_EQ(statsal_files.size(), c.last_month) << "one file per month";
        for (const std::string& file : statsal_files) EXPECT_TRUE(std::filesystem::is_regular_file(file)) << file;
    }
}

//! Five firms, two pairs of which make one folder name: "Ţesături Siret SRL"
//! twice, "Vrancea_Impex SA" and "Vrancea/Impex SA".
testing::SagaInstallationData FirmsOfOneName() {
    testing::SagaInstallationData data;
    data.people = {{1, "", "Supervizor"}};
    // The third and fourth names differ only in a character that cannot stand in a folder name;
    // once the slash is replaced by an underscore they are the same.
    const char* names[] = {"Ţesături Siret SRL", "Ţesături Siret SRL", "Vrancea_Impex SA", "Vrancea/Impex SA",
                           "Beta SRL"};
    // Ids start at 1 and the names at 0, hence the shift below. The upper bound is the length of
    // the list and must change with it.
    for (int id = 1; id <= 5; ++id) {
        testing::SagaFirm firm;
        firm.id = id;
        firm.code = fmt::format("{:04}", id);
        firm.name = names[id - 1];
        // Tax ids run from RO1001 to RO1005, so the firms of one name remain different firms.
        firm.cif = "RO" + std::to_string(1000 + id);
        data.firms.push_back(std::move(firm));
    }
    return data;
}

//! Under one output folder, each firm gets a folder named after it: two firms
//! of one name each write into a folder with their code instead, so that
//! neither overwrites the other's reports (named alike by the default
//! template), and the run says so before the first result.
TEST(FirmsOfOneNameTest, EachWritesIntoAFolderWithItsCodeAndTheRunSaysSo) {
    const testing::SagaFixture saga(FirmsOfOneName());
    auto testbed = RunTestbed::Make(
        {.installs = {RunTestbed::InstallOf(saga.Installation())}, .generators = {CsvReport("rj", "RegistruJurnal")}});
    TESTBED_OR_SKIP(testbed);
    RunOptions options = testbed->Options({"rj"}, 1, 1);
    // Collected through the callback, the way a caller of the run learns of the collisions; the
    // log is checked separately at the end.
    std::vector<reports::OutputFolderCollision> collisions;
    options.on_folder_collision = [&](const reports::OutputFolderCollision& collision) {
        collisions.push_back(collision);
    };
    const auto results = testbed->RunAll(options);

    ASSERT_EQ(results.size(), 5u);
    std::set<std::string> files;
    for (const ReportResult& result : results) {
        ASSERT_TRUE(result.Succeeded()) << result.error.value_or("");
        ASSERT_EQ(result.files.size(), 1u);
        EXPECT_TRUE(std::filesystem::is_regular_file(result.files[0])) << result.files[0];
        files.insert(result.files[0]);
    }
    // Five results with five different paths; if two firms of one name shared a folder, the set
    // would be smaller.
    EXPECT_EQ(files.size(), 5u) << "no file written twice";
    const std::filesystem::path root(options.output_root);
    // The fourth firm's folder shows the slash already replaced, so only the code separates it
    // from the third. Beta SRL shares its name with nobody and keeps the plain folder.
    for (const char* folder : {"Ţesături Siret SRL (cod 0001)", "Ţesături Siret SRL (cod 0002)",
                               "Vrancea_Impex SA (cod 0003)", "Vrancea_Impex SA (cod 0004)", "Beta SRL"}) {
        EXPECT_TRUE(std::filesystem::is_directory(root / folder)) << folder;
    }
    // Neither of the two firms keeps the plain name: giving it to one of them would leave unclear
    // whose reports are inside.
    EXPECT_FALSE(std::filesystem::exists(root / "Ţesături Siret SRL"));

    ASSERT_EQ(collisions.size(), 2u);
    // The pointers lead into the vector above, which no longer grows once the run is over.
    std::map<std::string, const reports::OutputFolderCollision*> by_folder;
    for (const auto& collision : collisions) {
        // The separate folders have already settled the matter, so the collision is told as
        // information and not as a loss of files.
        EXPECT_FALSE(collision.files_overwrite);
        by_folder[collision.folder] = &collision;
    }
    ASSERT_TRUE(by_folder.contains((root / "Vrancea_Impex SA").string()));
    ASSERT_TRUE(by_folder.contains((root / "Ţesături Siret SRL").string()));
    // The contains checks above come first because operator[] on a map would add a null pointer
    // for a missing folder, and this line dereferences it.
    EXPECT_EQ(reports::OutputFolderCollision::Describe(*by_folder[(root / "Ţesături Siret SRL").string()]),
              "Firmele „Ţesături Siret SRL (cod 0001)” și „Ţesături Siret SRL (cod 0002)” au același nume și ar fi "
              "scris în același folder: " +
                  (root / "Ţesături Siret SRL").string() +
                  ". Ca rapoartele lor să nu se suprascrie, fiecare își are folderul ei, cu codul firmei în nume: " +
                  (root / "Ţesături Siret SRL (cod 0001)").string() + " și " +
                  (root / "Ţesături Siret SRL (cod 0002)").string() + ".");
    // One line for each pair of firms, at info level; the warning kept for files that do overwrite
    // each other must not appear.
    EXPECT_EQ(testbed->Log().Count(spdlog::level::info, "share the name that would make their output folder"), 2)
        << testbed->Log().All();
    EXPECT_EQ(testbed->Log().Count(spdlog::level::warn, "reports will overwrite each other"), 0);
}

//! A Saga installation of the product given with firms of the codes and names given.
testing::SagaInstallationData FirmsNamed(testing::FixtureProduct product,
                                         std::vector<std::pair<std::string, std::string>> firms) {
    testing::SagaInstallationData data;
    data.product = product;
    data.people = {{1, "", "Supervizor"}};
    int id = 0;
    for (auto& [code, name] : firms) {
        testing::SagaFirm firm;
        // Counted up before use, so the ids start at 1 and follow the order of the list given.
        firm.id = ++id;
        firm.code = std::move(code);
        firm.name = std::move(name);
        // The product shifts the tax ids by tens, so firms in the same place in two installations
        // differ: id 1 gives RO2001 for a product of value 0 and RO2011 for one of value 1.
        firm.cif = "RO" + std::to_string(2000 + id + 10 * static_cast<int>(product));
        data.firms.push_back(std::move(firm));
    }
    return data;
}

//! A Saga C and a Saga PS installation in one run, firms 0001 and 0002 in
//! both ("Aaa Comun SRL" 0001 in each). Where the output folder and the file
//! names cannot tell two of the run's firms apart ({cod} in the folder, no
//! firm field in the names, or the same name), the run is refused before it
//! starts, in Romanian, naming the firms, the folder and what to change, and
//! nothing is written; the collision is still told. Otherwise every path an
//! "ok" result lists is listed once and is on disk, and the firm of one name
//! and code in the PS installation gets a folder named by its product.
TEST(TwoInstallationsTest, FirmsTheFoldersCannotTellApartAreRefusedBeforeTheRunElseEachPathIsWrittenOnce) {
    using testing::FixtureProduct;
    const testing::SagaFixture c(
        FirmsNamed(FixtureProduct::ContabilitateFinanciara, {{"0001", "Aaa Comun SRL"}, {"0002", "Beta SRL"}}));
    const testing::SagaFixture ps(
        FirmsNamed(FixtureProduct::PartidaSimpla, {{"0001", "Aaa Comun SRL"}, {"0002", "Delta PFA"}}));
    // The order of the installations matters to the texts below: the firm of the first one is
    // named first in the refusal.
    auto testbed = RunTestbed::Make(
        {.installs = {RunTestbed::InstallOf(c.Installation()), RunTestbed::InstallOf(ps.Installation())},
         .generators = {CsvReport("plancont", "PlanConturi"), CsvReport("rj", "RegistruJurnal")}});
    TESTBED_OR_SKIP(testbed);
    const std::string c_root = c.Installation().root.string(), ps_root = ps.Installation().root.string();
    struct Case {
        std::string folder;  //!< under the run's output folder
        std::optional<std::string> file_template;
        std::optional<std::string> refusal;
    };
    // In the first two cases the folder is named by the code, so firms with the code 0001 meet in
    // one folder. In the second the default names tell the others apart, but not two firms of the
    // same name. In the last the folder has no firm field, so each firm gets a folder of its own
    // under it.
    const Case cases[] = {
        {"cod/{cod}", "{raport}_{perioada}",
         "Rularea nu pornește: firmele „Aaa Comun SRL (cod 0001)” din „" + c_root +
             "” și „Aaa Comun SRL (cod 0001)” din „" + ps_root + "” scriu în același folder, " +
             (testbed->Out() / "cod/0001").string() +
             ", iar șablonul de nume al fișierelor, „{raport}_{perioada}” din Setări › General, nu conține {firma} "
             "sau {cod}, așa că fișierele lor ar ieși cu același nume și s-ar suprascrie unele pe altele. Alegeți un "
             "folder separat pentru una dintre firme în Setări › General › Firme cu folder propriu, sau rulați doar "
             "una dintre ele."},
        {"implicit/{cod}", std::nullopt,
         "scriu în același folder, " + (testbed->Out() / "implicit/0001").string() +
             ", și au același nume, așa că fișierele lor ar ieși cu același nume"},
        {"nume", "{raport}_{perioada}", std::nullopt},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.folder);
        RunOptions options = testbed->Options({"plancont", "rj"}, 1, 2);
        // The root may hold a field such as {cod}, which the run fills in for each firm, so the
        // folder on disk is for example cod/0001.
        options.output_root = (testbed->Out() / k.folder).string();
        options.file_name_template = k.file_template;
        std::vector<reports::OutputFolderCollision> collisions;
        options.on_folder_collision = [&](const reports::OutputFolderCollision& collision) {
            collisions.push_back(collision);
        };
        if (k.refusal) {
            try {
                testbed->RunAll(options);
                ADD_FAILURE() << "the run must be refused";
            } catch (const std::invalid_argument& refused) {
                EXPECT_NE(std::string(refused.what()).find(*k.refusal), std::string::npos) << refused.what();
            }
            EXPECT_FALSE(std::filesystem::exists(options.RunRoot())) << "nothing of the run is written";
            // The callback must have been called before the refusal, so that a caller can show the
            // collision even though no result ever comes.
            EXPECT_TRUE(std::ranges::any_of(collisions, [](const auto& c) { return c.files_overwrite; }));
            continue;
        }
        const auto results = testbed->RunAll(options);
        ASSERT_EQ(results.size(), 16u) << "4 firms, 2 months, 2 reports";
        std::set<std::string> paths;
        for (const ReportResult& result : results) {
            ASSERT_TRUE(result.Succeeded()) << result.error.value_or("");
            for (const std::string& file : result.files) {
                EXPECT_TRUE(paths.insert(file).second) << file << " listed twice";
                EXPECT_TRUE(std::filesystem::is_regular_file(file)) << file;
            }
        }
        EXPECT_EQ(paths.size(), 16u);
        // The two firms called Aaa Comun SRL have the same code as well, so the code alone does
        // not separate their folders and the second also gets its product. The other two names are
        // unique and stay plain.
        for (const char* folder :
             {"Aaa Comun SRL (cod 0001)", "Aaa Comun SRL (cod 0001) (PS)", "Beta SRL", "Delta PFA"}) {
            EXPECT_TRUE(std::filesystem::is_directory(std::filesystem::path(options.output_root) / folder)) << folder;
        }
        const auto manifest = testbed->ManifestOf(options);
        EXPECT_EQ(manifest.size(), results.size());
    }
}

//! A C and a PS installation whose firms 0001 differ in name ("Agro SRL",
//! "Ţurcanu Maria II") and whose firms 0002 share their name too ("Agro
//! Dunărea SRL"), every firm writing into a folder named by its code. The
//! refusal says truly why their files meet (no firm field, the same code) and
//! names only what would tell them apart: {firma} for different names, never
//! {cod} for one code, a folder of their own when neither field would. The
//! warning told before it advises alike and names the firms of one name and
//! code with their installations.
TEST(TwoInstallationsTest, TheRefusalAdvisesOnlyWhatWouldTellTheFirmsApart) {
    using testing::FixtureProduct;
    const testing::SagaFixture c(
        FirmsNamed(FixtureProduct::ContabilitateFinanciara, {{"0001", "Agro SRL"}, {"0002", "Agro Dunărea SRL"}}));
    const testing::SagaFixture ps(
        FirmsNamed(FixtureProduct::PartidaSimpla, {{"0001", "Ţurcanu Maria II"}, {"0002", "Agro Dunărea SRL"}}));
    auto testbed = RunTestbed::Make(
        {.installs = {RunTestbed::InstallOf(c.Installation()), RunTestbed::InstallOf(ps.Installation())},
         .generators = {CsvReport("rj", "RegistruJurnal")}});
    TESTBED_OR_SKIP(testbed);
    const std::string c_root = c.Installation().root.string(), ps_root = ps.Installation().root.string();
    // Builds the key by which a firm is told apart across installations. The code 0001 alone would
    // fit a firm in each of them, while the key also takes in the installation's folder.
    const auto key = [](const std::string& root, const char* code) {
        return models::FirmInfo{.code = code, .install_root = root}.IdentityKey();
    };
    const std::string folder_1 = (testbed->Out() / "0001").string(), folder_2 = (testbed->Out() / "0002").string();
    // These two firms differ in name, so the message names them without their installations; the
    // pair below is the same in name and code, and only the installation's folder tells the reader
    // which is which.
    const std::string first = "„Agro SRL (cod 0001)” și „Ţurcanu Maria II (cod 0001)”";
    const std::string second =
        "„Agro Dunărea SRL (cod 0002)” din „" + c_root + "” și „Agro Dunărea SRL (cod 0002)” din „" + ps_root + "”";
    const std::string own_folder =
        "Alegeți un folder separat pentru una dintre firme în Setări › General › Firme cu "
        "folder propriu, sau rulați doar una dintre ele.";
    struct Case {
        std::string name;
        const char* code;  //!< the run's firms: this code in both installations
        std::string file_template;
        std::string refusal;
        std::string warning;  //!< the told collision of the run's folder
    };
    // The cases cross two questions: whether the names differ, and whether the template has a firm
    // field. Adding {firma} is advised only for the different names; {cod} in the template does
    // not help, since both firms have the same code. For firms alike in both, only a separate
    // folder or separate runs remain.
    const Case cases[] = {
        {"different names, no firm field", "0001", "{raport}_{perioada}",
         "Rularea nu pornește: firmele " + first + " scriu în același folder, " + folder_1 +
             ", iar șablonul de nume al fișierelor, „{raport}_{perioada}” din Setări › General, nu conține {firma} "
             "sau {cod}, așa că fișierele lor ar ieși cu același nume și s-ar suprascrie unele pe altele. Adăugați "
             "{firma} în șablonul de nume al fișierelor, sau alegeți un folder separat pentru una dintre firme în "
             "Setări › General › Firme cu folder propriu, sau rulați doar una dintre ele.",
         "⚠ Firmele " + first + " scriu în același folder: " + folder_1 +
             ". Denumirea fișierelor de raport nu conține niciun câmp care să deosebească firmele, așa că fișierele "
             "lor ies cu aceeași denumire și rapoartele se suprascriu unele pe altele — o parte dintre ele se pierd. "
             "Adăugați eticheta Firmă în Setări › General › Denumirea fișierelor de raport. Sau alegeți un folder "
             "separat pentru una dintre firme în Setări › General › Firme cu folder propriu."},
        {"different names, the same code named", "0001", "{cod}_{raport}_{perioada}",
         "Rularea nu pornește: firmele " + first + " scriu în același folder, " + folder_1 +
             ", și au același cod, așa că fișierele lor ar ieși cu același nume și s-ar suprascrie unele pe altele. "
             "Adăugați {firma} în șablonul de nume al fișierelor, sau alegeți",
         "⚠ Firmele " + first + " scriu în același folder: " + folder_1 +
             ". Au același cod, deci și fișierele lor ies cu aceeași denumire: rapoartele se suprascriu unele pe "
             "altele și o parte dintre ele se pierd. Adăugați eticheta Firmă în Setări › General › Denumirea "
             "fișierelor de raport. Sau alegeți"},
        {"one name and code, no firm field", "0002", "{raport}_{perioada}",
         "Rularea nu pornește: firmele " + second + " scriu în același folder, " + folder_2 +
             ", iar șablonul de nume al fișierelor, „{raport}_{perioada}” din Setări › General, nu conține {firma} "
             "sau {cod}, așa că fișierele lor ar ieși cu același nume și s-ar suprascrie unele pe altele. " +
             own_folder,
         "⚠ Firmele " + second + " scriu în același folder: " + folder_2 +
             ". Denumirea fișierelor de raport nu conține niciun câmp care să deosebească firmele, așa că fișierele "
             "lor ies cu aceeași denumire și rapoartele se suprascriu unele pe altele — o parte dintre ele se pierd. "
             "Alegeți un folder separat pentru una dintre firme în Setări › General › Firme cu folder propriu."},
        {"one name and code, both named", "0002", "{firma}_{cod}_{raport}_{perioada}",
         "Rularea nu pornește: firmele " + second + " scriu în același folder, " + folder_2 +
             ", și au același nume și același cod, așa că fișierele lor ar ieși cu același nume și s-ar suprascrie "
             "unele pe altele. " +
             own_folder,
         "⚠ Firmele " + second + " scriu în același folder: " + folder_2 +
             ". Au același nume și același cod, deci și fișierele lor ies cu aceeași denumire: rapoartele se "
             "suprascriu unele pe altele și o parte dintre ele se pierd. Alegeți un folder separat"},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        RunOptions options = testbed->Options({"rj"}, 1, 1);
        // Each firm's folder is its code, so the pair chosen by the filter always lands in one
        // folder: 0001 or 0002 under the testbed's output.
        options.output_root = (testbed->Out() / "{cod}").string();
        options.file_name_template = k.file_template;
        options.firm_filter = std::vector<std::string>{key(c_root, k.code), key(ps_root, k.code)};
        std::vector<std::string> warnings;
        options.on_folder_collision = [&](const reports::OutputFolderCollision& collision) {
            // Only collisions that would lose files are kept, because those are the ones with
            // advice to compare.
            if (collision.files_overwrite) warnings.push_back(reports::OutputFolderCollision::Describe(collision));
        };
        try {
            testbed->RunAll(options);
            ADD_FAILURE() << "the run must be refused";
        } catch (const std::invalid_argument& refused) {
            // The refusal is looked for inside the message and the warning below only at its
            // start, so some expected texts stop once the part that matters has been covered.
            EXPECT_NE(std::string(refused.what()).find(k.refusal), std::string::npos) << refused.what();
        }
        EXPECT_TRUE(std::ranges::any_of(warnings, [&](const std::string& w) { return w.starts_with(k.warning); }))
            << fmt::format("{}", fmt::join(warnings, "\n"));
    }
}

//! Two firms given folders of their own that are one folder on disk (the
//! second a link to the first): the run cannot see it before it starts, so
//! the claims do. The first firm's files are written; each report of the
//! other fails naming both firms and leaves the first firm's file as it was.
TEST(TwoInstallationsTest, AFileAnotherFirmOfTheRunWroteFailsTheLaterReportNamingBothFirms) {
    const testing::SagaFixture saga(
        FirmsNamed(testing::FixtureProduct::ContabilitateFinanciara, {{"0001", "Alfa SRL"}, {"0002", "Beta SRL"}}));
    auto testbed = RunTestbed::Make(
        {.installs = {RunTestbed::InstallOf(saga.Installation())}, .generators = {CsvReport("rj", "RegistruJurnal")}});
    TESTBED_OR_SKIP(testbed);
    const std::filesystem::path group = testbed->Out() / "grup";
    std::filesystem::create_directories(group / "a");
    // The target is relative and is resolved from the folder of the link, so grup/b leads to
    // grup/a. The two paths differ as text, which is why the check made before the run sees two
    // folders.
    std::filesystem::create_directory_symlink("a", group / "b");
    RunOptions options = testbed->Options({"rj"}, 1, 1);
    options.output_root = group.string();
    // Without a firm field both firms give their file the same name, so in the shared folder the
    // second file would land on the first.
    options.file_name_template = "{raport}_{perioada}";
    const std::string root = saga.Installation().root.string();
    // The map is keyed by the identity of the firm, built from its code and the folder of its
    // installation.
    options.firm_output_folders = output::FirmOutputFolderMap{
        {models::FirmInfo{.code = "0001", .install_root = root}.IdentityKey(), (group / "a").string()},
        {models::FirmInfo{.code = "0002", .install_root = root}.IdentityKey(), (group / "b").string()}};
    const auto results = testbed->RunAll(options);

    ASSERT_EQ(results.size(), 2u);
    EXPECT_TRUE(results[0].Succeeded()) << results[0].error.value_or("");
    ASSERT_FALSE(results[1].Succeeded());
    EXPECT_TRUE(results[1].files.empty());
    // The message names the report and both firms, as the report is the same and only the firm
    // tells the two files apart.
    EXPECT_NE(results[1].error.value_or("").find("a fost scris deja în această rulare de raportul „Raport rj” al "
                                                 "firmei „Alfa SRL (cod 0001)”; același raport al firmei „Beta SRL "
                                                 "(cod 0002)” nu îl suprascrie."),
              std::string::npos)
        << results[1].error.value_or("");
    const auto manifest = testbed->ManifestOf(options);
    ASSERT_EQ(manifest.size(), 2u);
    EXPECT_EQ(manifest[1].status.value_or(""), "fail");
}

//! Two firms of one installation whose folder code is blank share an identity
//! key; the run's manifest and status matrix still key each apart, by its
//! tax id, so neither's results take the other's place.
TEST(BlankFolderCodesTest, EachFirmIsKeyedApartInTheManifestAndTheStatusMatrix) {
    // An empty code and one made of spaces both count as blank, so the tax id has to take the
    // place of the code; the third firm has a real code and keeps it.
    const testing::SagaFixture saga(FirmsNamed(testing::FixtureProduct::ContabilitateFinanciara,
                                               {{"", "Alfa SRL"}, {"  ", "Beta SRL"}, {"0003", "Gama SRL"}}));
    auto testbed = RunTestbed::Make({.installs = {RunTestbed::InstallOf(saga.Installation())},
                                     .generators = {CsvReport("plancont", "PlanConturi")}});
    TESTBED_OR_SKIP(testbed);
    const RunOptions options = testbed->Options({"plancont"}, 1, 1);
    const auto results = testbed->RunAll(options);
    ASSERT_EQ(results.size(), 3u);

    std::set<std::string> codes;
    // A missing code is turned into a question mark, which is not among the expected values, so it
    // fails the comparison instead of passing unseen.
    for (const auto& entry : testbed->ManifestOf(options)) codes.insert(entry.firm_code.value_or("?"));
    EXPECT_EQ(codes, (std::set<std::string>{"(fără folder, CIF RO2001)", "(fără folder, CIF RO2002)", "0003"}));
    // The status matrix is a workbook written by the run in its own folder, with a sheet named for
    // the month.
    const testing::XlsxPackage matrix(std::filesystem::path(options.RunRoot()) / RunStatusMatrix::kFileName);
    const std::string sheet = "2024-01";
    const std::pair<const char*, const char*> rows[] = {
        {"Alfa SRL", "(fără folder, CIF RO2001)"}, {"Beta SRL", "(fără folder, CIF RO2002)"}, {"Gama SRL", "0003"}};
    for (std::size_t i = 0; i < std::size(rows); ++i) {
        // The firms start on the fourth row of the sheet, so i = 0 reads the cells A4 and B4: the
        // name and the code shown for the first firm.
        const std::string row = std::to_string(4 + i);
        EXPECT_EQ(matrix.Text(sheet, "A" + row), rows[i].first);
        EXPECT_EQ(matrix.Text(sheet, "B" + row), rows[i].second);
    }
}

//! A firm folder in which nothing can be made: every result of the firm fails
//! saying, in the user's words, which folder could not be made or which file
//! could not be written in its folder, and why; the other firm of the run is
//! written as usual.
TEST_F(FirmResultStreamTest, AnUnwritableFirmFolderFailsEachResultNamingTheFolderInRomanian) {
    auto testbed = Testbed({CsvReport("plancont", "PlanConturi"), CsvReport("statsal", "StatSalarii", false)});
    TESTBED_OR_SKIP(testbed);
    const auto& closed_firm = Installation().data.firms[0];
    // Permission bits do not stop the root account, so a folder closed to it has to be refused in
    // another way and the system gives a different reason. The expected text follows the account
    // that runs the tests.
    const std::string reason = ::geteuid() == 0 ? "operație nepermisă." : "acces refuzat.";
    for (const bool period_folder_made : {false, true}) {
        SCOPED_TRACE(period_folder_made ? "the period's folder left by an earlier run" : "a new period");
        RunOptions options = testbed->Options({"plancont", "statsal"}, 1, 2);
        options.output_root += period_folder_made ? " vechi" : " nou";
        options.firm_filter = std::vector<std::string>{closed_firm.code, Installation().data.firms[1].code};
        const auto firm_folder =
            std::filesystem::path(options.output_root) / output::OutputDestination::PathComponent(closed_firm.name);
        // In the first pass the firm's own folder is closed, so no period folder can be made in
        // it. In the second only 2024/01 is closed and already exists: the folder step passes for
        // January and writing the file fails, while February can still be made.
        const auto closed_folder = period_folder_made ? firm_folder / "2024" / "01" : firm_folder;
        std::filesystem::create_directories(closed_folder);
        // Must live until the run is over, as it is what holds the folder closed; it therefore
        // sits in the body of the loop, one for each pass.
        const testing::UnwritableFolder closed(closed_folder);
        if (!closed.Refuses()) GTEST_SKIP() << "no way to make a folder unwritable for this account";

        const auto results = testbed->RunAll(options);
        // Two firms, two months and two reports: a closed folder reduces the successes but not the
        // number of results.
        ASSERT_EQ(results.size(), 8u);
        for (const ReportResult& result : results) {
            const ReportRequest& request = result.request;
            SCOPED_TRACE(request.firm->name + " " + request.report_key);
            if (request.firm->code != closed_firm.code) {
                EXPECT_TRUE(result.Succeeded()) << result.error.value_or("");
                continue;
            }
            const std::string folder = BulkRunner::BuildOutputFolder(options, *request.firm, request.from);
            const bool january = request.from.month() == month{1};
            // In the first pass all four results of the closed firm fail. In the second its two
            // for January fail and its two for February succeed.
            EXPECT_EQ(result.Succeeded(), period_folder_made && !january) << "only the closed folders fail";
            if (period_folder_made && january) {
                // The stems repeat those given to CsvReport at the top of the test and must stay
                // the same as them, or the expected file name is wrong.
                const std::string file = reports::ReportFileName::Compose(
                    request, request.report_key == "statsal" ? "StatSalarii" : "PlanConturi");
                EXPECT_EQ(result.error,
                          "Fișierul „" + file + ".csv” nu a putut fi scris în folderul „" + folder + "”: " + reason);
            } else if (!period_folder_made) {
                EXPECT_EQ(result.error, "Folderul „" + folder + "” nu a putut fi creat: " + reason);
            }
        }
    }
}

//! A firm whose folder would lead out of the output root (a link already on
//! disk under its name) gets failed results saying so and nothing written
//! where the link points; the run goes on with the other firms.
TEST_F(FirmResultStreamTest, AFirmFolderThatWouldLeaveTheOutputRootWritesNothing) {
    auto testbed = Testbed({CsvReport("plancont", "PlanConturi")});
    TESTBED_OR_SKIP(testbed);
    RunOptions options = testbed->Options({"plancont"}, 1, 1);
    const auto& led = Installation().data.firms[0];
    const auto& other = Installation().data.firms[1];
    options.firm_filter = std::vector<std::string>{led.code, other.code};
    const std::filesystem::path root(options.output_root);
    // Beside the output root and not under it, so following the link would mean leaving the root.
    const std::filesystem::path elsewhere = root.parent_path() / "elsewhere";
    std::filesystem::create_directories(elsewhere);
    std::filesystem::create_directories(root);
    // The link gets the very name the run gives to the firm's folder; under any other name the run
    // would make a new folder and never meet the link.
    std::filesystem::create_directory_symlink(elsewhere, root / output::OutputDestination::PathComponent(led.name));

    const auto results = testbed->RunAll(options);
    ASSERT_EQ(results.size(), 2u);
    for (const ReportResult& result : results) {
        SCOPED_TRACE(result.request.firm->name);
        if (result.request.firm->code != led.code) {
            EXPECT_TRUE(result.Succeeded()) << result.error.value_or("");
            continue;
        }
        EXPECT_EQ(result.status, reports::ReportStatus::Failed);
        // The message is checked in two pieces, its start and the part that names the output root,
        // so the way the firm's folder is written between them is left open.
        EXPECT_TRUE(result.error.value_or("").starts_with("Folderul „")) << result.error.value_or("");
        EXPECT_NE(result.error.value_or("").find("” ar ieși din folderul rapoartelor „" + root.string() + "”"),
                  std::string::npos)
            << result.error.value_or("");
    }
    // Looks at the target itself: a failed result alone would not show that nothing had been
    // created there first.
    EXPECT_TRUE(std::filesystem::is_empty(elsewhere));
}

}  // namespace
}  // namespace tallyvane::run
