#pragma once

#include <chrono>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/common/period_granularity.h"
#include "core/models/activity_session_gap.h"
#include "core/models/firm_info.h"
#include "core/models/nir_file_layout.h"
#include "core/models/raport_gestiune_layout.h"
#include "core/repositories/firms/staleness_kind.h"
#include "core/repositories/ledger/balanta_layout.h"

namespace tallyvane::connection {
class FirmConnectionScope;
}
namespace tallyvane::repositories {
class ActivityOperatorCache;
class BalanceAggregateCache;
}  // namespace tallyvane::repositories

namespace tallyvane::reports {

//! One report job: one report key for one firm and one period. Every
//! generator reads only the request.
//!
//! Create it from firm, from, to and report_key and set anything else by name:
//!   ReportRequest{.firm = f, .from = d1, .to = d2, .report_key = "jc", .granularity = ...}
//! The run engine changes members on copies; a request is never changed once
//! handed to a generator.
//!
//! Equality: the firm, the caches and the scope compare by identity (the same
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
    repositories::BalantaLayout balanta_layout = repositories::BalantaLayout::SumePrecedente;
    models::RaportGestiuneLayout gestiune_layout = models::RaportGestiuneLayout::Sinteza;
    models::NirFileLayout nir_files = models::NirFileLayout::Both;
    //! Period length of the run cell that produced the job.
    common::PeriodGranularity granularity = common::PeriodGranularity::Month;
    //! Trial-balance aggregates shared by the jobs of one firm; may be null.
    std::shared_ptr<repositories::BalanceAggregateCache> balance_cache;
    //! The open firm connection shared by the jobs of one firm and period; may be null.
    std::shared_ptr<connection::FirmConnectionScope> scope;
    //! The run's file-name template; empty or absent means the default one.
    std::optional<std::string> file_name_template;
    //! Leave out cash and bank registers of accounts without movements and opening balance.
    bool skip_empty_registers = true;
    //! Leave out payroll reports of months without payroll data.
    bool skip_empty_payroll = true;
    //! Number of the first D112 payment order; absent when the user set none.
    std::optional<std::int32_t> op_first_number;
    //! Include off-balance-sheet accounts in the journal register.
    bool include_off_balance_sheet = true;
    //! Minutes of inactivity that end an operator session in the activity reports.
    std::int32_t activity_session_gap_minutes = models::ActivitySessionGap::kDefaultMinutes;
    //! Saga operator names shared by every firm of a run; may be null.
    std::shared_ptr<repositories::ActivityOperatorCache> activity_operators;

    bool operator==(const ReportRequest&) const = default;
};

}  // namespace tallyvane::reports
