#pragma once

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <mutex>
#include <span>
#include <string>

#include "core/models/firm_info.h"

namespace tallyvane::reports {

struct ReportDescriptor;

//! The files the reports of a run have written so far, each with the job
//! (firm, report and span) that wrote it. Two jobs that would write the same
//! file (one stem shared by two reports, a file-name template that leaves the
//! report out or the month of a report made month by month, two firms whose
//! folder and file names come out the same) must not overwrite each other
//! and both say "ok": the second is refused before it writes anything.
//!
//! The run engine makes one per run and hands it on in every request; the
//! report frame (ReportJob) makes it the current job's claims while the
//! report's own work runs, and the file writer claims every file it is about
//! to write through ClaimForCurrentJob().
class ReportFileClaims {
public:
    //! One job of a run: a report of a firm over a span.
    struct Job {
        const ReportDescriptor& report;
        std::chrono::year_month_day from{};
        std::chrono::year_month_day to{};
        //! The firm the job reports on; null where no firm is known (one firm's jobs alone).
        models::FirmInfoPtr firm{};
        //! Which job of the run it is: JobScope numbers each job it opens, so
        //! that the same report of a firm and span made twice in one run is two
        //! jobs, not one claiming its files again.
        std::uint64_t serial = 0;
    };

    //! Claims `paths` for the job: all of them, or none when one is held by
    //! another job (another firm, another report, the same report for
    //! another span, or the same report and span made again), which throws a runtime_error with the Romanian message
    //! naming the file and both jobs. A job may claim its own files again.
    void Claim(std::span<const std::filesystem::path> paths, const Job& job);

    //! Makes the claims (which may be null: nothing is checked) the current
    //! job's on this thread for as long as the scope lives.
    class JobScope {
    public:
        JobScope(std::shared_ptr<ReportFileClaims> claims, const Job& job);
        ~JobScope();
        JobScope(const JobScope&) = delete;
        JobScope& operator=(const JobScope&) = delete;

    private:
        std::shared_ptr<ReportFileClaims> claims_;
        Job job_;
        ReportFileClaims* previous_claims_;
        const Job* previous_job_;
    };

    //! Claims `paths` for the current job of this thread; nothing when no job
    //! set claims (a generator run on its own, outside a run).
    static void ClaimForCurrentJob(std::span<const std::filesystem::path> paths);

private:
    struct Holder {
        std::string key;
        std::string label;
        std::chrono::year_month_day from{};
        std::chrono::year_month_day to{};
        std::uint64_t serial = 0;
        //! Kept alive with the claim: the firm is told apart by its object, as
        //! two firms may share an identity key (a blank folder code).
        models::FirmInfoPtr firm;
    };
    std::mutex mutex_;
    std::uint64_t opened_jobs_ = 0;                    //!< the serial JobScope gave the last job
    std::map<std::filesystem::path, Holder> holders_;  //!< by the file's normalised path
};

}  // namespace tallyvane::reports
