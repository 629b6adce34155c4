#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <stop_token>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "core/common/log.h"
#include "core/models/firm_info.h"
#include "core/run/date_range.h"
#include "core/run/report_span.h"
#include "core/run/run_options.h"
#include "core/run/run_stream.h"

namespace tallyvane::repositories {
class IFirmRepository;
class RegistruFreshnessChecker;
}  // namespace tallyvane::repositories
namespace tallyvane::connection {
class IConnectionProvider;
}
namespace tallyvane::reports {
struct OutputFolderCollision;
class ReportRegistry;
struct ReportResult;
}  // namespace tallyvane::reports

namespace tallyvane::run {

class FirmFolderNames;

//! The run engine: produces every report of a run over firms, periods and
//! report keys, one firm at a time or several at once, as a stream of results
//! the caller pulls. Each result is in the run manifest before the caller sees
//! it; however the run ends, the manifest is flushed and the run status matrix
//! written into the run root. Keeps no state between runs, so one runner
//! serves every run of the program.
class BulkRunner {
public:
    using RunOptions = run::RunOptions;
    //! The text the settings line of a run logs.
    using OptionsDescriber = std::function<std::string(const RunOptions&)>;

    //! Every dependency must outlive the runner and every stream it makes. No
    //! logger logs as "Tallyvane.BulkRunner"; no describer logs RunOptions::ToString.
    BulkRunner(repositories::IFirmRepository& firms, connection::IConnectionProvider& provider,
               const reports::ReportRegistry& registry, repositories::RegistruFreshnessChecker& freshness,
               common::Logger logger = nullptr, OptionsDescriber describe_options = nullptr);

    //! The run's results as a stream. Nothing starts until the first Next();
    //! `stop` cancels the run at any point.
    RunStream Run(RunOptions options, std::stop_token stop) const;
    //! The same, handing each result to `on_result` on this thread as it comes;
    //! the run waits for the callback, and stops (ending as an abandoned
    //! stream does) when it returns false. Errors of the run are thrown.
    void Run(RunOptions options, std::stop_token stop,
             const std::function<bool(const reports::ReportResult&)>& on_result) const;

    // Run-shape functions, pure.

    //! The report keys split into those made once per period and those made
    //! month by month in this run, each in the order of the run's keys.
    static std::pair<std::vector<std::string>, std::vector<std::string>> PartitionByPeriodCapability(
        const RunOptions& options, const reports::ReportRegistry& registry);
    //! The spans of one period: the whole period for the whole-period keys,
    //! then each month of it for the month-only keys.
    static std::vector<ReportSpan> SpansWithin(const DateRange& period, const RunOptions& options,
                                               const std::vector<std::string>& whole_period_keys,
                                               const std::vector<std::string>& month_only_keys);
    //! The firm's folder: its resolved root, with a sub-folder named after the
    //! firm when that root does not name it already. `folder_name`, when given,
    //! names the firm there instead of its name (FirmFolderNames).
    static std::string FirmFolder(const RunOptions& options, const models::FirmInfo& firm,
                                  std::string_view folder_name = {});
    //! The firm's folder for the period that starts on `period_start`: year, then the period's token.
    static std::string BuildOutputFolder(const RunOptions& options, const models::FirmInfo& firm,
                                         std::chrono::year_month_day period_start, std::string_view folder_name = {});

    // Steps of a run, exposed for the tests of their rules.

    //! None when every file of the run gets a name of its own, else the Romanian reason the run does
    //! not start: the reports made month by month put the months of a longer period into one folder,
    //! where a file-name template that names no month ({luna} or {perioada}) gives them one name.
    static std::optional<std::string> MonthlyFilesRefusal(const RunOptions& options,
                                                          const reports::ReportRegistry& registry);
    //! Throws std::invalid_argument "Unknown report keys: a, b. Known: ..." when a key is not registered.
    static void ValidateReportKeys(const std::vector<std::string>& report_keys,
                                   const reports::ReportRegistry& registry);
    //! The firms the filter selects (by identity key, code or tax id), in the
    //! catalogue's order; all of them for an absent or empty filter.
    static std::vector<models::FirmInfoPtr> FilterFirms(const std::vector<models::FirmInfoPtr>& firms,
                                                        const std::optional<std::vector<std::string>>& filter);
    //! The tax id trimmed, without a leading "RO" (any case) and the blanks after it.
    static std::string NormalizeCif(std::string_view text);
    //! The firms that have not moved to Saga Cloud (their old local books are left-over husks).
    static std::vector<models::FirmInfoPtr> WithoutCloudHusks(const std::vector<models::FirmInfoPtr>& firms);
    //! The firms that still share a folder once `names` (none: every firm's own name) name their folders.
    static std::vector<reports::OutputFolderCollision> DetectOutputFolderCollisions(
        const RunOptions& options, const std::vector<models::FirmInfoPtr>& firms,
        const FirmFolderNames* names = nullptr);
    //! "quarters", "semesters", "years" or "months".
    static std::string_view PeriodUnitWord(common::PeriodGranularity granularity);
    //! The start line's note on reports that stay monthly in a longer-period run; empty when none do.
    static std::string DescribeFan(const RunOptions& options, const std::vector<std::string>& month_only_keys);

    //! The slow-report threshold in seconds from TALLYVANE_SlowReportSeconds, read once.
    static int SlowReportSeconds();
    //! A whole number of seconds (blanks around and a sign allowed); 15 when
    //! absent, not a number or below 1.
    static int ParseSlowReportSeconds(const std::optional<std::string>& text);

private:
    friend class RunStream;

    repositories::IFirmRepository& firms_;
    connection::IConnectionProvider& provider_;
    const reports::ReportRegistry& registry_;
    repositories::RegistruFreshnessChecker& freshness_;
    common::Logger logger_;
    OptionsDescriber describe_options_;
};

}  // namespace tallyvane::run
