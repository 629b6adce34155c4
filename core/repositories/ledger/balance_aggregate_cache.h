#pragma once

namespace tallyvane::repositories {

//! Per-firm cache of prior-years trial-balance aggregates. One is made empty
//! for each firm of a bulk run and handed to every request of that firm; the
//! repositories compute without it when a request carries none. It is shared
//! by pointer and never copied: two requests share a cache or they do not.
class BalanceAggregateCache {
public:
    BalanceAggregateCache() = default;
    BalanceAggregateCache(const BalanceAggregateCache&) = delete;
    BalanceAggregateCache& operator=(const BalanceAggregateCache&) = delete;
};

}  // namespace tallyvane::repositories
