#pragma once

#include <chrono>
#include <filesystem>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/common/log.h"
#include "core/sagaweb/snapshot_record.h"

namespace tallyvane::sagaweb {

class PrivateStoreFolder;

//! The databases restored from Saga Web backups, one slot per imported firm,
//! and the catalogue snapshots.json that describes them. Each account has its
//! own store, in one folder, the root:
//!
//!   snapshots.json        the catalogue (SnapshotsJsonContext)
//!   snapshots.json.tmp    the catalogue being written; replaces it by a rename
//!   snapshots.lock        held locked while a process holds the store
//!   download-folder.txt   the downloads folder the user chose
//!   granted-accounts.json the accounts a private root was granted when made (StoreGrants)
//!   staging/              the importer's working folder
//!   C/<code>, PS/<code>   one slot per copy, holding cont_baza.fdb (and during a
//!                         replacement .new, .old and .pending beside it)
//!
//! A removed copy's slot folder stays, empty, so a code is never given twice.
//!
//! Threads of the process are serialised by a reentrant gate that every read,
//! change and lock hold enters; processes by an exclusive lock on
//! snapshots.lock, which Lock takes (and a lock must be released on the thread
//! that took it). Readers take the gate only: a save replaces the catalogue by
//! a rename, so a reader in another process sees the old or the new one whole.
class SnapshotStore {
public:
    //! What Lock returns; releasing it (or destroying it) once releases the hold.
    class Releaser {
    public:
        Releaser(Releaser&& other) noexcept;
        Releaser& operator=(Releaser&& other) noexcept;
        Releaser(const Releaser&) = delete;
        Releaser& operator=(const Releaser&) = delete;
        ~Releaser();
        void Release() noexcept;

    private:
        friend class SnapshotStore;
        explicit Releaser(SnapshotStore* store) noexcept : store_(store) {}
        SnapshotStore* store_;
    };

    //! Where a slot replacement stands, for tests that stop it there.
    enum class CommitStep {
        SlotReady,         //!< the slot folder exists
        NewPlaced,         //!< the restored database is the slot's .new
        PendingWritten,    //!< the record is written beside it as .pending
        OldMovedAside,     //!< the current database is .old (skipped for a first import)
        NewInPlace,        //!< .new became the database
        CatalogueUpdated,  //!< the catalogue holds the record
        PendingDeleted,    //!< .pending is gone
        Done,              //!< .old is gone
    };
    //! Runs an action, retrying it as the caller sees fit; RetryIo by default.
    using RetryWrapper = std::function<void(const std::function<void()>& action)>;
    //! Told of each step CommitRestored completes.
    using CommitObserver = std::function<void(CommitStep step)>;

    static constexpr std::chrono::milliseconds kDefaultLockTimeout{15000};
    static constexpr std::string_view kDatabaseFile = "cont_baza.fdb";

    //! The store of the account the program runs as: ForLocation of
    //! TALLYVANE_SagaWebRoot, the machine-wide data folder and the account.
    static std::shared_ptr<SnapshotStore> CreateDefault(common::Logger logger);
    //! A store at `override_root` exactly as given when it is not empty (no
    //! private folder, no checks: a scratch store); otherwise at
    //! FallbackRoot(machine_data_folder, account), kept private to the account.
    //! `service_accounts` none: the Firebird server's accounts are found on first use.
    static std::shared_ptr<SnapshotStore> ForLocation(std::optional<std::string> override_root,
                                                      const std::filesystem::path& machine_data_folder,
                                                      unsigned account,
                                                      std::optional<std::vector<unsigned>> service_accounts,
                                                      common::Logger logger);
    //! <machine data folder>/SagaWeb/<account number>.
    static std::filesystem::path FallbackRoot(const std::filesystem::path& machine_data_folder, unsigned account);

    SnapshotStore(std::filesystem::path root, std::unique_ptr<PrivateStoreFolder> private_folder,
                  std::optional<std::vector<unsigned>> service_accounts, common::Logger logger);
    ~SnapshotStore();
    SnapshotStore(const SnapshotStore&) = delete;
    SnapshotStore& operator=(const SnapshotStore&) = delete;

    // Paths; none of them makes anything.
    const std::filesystem::path& Root() const noexcept { return root_; }
    std::filesystem::path CatalogPath() const { return root_ / "snapshots.json"; }
    std::filesystem::path LockPath() const { return root_ / "snapshots.lock"; }
    std::filesystem::path DownloadFolderPath() const { return root_ / "download-folder.txt"; }
    std::filesystem::path StagingFolder() const { return root_ / "staging"; }
    std::filesystem::path SlotFolder(const SnapshotRecord& record) const {
        return root_ / record.product / record.code;
    }
    std::filesystem::path DatabasePath(const SnapshotRecord& record) const {
        return SlotFolder(record) / kDatabaseFile;
    }
    //! The private folder's checks, when the root is the machine-wide folder.
    PrivateStoreFolder* PrivateFolder() const noexcept { return private_folder_.get(); }

    //! Makes the root: through the private folder (StoreFolderRefusedException
    //! when it cannot be made or is refused), else with its missing parents; a
    //! scratch root made here is made private to the account with the Firebird
    //! server's accounts granted, so that the server can restore into it.
    void EnsureRoot();

    //! Holds the store for this thread and process: enters the gate, and the
    //! outermost hold opens and locks snapshots.lock, trying every 100 ms until
    //! the time-out (15 s when none). Another process holding it past the
    //! time-out: StoreIoException "Lista copiilor Saga Web este folosită acum de
    //! altă fereastră Tallyvane; …". Other failures to open it pass at once.
    Releaser Lock(std::optional<std::chrono::milliseconds> timeout = std::nullopt);

    //! The catalogue's records, normalised, in file order. Throws
    //! StoreFolderRefusedException for a refused private folder and the
    //! input-output or SnapshotJsonException of a file it cannot read.
    std::vector<SnapshotRecord> LoadForWrite();
    //! The same; any input-output, access or JSON failure gives an empty list.
    std::vector<SnapshotRecord> Load();
    //! Under the lock: replaces the record of the same product and code, or adds it.
    void Upsert(const SnapshotRecord& record);
    //! Under the lock: drops the record from the catalogue, then empties its
    //! slot folder (what cannot be deleted stays); the folder stays.
    void Remove(const SnapshotRecord& record);
    //! Under the lock: the record of that product and code takes the name, as
    //! typed by the user; nothing without such a record.
    void Rename(std::string_view product, std::string_view code, std::string_view name);
    //! The first record of the product whose fiscal code is the same (SameCui).
    std::optional<SnapshotRecord> FindByCui(std::string_view product, std::string_view cui);
    //! One above the highest code of the product among the records and the
    //! slot folders, at least four digits: 0001, 0010, 10000.
    std::string NextCode(std::string_view product);

    //! Moves a restored database into the record's slot in place of the one
    //! there and records it in the catalogue, so that a crash at any point
    //! leaves files RecoverInterruptedSwaps puts in order. Takes the lock.
    void CommitRestored(const std::filesystem::path& restored, const SnapshotRecord& record,
                        const RetryWrapper& retry = {}, const CommitObserver& observe = {});
    //! Completes or rolls back the replacements an earlier process left half
    //! done; the count of slots changed. Never waits for another process (0 when
    //! one holds the store); an input-output, access or JSON failure ends the
    //! pass quietly with the count so far.
    int RecoverInterruptedSwaps();
    //! Puts one slot in order by which of db, .new, .old and .pending exist;
    //! true when something changed. A pending record that is no JSON leaves
    //! the slot as it is (logged) and counts as no change.
    bool RecoverSlot(const std::filesystem::path& database);

    //! Runs the action, retrying input-output failures: at most 20 attempts, 500 ms apart.
    static void RetryIo(const std::function<void()>& action);
    //! Deletes the file when it is there; input-output and access failures are ignored.
    static void TryDelete(const std::filesystem::path& path) noexcept;

    //! The downloads folder the user chose, none when there is none or it
    //! cannot be read (or the private folder is refused).
    std::optional<std::string> ReadDownloadFolder();
    //! Remembers the folder (trimmed), or forgets it when blank. Not under the lock.
    void WriteDownloadFolder(std::optional<std::string_view> folder);

    //! The store in a few lines for a diagnostic bundle (no firm's name or
    //! fiscal code); none without a copy.
    std::optional<std::string> DescribeForDiagnostics();

    //! Trimmed, upper-cased, a leading "RO" dropped, only the decimal digits,
    //! leading zeros dropped: " ro 0012345" gives "12345".
    static std::string NormalizeCui(std::string_view cui);
    //! Both normalise to the same text, which is not empty.
    static bool SameCui(std::string_view a, std::string_view b);

private:
    void ReleaseLock() noexcept;
    std::vector<SnapshotRecord> ReadCatalogue();
    void Save(const std::vector<SnapshotRecord>& records);
    void WriteCatalogue(const std::vector<SnapshotRecord>& records);

    std::filesystem::path root_;
    std::unique_ptr<PrivateStoreFolder> private_folder_;
    std::optional<std::vector<unsigned>> service_accounts_;  //!< for a scratch root made here
    common::Logger logger_;

    std::recursive_mutex gate_;  //!< the catalogue, the lock depth and the lock file
    int lock_depth_ = 0;
    struct LockFile;
    std::unique_ptr<LockFile> lock_file_;
    std::optional<UnknownJsonMembers> unknown_members_;
};

}  // namespace tallyvane::sagaweb
