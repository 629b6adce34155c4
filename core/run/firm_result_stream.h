#pragma once

#include <chrono>
#include <cstddef>
#include <exception>
#include <memory>
#include <optional>
#include <stdexcept>
#include <stop_token>
#include <string>
#include <vector>

#include "core/models/firm_info.h"
#include "core/reports/framework/report_result.h"
#include "core/repositories/firms/registru_firm_facts.h"
#include "core/repositories/firms/staleness_kind.h"
#include "core/run/date_range.h"
#include "core/run/firm_run_context.h"
#include "core/run/report_span.h"

namespace tallyvane::connection {
class FirmConnectionScope;
class FirmRunNotes;
}  // namespace tallyvane::connection
namespace tallyvane::repositories {
class BalanceAggregateCache;
}

namespace tallyvane::run {

//! Every result of one firm in a bulk run, produced one at a time as the
//! caller asks: period by period; within a period the whole-period span, then
//! the monthly spans; within a span the run's keys in order. All reports of one
//! period share one connection scope, opened by the first report that needs
//! it and closed when the period ends, when the stream fails or when it is
//! dropped. A cancellation ends the stream; any other error a report lets
//! out fails that report's result, and the firm goes on with its next report,
//! so every job of the firm has its result. A manifest line that cannot be
//! written does not end it either (the run's end raises it).
class FirmResultStream {
public:
    FirmResultStream(const FirmRunContext& context, models::FirmInfoPtr firm, std::stop_token stop);
    FirmResultStream(FirmResultStream&&) noexcept = default;
    FirmResultStream& operator=(FirmResultStream&&) = delete;
    ~FirmResultStream();

    //! The next result, already appended to the manifest; none after the last.
    std::optional<reports::ReportResult> Next();

private:
    struct Staleness {
        std::optional<std::string> warning;
        std::optional<repositories::StalenessKind> kind;
    };

    void Start();
    void OpenPeriod();
    void ClosePeriod() noexcept;
    //! Whether the report reads this firm's ledger register (and runs for it at all).
    bool ReadsLedgerRegister(const std::string& key) const;
    reports::ReportResult RunJob(const ReportSpan& span, const std::string& key);
    //! The job's result as its report makes it, the run's warnings added.
    reports::ReportResult MakeReport(const reports::ReportRequest& request, const ReportSpan& span,
                                     bool staleness_applies);
    //! The failed result of a job whose report let `error` out.
    reports::ReportResult EscapedFailure(const reports::ReportRequest& request, std::chrono::nanoseconds elapsed,
                                         const std::exception_ptr& error) const;
    //! Appends the result to the run's manifest; a failed write is logged, never raised.
    void Record(const reports::ReportResult& result) const;
    reports::ReportRequest BuildRequest(const ReportSpan& span, const std::string& key, bool staleness_applies) const;
    void AddRunWarnings(reports::ReportResult& result, const ReportSpan& span, bool staleness_applies) const;

    models::FirmInfoPtr EnrichLetterheadSafe();
    Staleness CheckRegistruFreshness(const ReportSpan& span);
    void LogRegistruCensusSafe(const std::string& key, std::chrono::nanoseconds elapsed);

    const FirmRunContext* context_;
    models::FirmInfoPtr firm_;
    std::stop_token stop_;

    bool started_ = false;
    std::shared_ptr<repositories::BalanceAggregateCache> balance_cache_;
    bool census_logged_ = false;
    //! What the firm's freshness checks share: read with the first, reused by the others.
    repositories::RegistruFirmFacts registru_facts_;
    std::vector<std::string> whole_period_keys_;
    std::vector<std::string> month_only_keys_;
    std::vector<DateRange> periods_;

    // The period in progress.
    std::size_t period_index_ = 0;
    std::string period_folder_;
    std::shared_ptr<connection::FirmConnectionScope> scope_;
    //! What the firm's reads have told in this run, shared by its periods' scopes.
    std::shared_ptr<connection::FirmRunNotes> notes_;
    //! Why nothing of this period may be written: its folder would leave the output root.
    std::optional<std::runtime_error> folder_refusal_;
    std::vector<ReportSpan> spans_;
    std::size_t span_index_ = 0;
    std::size_t key_index_ = 0;
    bool span_checked_ = false;
    Staleness staleness_;
};

}  // namespace tallyvane::run
