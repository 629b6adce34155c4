// The slot replacement of SnapshotStore and its recovery: the restored
// database moves into the slot through .new, the record is written beside it
// as .pending before the old database is touched, and every moment of the
// replacement leaves files from which recovery tells whether to finish it or
// undo it.

#include <spdlog/spdlog.h>

#include <thread>

#include "core/sagaweb/snapshot_store.h"
#include "core/sagaweb/snapshots_json_context.h"
#include "core/sagaweb/store_errors.h"
#include "core/sagaweb/store_files.h"

namespace tallyvane::sagaweb {

namespace {

// With the delay below, an action that keeps failing gets 20 runs and 19 pauses of 500 ms, so
// RetryIo gives up after about 9.5 s plus the time of the runs themselves.
constexpr int kMoveAttempts = 20;
constexpr std::chrono::milliseconds kMoveRetryDelay{500};

// Appends to the file name without a separator: cont_baza.fdb and .new give cont_baza.fdb.new, in
// the same slot folder.
std::filesystem::path WithSuffix(const std::filesystem::path& path, std::string_view suffix) {
    std::filesystem::path result = path;
    result += std::string(suffix);
    return result;
}

}  // namespace

// The action may run again after failing halfway, so it has to cope with what its earlier attempt
// left. A failure that IsIo does not recognise passes out at once, and so does the twentieth
// input-output failure.
void SnapshotStore::RetryIo(const std::function<void()>& action) {
    for (int attempt = 1;; ++attempt) {
        try {
            action();
            return;
        } catch (const std::exception& error) {
            if (attempt >= kMoveAttempts || !StoreErrors::IsIo(error)) throw;
        }
        std::this_thread::sleep_for(kMoveRetryDelay);
    }
}

void SnapshotStore::TryDelete(const std::filesystem::path& path) noexcept {
    std::error_code ignored;
    std::filesystem::remove(path, ignored);
}

void SnapshotStore::CommitRestored(const std::filesystem::path& restored, const SnapshotRecord& record,
                                   const RetryWrapper& retry, const CommitObserver& observe) {
    const auto run = [&retry](const std::function<void()>& action) { retry ? retry(action) : RetryIo(action); };
    const auto reached = [&observe](CommitStep step) {
        if (observe) observe(step);
    };
    // Held until the function returns, so the file moves and the catalogue change are one unit for
    // other processes; Upsert takes the same lock again, which nests.
    Releaser lock = Lock();
    const std::filesystem::path database = DatabasePath(record);
    const std::filesystem::path fresh = WithSuffix(database, ".new");
    const std::filesystem::path old = WithSuffix(database, ".old");
    const std::filesystem::path pending = WithSuffix(database, ".pending");

    std::filesystem::create_directories(SlotFolder(record));
    reached(CommitStep::SlotReady);
    // A .new left by an earlier replacement would stand in the way, since the move does not
    // replace. On success the restored file is gone from where the caller put it.
    run([&] {
        if (StoreFiles::Exists(fresh)) std::filesystem::remove(fresh);
        StoreFiles::MoveWithoutReplacing(restored, fresh);
    });
    reached(CommitStep::NewPlaced);
    // Comes after .new is placed: RecoverSlot takes .pending beside a database without .new for a
    // finished swap, so written earlier it could put the new record on the old database.
    StoreFiles::WriteText(pending, SnapshotsJsonContext::WriteRecord(record));
    reached(CommitStep::PendingWritten);
    // Read once, before the first attempt: by a later attempt the database may already be moved
    // aside, and the handler below must still know there was one to put back.
    const bool had_database = StoreFiles::Exists(database);
    run([&] {
        if (StoreFiles::Exists(database)) {
            TryDelete(old);
            StoreFiles::MoveWithoutReplacing(database, old);
            reached(CommitStep::OldMovedAside);
        }
        try {
            StoreFiles::MoveWithoutReplacing(fresh, database);
        } catch (const std::exception& error) {
            // The next attempt starts again from a complete slot.
            if (StoreErrors::IsIo(error) && had_database && !StoreFiles::Exists(database)) {
                StoreFiles::MoveWithoutReplacing(old, database);
            }
            throw;
        }
    });
    reached(CommitStep::NewInPlace);
    try {
        Upsert(record);
    } catch (const std::exception& failure) {
        // The catalogue still names the old copy: the slot goes back to it.
        TryDelete(database);
        // On a first import there is no .old and the slot ends empty. If the rename fails, .old
        // stays without a database beside it, the state in which RecoverSlot renames it back.
        try {
            if (had_database && StoreFiles::Exists(old)) std::filesystem::rename(old, database);
        } catch (const std::exception& error) {
            logger_->warn("Saga Web: the previous database of {Slot} could not be put back; recovery will. {Error}",
                          fmt::arg("Slot", SlotFolder(record).string()),
                          fmt::arg("Error", common::DescribeException(error)));
        }
        TryDelete(pending);
        throw;
    }
    reached(CommitStep::CatalogueUpdated);
    // Catalogue and database agree from here on, so failed deletions can be ignored: a remaining
    // .pending makes recovery record the same copy again, a remaining .old is only cleared away.
    TryDelete(pending);
    reached(CommitStep::PendingDeleted);
    TryDelete(old);
    reached(CommitStep::Done);
}

int SnapshotStore::RecoverInterruptedSwaps() {
    if (!StoreFiles::Exists(root_)) return 0;
    int count = 0;
    try {
        // A store held by another process makes this throw, which the handler below turns into a
        // count of 0.
        const Releaser lock = Lock(std::chrono::milliseconds(0));
        for (const char* product : {"C", "PS"}) {
            const std::filesystem::path folder = root_ / product;
            if (!StoreFiles::Exists(folder)) continue;
            for (const auto& slot : std::filesystem::directory_iterator(folder)) {
                if (!slot.is_directory()) continue;
                if (RecoverSlot(slot.path() / kDatabaseFile)) ++count;
            }
        }
    } catch (const std::exception& error) {
        if (!StoreErrors::IsIo(error) && !StoreErrors::IsAccessDenied(error) && !StoreErrors::IsJson(error)) throw;
        logger_->debug("Saga Web: recovery of interrupted replacements stopped after {Count} slots. {Error}",
                       fmt::arg("Count", count), fmt::arg("Error", common::DescribeException(error)));
    }
    return count;
}

// Decides from the four files as they stood on entry. RecoverInterruptedSwaps calls it with the
// store locked; apart from Upsert it takes no lock itself, so another caller must hold one.
bool SnapshotStore::RecoverSlot(const std::filesystem::path& database) {
    const std::filesystem::path fresh = WithSuffix(database, ".new");
    const std::filesystem::path old = WithSuffix(database, ".old");
    const std::filesystem::path pending = WithSuffix(database, ".pending");
    const bool has_pending = StoreFiles::Exists(pending);
    const bool has_database = StoreFiles::Exists(database);
    const bool has_fresh = StoreFiles::Exists(fresh);
    const bool has_old = StoreFiles::Exists(old);

    if (has_pending) {
        // CommitRestored writes .pending while .new exists, and its swap renames .new to the
        // database, so a database without .new means the swap went through.
        if (has_database && !has_fresh) {
            // The new database is in place: the catalogue gets its record.
            std::optional<SnapshotRecord> record;
            try {
                record = SnapshotsJsonContext::ReadRecord(StoreFiles::ReadText(pending));
            } catch (const SnapshotJsonException& error) {
                logger_->warn(
                    "Saga Web: the pending record {File} is not valid JSON; the slot is left as it is. {Error}",
                    fmt::arg("File", pending.string()), fmt::arg("Error", error.what()));
                return false;
            }
            if (record) Upsert(*record);
            std::filesystem::remove(pending);
            TryDelete(old);
            logger_->info("Saga Web: completed the interrupted replacement of {Slot}.",
                          fmt::arg("Slot", database.parent_path().string()));
            return true;
        }
        // The swap did not finish. A missing database with .old was caught between the two moves
        // and goes back; a database still there was not touched yet. The record is not read, so
        // one cut short does no harm here.
        if (!has_database && has_old) std::filesystem::rename(old, database);
        TryDelete(fresh);
        std::filesystem::remove(pending);
        logger_->info("Saga Web: rolled back the interrupted replacement of {Slot}.",
                      fmt::arg("Slot", database.parent_path().string()));
        return true;
    }
    if (!has_fresh && !has_old) return false;
    if (!has_database && has_old) {
        std::filesystem::rename(old, database);
        TryDelete(fresh);
    } else {
        // Either the database is there and the other files are leftovers, or a first import
        // stopped with nothing but .new, which is dropped because no record describes it.
        TryDelete(old);
        TryDelete(fresh);
    }
    logger_->info("Saga Web: cleaned the leftovers of a replacement in {Slot}.",
                  fmt::arg("Slot", database.parent_path().string()));
    return true;
}

}  // namespace tallyvane::sagaweb
