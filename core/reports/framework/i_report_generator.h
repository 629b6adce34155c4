#pragma once

#include <stop_token>
#include <string>

#include "core/reports/framework/report_descriptor.h"
#include "core/reports/framework/report_request.h"
#include "core/reports/framework/report_result.h"

namespace tallyvane::reports {

//! One report of the program. Generators are singletons shared by every firm
//! and thread of a run, so whatever one keeps between calls must be safe for
//! concurrent use.
class IReportGenerator {
public:
    virtual ~IReportGenerator() = default;

    //! What the report is: its key, label, the firms it applies to, what it
    //! reads, its search words. The same object on every call.
    virtual const ReportDescriptor& Descriptor() const = 0;

    //! Produces the report of one job into `output_folder` (the firm's period
    //! folder), for a firm the descriptor applies to: the run engine skips the
    //! others without calling. Outcomes come back as results; only a
    //! cancellation is thrown (common::OperationCanceled).
    virtual ReportResult Generate(const ReportRequest& request, const std::string& output_folder,
                                  std::stop_token stop) = 0;

    //! The descriptor's key and label.
    const std::string& Key() const { return Descriptor().key; }
    const std::string& Label() const { return Descriptor().label; }
};

}  // namespace tallyvane::reports
