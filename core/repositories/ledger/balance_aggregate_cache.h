#pragma once

#include <chrono>
#include <compare>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <stop_token>
#include <string>
#include <vector>

#include "core/common/load_once_map.h"
#include "core/repositories/ledger/account_sheet_months.h"
#include "core/repositories/ledger/current_aggregate.h"
#include "core/repositories/ledger/current_year_months.h"
#include "core/repositories/ledger/prior_aggregate.h"
#include "core/repositories/ledger/span_records.h"

namespace tallyvane::repositories {

//! Per-firm cache of trial-balance aggregates. One is made empty for each
//! firm of a bulk run and handed to every request of that firm; the
//! repositories compute without it when a request carries none. It is shared
//! by pointer and never copied: two requests share a cache or they do not.
//!
//! The aggregate of every posting before a year is the most expensive read
//! of the ledger and the same for every period of that year: the cache reads
//! it once per firm, year and account selection, whatever the number of
//! periods, reports and other consumers. The postings of a period's year
//! are read once per firm, year and account selection too, per account and
//! month from 1 January to the end of the last month the run covers in that
//! year, and every period of whole months takes its year-to-date figures
//! from them (both trial balances, the inventory register, whatever else
//! sums the ledger per account); a period that is not made of whole months
//! has its own aggregate, read once per firm, period and selection. The
//! account sheets of a run that asks for several periods of the firm take
//! their schedules from the accounts' whole history per month, read once
//! per firm, selection and account columns. The registers that list ledger
//! lines (the account sheets' movements, the journal register, the cash and
//! bank registers) read the lines of the run's days once per firm and
//! statement in such a run, and each period takes its slice of them. All
//! follow one rule: one load per key, concurrent callers of the key wait for
//! it, a failed or cancelled load is not kept. Safe for concurrent callers.
class BalanceAggregateCache {
public:
    //! The days a run covers, both ends included.
    struct RunSpan {
        std::chrono::year_month_day from{};
        std::chrono::year_month_day to{};
        //! The run asks for more than one period of the firm (several
        //! periods, or the months of one): what every period reads in full
        //! is then worth reading once and slicing.
        bool several_periods = false;
    };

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

    //! What one one-pass aggregate of a year is of: the year's postings
    //! from 1 January to the end of `last_month`.
    struct YearKey {
        std::string firm;  //!< the firm's IdentityKey
        std::int32_t year = 0;
        unsigned last_month = 12;
        std::string account_filter;  //!< AccountSelection::CacheToken; empty for all accounts

        auto operator<=>(const YearKey&) const = default;
    };

    //! What one account-sheet history is of.
    struct SheetKey {
        std::string firm;            //!< the firm's IdentityKey
        std::string account_filter;  //!< AccountSelection::CacheToken; empty for all accounts
        bool resolved = false;       //!< read on the resolved account columns rather than the posted ones
        //! Which accounts the history keeps: the account sheets only the
        //! chart's, the deferred accounts and the stock report every one.
        AccountSheetQueries::Chart chart = AccountSheetQueries::Chart::kDefinedOnly;

        auto operator<=>(const SheetKey&) const = default;
    };

    //! What one statement's lines over the run's days are of.
    struct LinesKey {
        std::string firm;       //!< the firm's IdentityKey
        std::string statement;  //!< the statement and whatever else shapes its rows ("fise posted", "registru 5311")
        std::string account_filter;  //!< AccountSelection::CacheToken; empty for all accounts

        auto operator<=>(const LinesKey&) const = default;
    };

    using Aggregates = std::vector<PriorAggregate>;
    using PeriodAggregates = std::vector<CurrentAggregate>;
    //! Reads the aggregate; runs on the calling thread of the first caller.
    using Loader = std::function<Aggregates()>;
    using PeriodLoader = std::function<PeriodAggregates()>;
    using YearLoader = std::function<CurrentYearMonths()>;
    using SheetLoader = std::function<AccountSheetMonths()>;
    using LinesLoader = std::function<SpanRecords()>;

    //! A cache that knows nothing of the run: a year's postings are read up
    //! to the end of the month each period asks for.
    BalanceAggregateCache() = default;
    //! The cache of one firm in a run over `span`: a year's postings are read
    //! once, up to the end of the run's last month in that year.
    explicit BalanceAggregateCache(RunSpan span) : span_(span) {}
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

    //! The one-pass aggregate of the year for the key, under the same rules.
    std::shared_ptr<const CurrentYearMonths> GetOrLoadCurrentYear(const YearKey& key, const YearLoader& loader,
                                                                  std::stop_token stop = {}) {
        return current_years_.GetOrLoad(key, loader, stop);
    }

    //! The accounts' history per month for the account sheets, under the same rules.
    std::shared_ptr<const AccountSheetMonths> GetOrLoadAccountSheetMonths(const SheetKey& key,
                                                                          const SheetLoader& loader,
                                                                          std::stop_token stop = {}) {
        return account_sheets_.GetOrLoad(key, loader, stop);
    }

    //! A statement's lines over the run's days, under the same rules.
    std::shared_ptr<const SpanRecords> GetOrLoadSpanLines(const LinesKey& key, const LinesLoader& loader,
                                                          std::stop_token stop = {}) {
        return span_lines_.GetOrLoad(key, loader, stop);
    }

    //! Whether the lines of the period are taken from one read of the run's
    //! days: only in a run of several periods, and for a period inside the
    //! run (a period of its own reads its lines once anyway).
    bool SlicesLines(std::chrono::year_month_day from, std::chrono::year_month_day to) const noexcept {
        return span_ && span_->several_periods && span_->from <= from && to <= span_->to && from <= to;
    }

    //! Whether the account sheets slice one read of the history: only for a
    //! run of several periods, since a single period reads it once anyway.
    bool SlicesAccountSheets() const noexcept { return span_ && span_->several_periods; }

    //! The run's days, when the cache was made for a run.
    const std::optional<RunSpan>& Span() const noexcept { return span_; }

    //! The last month of `year` a one-pass read must reach to answer a
    //! period of that year ending in `period_end`: the run's last month in
    //! the year (December when the run goes on), or the period's own month
    //! when the run's span is unknown or does not reach it.
    std::chrono::month LastMonthToRead(std::chrono::year year, std::chrono::year_month_day period_end) const {
        if (span_ && period_end <= span_->to) {
            if (span_->to.year() > year) return std::chrono::December;
            if (span_->to.year() == year) return span_->to.month();
        }
        return period_end.month();
    }

private:
    std::optional<RunSpan> span_;
    common::LoadOnceMap<Key, Aggregates> prior_years_;
    common::LoadOnceMap<PeriodKey, PeriodAggregates> current_periods_;
    common::LoadOnceMap<YearKey, CurrentYearMonths> current_years_;
    common::LoadOnceMap<SheetKey, AccountSheetMonths> account_sheets_;
    common::LoadOnceMap<LinesKey, SpanRecords> span_lines_;
};

}  // namespace tallyvane::repositories
