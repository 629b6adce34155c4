#pragma once

#include <compare>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <stop_token>
#include <string>
#include <vector>

#include "core/repositories/ledger/prior_aggregate.h"

namespace tallyvane::repositories {

//! Per-firm cache of prior-years trial-balance aggregates. One is made empty
//! for each firm of a bulk run and handed to every request of that firm; the
//! repositories compute without it when a request carries none. It is shared
//! by pointer and never copied: two requests share a cache or they do not.
//!
//! The aggregate of every posting before a year is the most expensive read
//! of the ledger and the same for every period of that year: the cache reads
//! it once per firm, year and account selection, whatever the number of
//! periods, reports and other consumers. Safe for concurrent callers.
class BalanceAggregateCache {
public:
    //! What one aggregate is of. Texts compare ordinally (case-sensitive).
    struct Key {
        std::string firm;            //!< the firm's IdentityKey: install root and code
        std::int32_t year = 0;       //!< the period's year; the aggregate ends on 31 December before it
        std::string account_filter;  //!< AccountSelection::CacheToken; empty for all accounts

        auto operator<=>(const Key&) const = default;
    };

    using Aggregates = std::vector<PriorAggregate>;
    //! Reads the aggregate; runs on the calling thread of the first caller.
    using Loader = std::function<Aggregates()>;

    BalanceAggregateCache() = default;
    BalanceAggregateCache(const BalanceAggregateCache&) = delete;
    BalanceAggregateCache& operator=(const BalanceAggregateCache&) = delete;

    //! The aggregate for the key. The first caller runs `loader` (no lock is
    //! held meanwhile); callers of the same key that come while it loads wait
    //! for its result, and later ones get it at once: every caller receives
    //! the same list, to be treated as read-only. A load that fails or is
    //! cancelled is not kept: its error reaches every caller that waited for
    //! it, and the next call loads again. `stop` ends a caller's own wait
    //! with common::OperationCanceled; the load it waited for goes on.
    std::shared_ptr<const Aggregates> GetOrLoadPriorYears(const Key& key, const Loader& loader,
                                                          std::stop_token stop = {});

private:
    struct Entry;

    std::mutex mutex_;  //!< guards entries_ only, never held during a load
    std::map<Key, std::shared_ptr<Entry>> entries_;
};

}  // namespace tallyvane::repositories
