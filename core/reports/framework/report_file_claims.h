#pragma once

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <mutex>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "core/common/blocks.h"
#include "core/common/numbered_slots.h"
#include "core/common/packed_date.h"
#include "core/common/record_array.h"
#include "core/common/text_table.h"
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
//! report frame (ReportJob) opens the current job's claims while the
//! report's own work runs, and the file writer claims every file it is about
//! to write through ClaimForCurrentJob().
//!
//! A run of a large office writes hundreds of thousands of files, and the
//! claims live as long as the run: a file costs some ten bytes. Its path is
//! kept whole, so that two paths are never taken for one, but in pieces stored
//! once each: the folder (shared by every file of a firm's period), the name
//! without its extension cut after each '_' (the firm, the report, the span:
//! each shared by many files) and the extension. One entry holds the name of
//! one job in one folder, with a bit for each of its extensions: the formats of
//! a report cost one entry. Beside it, the index of the claiming job in the
//! run's table of jobs, which keeps each firm and report once. A refusal is
//! worded from that table and the path being claimed.
class ReportFileClaims {
public:
    //! One job of a run: a report of a firm over a span.
    struct Job {
        const ReportDescriptor& report;
        std::chrono::year_month_day from{};
        std::chrono::year_month_day to{};
        //! The firm the job reports on; null where no firm is known (one firm's jobs alone).
        models::FirmInfoPtr firm{};
    };
    //! A job entered in the run's table.
    using JobId = std::uint32_t;

    //! What the claims hold: the files claimed, the jobs entered and the bytes of memory they take.
    struct Usage {
        std::size_t files = 0;
        std::size_t jobs = 0;
        std::size_t bytes = 0;
    };

    ReportFileClaims();
    ~ReportFileClaims();
    ReportFileClaims(const ReportFileClaims&) = delete;
    ReportFileClaims& operator=(const ReportFileClaims&) = delete;

    //! Enters a job in the run's table. Every call is a job of its own: the
    //! same report of a firm and span made twice in one run is two jobs, not
    //! one claiming its files again.
    JobId Open(const Job& job);

    //! Claims `paths` for the job: all of them, or none when one is held by
    //! another job (another firm, another report, the same report for
    //! another span, or the same report and span made again), which throws a
    //! runtime_error with the Romanian message naming the file and both jobs.
    //! A job may claim its own files again.
    void Claim(std::span<const std::filesystem::path> paths, JobId job);

    Usage Measure() const;
    //! The largest claims a run of this process let go of since the last
    //! reset, measured as they went: what a run's files cost it.
    static Usage LargestTally();
    static void ResetTally();

    //! Opens the job in the claims (which may be null: nothing is checked) and
    //! makes it the current job on this thread for as long as the scope lives.
    class JobScope {
    public:
        JobScope(std::shared_ptr<ReportFileClaims> claims, const Job& job);
        ~JobScope();
        JobScope(const JobScope&) = delete;
        JobScope& operator=(const JobScope&) = delete;

    private:
        std::shared_ptr<ReportFileClaims> claims_;
        JobId job_ = 0;
        ReportFileClaims* previous_claims_;
        JobId previous_job_;
    };

    //! Claims `paths` for the current job of this thread; nothing when no job
    //! set claims (a generator run on its own, outside a run).
    static void ClaimForCurrentJob(std::span<const std::filesystem::path> paths);

private:
    struct JobRecord {
        std::uint32_t firm = 0;    //!< in firms_, or kNoFirm
        std::uint32_t report = 0;  //!< in reports_
        common::PackedDate from;
        common::PackedDate to;
    };
    //! The files of one name in one folder that one job claimed.
    struct ClaimedName {
        std::uint32_t folder = 0;  //!< in texts_
        std::uint32_t pieces = 0;  //!< in name_pieces_: how many pieces, then the number of each in texts_
        JobId job = 0;
        //! Bit i: the name with extensions_[i]; kWholeName: the name's pieces hold their extension.
        std::uint32_t extensions = 0;
    };
    struct ReportNames {
        std::string key;
        std::string label;
    };
    struct FilePieces;
    struct FileKey;

    //! The key of the path in the texts known; none when a piece of it is
    //! unknown, so that no file holds it. Interning adds what is missing.
    std::optional<FileKey> KeyOf(const FilePieces& pieces, bool intern);
    //! The name claimed for the key's file, or none.
    const ClaimedName* Holder(const FileKey& key) const;
    bool SameName(const ClaimedName& name, const FileKey& key) const;
    std::uint64_t HashOf(const ClaimedName& name) const;
    void Insert(const FileKey& key, JobId job);
    [[noreturn]] void Refuse(const std::filesystem::path& path, const JobRecord& holder, const JobRecord& job) const;

    mutable std::mutex mutex_;
    common::TextTable texts_;
    //! The extensions met first, a bit of a name's claim each; a path of any
    //! other keeps its extension among its name's pieces.
    std::vector<std::string> extensions_;
    common::Blocks<std::uint32_t> name_pieces_;
    common::Blocks<ClaimedName> names_;
    //! The names by their keys' hash.
    common::NumberedSlots name_slots_{1024};
    std::size_t files_ = 0;
    //! Read only to word a refusal: past a few thousand jobs, in a scratch file.
    common::Records<JobRecord> jobs_;
    //! Each firm once, kept alive with the claims: a firm is told apart by its
    //! object, as two firms may share an identity key (a blank folder code).
    std::vector<models::FirmInfoPtr> firms_;
    std::unordered_map<const models::FirmInfo*, std::uint32_t> firm_index_;
    std::vector<ReportNames> reports_;
};

}  // namespace tallyvane::reports
