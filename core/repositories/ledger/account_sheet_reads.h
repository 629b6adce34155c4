#pragma once

#include <chrono>
#include <stop_token>
#include <vector>

#include "core/repositories/ledger/account_sheet_months.h"
#include "core/repositories/ledger/account_sheet_queries.h"

namespace tallyvane::models {
struct FirmInfo;
}
namespace tallyvane::connection {
class FbConnection;
}

namespace tallyvane::repositories {

class AccountSelection;
class BalanceAggregateCache;

//! How the reports built on the account-sheet statements (the account
//! sheets, the deferred accounts, the stock report) read one period. With
//! the firm's cache of a run of several periods, a period of whole months
//! takes its schedule from the accounts' history per month, read once per
//! firm and statement, and its lines from the lines of the run's days, read
//! once per firm and statement: the history statement sums every ledger line
//! of all time, which a period's own schedule does again for every period.
//! Without a cache, or for a period the cache does not slice, each period
//! reads its own statements. Either way the rows are the statements' own.
class AccountSheetReads {
public:
    //! What shapes the statements' rows.
    struct Statement {
        const AccountSelection& selection;
        AccountSheetQueries::AccountColumns columns;
        AccountSheetQueries::Chart chart;
    };

    //! The schedule statement's rows of [from, to].
    static std::vector<AccountSheetQueries::ScheduleAgg> Schedule(connection::FbConnection& connection,
                                                                  const models::FirmInfo& firm,
                                                                  const Statement& statement,
                                                                  std::chrono::year_month_day from,
                                                                  std::chrono::year_month_day to,
                                                                  BalanceAggregateCache* cache, std::stop_token stop);
    //! The movements statement's lines of [from, to], in its order: read
    //! into a list, or walked in the run's lines of its days each time.
    static AccountSheetQueries::Lines Movements(connection::FbConnection& connection, const models::FirmInfo& firm,
                                                const Statement& statement, std::chrono::year_month_day from,
                                                std::chrono::year_month_day to, BalanceAggregateCache* cache,
                                                std::stop_token stop);
    //! The selected accounts' whole history per account, side and month.
    static AccountSheetMonths LoadMonths(connection::FbConnection& connection, const Statement& statement,
                                         std::stop_token stop);
};

}  // namespace tallyvane::repositories
