#pragma once

#include <chrono>
#include <span>
#include <stop_token>
#include <string_view>
#include <vector>

#include "core/repositories/ledger/account_sheet_queries.h"
#include "core/repositories/ledger/deferred_account_row.h"
#include "core/repositories/ledger/deferred_movement_row.h"
#include "core/repositories/ledger/movement_list.h"

namespace tallyvane::models {
struct FirmInfo;
}
namespace tallyvane::connection {
class FirmConnectionScope;
class IConnectionProvider;
}  // namespace tallyvane::connection

namespace tallyvane::repositories {

class AccountSelection;
class BalanceAggregateCache;

//! What the deferred-accounts statement of one firm and period holds.
struct DeferredResult {
    std::vector<DeferredAccountRow> schedule;
    MovementList movements;

    bool operator==(const DeferredResult&) const = default;
};

//! Reads the statement of deferred accounts: prepaid expenses (471),
//! deferred income (472) and subsidies (4758). The account sheets' twin with
//! a fixed set of accounts: a schedule line per account with its opening
//! balance, turnover and closing balance, whether the chart defines the
//! account or not, and the period's movements grouped by account in the
//! order the accounts first moved. Stateless: one repository serves every
//! firm, concurrently.
class DeferredAccountsRepository {
public:
    using ScheduleAgg = AccountSheetQueries::ScheduleAgg;
    using RawMovement = AccountSheetQueries::RawMovement;

    //! The code prefixes of the deferred accounts.
    static constexpr std::string_view kPrefixes[] = {"471", "472", "4758"};

    //! The provider must outlive the repository.
    explicit DeferredAccountsRepository(connection::IConnectionProvider& provider) : provider_(provider) {}

    //! The statement of [from, to] (both inclusive). With a scope its
    //! connection is borrowed, else one is opened and closed again on every
    //! path; connection and query failures propagate. With the firm's cache
    //! of a run of several periods, the schedule and the movements are sliced
    //! from one read per run, as the account sheets do (AccountSheetReads).
    DeferredResult Get(const models::FirmInfo& firm, std::chrono::year_month_day from, std::chrono::year_month_day to,
                       std::stop_token stop, connection::FirmConnectionScope* scope = nullptr,
                       BalanceAggregateCache* cache = nullptr) const;

    //! The deferred accounts as an account selection.
    static const AccountSelection& Selection();
    //! The schedule statement (parameters @dela, @la).
    static std::string BuildScheduleSql();
    //! The movements statement (parameters @dela, @la).
    static std::string BuildMovementsSql();

    //! The trimmed code starts with 471, 472 or 4758; blank text never does.
    static bool IsDeferredAccount(std::string_view code);

    //! Each side of each line on a deferred account becomes a movement (the
    //! debit first), starting from the account's opening net (0 without a
    //! schedule line); the accounts in the order they first moved.
    static MovementList BuildMovements(const AccountSheetQueries::Lines& raw,
                                       std::span<const DeferredAccountRow> schedule);

private:
    connection::IConnectionProvider& provider_;
};

}  // namespace tallyvane::repositories
