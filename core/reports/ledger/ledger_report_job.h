#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "core/common/log.h"
#include "core/reports/framework/report_file_writer.h"
#include "core/reports/framework/report_result.h"

namespace tallyvane::reports {

//! What the body of a ledger register produced.
struct LedgerReportOutput {
    ReportFiles files;
    std::int32_t row_count = 0;
    //! Said right after the row count in the success line (" across 2 account(s)").
    std::string rows_detail;
    //! Replaces the whole figure part of the success line when set ("no accounts under '5311, 5314'").
    std::optional<std::string> summary;
    //! What a user setting left out, and that setting: carried to the result.
    std::optional<std::string> omission_note;
    std::optional<std::string> omission_setting;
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

    //! For registers that write several sets of files: the body adds to
    //! `output` as it goes, so that a failure keeps every file already on disk
    //! (those of the failing set's earlier formats too) and the rows counted so far.
    static ReportResult RunAccumulating(
        const ReportRequest& request, const std::filesystem::path& folder, const common::Logger& logger,
        const Identity& identity, const std::function<void(const std::filesystem::path&, LedgerReportOutput&)>& body);
};

}  // namespace tallyvane::reports
