/*
 * Checks which usage events go out, in which order, how often and with which property values. The
 * RunTelemetryTest cases call the value builders directly, while most UsageEventsTest cases hand a
 * RecordingAnalytics to the reporting functions and then read its list of events. Flags,
 * attribution token and consent are kept in files under dir_, and once-only behaviour is tested by
 * repeating a call with the same flags object. Names, separators and bucket limits are compared as
 * exact strings, so changing one of them in the telemetry code shows up here.
 */
#include "app/telemetry/usage_events.h"

#include <gtest/gtest.h>

#include <fstream>

#include "app/settings/analytics_flags.h"
#include "app/telemetry/analytics_consent_store.h"
#include "app/telemetry/attribution_token.h"
#include "app/telemetry/autoswitch_dismissal.h"
#include "app/telemetry/i_analytics_service.h"
#include "testing/files/temp_folder_test.h"

namespace tallyvane::app {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono;
using reports::ReportResult;
using reports::ReportStatus;

//! Keeps what is captured, in order.
class RecordingAnalytics final : public IAnalyticsService {
public:
    struct Event {
        std::string name;
        AnalyticsProps properties;
    };
    // The name is copied, since the view need not outlive the call. The third argument is not
    // recorded, so no test here can check it.
    void Capture(std::string_view event, const AnalyticsProps& properties,
                 const std::optional<AnalyticsProps>&) noexcept override {
        events.push_back({std::string(event), properties});
    }
    void Flush(std::stop_token) noexcept override {}
    bool SendsEvents() const noexcept override { return true; }
    std::vector<std::string> Names() const {
        std::vector<std::string> names;
        for (const auto& e : events) names.push_back(e.name);
        return names;
    }
    std::vector<Event> events;
};

std::vector<std::string> PropertyNames(const AnalyticsProps& props) {
    std::vector<std::string> names;
    for (const auto& [name, value] : props) names.push_back(name);
    return names;
}

// Every call makes its own FirmInfo, so two results for one firm share a code, by default 105, but
// not a pointer. The reason is left alone; tests that need one assign it afterwards.
ReportResult Result(ReportStatus status, std::string key,
                    models::SagaProduct product = models::SagaProduct::ContabilitateFinanciara,
                    std::vector<std::string> files = {}, std::string code = "105") {
    auto firm = std::make_shared<models::FirmInfo>();
    firm->code = std::move(code);
    firm->product = product;
    ReportResult result;
    result.request.firm = firm;
    result.request.report_key = std::move(key);
    result.status = status;
    result.files = std::move(files);
    return result;
}

TEST(RunTelemetryTest, BucketsAndOutcomes) {
    // The pairs stand on both sides of each limit: 1 and 2, 5 and 6, 20 and 21, 50 and 51. A firm
    // count of 0 still falls into "1", whereas CountBucket has a separate "0".
    const std::pair<int, const char*> buckets[] = {{0, "1"},     {1, "1"},      {2, "2-5"},    {5, "2-5"}, {6, "6-20"},
                                                   {20, "6-20"}, {21, "21-50"}, {50, "21-50"}, {51, "50+"}};
    for (const auto& [count, bucket] : buckets) EXPECT_EQ(RunTelemetry::FirmCountBucket(count), bucket) << count;
    EXPECT_EQ(RunTelemetry::CountBucket(0), "0");
    EXPECT_EQ(RunTelemetry::Outcome(0, 3), "failed");
    EXPECT_EQ(RunTelemetry::Outcome(1, 3), "partial");
    // A zero as the first argument does not by itself make a run "failed": with two zeros there
    // was nothing to fail.
    EXPECT_EQ(RunTelemetry::Outcome(0, 0), "completed");
}

TEST(RunTelemetryTest, DominantReasonsAndFirmKinds) {
    auto refused = Result(ReportStatus::Failed, "jc");
    refused.reason = models::FailureReason::ConnectionRefused;
    auto auth = Result(ReportStatus::Failed, "jc");
    auth.reason = models::FailureReason::AuthFailed;
    auto skip_none = Result(ReportStatus::Skipped, "micro");
    // AuthFailed and ConnectionRefused both occur twice, and AuthFailed stands first in the list,
    // so a rule that let the first one seen win would give the other answer.
    const std::vector<ReportResult> tie{auth, refused, auth, refused, skip_none};
    EXPECT_EQ(RunTelemetry::DominantFailureReason(tie), "connection_refused") << "ties go to the lower reason";
    EXPECT_EQ(RunTelemetry::DominantSkipReason(tie), std::nullopt) << "a skip without a reason counts for nothing";
    EXPECT_EQ(RunTelemetry::FirmKind(
                  std::vector<ReportResult>{Result(ReportStatus::Succeeded, "a"),
                                            Result(ReportStatus::Succeeded, "a", models::SagaProduct::PartidaSimpla)}),
              "mixed");
    // Without results there is no firm to judge by, so the kind is absent instead of a default
    // string.
    EXPECT_EQ(RunTelemetry::FirmKind({}), std::nullopt);
}

TEST(RunTelemetryTest, ReportRunPropertiesInTheirOrder) {
    // cells_warned and cells_skipped are not set here, yet both names are expected below: a count
    // left at its default is still sent.
    RunFacts facts{.report_keys = {"balVerS", "jc"},
                   .firm_count = 3,
                   .cells_total = 6,
                   .cells_ok = 4,
                   .cells_failed = 2,
                   .elapsed = 2500ms,
                   .outcome = "partial",
                   .firm_concurrency = 2,
                   .processor_count = 8,
                   .saga_open = false};
    auto failed = Result(ReportStatus::Failed, "jc");
    failed.reason = models::FailureReason::QueryError;
    const auto props = RunTelemetry::BuildReportRunProps(
        facts, std::vector<ReportResult>{failed, Result(ReportStatus::Succeeded, "jc")});
    EXPECT_EQ(PropertyNames(props),
              (std::vector<std::string>{"report_count", "report_types", "firm_count", "firm_count_bucket",
                                        "cells_total", "cells_ok", "cells_failed", "cells_warned", "cells_skipped",
                                        "duration_seconds", "outcome", "firm_concurrency", "processor_count",
                                        "saga_mode", "failure_reason", "firm_kind"}));
    EXPECT_EQ(*props.Find("report_types"), AnalyticsValue("balVerS,jc"));
    // 2500 ms is 2.5 s, exactly halfway, and goes down to the even 2; by the same rule 3.5 s would
    // go up to 4.
    EXPECT_EQ(*props.Find("duration_seconds"), AnalyticsValue(std::int64_t{2})) << "halves to even";
    EXPECT_EQ(*props.Find("saga_mode"), AnalyticsValue("fast"));
    EXPECT_EQ(*props.Find("failure_reason"), AnalyticsValue("query_error"));
}

class UsageEventsTest : public testing::TempFolderTest {
protected:
    AnalyticsFlags Flags() const { return AnalyticsFlags(std::nullopt, dir_ / "analytics-flags.json"); }
    RecordingAnalytics analytics_;
};

TEST_F(UsageEventsTest, FirstReportGoesOnceAfterTheFirstFinishedRunEvenAFailedOne) {
    const auto flags = Flags();
    // A run without a single good cell still uses up first_report, so that event follows this
    // run's report_run and does not wait for the first good one.
    RunFacts failed_run{.cells_total = 1, .cells_failed = 1, .outcome = "failed"};
    RunTelemetry::ReportRun(analytics_, flags, failed_run,
                            std::vector<ReportResult>{Result(ReportStatus::Failed, "jc")});
    RunFacts good_run{.cells_total = 1, .cells_ok = 1, .outcome = "completed"};
    const std::vector<ReportResult> good{Result(ReportStatus::Succeeded, "jc")};
    RunTelemetry::ReportRun(analytics_, flags, good_run, good);
    RunTelemetry::ReportRun(analytics_, flags, good_run, good);
    EXPECT_EQ(analytics_.Names(), (std::vector<std::string>{"report_run", "first_report", "report_run", "report_run"}));
    EXPECT_TRUE(flags.IsSet("first_report"));
}

TEST_F(UsageEventsTest, TheFirstStartSendsFirstLaunchWithItsTokenOnce) {
    const auto flags = Flags();
    { std::ofstream(dir_ / "attribution.token") << "  camp_2024-x \n"; }
    // The block above has closed its stream, so the text is in the file before the token is read.
    // Outer blanks and the newline are trimmed: the event carries "camp_2024-x".
    const AttributionToken token(dir_ / "attribution.token");
    StartupTelemetry::ReportAppOpen(analytics_, flags, &token);
    StartupTelemetry::ReportAppOpen(analytics_, flags, &token);
    EXPECT_EQ(analytics_.Names(), (std::vector<std::string>{"app_open", "first_launch", "app_open"}));
    EXPECT_EQ(*analytics_.events[0].properties.Find("first_launch"), AnalyticsValue(true));
    EXPECT_EQ(*analytics_.events[1].properties.Find("attribution_token"), AnalyticsValue("camp_2024-x"));
    EXPECT_EQ(*analytics_.events[2].properties.Find("first_launch"), AnalyticsValue(false));
    EXPECT_FALSE(fs::exists(dir_ / "attribution.token"));
}

TEST_F(UsageEventsTest, AnInvalidTokenIsDeletedAndFirstLaunchGoesWithoutProperties) {
    std::ofstream(dir_ / "attribution.token") << "has a space";
    const AttributionToken token(dir_ / "attribution.token");
    StartupTelemetry::ReportAppOpen(analytics_, Flags(), &token);
    ASSERT_EQ(analytics_.events.size(), 2u);
    EXPECT_TRUE(analytics_.events[1].properties.empty());
    // The unusable file is removed as well, so a later start does not meet it again.
    EXPECT_FALSE(fs::exists(dir_ / "attribution.token"));
}

TEST_F(UsageEventsTest, AttributionTokensAndFileSizes) {
    // Each string fails for one reason: seven characters are too few, then come a dot, a space and
    // no characters at all. At the other end 128 characters pass and 129 do not.
    for (const char* bad : {"abcdefg", "a.bcdefgh", "abc defgh", ""})
        EXPECT_FALSE(AttributionToken::IsAnonymousId(bad));
    EXPECT_TRUE(AttributionToken::IsAnonymousId(std::string(128, 'a')));
    EXPECT_FALSE(AttributionToken::IsAnonymousId(std::string(129, 'a')));
    const AttributionToken token(dir_ / "attribution.token");
    // 4088 spaces and 8 letters make 4096 bytes, which is still accepted; one more space makes
    // 4097 and nothing is read. The limit is on the size before trimming, as both texts trim to
    // the same 8 letters.
    std::ofstream(dir_ / "attribution.token") << std::string(4096 - 8, ' ') << "abcdefgh";
    EXPECT_EQ(token.TryRead(), "abcdefgh");
    std::ofstream(dir_ / "attribution.token") << std::string(4097 - 8, ' ') << "abcdefgh";
    EXPECT_EQ(token.TryRead(), std::nullopt);
}

TEST_F(UsageEventsTest, ExportsCountKeptFilesOnly) {
    // Only the first two results count: rj succeeded but has no files, and zz failed, so its csv
    // adds neither key nor format. The keys come out sorted, balVerS before jc. The formats are
    // lower-cased and named once, and README adds none because it has no extension. Firms 105 and
    // 106 make 2, hence "2-5".
    const std::vector<ReportResult> results{
        Result(ReportStatus::Succeeded, "jc", models::SagaProduct::ContabilitateFinanciara, {"/o/a.PDF", "/o/a.xlsx"}),
        Result(ReportStatus::Succeeded, "balVerS", models::SagaProduct::ContabilitateFinanciara,
               {"/o/b.pdf", "/o/README"}, "106"),
        Result(ReportStatus::Succeeded, "rj"),
        Result(ReportStatus::Failed, "zz", models::SagaProduct::ContabilitateFinanciara, {"/o/c.csv"}),
    };
    const auto props = ExportTelemetry::BuildExportProps(results);
    EXPECT_EQ(*props.Find("report_types"), AnalyticsValue("balVerS,jc"));
    EXPECT_EQ(*props.Find("format"), AnalyticsValue("pdf,xlsx"));
    EXPECT_EQ(*props.Find("firm_count_bucket"), AnalyticsValue("2-5"));
    // One result has no files and the other failed, so no event is sent at all, not even one with
    // empty lists.
    ExportTelemetry::ReportExported(analytics_, std::vector<ReportResult>{Result(ReportStatus::Succeeded, "rj"),
                                                                          Result(ReportStatus::Failed, "x")});
    EXPECT_TRUE(analytics_.events.empty());
}

TEST_F(UsageEventsTest, EmailSentCarriesAReasonOnlyForFailures) {
    // Both calls pass the same reason, but here the second and fourth counts are 0, and the event
    // leaves the reason out.
    EmailTelemetry::Sent(&analytics_, 3, 0, 3, 0, false, false, "auth_failed");
    EmailTelemetry::Sent(&analytics_, 0, 2, 0, 4, true, true, "auth_failed");
    // A null service is accepted; the size check below shows that this call adds no event.
    EmailTelemetry::Sent(nullptr, 1, 1, 1, 1, false, false, std::nullopt);
    ASSERT_EQ(analytics_.events.size(), 2u);
    EXPECT_EQ(analytics_.events[0].properties.Find("failure_reason"), nullptr);
    EXPECT_EQ(*analytics_.events[1].properties.Find("failure_reason"), AnalyticsValue("auth_failed"));
    EXPECT_EQ(*analytics_.events[1].properties.Find("messages_sent"), AnalyticsValue("0"));
    EXPECT_EQ(EmailTelemetry::SecurityToken(EmailTelemetry::Security::StartTls), "starttls");
}

TEST_F(UsageEventsTest, OnceOnlyEventsAndTheNudge) {
    const auto flags = Flags();
    // The guidance and setup calls get the flags object, and the second call of each pair adds
    // nothing. The autoswitch calls take no flags.
    FirstRunGuidance::ReportShownOnce(analytics_, flags);
    FirstRunGuidance::ReportShownOnce(analytics_, flags);
    SetupTelemetry::ReportSetupCompleted(analytics_, flags, 29);
    SetupTelemetry::ReportSetupCompleted(analytics_, flags, 29);
    AutoswitchTelemetry::Decision(analytics_, false, "config_mismatch");
    AutoswitchTelemetry::Result(analytics_, true);
    EXPECT_EQ(analytics_.Names(), (std::vector<std::string>{"first_run_guidance_shown", "setup_completed",
                                                            "conn_autoswitch_dismissed", "conn_autoswitch_result"}));
    EXPECT_EQ(*analytics_.events[1].properties.Find("firm_count_bucket"), AnalyticsValue("21-50"));
    // A blank string counts as missing, so the nudge shows. "Ana" as the third argument is enough
    // to hide it, and so is false as the first.
    EXPECT_TRUE(AccountantSignatureNudge::ShouldShow(true, " ", std::nullopt, false));
    EXPECT_FALSE(AccountantSignatureNudge::ShouldShow(true, std::nullopt, "Ana", false));
    EXPECT_FALSE(AccountantSignatureNudge::ShouldShow(false, std::nullopt, std::nullopt, false));
    EXPECT_EQ(AutoswitchDismissal::Key("  srv:D:\\SAGA  "), "conn_autoswitch_dismissed:srv:D:\\SAGA");
}

TEST_F(UsageEventsTest, ConsentReadsAsOnUnlessPlainlyOff) {
    const AnalyticsConsentStore store(std::nullopt, dir_ / "analytics.json");
    // The store is built once and the file is rewritten under it, so each Read has to go back to
    // the disk. The stream is a temporary and closes before Read runs.
    const auto read = [&](const std::string& text) {
        std::ofstream(dir_ / "analytics.json", std::ios::trunc) << text;
        return store.Read();
    };
    using C = AnalyticsConsentStore::Consent;
    EXPECT_EQ(store.Read(), (C{true, false}));
    // The two fields lean opposite ways: enabled stays on unless it is a JSON false, and
    // noticeShown stays off unless it is a JSON true. The string "no" and the number 1 are
    // neither.
    EXPECT_EQ(read(R"({"enabled": "no", "noticeShown": 1})"), (C{true, false}));
    EXPECT_EQ(read(R"({"enabled": null, "noticeShown": true})"), (C{true, true}));
    EXPECT_EQ(read(R"({"enabled": false})"), (C{false, false}));
    EXPECT_EQ(read(R"([false])"), (C{true, false}));
    // The trailing comma makes the text invalid JSON, so the false in it is not taken and both
    // defaults apply, as they do for the array above.
    EXPECT_EQ(read(R"({"enabled": false,})"), (C{true, false}));
    store.Write(false, true);
    EXPECT_EQ(store.Read(), (C{false, true}));
}

}  // namespace
}  // namespace tallyvane::app
