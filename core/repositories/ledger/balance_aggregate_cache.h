#pragma once

#include <chrono>
#include <compare>
#include <cstdint>
#include <functional>
#include <memory>
#include <stop_token>
#include <string>
#include <vector>

#include "core/common/load_once_map.h"
#include "core/repositories/ledger/current_aggregate.h"
#include "core/repositories/ledger/prior_aggregate.h"

namespace tallyvane::repositories {

//! Per-firm cache of trial-balance aggregates. One is made empty for each
//! firm of a bulk run and handed to every request of that firm; the
//! repositories compute without it when a request carries none. It is shared
//! by pointer and never copied: two requests share a cache or they do not.
//!
//! The aggregate of every posting before a year is the most expensive read
//! of the ledger and the same for every period of that year: the cache reads
//! it once per firm, year and account selection, whatever the number of
//! periods, reports and other consumers. The aggregate of a period's year up
//! to its end is the same for every report of that period (both trial
//! balances, and whatever else sums the ledger per account): it is read once
//! per firm, period and account selection. Both follow one rule: one load
//! per key, concurrent callers of the key wait for it, a failed or cancelled
//! load is not kept. Safe for concurrent callers.
class BalanceAggregateCache {
public:
    //! What one prior-years aggregate is of. Texts compare ordinally (case-sensitive).
    struct Key {
        std::string firm;            //!< the firm's IdentityKey: install root and code
        std::int32_t year = 0;       //!< the period's year; the aggregate ends on 31 December before it
        std::string account_filter;  //!< AccountSelection::CacheToken; empty for all accounts

        auto operator<=>(const Key&) const = default;
    };

    //! What one current-period aggregate is of: the period's year from
    //! 1 January to `to`, with the turnover from `from`.
    struct PeriodKey {
        std::string firm;  //!< the firm's IdentityKey
        std::chrono::year_month_day from{};
        std::chrono::year_month_day to{};
        std::string account_filter;  //!< AccountSelection::CacheToken; empty for all accounts

        auto operator<=>(const PeriodKey&) const = default;
    };

    using Aggregates = std::vector<PriorAggregate>;
    using PeriodAggregates = std::vector<CurrentAggregate>;
    //! Reads the aggregate; runs on the calling thread of the first caller.
    using Loader = std::function<Aggregates()>;
    using PeriodLoader = std::function<PeriodAggregates()>;

    BalanceAggregateCache() = default;
    BalanceAggregateCache(const BalanceAggregateCache&) = delete;
    BalanceAggregateCache& operator=(const BalanceAggregateCache&) = delete;

    //! The prior-years aggregate for the key. The first caller runs `loader`
    //! (no lock is held meanwhile); callers of the same key that come while
    //! it loads wait for its result, and later ones get it at once: every
    //! caller receives the same list, to be treated as read-only. A load that
    //! fails or is cancelled is not kept: its error reaches every caller that
    //! waited for it, and the next call loads again. `stop` ends a caller's
    //! own wait with common::OperationCanceled; the load it waited for goes on.
    std::shared_ptr<const Aggregates> GetOrLoadPriorYears(const Key& key, const Loader& loader,
                                                          std::stop_token stop = {}) {
        return prior_years_.GetOrLoad(key, loader, stop);
    }

    //! The current-period aggregate for the key, under the same rules.
    std::shared_ptr<const PeriodAggregates> GetOrLoadCurrentPeriod(const PeriodKey& key, const PeriodLoader& loader,
                                                                   std::stop_token stop = {}) {
        return current_periods_.GetOrLoad(key, loader, stop);
    }

private:
    common::LoadOnceMap<Key, Aggregates> prior_years_;
    common::LoadOnceMap<PeriodKey, PeriodAggregates> current_periods_;
};

}  // namespace tallyvane::repositories
