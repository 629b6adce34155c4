#pragma once

#include <chrono>
#include <cstdint>
#include <optional>
#include <span>
#include <stop_token>
#include <string>
#include <vector>

#include "core/repositories/ledger/account_sheet_months.h"
#include "core/repositories/ledger/account_sheet_queries.h"
#include "core/repositories/ledger/deferred_account_row.h"
#include "core/repositories/ledger/deferred_movement_row.h"
#include "core/repositories/ledger/movement_list.h"

namespace tallyvane::models {
struct FirmInfo;
}
namespace tallyvane::connection {
class FbConnection;
class FirmConnectionScope;
class IConnectionProvider;
}  // namespace tallyvane::connection

namespace tallyvane::repositories {

class AccountSelection;
class BalanceAggregateCache;

//! Which ledger columns name a movement's accounts.
enum class MovementColumns : std::int32_t {
    Posted = 0,    //!< cont_d, cont_c: as posted; a compound note's other side reads "%"
    Resolved = 1,  //!< id_cont_d, id_cont_c: a compound note unfolded onto its real accounts
};

//! What the account sheets of one firm and period hold.
struct FiseDeContResult {
    std::vector<std::string> accounts;  //!< the normalised selection; empty: all accounts
    std::vector<DeferredAccountRow> schedule;
    MovementList movements;

    bool operator==(const FiseDeContResult&) const = default;
};

//! Reads the account sheets ("fișe de cont") of one firm for one period: a
//! schedule line for every selected account of the chart that has a balance
//! or postings, and the period's postings of those accounts as movements,
//! each with its counter-account and the account's running balance after
//! it. Two statements on one connection, one after the other: the schedule
//! over the accounts' whole history (so the opening balance needs no second
//! read) and the period's lines. Stateless: one repository serves every
//! firm, concurrently.
//!
//! The schedule and the movements always read the same account columns, so
//! every account's last running balance is its closing balance.
class FiseDeContRepository {
public:
    using ScheduleAgg = AccountSheetQueries::ScheduleAgg;
    using RawMovement = AccountSheetQueries::RawMovement;

    //! The provider must outlive the repository.
    explicit FiseDeContRepository(connection::IConnectionProvider& provider) : provider_(provider) {}

    //! The sheets of [from, to] (both inclusive) for the accounts starting
    //! with one of `accounts` (none: every account). An invalid code throws
    //! std::invalid_argument before any connection is taken; with a scope its
    //! connection is borrowed, else one is opened and closed again on every
    //! path; connection and query failures propagate. With the firm's cache
    //! of a run of several periods, a period of whole months takes its
    //! schedule from the accounts' history per month, read once per firm,
    //! selection and columns, and the movements from the lines of the run's
    //! days, read once per firm, selection and columns.
    FiseDeContResult Get(const models::FirmInfo& firm, std::chrono::year_month_day from, std::chrono::year_month_day to,
                         std::span<const std::string> accounts, std::stop_token stop,
                         connection::FirmConnectionScope* scope = nullptr,
                         MovementColumns columns = MovementColumns::Posted,
                         BalanceAggregateCache* cache = nullptr) const;

    //! The schedule alone, as Get reads it (the same selection, columns and
    //! cache): for a report that shows the accounts' balances without their
    //! movements.
    std::vector<DeferredAccountRow> GetSchedule(const models::FirmInfo& firm, std::chrono::year_month_day from,
                                                std::chrono::year_month_day to, std::span<const std::string> accounts,
                                                std::stop_token stop, connection::FirmConnectionScope* scope = nullptr,
                                                MovementColumns columns = MovementColumns::Posted,
                                                BalanceAggregateCache* cache = nullptr) const;

    //! The selected chart accounts' whole history per account, side and
    //! month: one pass, sliced into any period of whole months.
    static AccountSheetMonths LoadScheduleMonths(connection::FbConnection& connection,
                                                 const AccountSelection& selection, MovementColumns columns,
                                                 std::stop_token stop);
    //! The schedule lines of the statement's accounts that the selection
    //! admits and that have something to show, in statement order.
    static std::vector<DeferredAccountRow> ScheduleFrom(std::span<const ScheduleAgg> aggs,
                                                        const AccountSelection& selection);
    //! The schedule statement on the posted accounts (parameters @dela, @la).
    static std::string BuildScheduleSql(const AccountSelection& selection);
    //! The schedule statement on the resolved accounts.
    static std::string BuildResolvedScheduleSql(const AccountSelection& selection);
    //! The movements statement on the posted accounts (parameters @dela, @la).
    static std::string BuildMovementsSql(const AccountSelection& selection);
    //! The movements statement on the resolved accounts.
    static std::string BuildResolvedMovementsSql(const AccountSelection& selection);

    //! The account belongs to the selection: not blank, not "%" once
    //! trimmed, and (with codes) starting with one of them, letter case kept.
    static bool AccountSelected(const std::optional<std::string>& account, const AccountSelection& selection);

    //! Each side of each line on a selected account that has a schedule line
    //! becomes a movement (a line with one account on both sides gives two,
    //! the debit first), the running balance starting from the opening net;
    //! grouped by account in schedule order, each in the lines' order.
    static MovementList BuildMovements(const AccountSheetQueries::Lines& raw,
                                       std::span<const DeferredAccountRow> schedule, const AccountSelection& selection);

private:
    //! The movements of Get: sliced from the firm's cached lines of the run
    //! when the cache slices the period, else the period's own read.
    static MovementList Movements(connection::FbConnection& connection, const models::FirmInfo& firm,
                                  const AccountSelection& selection, std::span<const DeferredAccountRow> schedule,
                                  std::chrono::year_month_day from, std::chrono::year_month_day to,
                                  MovementColumns columns, BalanceAggregateCache* cache, std::stop_token stop);
    //! The schedule of Get on the lease's connection: sliced from the
    //! firm's cached history when the cache answers the period, else read.
    static std::vector<DeferredAccountRow> Schedule(connection::FbConnection& connection, const models::FirmInfo& firm,
                                                    const AccountSelection& selection, std::chrono::year_month_day from,
                                                    std::chrono::year_month_day to, MovementColumns columns,
                                                    BalanceAggregateCache* cache, std::stop_token stop);

    connection::IConnectionProvider& provider_;
};

}  // namespace tallyvane::repositories
