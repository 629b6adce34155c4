#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "core/common/log.h"
#include "core/reports/framework/product_decline.h"
#include "core/reports/framework/report_descriptor.h"
#include "core/reports/framework/report_file_writer.h"
#include "core/reports/framework/report_heading.h"
#include "core/reports/framework/report_result.h"

namespace tallyvane::reports {

//! What the body of a report job produced.
struct ReportJobOutput {
    ReportFiles files;
    std::int32_t row_count = 0;
    //! Said right after the row count in the success line (" across 2 account(s)").
    std::string rows_detail;
    //! Replaces the whole figure part of the success line when set ("no accounts under '5311, 5314'").
    std::optional<std::string> summary;
    //! Replaces "{Rows} <rows noun>{Detail}" of the success line, which still
    //! ends with the time taken, when the register counts its own way.
    std::optional<std::string> figures;
    //! A notice the run gives once, on this job's result: carried to the
    //! result and added to its warnings.
    std::optional<std::string> run_notice;
    //! What a user setting left out, and that setting: carried to the result.
    std::optional<std::string> omission_note;
    std::optional<std::string> omission_setting;
    //! Set when the body found that the report does not apply to the firm:
    //! the job is skipped, with nothing written.
    std::optional<ProductDecline> declined;
    //! Set when the body found in the firm's data why the report cannot be
    //! made (a Romanian message saying what to mend in Saga): the job fails
    //! with that message, logged as a warning, not as a fault of the program.
    std::optional<std::string> refusal;
};

//! The frame every report runs in: it declines a firm the report's
//! descriptor excludes (before any folder or read), times the job, builds
//! the job's heading (ReportHeading: the firm, the span, the staleness
//! warning, the office and the preparer, taken from the request once), runs
//! the report's own work with them, logs one line and turns the outcome into
//! a ReportResult (a skipped one when the body declined the firm). Any
//! failure other than a cancellation is logged with its exception and
//! becomes a failed result that keeps the files already written. A
//! cancellation propagates unchanged once the files the job had written are
//! removed: an unfinished report has no result to name them. A job that ends
//! without a file removes the folders it made.
class ReportJob {
public:
    struct Identity {
        //! The report: its key is the {Report} of the log lines.
        const ReportDescriptor& descriptor;
        std::string_view rows_noun;  //!< "rows", "accounts": what the success line counts
        //! Follows the key as the {Report} of every log line, for a layout that
        //! logs apart from the report's usual one (" (zilnic)"); empty: none.
        std::string_view qualifier = {};
        bool names_period = true;  //!< the log lines carry the period's month after the firm
    };

    //! The body gets the output folder and the job's heading, which every page
    //! and sheet of the job draws. The folder is made when the job's first
    //! file is written into it (the file writer makes it), so a report that
    //! fails before writing, or writes nothing, leaves no folder behind.
    using Body = std::function<ReportJobOutput(const std::filesystem::path& folder, const ReportHeading& heading)>;
    //! For reports that write several sets of files: the body adds to
    //! `output` as it goes, so that a failure keeps every file already on disk
    //! (those of the failing set's earlier formats too) and the rows counted so far.
    using AccumulatingBody =
        std::function<void(const std::filesystem::path& folder, const ReportHeading& heading, ReportJobOutput& output)>;

    static ReportResult Run(const ReportRequest& request, const std::filesystem::path& folder,
                            const common::Logger& logger, const Identity& identity, const Body& body);
    //! For a report whose pages draw no heading of the kits (a page of its own).
    static ReportResult Run(const ReportRequest& request, const std::filesystem::path& folder,
                            const common::Logger& logger, const Identity& identity,
                            const std::function<ReportJobOutput(const std::filesystem::path&)>& body);
    static ReportResult RunAccumulating(const ReportRequest& request, const std::filesystem::path& folder,
                                        const common::Logger& logger, const Identity& identity,
                                        const AccumulatingBody& body);
};

}  // namespace tallyvane::reports
