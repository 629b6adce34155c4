#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "core/sagaweb/backup_entry.h"
#include "core/sagaweb/local_clock.h"
#include "core/sagaweb/snapshot_record.h"

namespace tallyvane::sagaweb {

class SnapshotStore;

//! The folder whose downloads are looked at.
struct DownloadFolder {
    std::optional<std::string> path;  //!< none when no downloads folder was found
    bool is_chosen = false;           //!< the user's choice the store remembers, not the default
    bool is_missing = false;          //!< the chosen folder is gone; always false for the default

    bool operator==(const DownloadFolder&) const = default;
};

//! Which firm a backup belongs to and when it was taken, as far as can be told.
struct BackupIdentity {
    std::optional<std::chrono::local_seconds> taken_at;  //!< from the backup's header
    std::optional<std::string> cui;                      //!< guessed by CuiHint

    bool operator==(const BackupIdentity&) const = default;
};

//! A Saga Web download worth importing.
struct DownloadCandidate {
    std::string path;
    std::string file_name;
    std::int64_t size = 0;
    LocalClock::Time last_write_time{};  //!< when it was downloaded, in practice
    BackupEntry backup;
    std::optional<std::chrono::local_seconds> taken_at;
    std::optional<SnapshotRecord> supersedes;      //!< the firm's copy, when this backup is strictly newer
    std::optional<SnapshotRecord> not_newer_than;  //!< the firm's copy, when it is at least as new
};

//! Finds the Saga Web backups worth importing among the user's downloads: the
//! archives at the top of the watched folder, downloaded in the last 60 days
//! and not imported yet, each with the firm it belongs to (from the backup's
//! header or its name) and how it compares with the firm's imported copy.
//! Stateless; every operation may run on any thread.
class DownloadsScanner {
public:
    static constexpr std::chrono::hours kListingWindow{60 * 24};

    //! The user's downloads folder, or none.
    static std::optional<std::string> ResolveDownloadsFolder();
    //! The folder the store remembers (reported missing when it is gone), else
    //! what `resolver` finds (ResolveDownloadsFolder by default).
    static DownloadFolder ResolveFolder(SnapshotStore& store,
                                        const std::function<std::optional<std::string>()>& resolver = {});
    //! The candidates of the folder, newest download first; `older` counts the
    //! Saga Web archives left out for their age. Never fails for what a folder holds.
    static std::vector<DownloadCandidate> Scan(const std::optional<std::string>& folder,
                                               const std::vector<SnapshotRecord>& imported, int& older,
                                               std::optional<LocalClock::Time> now = std::nullopt);
    //! The backup's date and firm; its fiscal code also from `file_name` (the
    //! path's own name by default).
    static BackupIdentity Identify(const std::string& path, const std::optional<std::string>& file_name = std::nullopt);
    //! The fiscal code from the folder holding the backed-up database
    //! ("/srv/data/12345678/CONT_BAZA.FDB"), else from a name like
    //! "FIRMA_12345678_FB3.FBK"; none otherwise.
    static std::optional<std::string> CuiHint(const std::optional<std::string>& source_path,
                                              const std::optional<std::string>& file_name);
    //! The single imported copy of the same firm; none when none or several match.
    static std::optional<SnapshotRecord> ImportedFirmOf(const BackupIdentity& identity,
                                                        const std::vector<SnapshotRecord>& imported);

    struct BatchPlan {
        std::vector<std::string> imports;                          //!< in the batch's order
        std::vector<std::pair<std::string, std::string>> skipped;  //!< each with the path that stays in its place
    };
    //! Keeps the newest backup of each firm of a batch (the first of equal
    //! dates); paths whose firm or date is unknown all stay.
    static BatchPlan PlanBatch(const std::vector<std::string>& paths,
                               const std::function<BackupIdentity(const std::string& path)>& identify);
};

}  // namespace tallyvane::sagaweb
