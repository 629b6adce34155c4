/*
 * Loads the prior-years aggregate of a key once and hands the same shared list to the callers of
 * that key. The caller that creates the Entry runs the loader with no lock held, then publishes
 * the value or the error through the Entry; the others wait on it. mutex_ guards the map and the
 * Entry's own mutex guards its result, and the two are never held together.
 */
#include "core/repositories/ledger/balance_aggregate_cache.h"

#include <condition_variable>
#include <exception>

#include "core/common/operation_canceled.h"

namespace tallyvane::repositories {

//! One key's load: started by the caller that made the entry, finished once.
struct BalanceAggregateCache::Entry {
    std::mutex mutex;
    std::condition_variable_any done;
    bool finished = false;
    std::shared_ptr<const Aggregates> value;
    std::exception_ptr error;
};

std::shared_ptr<const BalanceAggregateCache::Aggregates> BalanceAggregateCache::GetOrLoadPriorYears(
    const Key& key, const Loader& loader, std::stop_token stop) {
    std::shared_ptr<Entry> entry;
    bool loads = false;
    {
        std::lock_guard lock(mutex_);
        auto& slot = entries_[key];
        if (!slot) {
            slot = std::make_shared<Entry>();
            loads = true;
        }
        // This copy keeps the entry alive for its callers after a failed load has erased it from
        // the map.
        entry = slot;
    }

    if (loads) {
        std::shared_ptr<const Aggregates> value;
        std::exception_ptr error;
        try {
            value = std::make_shared<const Aggregates>(loader());
        } catch (...) {
            error = std::current_exception();
        }
        // Erasing comes before waiters are woken, so one that retries on the error finds no failed
        // entry.
        if (error) {
            // Forget the failed load, unless a newer one already took its place.
            std::lock_guard lock(mutex_);
            if (auto it = entries_.find(key); it != entries_.end() && it->second == entry) entries_.erase(it);
        }
        {
            std::lock_guard lock(entry->mutex);
            entry->value = value;
            entry->error = error;
            entry->finished = true;
        }
        entry->done.notify_all();
        if (error) std::rethrow_exception(error);
        return value;
    }

    std::unique_lock lock(entry->mutex);
    // The wait returns the predicate's value: false means stopped while still unfinished, and a
    // result already there wins over a stop.
    if (!entry->done.wait(lock, stop, [&] { return entry->finished; })) throw common::OperationCanceled();
    if (entry->error) std::rethrow_exception(entry->error);
    return entry->value;
}

}  // namespace tallyvane::repositories
