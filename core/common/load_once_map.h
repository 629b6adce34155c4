#pragma once

#include <condition_variable>
#include <exception>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <stop_token>

#include "core/common/operation_canceled.h"

namespace tallyvane::common {

//! Values that are expensive to read and the same for every caller of one
//! key, each read once: the first caller of a key runs the loader on its own
//! thread (no lock held meanwhile), callers of the same key that come while
//! it loads wait for its result, and later ones get it at once. Every caller
//! receives the same value, to be treated as read-only. A load that fails or
//! is cancelled is not kept: its error reaches every caller that waited for
//! it, and the next call loads again. Safe for concurrent callers.
template <class Key, class Value, class Compare = std::less<Key>>
class LoadOnceMap {
public:
    using Loader = std::function<Value()>;

    LoadOnceMap() = default;
    LoadOnceMap(const LoadOnceMap&) = delete;
    LoadOnceMap& operator=(const LoadOnceMap&) = delete;

    //! The value of `key`, loaded by `loader` when no caller has loaded it
    //! yet. `stop` ends this caller's own wait with OperationCanceled; the
    //! load it waited for goes on.
    std::shared_ptr<const Value> GetOrLoad(const Key& key, const Loader& loader, std::stop_token stop = {}) {
        std::shared_ptr<Entry> entry;
        bool loads = false;
        {
            std::lock_guard lock(mutex_);
            auto& slot = entries_[key];
            if (!slot) {
                slot = std::make_shared<Entry>();
                loads = true;
            }
            entry = slot;
        }
        if (loads) return Load(key, entry, loader);

        std::unique_lock lock(entry->mutex);
        if (!entry->done.wait(lock, stop, [&] { return entry->finished; })) throw OperationCanceled();
        if (entry->error) std::rethrow_exception(entry->error);
        return entry->value;
    }

    //! Whether a value of `key` is kept (loaded, or being loaded).
    bool Contains(const Key& key) const {
        std::lock_guard lock(mutex_);
        return entries_.contains(key);
    }

private:
    //! One key's load: started by the caller that made the entry, finished once.
    struct Entry {
        std::mutex mutex;
        std::condition_variable_any done;
        bool finished = false;
        std::shared_ptr<const Value> value;
        std::exception_ptr error;
    };

    std::shared_ptr<const Value> Load(const Key& key, const std::shared_ptr<Entry>& entry, const Loader& loader) {
        std::shared_ptr<const Value> value;
        std::exception_ptr error;
        try {
            value = std::make_shared<const Value>(loader());
        } catch (...) {
            error = std::current_exception();
        }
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

    mutable std::mutex mutex_;  //!< guards entries_ only, never held during a load
    std::map<Key, std::shared_ptr<Entry>, Compare> entries_;
};

}  // namespace tallyvane::common
