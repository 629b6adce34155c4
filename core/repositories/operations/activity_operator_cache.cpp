/*
 * Lets concurrent callers for one install root share a single read. The first caller puts a slot
 * in the map under the mutex, reads with the mutex released, then publishes the entry or the
 * cancellation in the slot and wakes the waiters. The condition variable serves every root, so a
 * waiter tests its own slot after each wake.
 */
#include "core/repositories/operations/activity_operator_cache.h"

#include <exception>

#include "core/common/operation_canceled.h"
#include "core/models/firm_info.h"

namespace tallyvane::repositories {

//! One installation's read: pending until its entry is set, or dropped when
//! the read was cancelled.
struct ActivityOperatorCache::Slot {
    std::shared_ptr<Entry> entry;
    bool cancelled = false;
};

std::shared_ptr<ActivityOperatorCache::Entry> ActivityOperatorCache::Get(const std::string& install_root,
                                                                         const ReadOperators& read,
                                                                         std::stop_token stop) {
    const std::string key = models::FirmInfo::NormalizeRoot(install_root);
    for (;;) {
        std::shared_ptr<Slot> slot;
        bool owner = false;
        {
            std::unique_lock lock(mutex_);
            auto& stored = slots_[key];
            if (!stored) {
                stored = std::make_shared<Slot>();
                owner = true;
            }
            slot = stored;
            if (!owner) {
                // The local pointer keeps the slot alive after a cancelled read has erased it from
                // the map. A finished entry is returned even if this caller's stop was requested
                // too.
                changed_.wait(lock, stop, [&slot] { return slot->entry || slot->cancelled; });
                if (slot->entry) return slot->entry;
                common::ThrowIfStopRequested(stop);
                continue;  // the reader was cancelled, not this caller: read again
            }
        }

        auto entry = std::make_shared<Entry>();
        try {
            entry->operators = read(install_root, stop);
        } catch (const common::OperationCanceled&) {
            std::lock_guard lock(mutex_);
            slot->cancelled = true;
            // Erased under the same lock that sets the flag, so a waiter that loops cannot find
            // the dead slot again, and the first to look becomes the new reader.
            if (const auto at = slots_.find(key); at != slots_.end() && at->second == slot) slots_.erase(at);
            changed_.notify_all();
            throw;
        } catch (const std::exception& error) {
            entry->error = error.what();
        } catch (...) {
            entry->error = "unknown error";
        }
        std::lock_guard lock(mutex_);
        slot->entry = entry;
        changed_.notify_all();
        return entry;
    }
}

}  // namespace tallyvane::repositories
