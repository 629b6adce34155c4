#pragma once

#include <chrono>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/common/period_granularity.h"
#include "core/models/firm_info.h"
#include "core/reports/framework/report_options.h"
#include "core/repositories/firms/staleness_kind.h"

namespace tallyvane::connection {
class FirmConnectionScope;
}
namespace tallyvane::models {
struct AccountingCompanyInfo;
}
namespace tallyvane::repositories {
class ActivityOperatorCache;
class BalanceAggregateCache;
}  // namespace tallyvane::repositories

namespace tallyvane::reports {

class ReportFileClaims;

//! One report job: one report key for one firm and one period. Every
//! generator reads only the request.
//!
//! Create it from firm, from, to and report_key and set anything else by name:
//!   ReportRequest{.firm = f, .from = d1, .to = d2, .report_key = "jc", .granularity = ...}
//! The run engine changes members on copies; a request is never changed once
//! handed to a generator.
//!
//! The heading of its pages (ReportHeading) is taken from it once, by the job
//! frame: the firm, the span, the staleness warning, the office and the preparer.
//!
//! Equality: the firm, the caches, the scope and the office compare by identity (the same
//! objects), everything else by value. Two FirmInfo objects of the same firm
//! therefore make different requests.
struct ReportRequest {
    models::FirmInfoPtr firm;
    std::chrono::year_month_day from{};  //!< first day of the reported span
    std::chrono::year_month_day to{};    //!< last day of the reported span, inclusive
    std::string report_key;              //!< the report's key in the registry, e.g. "jc"

    //! Romanian warning that the ledger register may be incomplete for this
    //! span; only for reports the journal freshness check affects.
    std::optional<std::string> staleness_warning;
    //! The kind of that warning; present exactly when the warning is.
    std::optional<repositories::StalenessKind> staleness_kind;
    //! Account codes to report on ("401", "5121", "401.MEGA"); empty means all.
    std::vector<std::string> accounts;
    //! The run's report options; each family reads its own from here (LedgerOptions::From).
    ReportOptions options;
    //! Period length of the run cell that produced the job.
    common::PeriodGranularity granularity = common::PeriodGranularity::Month;
    //! Trial-balance aggregates shared by the jobs of one firm; may be null.
    std::shared_ptr<repositories::BalanceAggregateCache> balance_cache;
    //! The open firm connection shared by the jobs of one firm and period; may be null.
    std::shared_ptr<connection::FirmConnectionScope> scope;
    //! The run's file-name template; empty or absent means the default one.
    std::optional<std::string> file_name_template;
    //! Saga operator names shared by every firm of a run; may be null.
    std::shared_ptr<repositories::ActivityOperatorCache> activity_operators;
    //! The accounting office whose name and contact the page footers carry; null when none is configured.
    std::shared_ptr<const models::AccountingCompanyInfo> office;
    //! The accountant the run resolved for the "Întocmit" lines; absent when none is known.
    std::optional<std::string> preparer;
    //! The files the run's reports have written, of every firm and period; may
    //! be null (a report run on its own checks nothing).
    std::shared_ptr<ReportFileClaims> file_claims;

    bool operator==(const ReportRequest&) const = default;

    //! Lets go of what only the run needed: the firm's caches (which may hold
    //! the lines of its whole run), its open connection, the claims on its
    //! files and the run's operator names. A request kept after its job, as
    //! the list of a run's results keeps it, then holds none of a firm's data.
    void ReleaseRunResources() noexcept {
        balance_cache.reset();
        scope.reset();
        activity_operators.reset();
        file_claims.reset();
    }
};

}  // namespace tallyvane::reports
