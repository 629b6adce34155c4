/*
 * Tests the store of the last run through its life: empty, started, finished and replaced by the
 * next. Other tests cover which results count as output, that a finished run holds on to no caches
 * or claims, and that a reader on another thread sees a run in one state or the other. The last
 * one checks the list of reports and periods that ExpectedRun::Of makes from a run's options.
 */
#include "core/run/last_run_store.h"

#include <gtest/gtest.h>

#include <thread>

#include "core/reports/framework/report_file_claims.h"
#include "core/reports/framework/report_registry.h"
#include "core/repositories/ledger/balance_aggregate_cache.h"
#include "core/run/run_options.h"
#include "testing/run/test_report_generator.h"

namespace tallyvane::run {
namespace {

using namespace std::chrono;
using reports::ReportResult;
using reports::ReportStatus;

models::FirmInfoPtr Firm(std::string code) {
    auto firm = std::make_shared<models::FirmInfo>();
    firm->code = std::move(code);
    firm->name = firm->code;
    return firm;
}

TEST(LastRunStoreTest, KeepsARunFromItsStartUntilTheNextStartsAndItsReadersKeepWhatTheyRead) {
    LastRunStore store;
    // Before any run starts Last() gives an empty run and not a null pointer, so it can be read
    // without a check.
    EXPECT_TRUE(store.Last()->results.Empty());
    EXPECT_FALSE(store.Last()->completed_utc);
    EXPECT_FALSE(store.Last()->KeptOutput());

    store.Start("/srv/rapoarte/2025",
                ExpectedRun{.firms = {Firm("ALFA")}, .cells = {{"rj", 2025y / 3 / 1, 2025y / 3 / 31}}});
    // Held across Finish, to show below that the started run is replaced and not changed in place.
    const auto going = store.Last();
    EXPECT_EQ(going->run_root, "/srv/rapoarte/2025");
    EXPECT_TRUE(going->results.Empty());
    EXPECT_FALSE(going->completed_utc);

    const sys_time<nanoseconds> ended{seconds(1'700'000'000)};
    // The first result leaves its status at the default, which has to count as succeeded for
    // KeptOutput to be true; the failed one has no file.
    store.Finish({ReportResult{.files = {"/srv/rapoarte/2025/rj.pdf"}}, ReportResult{.status = ReportStatus::Failed}},
                 ended);
    const auto last = store.Last();
    // Finish is not given the root or the expected run, so both must have been carried over from
    // Start.
    EXPECT_EQ(last->run_root, "/srv/rapoarte/2025");
    ASSERT_TRUE(last->expected_run);
    EXPECT_EQ(last->expected_run->cells.size(), 1u);
    EXPECT_EQ(last->results.Size(), 2u);
    EXPECT_EQ(last->completed_utc, ended);
    EXPECT_TRUE(last->KeptOutput());
    EXPECT_TRUE(going->results.Empty());  // what was read before the end stays as it was read

    store.Start("/srv/altele", std::nullopt);
    EXPECT_TRUE(store.Last()->results.Empty());
    EXPECT_FALSE(store.Last()->expected_run);
    // The earlier pointer still owns the finished run after the store has let go of it.
    EXPECT_EQ(last->results.Size(), 2u);
}

TEST(LastRunStoreTest, OnlyASucceededResultWithAFileIsKeptOutput) {
    struct Case {
        const char* name;
        ReportStatus status;
        std::vector<std::string> files;
        bool kept;
    };
    // Each row but the first breaks at least one of the two conditions; the third shows that a
    // file left by a failed report does not count.
    const Case cases[] = {
        {"succeeded with a file", ReportStatus::Succeeded, {"/x.pdf"}, true},
        {"succeeded without files", ReportStatus::Succeeded, {}, false},
        {"failed with a file left", ReportStatus::Failed, {"/x.pdf"}, false},
        {"skipped", ReportStatus::Skipped, {}, false},
    };
    for (const Case& c : cases) {
        // Made directly, without a store, as the answer depends on the results alone.
        const LastRun run{.results = {ReportResult{.files = c.files, .status = c.status}}};
        EXPECT_EQ(run.KeptOutput(), c.kept) << c.name;
    }
}

//! A run's results are kept until the next run: they must not keep the
//! firms' caches (which hold the lines a firm's run read) or their files'
//! claims alive with them.
TEST(LastRunStoreTest, AKeptResultHoldsNoneOfItsFirmsRunResources) {
    auto cache = std::make_shared<repositories::BalanceAggregateCache>();
    auto claims = std::make_shared<reports::ReportFileClaims>();
    const std::weak_ptr<repositories::BalanceAggregateCache> cache_alive = cache;
    const std::weak_ptr<reports::ReportFileClaims> claims_alive = claims;
    ReportResult result{.files = {"/srv/rapoarte/2025/rj.pdf"}, .status = ReportStatus::Succeeded};
    // Moved in, so that the request becomes the only owner of the cache and the claims.
    result.request = reports::ReportRequest{
        .firm = Firm("0001"), .report_key = "rj", .balance_cache = std::move(cache), .file_claims = std::move(claims)};
    LastRunStore store;
    store.Start("/srv/rapoarte", std::nullopt);
    // The result moves into a temporary list that is gone when the statement ends. From then on
    // only the store could keep the two resources alive.
    store.Finish({std::move(result)}, sys_time<nanoseconds>{});
    const auto last = store.Last();
    ASSERT_EQ(last->results.Size(), 1u);
    EXPECT_EQ(last->results.At(0).request.report_key, "rj");
    EXPECT_EQ(last->results.At(0).request.firm->code, "0001");
    // Checked while `last` still holds the finished run, so they expired although the run itself
    // is alive.
    EXPECT_TRUE(cache_alive.expired());
    EXPECT_TRUE(claims_alive.expired());
}

TEST(LastRunStoreTest, ReadersOnOtherThreadsSeeWholeRuns) {
    LastRunStore store;
    // Declared after the store, so it is destroyed first, and a jthread joins when destroyed: the
    // store outlives every write.
    std::jthread writer([&store] {
        for (int i = 0; i < 200; ++i) {
            store.Start("/run/" + std::to_string(i), std::nullopt);
            // Two results each time, so a finished run is never empty and an empty one cannot have
            // ended.
            store.Finish({ReportResult{}, ReportResult{}}, sys_time<nanoseconds>{seconds(i)});
        }
    });
    for (int i = 0; i < 200; ++i) {
        // One copy of the pointer serves both halves of the check; two calls could fall on either
        // side of a Finish. A read before the first Start passes as well, with no results and no
        // end time.
        const auto last = store.Last();
        // A run is read either as it started or as it ended, never half of each.
        EXPECT_EQ(last->results.Empty(), !last->completed_utc.has_value());
    }
}

TEST(ExpectedRunTest, ListsEachPeriodsWholePeriodReportsThenItsMonthsMonthOnlyReports) {
    const reports::ReportRegistry registry(
        {std::make_shared<TestReportGenerator>("balVerS", true), std::make_shared<TestReportGenerator>("jc", false)});
    // The keys are given in the opposite order to the one expected within each quarter, so the
    // list cannot simply follow the request.
    RunOptions options{.from = 2025y / January / 1, .to = 2025y / June / 30, .report_keys = {"jc", "balVerS"}};
    options.granularity = common::PeriodGranularity::Quarter;
    const auto firms = std::vector<models::FirmInfoPtr>{Firm("ALFA"), Firm("BETA")};

    const ExpectedRun expected = ExpectedRun::Of(options, registry, firms);
    EXPECT_EQ(expected.firms, firms);
    // Each quarter gives one balVerS cell and three of jc, so the half year has 8. Two firms do
    // not double them: the cells are listed once and the firms apart.
    EXPECT_EQ(expected.cells, (std::vector<ExpectedCell>{
                                  {"balVerS", 2025y / January / 1, 2025y / March / 31},
                                  {"jc", 2025y / January / 1, 2025y / January / 31},
                                  {"jc", 2025y / February / 1, 2025y / February / 28},
                                  {"jc", 2025y / March / 1, 2025y / March / 31},
                                  {"balVerS", 2025y / April / 1, 2025y / June / 30},
                                  {"jc", 2025y / April / 1, 2025y / April / 30},
                                  {"jc", 2025y / May / 1, 2025y / May / 31},
                                  {"jc", 2025y / June / 1, 2025y / June / 30},
                              }));

    // Monthly files: every report month by month.
    options.split_into_monthly_files = true;
    // Both reports now go by month: 2 reports by 6 months make 12.
    EXPECT_EQ(ExpectedRun::Of(options, registry, firms).cells.size(), 12u);
    // A key the registry does not know cannot be listed.
    options.report_keys.push_back("nuexista");
    // An unknown key throws and is not skipped, even though the other two keys could be listed.
    EXPECT_ANY_THROW(ExpectedRun::Of(options, registry, firms));
}

}  // namespace
}  // namespace tallyvane::run
