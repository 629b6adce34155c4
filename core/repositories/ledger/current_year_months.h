#pragma once

#include <array>
#include <chrono>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "core/common/decimal.h"
#include "core/repositories/ledger/current_aggregate.h"

namespace tallyvane::repositories {

//! One firm's postings of one year per account and month, from 1 January to
//! the end of a last month, read in one pass over the ledger. Every period
//! of the year made of whole months up to that last month takes its
//! current-year aggregate from here by adding months up: the twelve monthly
//! trial balances of a year read the year once instead of twelve growing
//! spans of it. It holds accounts × months, whatever the number of lines.
class CurrentYearMonths {
public:
    //! One side of one account in one month.
    struct Side {
        common::Decimal amount;   //!< the amounts summed; a zero without places when none had an amount
        std::int32_t lines = 0;   //!< ledger lines posted on this side
        std::int32_t valued = 0;  //!< those of them with an amount

        bool operator==(const Side&) const = default;
    };

    //! One row of the one-pass statement: an account's side in a month.
    struct Row {
        std::string cont;  //!< trailing blanks removed
        bool debit = false;
        unsigned month = 0;  //!< 1 to 12
        Side side;

        bool operator==(const Row&) const = default;
    };

    //! The rows of `year` read up to the end of `last_month`.
    CurrentYearMonths(std::chrono::year year, std::chrono::month last_month, std::span<const Row> rows);

    std::chrono::year Year() const noexcept { return year_; }
    std::chrono::month LastMonth() const noexcept { return last_month_; }

    //! Whether [from, to] is made of whole months of this year, none after the last month read.
    bool Answers(std::chrono::year_month_day from, std::chrono::year_month_day to) const;

    //! The aggregate of the period [from, to] (which Answers): per account
    //! with a posting from 1 January to `to`, in code order, its turnover
    //! from `from`, its totals from 1 January and its posting count. The
    //! figures are those the per-period statement gives, down to the places
    //! of a zero: a sum over lines that all lack an amount is a zero without
    //! places, as a null sum reads.
    std::vector<CurrentAggregate> Period(std::chrono::year_month_day from, std::chrono::year_month_day to) const;

    //! The number of accounts held.
    std::size_t AccountCount() const noexcept { return accounts_.size(); }

    //! Whether [from, to] is made of whole calendar months of one year: it
    //! starts on a 1st and ends on a month's last day.
    static bool IsWholeMonthsOfOneYear(std::chrono::year_month_day from, std::chrono::year_month_day to);

private:
    struct Account {
        std::string cont;
        std::array<Side, 12> debit{};
        std::array<Side, 12> credit{};
    };

    std::chrono::year year_;
    std::chrono::month last_month_;
    std::vector<Account> accounts_;  //!< ordered by code
};

}  // namespace tallyvane::repositories
