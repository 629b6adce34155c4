#pragma once

#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "app/telemetry/analytics_value.h"
#include "core/reports/framework/report_result.h"
#include "core/reports/framework/results_view.h"

namespace tallyvane::app {

class AnalyticsFlags;
class AttributionToken;
class IAnalyticsService;

//! The start-up's events: app_open at every start, first_launch once.
class StartupTelemetry {
public:
    static void ReportAppOpen(IAnalyticsService& analytics, const AnalyticsFlags& flags,
                              const AttributionToken* attribution_token);
    //! Reads the token and deletes its file whatever it held; the token's property when it was valid.
    static std::optional<AnalyticsProps> FirstLaunchProps(const AttributionToken* attribution_token);
};

//! The facts of one finished run, as the main window counts them.
struct RunFacts {
    std::vector<std::string> report_keys;
    std::int32_t firm_count = 0;
    std::int32_t cells_total = 0;
    std::int32_t cells_ok = 0;
    std::int32_t cells_failed = 0;
    std::int32_t cells_warned = 0;
    std::int32_t cells_skipped = 0;
    std::chrono::nanoseconds elapsed{0};
    std::string outcome;  //!< RunTelemetry::Outcome, "cancelled" or "error"
    std::int32_t firm_concurrency = 1;
    std::int32_t processor_count = 0;
    std::optional<bool> saga_open;  //!< the last Saga status probe; none when unknown
};

//! The run's events: report_run at the end of every run, first_report once.
class RunTelemetry {
public:
    static void ReportRun(IAnalyticsService& analytics, const AnalyticsFlags& flags, const RunFacts& facts,
                          const reports::ResultsView& results);
    static AnalyticsProps BuildReportRunProps(const RunFacts& facts, const reports::ResultsView& results);
    static AnalyticsProps BuildFirstReportProps(const RunFacts& facts, const reports::ResultsView& results);

    //! "completed" without failures; else "failed" when nothing succeeded, "partial" otherwise.
    static std::string Outcome(std::int32_t ok, std::int32_t failed);
    //! "1" (up to 1), "2-5", "6-20", "21-50", "50+".
    static std::string FirmCountBucket(std::int64_t count);
    //! "0" below 1, else the firm count's bucket.
    static std::string CountBucket(std::int64_t count);
    //! The token of the most frequent failure reason (ties to the lower reason); none without failures.
    static std::optional<std::string> DominantFailureReason(const reports::ResultsView& results);
    //! The same over skips with a reason.
    static std::optional<std::string> DominantSkipReason(const reports::ResultsView& results);
    //! "financiara", "partida_simpla" or "mixed"; none without results.
    static std::optional<std::string> FirmKind(const reports::ResultsView& results);
};

//! report_exported: the first opening of the output folder after a run that kept files.
class ExportTelemetry {
public:
    static void ReportExported(IAnalyticsService& analytics, const reports::ResultsView& results);
    static bool HasKeptOutput(const reports::ResultsView& results);
    static bool IsKept(const reports::ReportResult& result);
    static std::vector<std::string> KeptReportKeys(const reports::ResultsView& results);
    static std::string ReportTypes(const reports::ResultsView& results);
    static std::string Formats(const reports::ResultsView& results);
    static std::int32_t FirmCount(const reports::ResultsView& results);
    static AnalyticsProps BuildExportProps(const reports::ResultsView& results);
};

//! The e-mail windows' events; an absent service sends nothing, and nothing here throws.
class EmailTelemetry {
public:
    //! `action` "test" or "probe"; `security_token` from SecurityToken; `failure_token` the SMTP
    //! failure's token, none for success.
    static void ConnectionTested(IAnalyticsService* analytics, std::string_view action, std::string_view security_token,
                                 const std::optional<std::string>& failure_token) noexcept;
    static void Sent(IAnalyticsService* analytics, std::int32_t messages_sent, std::int32_t messages_failed,
                     std::int32_t firms_sent, std::int32_t firms_not_sent, bool test_mode, bool split,
                     const std::optional<std::string>& failure_reason) noexcept;
    //! The SMTP security setting's token: "ssl", "starttls", else "unset".
    enum class Security { None, SslOnConnect, StartTls };
    static std::string SecurityToken(Security security);
};

//! The offer to switch to a client-server Saga installation.
class AutoswitchTelemetry {
public:
    static void Offered(IAnalyticsService& analytics, std::string_view trigger);
    static void Decision(IAnalyticsService& analytics, bool accepted, std::string_view trigger);
    static void Result(IAnalyticsService& analytics, bool loaded);
};

//! first_run_guidance_shown, once.
class FirstRunGuidance {
public:
    static void ReportShownOnce(IAnalyticsService& analytics, const AnalyticsFlags& flags);
};

//! The hint to give the accountant's name, and its event, once.
class AccountantSignatureNudge {
public:
    static bool ShouldShow(bool run_finished, const std::optional<std::string>& saga_accountant_name,
                           const std::optional<std::string>& office_accountant_name, bool dismissed);
    static void ReportShownOnce(IAnalyticsService& analytics, const AnalyticsFlags& flags);
};

//! setup_completed, once, after the first firm list that loaded.
class SetupTelemetry {
public:
    static void ReportSetupCompleted(IAnalyticsService& analytics, const AnalyticsFlags& flags,
                                     std::int32_t firm_count);
};

}  // namespace tallyvane::app
