#pragma once

#include <chrono>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "core/common/decimal.h"
#include "core/repositories/ledger/account_sheet_queries.h"

namespace tallyvane::data {
class DbRow;
}

namespace tallyvane::repositories {

class AccountSelection;

//! The whole history of a firm's chart accounts per account, side and
//! month, read in one pass over the ledger: every account-sheet schedule of
//! a period made of whole months is sliced from it (the postings before the
//! period make the opening, those inside it the turnover, those after it
//! count nowhere), so a run that asks for the sheets of several periods of
//! one firm reads the history once instead of once per period. It holds
//! accounts × months, whatever the number of ledger lines.
class AccountSheetMonths {
public:
    //! One side of one account in one month, as the statement sums it.
    struct Side {
        common::Decimal amount;   //!< the amounts summed; meaningful only when `valued` > 0
        std::int32_t lines = 0;   //!< ledger lines posted on this side
        std::int32_t valued = 0;  //!< those of them with an amount

        bool operator==(const Side&) const = default;
    };

    //! One row of the one-pass statement: an account's side in a month.
    struct Row {
        std::string cont;  //!< trailing blanks removed
        std::optional<std::string> name;
        std::optional<std::string> tip;
        bool debit = false;
        //! year × 12 + month − 1; none for a line without a date, which
        //! the schedule counts before every period.
        std::optional<std::int32_t> month;
        Side side;

        bool operator==(const Row&) const = default;
    };

    //! The rows in statement order (by account code).
    explicit AccountSheetMonths(std::span<const Row> rows);

    //! Whether [from, to] is made of whole calendar months: it starts on a
    //! 1st and ends on a month's last day, in one year or across years.
    static bool Answers(std::chrono::year_month_day from, std::chrono::year_month_day to);

    //! The schedule statement's rows for the period [from, to] (which
    //! Answers), in code order, every figure as that statement gives it,
    //! down to the places of a zero and the nulls of sums over lines
    //! without an amount.
    std::vector<AccountSheetQueries::ScheduleAgg> Period(std::chrono::year_month_day from,
                                                         std::chrono::year_month_day to) const;

    //! The number of accounts held.
    std::size_t AccountCount() const noexcept { return accounts_.size(); }

    //! The one-pass statement (no parameters): the selected accounts' ledger
    //! lines of every date, once per selected side, summed per account, side
    //! and month; the accounts `chart` keeps, as the schedule statement keeps
    //! them, with the chart's name and type (null outside the chart); ordered
    //! by account code.
    //! Columns: cont, denumire, tip, debit (1 or 0), month index, amount, lines, valued.
    static std::string Sql(const AccountSelection& selection, AccountSheetQueries::AccountColumns columns,
                           AccountSheetQueries::Chart chart);
    static Row Map(const data::DbRow& row);

private:
    //! One side of the account in one month.
    struct Entry {
        std::optional<std::int32_t> month;
        bool debit = false;
        Side side;
    };
    struct Account {
        std::string cont;
        std::optional<std::string> name;
        std::optional<std::string> tip;
        std::vector<Entry> entries;
    };

    std::vector<Account> accounts_;  //!< in statement order
};

}  // namespace tallyvane::repositories
