/*
 * Turns start-up, run, export, e-mail and window activity into named events with properties, and
 * hands them to IAnalyticsService::Capture. Run and export properties are worked out by walking a
 * ResultsView with ForEach; run events add the counts in RunFacts. Events meant to go out once are
 * guarded by names kept in AnalyticsFlags, and the name is saved before the capture, so a lost
 * event is not sent again. Only the two e-mail senders accept a null service and swallow
 * exceptions.
 */
#include "app/telemetry/usage_events.h"

#include <cmath>
#include <filesystem>
#include <map>
#include <set>

#include "app/settings/analytics_flags.h"
#include "app/telemetry/attribution_token.h"
#include "app/telemetry/i_analytics_service.h"
#include "core/common/text.h"
#include "core/common/text_case.h"
#include "core/connection/connection_failure_classifier.h"
#include "core/reports/framework/skip_reasons.h"

namespace tallyvane::app {

using reports::ReportResult;
using reports::ReportStatus;

namespace {

// {"a", "b"} gives "a,b" and an empty list gives an empty text. The comma depends on the text so
// far, so empty items at the front leave no comma.
std::string Join(const std::vector<std::string>& items) {
    std::string text;
    for (const auto& item : items) text += (text.empty() ? "" : ",") + item;
    return text;
}

//! Adds the flag and saves; true when it was not set before.
bool AddFlagOnce(const AnalyticsFlags& flags, const std::string& flag) {
    std::set<std::string> set = flags.Load();
    // A flag already present returns here, without a needless save.
    if (!set.insert(flag).second) return false;
    flags.Save(set);
    return true;
}

//! The key counted most often, ties to the lower key; none without counts.
template <typename Key>
std::optional<Key> MostFrequent(const std::map<Key, int>& counts) {
    if (counts.empty()) return std::nullopt;
    auto best = counts.begin();
    for (auto it = counts.begin(); it != counts.end(); ++it) {
        // The map runs from the lowest key up and only a strictly higher count replaces the best,
        // which is what settles ties: with counts 2:3, 5:3 and 7:1 the result is 2.
        if (it->second > best->second) best = it;
    }
    return best->first;
}

}  // namespace

// ---- start-up ------------------------------------------------------------------------------------

void StartupTelemetry::ReportAppOpen(IAnalyticsService& analytics, const AnalyticsFlags& flags,
                                     const AttributionToken* attribution_token) {
    // Read before anything is saved, so that app_open can still tell a first start from later
    // ones.
    const bool first_launch = !flags.Load().contains("first_launch");
    analytics.Capture("app_open", AnalyticsProps().Add("first_launch", first_launch));
    if (!first_launch) return;
    // Loads the flags afresh, so if the flag was set since the check above, no first_launch is
    // sent.
    if (!AddFlagOnce(flags, "first_launch")) return;
    analytics.Capture("first_launch", FirstLaunchProps(attribution_token).value_or(AnalyticsProps()));
}

std::optional<AnalyticsProps> StartupTelemetry::FirstLaunchProps(const AttributionToken* attribution_token) {
    if (attribution_token == nullptr) return std::nullopt;
    const std::optional<std::string> token = attribution_token->TryRead();
    // Must follow TryRead, since consuming deletes the token's file. It runs for an unreadable
    // token too, so the next start won't find it again.
    attribution_token->Consume();
    if (!token) return std::nullopt;
    return AnalyticsProps().Add("attribution_token", *token);
}

// ---- runs ----------------------------------------------------------------------------------------

std::string RunTelemetry::Outcome(std::int32_t ok, std::int32_t failed) {
    // A run with no cells at all, 0 ok and 0 failed, is "completed". With 3 failed, 0 ok gives
    // "failed" and 5 ok gives "partial".
    if (failed == 0) return "completed";
    return ok <= 0 ? "failed" : "partial";
}

std::string RunTelemetry::FirmCountBucket(std::int64_t count) {
    // Upper limits are inclusive, so 50 is "21-50" and 51 is "50+". Zero and negative counts fall
    // into "1"; use CountBucket where none must stay distinct.
    if (count <= 1) return "1";
    if (count <= 5) return "2-5";
    if (count <= 20) return "6-20";
    if (count <= 50) return "21-50";
    return "50+";
}

std::string RunTelemetry::CountBucket(std::int64_t count) { return count < 1 ? "0" : FirmCountBucket(count); }

std::optional<std::string> RunTelemetry::DominantFailureReason(const reports::ResultsView& results) {
    std::map<int, int> reasons;
    results.ForEach([&](const ReportResult& result) {
        // Counting by the enum's number gives the map its order, so a tie goes to the reason with
        // the lower number; reordering the enum would change the outcome.
        if (result.status == ReportStatus::Failed) ++reasons[static_cast<int>(result.reason)];
    });
    const auto dominant = MostFrequent(reasons);
    if (!dominant) return std::nullopt;
    return std::string(
        connection::ConnectionFailureClassifier::ToTelemetryToken(static_cast<models::FailureReason>(*dominant)));
}

std::optional<std::string> RunTelemetry::DominantSkipReason(const reports::ResultsView& results) {
    std::map<int, int> reasons;
    results.ForEach([&](const ReportResult& result) {
        // A skip without a reason is left out, so it can't outvote the real reasons.
        if (result.status == ReportStatus::Skipped && result.skip != reports::SkipReason::None)
            ++reasons[static_cast<int>(result.skip)];
    });
    const auto dominant = MostFrequent(reasons);
    if (!dominant) return std::nullopt;
    return std::string(reports::SkipReasons::ToTelemetryToken(static_cast<reports::SkipReason>(*dominant)));
}

std::optional<std::string> RunTelemetry::FirmKind(const reports::ResultsView& results) {
    bool single = false;
    bool double_entry = false;
    results.ForEach([&](const ReportResult& result) {
        // A result without a firm counts as double-entry, so "financiara" can come from results
        // that name no firm.
        const bool is_single =
            result.request.firm && result.request.firm->product == models::SagaProduct::PartidaSimpla;
        (is_single ? single : double_entry) = true;
    });
    if (single && double_entry) return "mixed";
    if (double_entry) return "financiara";
    if (single) return "partida_simpla";
    return std::nullopt;
}

AnalyticsProps RunTelemetry::BuildReportRunProps(const RunFacts& facts, const reports::ResultsView& results) {
    // Kept as a fraction until the rounding below: 2.5 seconds is sent as 2 and 3.5 as 4 in the
    // default rounding mode.
    const double seconds = std::chrono::duration<double>(facts.elapsed).count();
    AnalyticsProps props;
    props.Add("report_count", static_cast<std::int32_t>(facts.report_keys.size()))
        .Add("report_types", Join(facts.report_keys))
        .Add("firm_count", facts.firm_count)
        .Add("firm_count_bucket", FirmCountBucket(facts.firm_count))
        .Add("cells_total", facts.cells_total)
        .Add("cells_ok", facts.cells_ok)
        .Add("cells_failed", facts.cells_failed)
        .Add("cells_warned", facts.cells_warned)
        .Add("cells_skipped", facts.cells_skipped)
        .Add("duration_seconds", static_cast<std::int64_t>(std::nearbyint(seconds)))  // halves to even
        .Add("outcome", facts.outcome);
    // A processor count of 0, the default, means it was not filled in, so both numbers are left
    // out.
    if (facts.processor_count > 0) {
        props.Add("firm_concurrency", facts.firm_concurrency).Add("processor_count", facts.processor_count);
    }
    // The outer test asks whether the state is known and the inner one reads it: open gives
    // "safe", closed gives "fast", unknown gives no property.
    if (facts.saga_open) props.Add("saga_mode", *facts.saga_open ? "safe" : "fast");
    if (facts.cells_failed > 0) {
        // The count comes from the facts but the reason from the results, so the property is also
        // absent when no result is marked failed.
        if (const auto reason = DominantFailureReason(results)) props.Add("failure_reason", *reason);
    }
    if (const auto skip = DominantSkipReason(results)) props.Add("skip_reason", *skip);
    if (const auto kind = FirmKind(results)) props.Add("firm_kind", *kind);
    return props;
}

AnalyticsProps RunTelemetry::BuildFirstReportProps(const RunFacts& facts, const reports::ResultsView& results) {
    AnalyticsProps props;
    props.Add("outcome", facts.outcome)
        .Add("cells_total", facts.cells_total)
        .Add("cells_ok", facts.cells_ok)
        .Add("cells_failed", facts.cells_failed);
    if (facts.cells_failed > 0) {
        if (const auto reason = DominantFailureReason(results)) props.Add("failure_reason", *reason);
    }
    return props;
}

void RunTelemetry::ReportRun(IAnalyticsService& analytics, const AnalyticsFlags& flags, const RunFacts& facts,
                             const reports::ResultsView& results) {
    analytics.Capture("report_run", BuildReportRunProps(facts, results));
    // Two flags work together: "first_report_event" records that the event was sent,
    // "first_report" that a run had a good cell. After a first run with 0 good cells the event is
    // sent and only the former is set; a second run with 4 good cells sends no event but sets the
    // latter.
    if (!flags.Load().contains("first_report") && AddFlagOnce(flags, "first_report_event"))
        analytics.Capture("first_report", BuildFirstReportProps(facts, results));
    // Must stay after the check above; set earlier, it would suppress the event for a first run
    // that succeeds.
    if (facts.cells_ok >= 1) AddFlagOnce(flags, "first_report");
}

// ---- exports -------------------------------------------------------------------------------------

bool ExportTelemetry::IsKept(const ReportResult& result) {
    return result.status == ReportStatus::Succeeded && !result.files.empty();
}

bool ExportTelemetry::HasKeptOutput(const reports::ResultsView& results) {
    bool kept = false;
    results.ForEach([&](const ReportResult& result) { kept = kept || IsKept(result); });
    return kept;
}

std::vector<std::string> ExportTelemetry::KeptReportKeys(const reports::ResultsView& results) {
    // The set removes repeats and sorts, so a report run for several firms appears once and the
    // order doesn't depend on the run.
    std::set<std::string> keys;
    results.ForEach([&](const ReportResult& result) {
        if (IsKept(result)) keys.insert(result.request.report_key);
    });
    return {keys.begin(), keys.end()};
}

std::string ExportTelemetry::ReportTypes(const reports::ResultsView& results) { return Join(KeptReportKeys(results)); }

std::string ExportTelemetry::Formats(const reports::ResultsView& results) {
    std::set<std::string> formats;
    results.ForEach([&](const ReportResult& result) {
        if (!IsKept(result)) return;
        for (const auto& file : result.files) {
            // The extension includes its dot: "a.XLSX" gives ".XLSX" and is stored as "xlsx". A
            // file without an extension, or ending in a bare dot, is skipped.
            std::string extension = std::filesystem::path(file).extension().string();
            if (extension.size() <= 1) continue;
            formats.insert(common::ToLowerInvariant(extension.substr(1)));
        }
    });
    return Join({formats.begin(), formats.end()});
}

std::int32_t ExportTelemetry::FirmCount(const reports::ResultsView& results) {
    std::set<std::string> firms;
    results.ForEach([&](const ReportResult& result) {
        // Firms are told apart by identity key, so several kept reports of one firm count once;
        // results without a firm add nothing.
        if (IsKept(result) && result.request.firm) firms.insert(result.request.firm->IdentityKey());
    });
    return static_cast<std::int32_t>(firms.size());
}

AnalyticsProps ExportTelemetry::BuildExportProps(const reports::ResultsView& results) {
    AnalyticsProps props;
    // Every property here covers kept results only. If none of them names a firm, the count is 0
    // and the bucket still reads "1".
    props.Add("source", "open_folder")
        .Add("report_types", ReportTypes(results))
        .Add("report_count", static_cast<std::int32_t>(KeptReportKeys(results).size()))
        .Add("format", Formats(results))
        .Add("firm_count_bucket", RunTelemetry::FirmCountBucket(FirmCount(results)));
    return props;
}

void ExportTelemetry::ReportExported(IAnalyticsService& analytics, const reports::ResultsView& results) {
    if (!HasKeptOutput(results)) return;
    analytics.Capture("report_exported", BuildExportProps(results));
}

// ---- e-mail --------------------------------------------------------------------------------------

std::string EmailTelemetry::SecurityToken(Security security) {
    // None leaves the switch and shares "unset" with any value outside the enum.
    switch (security) {
        case Security::SslOnConnect: return "ssl";
        case Security::StartTls: return "starttls";
        case Security::None: break;
    }
    return "unset";
}

void EmailTelemetry::ConnectionTested(IAnalyticsService* analytics, std::string_view action,
                                      std::string_view security_token,
                                      const std::optional<std::string>& failure_token) noexcept {
    if (analytics == nullptr) return;
    // Building the properties allocates and may throw; an exception leaving a noexcept function
    // would end the program, so it is dropped here along with the event.
    try {
        analytics->Capture("email_connection_tested", AnalyticsProps()
                                                          .Add("action", std::string(action))
                                                          .Add("result", failure_token.value_or("ok"))
                                                          .Add("security", std::string(security_token)));
    } catch (...) {
    }
}

void EmailTelemetry::Sent(IAnalyticsService* analytics, std::int32_t messages_sent, std::int32_t messages_failed,
                          std::int32_t firms_sent, std::int32_t firms_not_sent, bool test_mode, bool split,
                          const std::optional<std::string>& failure_reason) noexcept {
    if (analytics == nullptr) return;
    try {
        AnalyticsProps props;
        // Message counts and unsent firms use CountBucket, which keeps "0" apart from "1". The
        // firms sent use FirmCountBucket, so 0 firms reads as "1".
        props.Add("messages_sent", RunTelemetry::CountBucket(messages_sent))
            .Add("messages_failed", RunTelemetry::CountBucket(messages_failed))
            .Add("firm_count_bucket", RunTelemetry::FirmCountBucket(firms_sent))
            .Add("firms_not_sent", RunTelemetry::CountBucket(firms_not_sent))
            .Add("test_mode", test_mode)
            .Add("split", split);
        // A reason passed in without any failed message is ignored.
        if (messages_failed > 0 && failure_reason) props.Add("failure_reason", *failure_reason);
        analytics->Capture("email_sent", props);
    } catch (...) {
    }
}

// ---- the main window's offers and hints ----------------------------------------------------------

void AutoswitchTelemetry::Offered(IAnalyticsService& analytics, std::string_view trigger) {
    analytics.Capture("conn_autoswitch_offered", AnalyticsProps().Add("trigger", std::string(trigger)));
}

void AutoswitchTelemetry::Decision(IAnalyticsService& analytics, bool accepted, std::string_view trigger) {
    // The answer is carried by the event's name; the trigger is sent the same way for both.
    analytics.Capture(accepted ? "conn_autoswitch_accepted" : "conn_autoswitch_dismissed",
                      AnalyticsProps().Add("trigger", std::string(trigger)));
}

void AutoswitchTelemetry::Result(IAnalyticsService& analytics, bool loaded) {
    analytics.Capture("conn_autoswitch_result", AnalyticsProps().Add("outcome", loaded ? "loaded" : "failed"));
}

void FirstRunGuidance::ReportShownOnce(IAnalyticsService& analytics, const AnalyticsFlags& flags) {
    if (AddFlagOnce(flags, "first_run_guidance_shown")) analytics.Capture("first_run_guidance_shown");
}

bool AccountantSignatureNudge::ShouldShow(bool run_finished, const std::optional<std::string>& saga_accountant_name,
                                          const std::optional<std::string>& office_accountant_name, bool dismissed) {
    // A missing name and a blank one count alike. One filled-in name, from either source, is
    // enough to keep the hint hidden.
    const auto blank = [](const std::optional<std::string>& name) { return !name || common::IsBlank(*name); };
    return run_finished && blank(saga_accountant_name) && blank(office_accountant_name) && !dismissed;
}

void AccountantSignatureNudge::ReportShownOnce(IAnalyticsService& analytics, const AnalyticsFlags& flags) {
    if (AddFlagOnce(flags, "accountant_signature_missing")) analytics.Capture("accountant_signature_missing");
}

void SetupTelemetry::ReportSetupCompleted(IAnalyticsService& analytics, const AnalyticsFlags& flags,
                                          std::int32_t firm_count) {
    // Only the first call gets past here, so later changes in the number of firms are not reported
    // by this event.
    if (!AddFlagOnce(flags, "setup_completed")) return;
    // Both the exact number and its range are sent: 12 firms give 12 and "6-20".
    analytics.Capture("setup_completed", AnalyticsProps()
                                             .Add("firm_count", firm_count)
                                             .Add("firm_count_bucket", RunTelemetry::FirmCountBucket(firm_count)));
}

}  // namespace tallyvane::app
