#pragma once

#include <chrono>
#include <cstdint>
#include <exception>
#include <optional>
#include <string>
#include <vector>

#include "core/models/failure_reason.h"
#include "core/reports/framework/report_request.h"
#include "core/reports/framework/skip_reason.h"
#include "core/repositories/operations/closing_check_summary.h"
#include "core/repositories/operations/firm_activity_summary.h"
#include "core/repositories/operations/note_count_summary.h"

namespace tallyvane::reports {

//! The outcome of one report job.
enum class ReportStatus {
    Succeeded = 0,
    Failed = 1,
    Skipped = 2,
};

//! The outcome of one report job: files written, nothing produced because the
//! report does not apply, or a failure. Generators return it; they never let
//! their own failures escape as exceptions (a cancellation excepted).
//!
//! A succeeded result is made directly:
//!   ReportResult{.request = r, .files = {...}, .row_count = n, .elapsed = e}
//! (status defaults to Succeeded); failures and skips come from the factories.
struct ReportResult {
    ReportRequest request;
    std::vector<std::string> files;  //!< full paths, in the order written
    std::int32_t row_count = 0;      //!< data rows of the report; 0 when nothing was produced
    //! Time the generator spent on the job, at the steady clock's resolution.
    std::chrono::nanoseconds elapsed{0};
    std::optional<std::string> error;  //!< for a failed job, the message of its exception
    ReportStatus status = ReportStatus::Succeeded;

    std::optional<std::string> warning;  //!< Romanian warning shown with a produced report
    //! A notice the run gives on this one result (that an installation's
    //! operator names could not be read): part of `warning`, and kept in it
    //! whatever warning of its own the run puts there.
    std::optional<std::string> run_notice;
    std::optional<repositories::ClosingCheckSummary> closing_summary;
    std::optional<repositories::NoteCountSummary> note_counts;
    std::optional<repositories::FirmActivitySummary> activity;
    models::FailureReason reason = models::FailureReason::None;
    //! Host name of the Saga server whose unreachability failed the job.
    std::optional<std::string> failed_server;
    SkipReason skip = SkipReason::None;
    std::optional<std::string> skip_note;  //!< Romanian explanation of a skipped job
    //! For a succeeded job, the Romanian list of parts a user setting left out.
    std::optional<std::string> omission_note;
    //! The Romanian name of that setting and where to change it; set with omission_note.
    std::optional<std::string> omission_setting;

    bool Succeeded() const noexcept { return status == ReportStatus::Succeeded; }

    //! A failed job with nothing written: the exception's message, its
    //! classified reason and, when the exception itself (not one nested in
    //! it) is an unreachable Saga server, that server.
    static ReportResult Fail(ReportRequest request, std::chrono::nanoseconds elapsed, const std::exception& exception);
    //! The same, keeping the files already written and the row count of a
    //! generator that failed part-way.
    static ReportResult Fail(ReportRequest request, std::vector<std::string> files, std::int32_t row_count,
                             std::chrono::nanoseconds elapsed, const std::exception& exception);
    //! A job that produced nothing because the report does not apply.
    static ReportResult Skipped(ReportRequest request, SkipReason reason, std::optional<std::string> note);

    bool operator==(const ReportResult&) const = default;
};

}  // namespace tallyvane::reports
