#pragma once

#include <chrono>
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <span>
#include <stop_token>
#include <string>
#include <vector>

#include "core/common/decimal.h"
#include "core/repositories/ledger/balanta_row.h"
#include "core/repositories/ledger/current_aggregate.h"
#include "core/repositories/ledger/current_year_months.h"
#include "core/repositories/ledger/prior_aggregate.h"

namespace tallyvane::models {
struct FirmInfo;
}
namespace tallyvane::connection {
class FbConnection;
class FirmConnectionScope;
class IConnectionProvider;
}  // namespace tallyvane::connection
namespace tallyvane::data {
class DbRow;
}

namespace tallyvane::repositories {

class AccountSelection;
class BalanceAggregateCache;

//! Reads one firm's trial balance for one period straight from Saga's
//! general ledger: one BalantaRow per account a trial balance prints, sorted
//! by account code. Three statements on the firm's database, one after
//! another: every posting of the years before the period's year summed per
//! account (the expensive one, shared through the firm's
//! BalanceAggregateCache), the period's year up to the period end, and the
//! chart's names; they are merged in memory. Stateless: one repository
//! serves every firm, concurrently.
class TrialBalanceRepository {
public:
    using CurrentAggregate = repositories::CurrentAggregate;

    //! One code of the chart: the smallest name and type its rows carry.
    struct AccountName {
        std::string cont;
        std::optional<std::string> denumire;
        std::optional<std::string> tip;

        bool operator==(const AccountName&) const = default;
    };

    //! A synthetic account's family (itself and its analytics) summed.
    struct RolledUp {
        std::int32_t posting_count = 0;
        common::Decimal prior_net;  //!< prior-years debit − credit

        bool operator==(const RolledUp&) const = default;
    };

    //! The provider must outlive the repository.
    explicit TrialBalanceRepository(connection::IConnectionProvider& provider) : provider_(provider) {}

    //! The trial balance of the period [from, to] (both inclusive), limited
    //! to the accounts starting with one of `accounts` (none: all accounts).
    //! Classes 8 and 9, "%" and codes not starting with a letter or digit
    //! never appear. With a cache, the prior-years aggregate comes from it
    //! (loaded on this call's connection when it is the first); with a scope,
    //! its connection is borrowed, else one is opened and closed again.
    //! An invalid account code throws std::invalid_argument before any
    //! connection is taken; connection and query failures propagate.
    std::vector<BalantaRow> Get(const models::FirmInfo& firm, std::chrono::year_month_day from,
                                std::chrono::year_month_day to, std::span<const std::string> accounts,
                                std::stop_token stop, BalanceAggregateCache* cache = nullptr,
                                connection::FirmConnectionScope* scope = nullptr) const;

    //! The prior-years aggregate of the period's year: from the cache when
    //! one is given (read once per firm, year and selection), else read now.
    static std::shared_ptr<const std::vector<PriorAggregate>> PriorYears(
        connection::FbConnection& connection, const models::FirmInfo& firm, std::chrono::year year,
        const AccountSelection& selection, BalanceAggregateCache* cache, std::stop_token stop);
    //! The current-year aggregate of the period [from, to]. With a cache, a
    //! period of whole months is summed from the year's postings per
    //! account and month, read in one pass once per firm, year and
    //! selection (up to the run's last month of the year); any other period
    //! is read once per firm, period and selection. Without one it is read
    //! now. Every consumer of year-to-date figures gets them here.
    static std::shared_ptr<const std::vector<CurrentAggregate>> CurrentPeriod(
        connection::FbConnection& connection, const models::FirmInfo& firm, std::chrono::year_month_day from,
        std::chrono::year_month_day to, const AccountSelection& selection, BalanceAggregateCache* cache,
        std::stop_token stop);

    //! Every posting dated on or before `cut_off`, summed per account.
    static std::vector<PriorAggregate> LoadPriorYears(connection::FbConnection& connection,
                                                      std::chrono::year_month_day cut_off,
                                                      const AccountSelection& selection, std::stop_token stop);

    //! The postings of from's year up to `to`, summed per account, with the turnover from `from`.
    static std::vector<CurrentAggregate> LoadCurrentPeriod(connection::FbConnection& connection,
                                                           std::chrono::year_month_day from,
                                                           std::chrono::year_month_day to,
                                                           const AccountSelection& selection, std::stop_token stop);

    //! The postings of `year` up to the end of `last_month`, per account, side and month: one pass.
    static CurrentYearMonths LoadCurrentYear(connection::FbConnection& connection, std::chrono::year year,
                                             std::chrono::month last_month, const AccountSelection& selection,
                                             std::stop_token stop);

    //! The prior-years statement (parameter @anPrec, the cut-off).
    static std::string PriorYearsSql(const AccountSelection& selection);
    //! The current-year statement (parameters @anCrt, @d1, @d2).
    static std::string CurrentYearSql(const AccountSelection& selection);
    //! The one-pass statement of a year (parameters @anCrt, @d2): per pair
    //! of debit and credit accounts and month, whether each side is selected,
    //! the amounts summed, the lines and those with an amount.
    static std::string CurrentYearMonthsSql(const AccountSelection& selection);
    //! The names statement, never filtered.
    static const char* NamesSql();

    //! The accounts of the prior and the current aggregates as rows, sorted
    //! by code, keeping those a trial balance prints.
    static std::vector<BalantaRow> Merge(std::span<const PriorAggregate> prior,
                                         std::span<const CurrentAggregate> current, std::span<const AccountName> names);
    //! Per synthetic key (the code up to its first '.'), the family's posting
    //! count and prior-years net.
    static std::map<std::string, RolledUp> RollUpToSynthetic(std::span<const BalantaRow> rows);
    //! An analytic account prints when it has something to show; a synthetic
    //! one when its family posted this year or carries a balance from before,
    //! or when it has something of its own to show (its family then nets to
    //! zero only through analytics that print).
    static bool IsPrinted(const BalantaRow& row, const std::map<std::string, RolledUp>& rolled_up);

    static PriorAggregate MapPrior(const data::DbRow& row);
    static CurrentAggregate MapCurrent(const data::DbRow& row);
    //! A row of the one-pass statement: a pair of accounts in a month, each
    //! side's code only when the selection takes it.
    struct CurrentYearPair {
        std::optional<std::string> debit_cont;
        std::optional<std::string> credit_cont;
        unsigned month = 0;
        CurrentYearMonths::Side side;
    };
    static CurrentYearPair MapCurrentYearPair(const data::DbRow& row);
    static AccountName MapName(const data::DbRow& row);

private:
    connection::IConnectionProvider& provider_;
};

}  // namespace tallyvane::repositories
