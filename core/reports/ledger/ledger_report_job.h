#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <string_view>

#include "core/common/log.h"
#include "core/reports/framework/report_file_writer.h"
#include "core/reports/framework/report_result.h"

namespace tallyvane::reports {

//! What the body of a ledger register produced.
struct LedgerReportOutput {
    ReportFiles files;
    std::int32_t row_count = 0;
};

//! The frame every ledger register runs in: it times the job, creates the
//! output folder, runs the register's own work, logs one line and turns the
//! outcome into a ReportResult. A cancellation propagates unchanged; any
//! other failure is logged with its exception and becomes a failed result
//! that keeps the files already written.
class LedgerReportJob {
public:
    struct Identity {
        std::string_view key;        //!< the report key, the {Report} of the log lines
        std::string_view rows_noun;  //!< "rows", "accounts": what the success line counts
        bool names_period = true;    //!< the log lines carry the period's month after the firm
    };

    //! The body gets the output folder, already created.
    static ReportResult Run(const ReportRequest& request, const std::filesystem::path& folder,
                            const common::Logger& logger, const Identity& identity,
                            const std::function<LedgerReportOutput(const std::filesystem::path&)>& body);
};

}  // namespace tallyvane::reports
