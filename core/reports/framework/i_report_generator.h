#pragma once

#include <optional>
#include <stop_token>
#include <string>

#include "core/models/firm_kinds.h"
#include "core/reports/framework/report_request.h"
#include "core/reports/framework/report_result.h"

namespace tallyvane::reports {

//! One report of the program. Generators are singletons shared by every firm
//! and thread of a run, so whatever one keeps between calls must be safe for
//! concurrent use.
class IReportGenerator {
public:
    virtual ~IReportGenerator() = default;

    //! Short, stable and unique among all generators regardless of letter case ("rj"):
    //! the key of run options, of the run manifest and of the status matrix.
    virtual std::string Key() const = 0;
    //! The Romanian name shown in the report list and on the status matrix.
    virtual std::string Label() const = 0;
    //! A longer Romanian explanation shown with the report, when it has one.
    virtual std::optional<std::string> Description() const { return std::nullopt; }
    //! False: the report is always produced month by month, never for a longer period in one file.
    virtual bool CoversPeriod() const { return true; }
    //! The report honours the run's account filter (ReportRequest::accounts).
    virtual bool UsesAccountFilter() const { return false; }
    //! The bookkeeping kinds the report is meant for.
    virtual models::FirmKinds AppliesTo() const = 0;
    //! The report produces documents to act on rather than a register.
    virtual bool IsDocument() const { return false; }

    //! Produces the report of one job into `output_folder` (the firm's period
    //! folder). Outcomes come back as results; only a cancellation is thrown
    //! (common::OperationCanceled).
    virtual ReportResult Generate(const ReportRequest& request, const std::string& output_folder,
                                  std::stop_token stop) = 0;
};

}  // namespace tallyvane::reports
