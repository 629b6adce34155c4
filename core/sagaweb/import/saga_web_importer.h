#pragma once

#include <atomic>
#include <cstdint>
#include <exception>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <stop_token>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "core/common/log.h"
#include "core/connection/fb_connection_options.h"
#include "core/connection/saga_options.h"
#include "core/sagaweb/backup_entry.h"
#include "core/sagaweb/import/restored_facts.h"
#include "core/sagaweb/import/saga_web_import_result.h"
#include "core/sagaweb/saga_web_import_exception.h"
#include "core/sagaweb/snapshot_record.h"

namespace tallyvane::connection {
class FbConnection;
}

namespace tallyvane::sagaweb {

class SnapshotStore;

//! Imports Saga Web backups into the snapshot store: checks the download and
//! its backup header, reserves disk space, has the Firebird server of this
//! computer (at 127.0.0.1, else ::1, on the Saga port) restore the backup,
//! sent as its service's input, into a new file of the store's staging folder, reads a
//! few facts from the result, decides whether the copy is new, replaces an
//! older copy of the firm or is already there, and commits it into the firm's
//! slot under the store lock. Every refusal is a SagaWebImportException with
//! the Romanian text for the user, the error behind it nested in it.
//!
//! A backup is outside input restored with the server's rights: the restore
//! only ever creates a new file, the connection to the restored database runs
//! without its database triggers, and an archive's backup is extracted only up
//! to the size the archive declares.
//!
//! One importer serves the process; imports may run at the same time and
//! share two counters (the bytes reserved, the imports running), so that only
//! an import that runs alone sweeps the staging folder and every other counts
//! the running ones' reservations against the free space.
class SagaWebImporter {
public:
    //! Receives the short Romanian progress texts, possibly from another thread.
    using Progress = std::function<void(std::string_view text)>;
    //! The bytes available to this account on the volume of a folder.
    using FreeSpaceFunction = std::function<std::int64_t(const std::filesystem::path& folder)>;

    //! A running import's hold on the shared counters; Dispose (or the
    //! destructor) gives it back, once.
    class ImportTicket {
    public:
        ImportTicket(ImportTicket&& other) noexcept;
        ImportTicket(const ImportTicket&) = delete;
        ImportTicket& operator=(const ImportTicket&) = delete;
        ImportTicket& operator=(ImportTicket&&) = delete;
        ~ImportTicket();
        void Dispose() noexcept;

        std::int64_t Bytes() const noexcept { return bytes_; }
        //! What the other imports had reserved when this one entered.
        std::int64_t ReservedByOthers() const noexcept { return reserved_by_others_; }
        //! No other import held a ticket when this one entered.
        bool Alone() const noexcept { return alone_; }

    private:
        friend class SagaWebImporter;
        ImportTicket(SagaWebImporter* owner, std::int64_t bytes, std::int64_t reserved_by_others, bool alone) noexcept
            : owner_(owner), bytes_(bytes), reserved_by_others_(reserved_by_others), alone_(alone) {}
        SagaWebImporter* owner_;
        std::int64_t bytes_;
        std::int64_t reserved_by_others_;
        bool alone_;
        std::atomic<bool> released_{false};
    };

    //! Of the options only the port, the user, the password and the character
    //! set are used. No free-space function: the file system's.
    SagaWebImporter(std::shared_ptr<SnapshotStore> store, connection::SagaOptions options, common::Logger logger,
                    FreeSpaceFunction free_space = {});

    SnapshotStore& Store() const noexcept { return *store_; }

    //! Imports the .zip or .fbk file. Returns what it left in the store; throws
    //! SagaWebImportException for every refusal, common::OperationCanceled when
    //! stopped, and lets every other error through.
    SagaWebImportResult Import(const std::filesystem::path& path, const Progress& progress, std::stop_token stop);

    ImportTicket EnterImport(std::int64_t bytes) noexcept;
    //! The record to commit (or the one already there) and the outcome, decided
    //! against the catalogue; to be called under the store lock.
    std::pair<SnapshotRecord, SagaWebImportOutcome> Accept(const RestoredFacts& facts, LocalClock::Time backup_time,
                                                           const BackupEntry& entry,
                                                           const std::filesystem::path& imported_file);
    //! The name of the firm and where it came from: DU's name, else a name the
    //! user typed for the copy, else "CUI " and the fiscal code.
    static std::pair<std::string, std::string> ChooseName(const std::optional<std::string>& du_name,
                                                          const std::optional<SnapshotRecord>& existing,
                                                          const std::string& cui);
    //! Refuses when the store's volume has less than `staged_bytes` + 3 × `backup_bytes` free.
    void EnsureDiskSpace(std::int64_t backup_bytes, std::int64_t staged_bytes);
    //! The size of the files in the staging folder.
    std::int64_t StagingBytes() const;
    //! Deletes the staging folder's files; the size of those that stayed.
    std::int64_t SweepStaging() const;
    //! The catalogue's records, or the refusal to read it.
    std::vector<SnapshotRecord> Catalog();

    // Talking to the server.

    //! How the server is reached at `host` (as EnsureLocalServer gave it): the Saga port, user,
    //! password and character set; with a database, its path, opened without its triggers.
    connection::FbConnectionOptions ServiceConnectionOptions(const std::string& host,
                                                             const std::optional<std::string>& database) const;
    //! The address of this computer at which the server answers a services request: 127.0.0.1,
    //! else ::1 (as the client takes it). Fails with the refusal of RefusedLoginMessage when a
    //! server answers and refuses the login, of NoServerMessage when none answers.
    std::string EnsureLocalServer(std::stop_token stop);
    //! The refusal of a server at `address` that refused the login; names where the login is set.
    static std::string RefusedLoginMessage(std::string_view address, int port);
    //! The refusal when no server answers at any address; says how to install and connect one.
    static std::string NoServerMessage(int port);
    //! The progress line of the check of this computer's server, named by its addresses and port.
    static std::string CheckingServerLine(int port);
    //! The addresses the server is looked for at and the port: "127.0.0.1 și ::1, portul N".
    static std::string LocalServerAddresses(int port);
    //! Has the server at `host` restore the backup into the new file `database`, the backup
    //! sent as the service's input, reporting "Se restaurează baza de date… N s" at most once a
    //! second. True when the server's output ends the restore with gbak's closing line; false
    //! when the server asked for more than the backup holds (a backup cut short), or when the job
    //! ended without that line.
    bool Restore(const std::string& host, const std::filesystem::path& backup, const std::filesystem::path& database,
                 const Progress& progress, std::stop_token stop);
    static std::string RestoreFailureMessage(std::string_view name, std::string_view detail,
                                             const std::filesystem::path& store_folder);
    //! The refusal of a backup that ends before its restore is done, or whose restore did not
    //! finish or left the database unfinished.
    static std::string IncompleteBackupMessage(std::string_view name);
    //! Reads the facts of a restored database through the server at `host`, connected without its triggers.
    RestoredFacts Verify(const std::string& host, const std::filesystem::path& database, std::stop_token stop);
    static bool HasRelation(connection::FbConnection& connection, std::string_view table, std::stop_token stop);

    //! A SagaWebImportException with the reason SnapshotRestoreFailed, thrown
    //! with the exception being handled (if any) nested in it.
    [[noreturn]] static void Fail(const std::string& message,
                                  models::FailureReason reason = models::FailureReason::SnapshotRestoreFailed);

private:
    // The import's steps, in order.

    //! The time the backup was taken, from a header the Firebird 3 server can restore.
    static LocalClock::Time BackupTime(const std::filesystem::path& path, const BackupEntry& entry);
    //! The catalogue's record of this very backup, when its database is still there.
    std::optional<SnapshotRecord> FindImported(const BackupEntry& entry, LocalClock::Time backup_time);
    //! The store's folder usable and created, and the swaps an earlier import left halfway finished.
    void PrepareStore();
    //! The import's share of the counters, once the volume has room for it.
    ImportTicket ReserveDiskSpace(std::int64_t backup_bytes);
    //! Restores the backup into fresh staging files, decides under the store lock and commits; the
    //! staging files are deleted however it ends.
    std::pair<SnapshotRecord, SagaWebImportOutcome> RestoreAndCommit(const std::string& host,
                                                                     const std::filesystem::path& path,
                                                                     const BackupEntry& entry,
                                                                     LocalClock::Time backup_time,
                                                                     const Progress& progress, std::stop_token stop);
    //! Extracts, restores and verifies the backup: the facts of a whole restored database.
    RestoredFacts RestoreStaged(const std::string& host, const std::filesystem::path& path, const BackupEntry& entry,
                                const std::filesystem::path& backup, const std::filesystem::path& database,
                                const Progress& progress, std::stop_token stop);
    [[noreturn]] void RefuseIncomplete(const std::filesystem::path& path, const BackupEntry& entry);
    //! The refusal of a restore that failed with `error`, the error being handled; other errors go through.
    [[noreturn]] void FailRestore(const std::exception& error, const std::filesystem::path& path,
                                  const BackupEntry& entry);
    void LogImported(const SnapshotRecord& record, SagaWebImportOutcome outcome);

    std::shared_ptr<SnapshotStore> store_;
    connection::SagaOptions options_;
    common::Logger logger_;
    FreeSpaceFunction free_space_;
    std::atomic<std::int64_t> reserved_bytes_{0};
    std::atomic<std::int32_t> active_imports_{0};
};

}  // namespace tallyvane::sagaweb
