#pragma once

#include <chrono>
#include <condition_variable>
#include <filesystem>
#include <functional>
#include <mutex>
#include <optional>
#include <span>
#include <stop_token>
#include <string>
#include <string_view>
#include <vector>

#include "core/reports/framework/report_request.h"
#include "core/reports/framework/report_result.h"
#include "core/run/run_manifest_entry.h"

namespace tallyvane::run {

//! The durable record of what runs did: `_manifest.jsonl` in the run root,
//! one compact JSON line per report job, only ever appended to, so it holds
//! the history of every run into that root (the status matrix reads it all).
//!
//! Appends may come from several firm threads at once: lines are serialised
//! outside the lock, then one single-permit lock guards the pending lines and
//! every write. With buffering on (the run engine's mode) the file is written
//! when 64 lines are pending or at the first append 2 seconds or more after the
//! previous write (there is no timer), always as one append of all pending
//! lines; after a failed write, when 64 more are pending or 2 seconds after it. Each write also holds an exclusive
//! advisory lock on the file, so two programs appending to one run root never mix their lines.
class RunManifest {
public:
    static constexpr std::string_view kFileName = "_manifest.jsonl";
    static constexpr std::size_t kBufferedLines = 64;
    static constexpr std::chrono::seconds kBufferedInterval{2};

    using Clock = std::function<std::chrono::steady_clock::time_point()>;

    //! Touches nothing on disk. `now` is the clock of the 2-second rule.
    RunManifest(std::filesystem::path run_root, bool buffered, Clock now = std::chrono::steady_clock::now);

    const std::filesystem::path& Path() const { return path_; }

    //! The identifier stamped on every entry built from a result; the creator sets it.
    const std::string& RunId() const { return run_id_; }
    void SetRunId(std::string run_id) { run_id_ = std::move(run_id); }
    //! Eight lower-case hexadecimal digits.
    static std::string NewRunId();

    //! "2024-03" for a month, else "<year>-" and the period's folder token ("2024-T1", "2024-S2", "2024-AN").
    static std::string PeriodToken(const reports::ReportRequest& request);
    //! The firm's code as the manifest and the status matrix key it: its code,
    //! or for a firm whose code (its folder in Saga) is blank, which every such
    //! firm of an installation shares, "(fără folder, CIF <tax id>)", so that
    //! each is counted and shown apart.
    static std::string FirmCodeOf(const models::FirmInfo& firm);
    //! Normalised install root, "|" and FirmCodeOf: one firm of a run.
    static std::string FirmKeyOf(const models::FirmInfo& firm);
    //! Normalised install root, "|", firm code, " ", period, " ", report key; an absent part is empty.
    static std::string Key(const std::optional<std::string>& install_root, const std::optional<std::string>& firm_code,
                           const std::optional<std::string>& period, const std::optional<std::string>& report_key);
    //! The entry a result gives: the request's firm, period and key, the status word, files, time and run.
    RunManifestEntry EntryFromResult(const reports::ReportResult& result) const;

    void AppendFromResult(const reports::ReportResult& result, std::stop_token stop = {});
    //! Adds the entry's line; writes the pending lines when the rules above say so.
    //! A failed write throws and keeps every pending line for the next write.
    void Append(const RunManifestEntry& entry, std::stop_token stop = {});
    //! Writes every pending line now; nothing at all (no folder, no file) when none is pending.
    void Flush(std::stop_token stop = {});

    //! Every usable entry of the file in file order; none for a missing file.
    std::vector<RunManifestEntry> LoadAll(std::stop_token stop = {}) const;
    //! Hands every usable entry of the file to `visit` in file order, one at a
    //! time, so that a large manifest need not be held in memory.
    void ForEachEntry(const std::function<void(RunManifestEntry&&)>& visit, std::stop_token stop = {}) const;

    //! A line's moment as the file writes it: "2024-03-05T10:20:30.1234567+00:00", the fraction
    //! without trailing zeros (none for a whole second).
    static std::string TimestampText(RunManifestEntry::Timestamp moment);
    //! The entry's one-line JSON text, without the line end.
    static std::string Serialize(const RunManifestEntry& entry);
    //! The entry of one line; none for a blank line, JSON null, malformed
    //! text, trailing content or a member of the wrong kind.
    static std::optional<RunManifestEntry> ParseLine(std::string_view line);
    static std::vector<RunManifestEntry> ParseLines(std::span<const std::string> lines);

private:
    void Acquire(std::stop_token stop);
    void Release();
    //! Writes the pending lines; the caller holds the permit.
    void FlushLocked(std::stop_token stop);

    std::filesystem::path path_;
    bool buffered_;
    Clock now_;
    std::string run_id_;

    std::mutex mutex_;  //!< guards busy_ only
    std::condition_variable_any released_;
    bool busy_ = false;  //!< the single permit is taken

    // Guarded by the permit.
    std::vector<std::string> pending_;
    std::chrono::steady_clock::time_point last_flush_;  //!< of the last write, or of the last failed one
    std::size_t lines_at_failure_ = 0;                  //!< pending at the last failed write; 0 after a success
};

}  // namespace tallyvane::run
